/*
 * Serialises an RtfDocument into RTF source. A Writer first walks every run and paragraph end
 * format to fill the font and colour tables, then writes the header and both tables. It then
 * writes each paragraph, emitting only those character control words whose value differs from what
 * a reader would hold at that point. The tracked state, the tables and the pending-delimiter flag
 * are shared by all of its methods, and WriteRtf builds a fresh Writer for each call.
 */
#include "platform/richtext/rtfwriter.h"

#include "platform/richtext/rtfcodepage.h"
#include "platform/richtext/rtftext.h"

#include <QTextDocument>

#include <algorithm>
#include <tuple>

namespace {

// Formats that agree on face, charset and family share one \fN index, whatever their size or
// style.
struct FontKey {
    QString face;
    int charset;
    RtfFontFamily family;
    bool operator==(const FontKey&) const = default;
};

// A family not listed here is written as \fnil.
const char* FamilyWord(RtfFontFamily f) {
    switch (f) {
    case RtfFontFamily::Roman: return "\\froman";
    case RtfFontFamily::Swiss: return "\\fswiss";
    case RtfFontFamily::Modern: return "\\fmodern";
    case RtfFontFamily::Script: return "\\fscript";
    case RtfFontFamily::Decor: return "\\fdecor";
    case RtfFontFamily::Tech: return "\\ftech";
    case RtfFontFamily::Bidi: return "\\fbidi";
    default: return "\\fnil";
    }
}

QString UnicodeEscape(char16_t unit) { return QStringLiteral("\\u%1?").arg(int(int16_t(unit))); }

class Writer {
public:
    explicit Writer(const RtfDocument& doc) : m_doc(doc) {}
    QString Run();

private:
    int FontIndex(const RtfCharFormat& f);
    int ColorIndex(COLORREF c);
    void CollectTables();
    QString FontName(const FontKey& font);
    void Word(const QString& word);
    void Text(const QString& text);
    void SwitchFormat(const RtfCharFormat& f);

    const RtfDocument& m_doc;
    std::vector<FontKey> m_fonts;
    std::vector<COLORREF> m_colors;  // after the automatic entry 0
    QString m_out;
    // Set after each control word so the next text starts with a delimiting space; cleared once
    // text or a newline follows.
    bool m_needDelimiter = false;
    RtfCodePageCache m_codePages;

    // What the reader's state is at this point of the output.
    int m_font = 0;
    // These start at the values a reader holds at the top of the body: font 0 from \deff0, the
    // default size, all flags off and both colours automatic. SwitchFormat writes only differences
    // from them.
    int m_halfPoints = kRtfDefaultHalfPoints;
    bool m_bold = false, m_italic = false, m_underline = false, m_strike = false;
    int m_color = 0, m_background = 0;
};

int Writer::FontIndex(const RtfCharFormat& f) {
    // A linear search keeps first-seen order, which is the order of the font table.
    const FontKey key{f.face, f.charset, f.family};
    const auto it = std::find(m_fonts.begin(), m_fonts.end(), key);
    if (it != m_fonts.end()) return int(it - m_fonts.begin());
    m_fonts.push_back(key);
    return int(m_fonts.size()) - 1;
}

int Writer::ColorIndex(COLORREF c) {
    // CLR_NONE_COLOR maps to the automatic entry 0. Other values keep only their low 24 bits, so
    // colours that differ only in the top byte share an entry. Indices start at 1 because entry 0
    // is the empty ';' slot.
    if (c == CLR_NONE_COLOR) return 0;
    c &= 0x00ffffffu;
    const auto it = std::find(m_colors.begin(), m_colors.end(), c);
    if (it != m_colors.end()) return int(it - m_colors.begin()) + 1;
    m_colors.push_back(c);
    return int(m_colors.size());
}

void Writer::CollectTables() {
    // Every format that SwitchFormat will later look up is registered here first, because the
    // tables are written before the body. Later lookups therefore only find existing entries.
    for (const RtfParagraph& p : m_doc.paragraphs) {
        for (const RtfRun& r : p.runs) {
            FontIndex(r.format);
            ColorIndex(r.format.color);
            ColorIndex(r.format.background);
        }
        FontIndex(p.endFormat);
        ColorIndex(p.endFormat.color);
        ColorIndex(p.endFormat.background);
    }
    // Each paragraph registers its end format, so the list is empty only for a document with no
    // paragraphs; the fallback then gives \deff0 a font to name.
    if (m_fonts.empty()) m_fonts.push_back(FontKey{QString::fromLatin1(kRtfFallbackFace), 0, RtfFontFamily::Swiss});
}

// A font name in its charset's code page as \'xx bytes; characters the code
// page lacks as \uN?. ';' ends a name, so it is written as a byte too.
QString Writer::FontName(const FontKey& font) {
    const int codePage = RtfCodePageForCharset(font.charset, kRtfDefaultCodePage);
    QString out;
    const QString& name = font.face;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c == ';') {
            out += QStringLiteral("\\'3b");
        } else if (c == '\\' || c == '{' || c == '}') {
            out += QLatin1Char('\\');
            out += QChar(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += QChar(c);
        } else {
            // A surrogate pair is handled as one character, so the code page sees the whole code
            // point.
            const qsizetype len = QChar::isHighSurrogate(c) && i + 1 < name.size() &&
                                          QChar::isLowSurrogate(name[i + 1].unicode())
                                      ? 2
                                      : 1;
            const QStringView ch = QStringView(name).mid(i, len);
            bool ok = false;
            const QByteArray bytes = m_codePages.EncodeChar(codePage, ch, &ok);
            if (ok && m_codePages.Decode(codePage, bytes) == ch) {
                for (const char b : bytes)
                    out += QStringLiteral("\\'%1").arg(int(static_cast<unsigned char>(b)), 2, 16, QLatin1Char('0'));
            } else {
                for (const QChar u : ch) out += UnicodeEscape(u.unicode());
            }
            // Skips the low surrogate already consumed.
            i += len - 1;
        }
    }
    return out;
}

void Writer::Word(const QString& word) {
    m_out += word;
    m_needDelimiter = true;
}

void Writer::Text(const QString& text) {
    const QString escaped = RtfEscape(text);
    // Text that escapes to nothing writes nothing and leaves any pending delimiter for the next
    // text.
    if (escaped.isEmpty()) return;
    // After \b, the text "old" must be written as "\b old"; otherwise the reader sees the word
    // \bold.
    if (m_needDelimiter) m_out += QLatin1Char(' ');
    m_out += escaped;
    m_needDelimiter = false;
}

void Writer::SwitchFormat(const RtfCharFormat& f) {
    // Each assignment inside an argument updates the tracked state in the same step, so a run with
    // the same format as the previous one writes no control words.
    const int font = FontIndex(f);
    if (font != m_font) Word(QStringLiteral("\\f%1").arg(m_font = font));
    if (f.halfPoints != m_halfPoints) Word(QStringLiteral("\\fs%1").arg(m_halfPoints = f.halfPoints));
    if (f.bold != m_bold) Word((m_bold = f.bold) ? QStringLiteral("\\b") : QStringLiteral("\\b0"));
    if (f.italic != m_italic) Word((m_italic = f.italic) ? QStringLiteral("\\i") : QStringLiteral("\\i0"));
    if (f.underline != m_underline)
        Word((m_underline = f.underline) ? QStringLiteral("\\ul") : QStringLiteral("\\ulnone"));
    if (f.strike != m_strike) Word((m_strike = f.strike) ? QStringLiteral("\\strike") : QStringLiteral("\\strike0"));
    const int color = ColorIndex(f.color);
    if (color != m_color) Word(QStringLiteral("\\cf%1").arg(m_color = color));
    const int background = ColorIndex(f.background);
    if (background != m_background) Word(QStringLiteral("\\highlight%1").arg(m_background = background));
}

QString Writer::Run() {
    CollectTables();
    // \deff0 makes font 0 the default, which is what the starting value of m_font assumes.
    m_out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const FontKey& f = m_fonts[i];
        // Each entry looks like {\f0\fswiss\fcharset0 Name;}.
        m_out += QStringLiteral("{\\f%1%2\\fcharset%3 ").arg(i).arg(QLatin1String(FamilyWord(f.family))).arg(f.charset);
        m_out += FontName(f);
        m_out += QStringLiteral(";}");
    }
    m_out += QStringLiteral("}\n");
    // With no colours in use, every index is 0, so no \cf or \highlight is written and the table
    // can be left out.
    if (!m_colors.empty()) {
        m_out += QStringLiteral("{\\colortbl ;");
        for (const COLORREF c : m_colors)
            m_out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c));
        m_out += QStringLiteral("}\n");
    }
    Word(QStringLiteral("\\viewkind4\\uc1"));
    for (const RtfParagraph& p : m_doc.paragraphs) {
        // \pard resets paragraph properties, so only a non-left alignment and non-zero indents and
        // spacing are written. \pard does not reset character formatting, so the tracked character
        // state carries across paragraphs.
        Word(QStringLiteral("\\pard"));
        switch (p.align) {
        case RtfAlign::Left: break;
        case RtfAlign::Center: Word(QStringLiteral("\\qc")); break;
        case RtfAlign::Right: Word(QStringLiteral("\\qr")); break;
        case RtfAlign::Justify: Word(QStringLiteral("\\qj")); break;
        }
        if (p.leftIndent) Word(QStringLiteral("\\li%1").arg(p.leftIndent));
        if (p.rightIndent) Word(QStringLiteral("\\ri%1").arg(p.rightIndent));
        if (p.firstIndent) Word(QStringLiteral("\\fi%1").arg(p.firstIndent));
        if (p.spaceBefore) Word(QStringLiteral("\\sb%1").arg(p.spaceBefore));
        if (p.spaceAfter) Word(QStringLiteral("\\sa%1").arg(p.spaceAfter));
        for (const RtfRun& r : p.runs) {
            SwitchFormat(r.format);
            Text(r.text);
        }
        // The end format is applied before \par so the paragraph mark carries it.
        SwitchFormat(p.endFormat);
        Word(QStringLiteral("\\par"));
        // The newline ends the \par control word itself, so no space is pending for the next
        // paragraph.
        m_out += QLatin1Char('\n');
        m_needDelimiter = false;
    }
    m_out += QLatin1Char('}');
    return m_out;
}

}  // namespace

QString WriteRtf(const RtfDocument& doc) { return Writer(doc).Run(); }

// The Qt document is first converted to an RtfDocument and then written by the same path.
QString WriteRtf(const QTextDocument* doc) { return WriteRtf(RtfFromTextDocument(doc)); }
