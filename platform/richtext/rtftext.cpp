/*
 * Rewrites RTF source as text for the token and font-size edits, without building a document. A
 * small scanner splits the source into control words, control symbols, \bin data and single
 * characters, and each edit copies every piece through unchanged except the ones it targets.
 * ReplaceRtfFieldTokens and ScaleRtfFontSizes both copy \bin payloads unscanned, so binary bytes
 * are never read as syntax. ReplaceRtfText instead goes through the full reader and writer: it
 * parses the old source and writes a fresh one-paragraph document. RtfEscape is shared with the
 * writer for any text placed into RTF.
 */
#include "platform/richtext/rtftext.h"

#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Only ASCII letters count, so a non-ASCII letter never extends a control word's name.
bool IsLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}
bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool IsHex(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Walks RTF source one syntactic piece at a time: a control word with its
// parameter and delimiter, a control symbol (\'xx whole), \bin data, or one
// character of text.
class RtfScanner {
public:
    // The scanner keeps a reference to the string, so the string must outlive it. AtWord and
    // SkipOther read m_s[m_pos], so callers check AtEnd first.
    explicit RtfScanner(const QString& s) : m_s(s) {}
    bool AtEnd() const { return m_pos >= m_s.size(); }
    qsizetype Pos() const { return m_pos; }

    // A control word at the current position: its letters, the sign and
    // digits of its parameter, and whether a space delimiter follows.
    struct Word {
        qsizetype start = 0;     // the backslash
        qsizetype nameEnd = 0;   // after the letters
        qsizetype paramEnd = 0;  // after the digits
        qsizetype end = 0;       // after the delimiter space, if any
        bool delimited = false;
    };

    // A backslash followed by a letter starts a word; a backslash followed by anything else, such
    // as \{ or \'e9, is left to SkipOther.
    bool AtWord() const {
        return m_s[m_pos] == QLatin1Char('\\') && m_pos + 1 < m_s.size() && IsLetter(m_s[m_pos + 1]);
    }
    Word ReadWord() {
        Word w;
        w.start = m_pos++;
        while (m_pos < m_s.size() && IsLetter(m_s[m_pos])) ++m_pos;
        w.nameEnd = m_pos;
        // A hyphen is part of the parameter only when a digit follows. So "\li-5 " gives the name
        // li and the parameter -5, while in "\b-x" the hyphen stays text.
        if (m_pos + 1 < m_s.size() && m_s[m_pos] == QLatin1Char('-') && IsDigit(m_s[m_pos + 1])) ++m_pos;
        while (m_pos < m_s.size() && IsDigit(m_s[m_pos])) ++m_pos;
        w.paramEnd = m_pos;
        // Only one space is consumed, because it belongs to the control word; any further spaces
        // are text.
        if (m_pos < m_s.size() && m_s[m_pos] == QLatin1Char(' ')) {
            ++m_pos;
            w.delimited = true;
        }
        w.end = m_pos;
        return w;
    }
    // Anything that is not a control word: a control symbol or one character.
    qsizetype SkipOther() {
        const qsizetype start = m_pos;
        // \'xx is taken as one piece with up to two hex digits, so a token can never match inside
        // its hex: \'e9 is four characters. A backslash at the very end is a single character.
        if (m_s[m_pos] == QLatin1Char('\\') && m_pos + 1 < m_s.size()) {
            m_pos += 2;
            if (m_s[m_pos - 1] == QLatin1Char('\''))
                for (int i = 0; i < 2 && m_pos < m_s.size() && IsHex(m_s[m_pos]); ++i) ++m_pos;
        } else {
            ++m_pos;
        }
        return m_pos - start;
    }
    // Clamped to the end, so a \bin count larger than the rest of the source cannot move past it.
    void Advance(qsizetype n) { m_pos = std::min(m_pos + n, m_s.size()); }

    QStringView Name(const Word& w) const { return QStringView(m_s).mid(w.start + 1, w.nameEnd - w.start - 1); }
    QStringView Param(const Word& w) const { return QStringView(m_s).mid(w.nameEnd, w.paramEnd - w.nameEnd); }

private:
    const QString& m_s;
    qsizetype m_pos = 0;
};

// Digits of a parameter, clamped to the int range.
long long ParamValue(QStringView digits) {
    // Once the value reaches 2^40, further digits are dropped, which keeps the sum far from long
    // long overflow. For example, "-12" gives 12, then -12.
    long long v = 0;
    bool negative = false;
    for (const QChar c : digits) {
        if (c == QLatin1Char('-')) {
            negative = true;
            continue;
        }
        if (v < (1LL << 40)) v = v * 10 + (c.unicode() - '0');
    }
    return negative ? -v : v;
}

}  // namespace

QString RtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (u == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (u == '\n' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
            out += QStringLiteral("\\line ");
        } else if (u < 0x20 || u == 0x7f) {
            continue;
        } else if (u < 0x7f) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(int(int16_t(u)));
        }
    }
    return out;
}

QString ReplaceRtfFieldTokens(const QString& rtf, std::span<const RtfFieldToken> tokens) {
    QString out;
    out.reserve(rtf.size());
    RtfScanner scan(rtf);
    // True right after a control word that ended without a space, where following text would
    // otherwise be read as more letters or digits of that word.
    bool afterUndelimitedWord = false;
    while (!scan.AtEnd()) {
        const qsizetype pos = scan.Pos();
        if (scan.AtWord()) {
            const RtfScanner::Word w = scan.ReadWord();
            out += QStringView(rtf).mid(w.start, w.end - w.start);
            afterUndelimitedWord = !w.delimited;
            // At most what is left of the source is taken, so a \bin count past the end just
            // copies the remainder. Neither tokens nor braces are looked for inside that data.
            if (scan.Name(w) == u"bin") {
                // Binary data is copied as it is.
                const long long n = std::max(0LL, ParamValue(scan.Param(w)));
                const qsizetype take = qsizetype(std::min<long long>(n, rtf.size() - scan.Pos()));
                out += QStringView(rtf).mid(scan.Pos(), take);
                scan.Advance(take);
                afterUndelimitedWord = false;
            }
            continue;
        }
        const RtfFieldToken* match = nullptr;
        // Tokens match only at characters that are not a backslash, so no token starts inside a
        // control symbol. An empty token is skipped because it would match at every position.
        if (rtf[pos] != QLatin1Char('\\')) {
            for (const RtfFieldToken& t : tokens) {
                if (!t.first.isEmpty() && QStringView(rtf).mid(pos).startsWith(t.first)) {
                    match = &t;
                    break;
                }
            }
        }
        // For the source \b%n% with token %n% and value Bob, the output is "\b Bob", not "\bBob".
        if (match) {
            QString value = RtfEscape(match->second);
            if (value.contains(QLatin1String("\\u"))) value = QStringLiteral("{\\uc1 ") + value + QLatin1Char('}');
            if (afterUndelimitedWord) out += QLatin1Char(' ');  // keeps the value out of the control word before it
            out += value;
            scan.Advance(match->first.size());
        } else {
            const qsizetype n = scan.SkipOther();
            out += QStringView(rtf).mid(pos, n);
        }
        afterUndelimitedWord = false;
    }
    return out;
}

QString ScaleRtfFontSizes(const QString& rtf, float zoom) {
    // NaN fails zoom > 0; infinities and a zoom of exactly 1 also return the source unchanged.
    if (!(zoom > 0.0f) || !std::isfinite(zoom) || zoom == 1.0f) return rtf;
    QString out;
    out.reserve(rtf.size() + 16);
    RtfScanner scan(rtf);
    while (!scan.AtEnd()) {
        const qsizetype pos = scan.Pos();
        if (!scan.AtWord()) {
            out += QStringView(rtf).mid(pos, scan.SkipOther());
            continue;
        }
        const RtfScanner::Word w = scan.ReadWord();
        const QStringView name = scan.Name(w);
        const QStringView param = scan.Param(w);
        // Only a word named exactly fs with a parameter is scaled; a bare \fs is copied like any
        // other word.
        if (name == u"fs" && !param.isEmpty()) {
            const long long value = ParamValue(param);
            // Example: \fs24 at zoom 1.5 gives 36, and at 0.7 gives 16.8, truncated to 16. Results
            // past the int range are clamped to plus or minus INT_MAX.
            const float scaled = static_cast<float>(value) * zoom;
            const long long limit = std::numeric_limits<int>::max();
            const long long result = scaled >= float(limit)    ? limit
                                     : scaled <= float(-limit) ? -limit
                                                               : static_cast<long long>(scaled);
            out += QStringLiteral("\\fs") + QString::number(result);
            // The original delimiter, a space or nothing, follows the new number.
            out += QStringView(rtf).mid(w.paramEnd, w.end - w.paramEnd);
        } else {
            out += QStringView(rtf).mid(w.start, w.end - w.start);
            // \bin data is copied unscanned so that bytes inside it which look like \fs are not
            // altered.
            if (name == u"bin") {
                const long long n = std::max(0LL, ParamValue(param));
                const qsizetype take = qsizetype(std::min<long long>(n, rtf.size() - scan.Pos()));
                out += QStringView(rtf).mid(scan.Pos(), take);
                scan.Advance(take);
            }
        }
    }
    return out;
}

QString ReplaceRtfText(const QString& rtf, const QString& text) {
    // The old source is parsed only to recover its formatting; its text is discarded.
    const RtfDocument old = ReadRtf(QStringView(rtf));
    RtfParagraph p;
    const RtfParagraph& last = old.paragraphs.back();
    // Paragraph layout comes from the last paragraph, so the new single paragraph looks like the
    // one the old text ended in.
    p.align = last.align;
    p.leftIndent = last.leftIndent;
    p.rightIndent = last.rightIndent;
    p.firstIndent = last.firstIndent;
    p.spaceBefore = last.spaceBefore;
    p.spaceAfter = last.spaceAfter;
    p.endFormat = last.endFormat;
    // The first run found gives the character format; if every paragraph has no runs, the first
    // paragraph's end format is used.
    RtfCharFormat first = old.paragraphs.front().endFormat;
    for (const RtfParagraph& para : old.paragraphs) {
        if (!para.runs.empty()) {
            first = para.runs.front().format;
            break;
        }
    }
    RtfDocument doc;
    doc.paragraphs.push_back(std::move(p));
    // Line breaks in the text stay line breaks of the one paragraph.
    QString clean = text;
    // CRLF is folded first so it yields one break, not two: "a\r\nb\rc" becomes "a\nb\nc". Each \n
    // then becomes U+2028, which RtfEscape writes as \line rather than a paragraph break.
    clean.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    clean.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    clean.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    doc.AppendText(clean, first);
    return WriteRtf(doc);
}
