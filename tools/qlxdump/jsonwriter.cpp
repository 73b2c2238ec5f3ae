/*
 * Builds JSON text in m_out from a stream of calls. Each Begin pushes a flag on m_hasElement, and
 * BeforeValue uses it to put a comma, a newline and two spaces of indent per open level before
 * every element. Key sets m_afterKey so that the value after it stays on the key's line, and End
 * closes the container on its own line. Floats print in fixed form, and strings print as ASCII.
 */
#include "tools/qlxdump/jsonwriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Pads to at least four digits after the point: "826.77" becomes "826.7700" and "3" becomes
// "3.0000"; longer fractions stay as they are.
QByteArray PadDecimals(const char* begin, const char* end) {
    QByteArray s(begin, int(end - begin));
    const qsizetype dot = s.indexOf('.');
    if (dot < 0) {
        s += ".0000";
    } else {
        for (qsizetype decimals = s.size() - dot - 1; decimals < 4; ++decimals) s += '0';
    }
    return s;
}

}  // namespace

QByteArray JsonWriter::FormatFloat(float v) {
    char buf[128];
    // With only a format given, to_chars writes the shortest fixed form that reads back as the
    // same value.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return PadDecimals(buf, res.ptr);
}

QByteArray JsonWriter::FormatDouble(double v) {
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return PadDecimals(buf, res.ptr);
}

void JsonWriter::Indent() {
    m_out += '\n';
    m_out += QByteArray(qsizetype(m_hasElement.size()) * 2, ' ');
}

void JsonWriter::BeforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasElement.empty()) {
        if (m_hasElement.back()) m_out += ',';
        m_hasElement.back() = true;
        Indent();
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    m_out += '{';
    m_hasElement.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    // Only a container that holds an element closes on a fresh line, so an empty one prints as {}
    // or []; closing the outermost one ends the text with a newline.
    const bool any = m_hasElement.back();
    m_hasElement.pop_back();
    if (any) Indent();
    m_out += '}';
    if (m_hasElement.empty()) m_out += '\n';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    m_out += '[';
    m_hasElement.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    const bool any = m_hasElement.back();
    m_hasElement.pop_back();
    if (any) Indent();
    m_out += ']';
    if (m_hasElement.empty()) m_out += '\n';
    return *this;
}

JsonWriter& JsonWriter::Key(const char* key) {
    BeforeValue();
    Quote(QString::fromLatin1(key));
    m_out += ": ";
    // The next value call sees this flag and skips the comma and indent, so the value follows ": "
    // directly.
    m_afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::String(const QString& s) {
    BeforeValue();
    Quote(s);
    return *this;
}

void JsonWriter::Quote(const QString& s) {
    m_out += '"';
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"': m_out += "\\\""; break;
        case '\\': m_out += "\\\\"; break;
        case '\b': m_out += "\\b"; break;
        case '\f': m_out += "\\f"; break;
        case '\n': m_out += "\\n"; break;
        case '\r': m_out += "\\r"; break;
        case '\t': m_out += "\\t"; break;
        default:
            if (u < 0x20 || u >= 0x7f) {
                // Non-ASCII as \u escapes (surrogate pairs stay pairs), so
                // that the output is plain ASCII whatever the locale.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(u));
                m_out += buf;
            } else {
                m_out += char(u);
            }
        }
    }
    m_out += '"';
}

JsonWriter& JsonWriter::Int(int64_t v) {
    BeforeValue();
    m_out += QByteArray::number(qlonglong(v));
    return *this;
}

JsonWriter& JsonWriter::Float(double v) {
    BeforeValue();
    if (!std::isfinite(v)) {
        m_out += "null";
        return *this;
    }
    // Values that are floats in the file print in the float's own shortest
    // form (826.7717, not 826.77166748046875).
    const float f = float(v);
    // 0.5 survives the trip to float and back and goes through FormatFloat; 0.1 as a double does
    // not, so FormatDouble prints the double's shortest form, 0.1000.
    m_out += double(f) == v ? FormatFloat(f) : FormatDouble(v);
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    m_out += "null";
    return *this;
}
