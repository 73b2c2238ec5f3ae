/*
 * Parses RTF, or plain text when the input does not start with "{\rtf", into an RtfDocument.
 * Reader scans characters: braces push and pop copies of State, control words are looked up in
 * Words() and applied by ApplyWord to the current state or to the font or colour table entry being
 * read, and other characters go through Literal. Text waits in two buffers, code-page bytes in
 * m_bytes and decoded characters in m_text. FlushText stores them with the current state's format,
 * so every word that can change format or destination flushes first. The entry points pick whether
 * input characters are raw bytes to decode or Unicode already.
 */
#include "platform/richtext/rtfreader.h"

#include "platform/richtext/rtfcodepage.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>

namespace {

// Where characters go: run text, the font table, the colour table, or nowhere (Skip). Nested
// groups inherit it with the state copy.
enum class Dest { Text, FontTable, ColorTable, Skip };

enum class Word {
    Unknown,
    // header
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    // destinations
    FontTable,
    ColorTable,
    SkipDest,
    // font table entries
    Font,
    FontCharset,
    FamNil,
    FamRoman,
    FamSwiss,
    FamModern,
    FamScript,
    FamDecor,
    FamTech,
    FamBidi,
    // colour table
    Red,
    Green,
    Blue,
    // character format
    FontSize,
    Color,
    Highlight,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Plain,
    // paragraph format
    Pard,
    Left,
    Center,
    Right,
    Justify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    // text
    Par,
    Line,
    Tab,
    Unicode,
    UnicodeSkip,
    Bin,
    Char,
};

struct WordInfo {
    Word word;
    char16_t ch = 0;  // for Word::Char
};

// Built once on first use. Keys view string literals, so they stay valid for the whole program.
// Several spellings share one meaning: "cb" acts like "highlight", every underline style is a
// plain underline, "row", "sect" and "page" end a paragraph and "cell" is a tab.
const std::unordered_map<std::string_view, WordInfo>& Words() {
    static const std::unordered_map<std::string_view, WordInfo> words = {
        {"ansi", {Word::Ansi}},
        {"mac", {Word::Mac}},
        {"pc", {Word::Pc}},
        {"pca", {Word::Pca}},
        {"ansicpg", {Word::AnsiCpg}},
        {"deff", {Word::Deff}},
        {"fonttbl", {Word::FontTable}},
        {"colortbl", {Word::ColorTable}},
        {"f", {Word::Font}},
        {"fcharset", {Word::FontCharset}},
        {"fnil", {Word::FamNil}},
        {"froman", {Word::FamRoman}},
        {"fswiss", {Word::FamSwiss}},
        {"fmodern", {Word::FamModern}},
        {"fscript", {Word::FamScript}},
        {"fdecor", {Word::FamDecor}},
        {"ftech", {Word::FamTech}},
        {"fbidi", {Word::FamBidi}},
        {"red", {Word::Red}},
        {"green", {Word::Green}},
        {"blue", {Word::Blue}},
        {"fs", {Word::FontSize}},
        {"cf", {Word::Color}},
        {"highlight", {Word::Highlight}},
        {"cb", {Word::Highlight}},
        {"b", {Word::Bold}},
        {"i", {Word::Italic}},
        {"ul", {Word::Underline}},
        {"uld", {Word::Underline}},
        {"uldb", {Word::Underline}},
        {"uldash", {Word::Underline}},
        {"uldashd", {Word::Underline}},
        {"uldashdd", {Word::Underline}},
        {"ulw", {Word::Underline}},
        {"ulth", {Word::Underline}},
        {"ulwave", {Word::Underline}},
        {"ulnone", {Word::UnderlineNone}},
        {"strike", {Word::Strike}},
        {"striked", {Word::Strike}},
        {"v", {Word::Hidden}},
        {"plain", {Word::Plain}},
        {"pard", {Word::Pard}},
        {"ql", {Word::Left}},
        {"qc", {Word::Center}},
        {"qr", {Word::Right}},
        {"qj", {Word::Justify}},
        {"qd", {Word::Justify}},
        {"li", {Word::LeftIndent}},
        {"ri", {Word::RightIndent}},
        {"fi", {Word::FirstIndent}},
        {"sb", {Word::SpaceBefore}},
        {"sa", {Word::SpaceAfter}},
        {"par", {Word::Par}},
        {"row", {Word::Par}},
        {"sect", {Word::Par}},
        {"page", {Word::Par}},
        {"line", {Word::Line}},
        {"tab", {Word::Tab}},
        {"cell", {Word::Tab}},
        {"u", {Word::Unicode}},
        {"uc", {Word::UnicodeSkip}},
        {"bin", {Word::Bin}},
        {"emdash", {Word::Char, 0x2014}},
        {"endash", {Word::Char, 0x2013}},
        {"emspace", {Word::Char, 0x2003}},
        {"enspace", {Word::Char, 0x2002}},
        {"qmspace", {Word::Char, 0x2005}},
        {"bullet", {Word::Char, 0x2022}},
        {"lquote", {Word::Char, 0x2018}},
        {"rquote", {Word::Char, 0x2019}},
        {"ldblquote", {Word::Char, 0x201c}},
        {"rdblquote", {Word::Char, 0x201d}},
        {"zwj", {Word::Char, 0x200d}},
        {"zwnj", {Word::Char, 0x200c}},
        // Destinations whose contents are not text of the document.
        {"info", {Word::SkipDest}},
        {"pict", {Word::SkipDest}},
        {"object", {Word::SkipDest}},
        {"stylesheet", {Word::SkipDest}},
        {"header", {Word::SkipDest}},
        {"headerl", {Word::SkipDest}},
        {"headerr", {Word::SkipDest}},
        {"headerf", {Word::SkipDest}},
        {"footer", {Word::SkipDest}},
        {"footerl", {Word::SkipDest}},
        {"footerr", {Word::SkipDest}},
        {"footerf", {Word::SkipDest}},
        {"footnote", {Word::SkipDest}},
        {"annotation", {Word::SkipDest}},
        {"fldinst", {Word::SkipDest}},
        {"xe", {Word::SkipDest}},
        {"tc", {Word::SkipDest}},
        {"txe", {Word::SkipDest}},
        {"rxe", {Word::SkipDest}},
        {"filetbl", {Word::SkipDest}},
        {"revtbl", {Word::SkipDest}},
        {"listtable", {Word::SkipDest}},
        {"listoverridetable", {Word::SkipDest}},
        {"rsidtbl", {Word::SkipDest}},
        {"generator", {Word::SkipDest}},
        {"themedata", {Word::SkipDest}},
        {"colorschememapping", {Word::SkipDest}},
        {"datastore", {Word::SkipDest}},
        {"latentstyles", {Word::SkipDest}},
        {"nonshppict", {Word::SkipDest}},
        {"shp", {Word::SkipDest}},
        {"do", {Word::SkipDest}},
        {"background", {Word::SkipDest}},
        {"objdata", {Word::SkipDest}},
        {"author", {Word::SkipDest}},
        {"operator", {Word::SkipDest}},
        {"title", {Word::SkipDest}},
        {"subject", {Word::SkipDest}},
        {"keywords", {Word::SkipDest}},
        {"comment", {Word::SkipDest}},
        {"doccomm", {Word::SkipDest}},
        {"creatim", {Word::SkipDest}},
        {"revtim", {Word::SkipDest}},
        {"printim", {Word::SkipDest}},
        {"buptim", {Word::SkipDest}},
        {"template", {Word::SkipDest}},
        {"userprops", {Word::SkipDest}},
        {"xmlnstbl", {Word::SkipDest}},
        {"ftnsep", {Word::SkipDest}},
        {"ftnsepc", {Word::SkipDest}},
        {"aftnsep", {Word::SkipDest}},
        {"private", {Word::SkipDest}},
        {"bkmkstart", {Word::SkipDest}},
        {"bkmkend", {Word::SkipDest}},
        {"pgdsctbl", {Word::SkipDest}},
        {"listpicture", {Word::SkipDest}},
        {"mmathPr", {Word::SkipDest}},
    };
    return words;
}

// Longer names cannot be in the table; ControlWord ignores them without a lookup.
constexpr int kMaxWordLength = 32;
// Indents and spacings beyond 22 inches are cut there.
constexpr int kMaxTwips = 31680;

struct ParaState {
    RtfAlign align = RtfAlign::Left;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
};

// A group works on a copy of its parent's State, so formatting changed inside a group is dropped
// at its closing brace.
struct State {
    Dest dest = Dest::Text;
    int font = -1;  // -1: the default font
    int halfPoints = kRtfDefaultHalfPoints;
    bool bold = false, italic = false, underline = false, strike = false, hidden = false;
    int color = -1;      // colour table index; -1 automatic
    // Index 0 counts as no background; ResolveFormat only looks up indices above 0.
    int background = 0;  // colour table index; 0 none
    int uc = 1;
    ParaState para;

    // \plain returns size, bold, italic and underline to the caller's defaults, not to off; strike
    // and hidden are always cleared.
    void ResetChar(const RtfDefaults& d) {
        font = -1;
        halfPoints = d.format.halfPoints;
        bold = d.format.bold;
        italic = d.format.italic;
        underline = d.format.underline;
        strike = hidden = false;
        color = -1;
        background = 0;
    }
    void ResetPara(const RtfDefaults& d) {
        para = ParaState{};
        para.align = d.align;
    }
};

struct FontEntry {
    QString name;
    int charset = kRtfDefaultCharset;
    RtfFontFamily family = RtfFontFamily::Nil;
};

class Reader {
public:
    Reader(QStringView in, bool rawBytes, const RtfDefaults& defaults)
        : m_in(in), m_rawBytes(rawBytes), m_defaults(defaults) {
        // Defaults outside the model's size range are clamped here, so they cannot reach the
        // document through \plain or \fs.
        m_defaults.format.halfPoints = std::clamp(m_defaults.format.halfPoints, kRtfMinHalfPoints, kRtfMaxHalfPoints);
        m_root.ResetChar(m_defaults);
        m_root.ResetPara(m_defaults);
    }
    RtfDocument Run();

private:
    // input
    bool AtEnd() const { return m_pos >= m_in.size(); }
    // Returns 0 past the end. 0 is neither a letter, a digit nor a hex digit, so lookahead checks
    // need no separate bounds test.
    char16_t Peek(qsizetype ahead = 0) const { return m_pos + ahead < m_in.size() ? m_in[m_pos + ahead].unicode() : 0; }

    void ParsePlainText();
    void OpenGroup();
    void CloseGroup();
    void ControlSymbol();
    void ControlWord();
    void HexByte();
    void Literal(char16_t c);
    bool ConsumeSkip();

    void ApplyWord(const WordInfo& info, bool hasParam, int param);
    void AppendChar(char16_t c);
    void AppendByte(unsigned char b);
    void FlushBytes();
    void FlushText();
    void EndParagraph();
    void FinishFont();
    void Finish();

    // With no group open (text before the first brace, or the plain-text path) the root state is
    // used.
    State& Cur() { return m_stack.empty() ? m_root : m_stack.back(); }
    RtfCharFormat ResolveFormat(const State& s) const;
    int CurrentCodePage();
    // There is always a last paragraph: Run adds one before parsing and EndParagraph opens a new
    // one after each mark.
    RtfParagraph& Para() { return m_doc.paragraphs.back(); }
    void SetParaFormat(RtfParagraph& p, const ParaState& s) {
        p.align = s.align;
        p.leftIndent = s.leftIndent;
        p.rightIndent = s.rightIndent;
        p.firstIndent = s.firstIndent;
        p.spaceBefore = s.spaceBefore;
        p.spaceAfter = s.spaceAfter;
    }

    QStringView m_in;
    bool m_rawBytes;
    RtfDefaults m_defaults;
    qsizetype m_pos = 0;
    bool m_done = false;

    State m_root;
    std::vector<State> m_stack;
    // Groups past kRtfMaxGroupDepth are not pushed, only counted, so their closing braces still
    // match up. Everything inside them is ignored.
    int m_overflow = 0;  // groups opened beyond the depth limit
    int m_skip = 0;      // characters still to skip after \uN

    int m_ansiCodePage = kRtfDefaultCodePage;
    int m_defaultFont = 0;
    std::map<int, FontEntry> m_fonts;
    std::vector<COLORREF> m_colors;

    // font table entry being read
    bool m_fontActive = false;
    int m_fontNumber = 0;
    FontEntry m_font;
    QString m_fontName;

    // colour table entry being read
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    // text not yet stored: code-page bytes, then decoded text
    QByteArray m_bytes;
    // Bytes of different code pages cannot be decoded together, so a change of code page flushes
    // the buffer first.
    int m_bytesCodePage = 0;
    // Set after a lead byte: the next byte is the second half of a double-byte character, whatever
    // its value.
    bool m_expectTrail = false;
    QString m_text;

    RtfCodePageCache m_codePages;
    RtfDocument m_doc;
};

bool IsLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
int HexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leading whitespace and NULs are skipped before the "{\rtf" test. Parsing stops at the end of the
// input or once the outermost group closes, so anything after the final brace is ignored.
RtfDocument Reader::Run() {
    m_doc.paragraphs.emplace_back();
    qsizetype start = 0;
    while (start < m_in.size() && (m_in[start].isSpace() || m_in[start].unicode() == 0)) ++start;
    if (!m_in.mid(start).startsWith(u"{\\rtf")) {
        ParsePlainText();
        Finish();
        return std::move(m_doc);
    }
    m_pos = start;
    while (!AtEnd() && !m_done) {
        const char16_t c = Peek();
        if (c == '{') {
            ++m_pos;
            OpenGroup();
        } else if (c == '}') {
            ++m_pos;
            CloseGroup();
        } else if (c == '\\') {
            ++m_pos;
            // A backslash at the very end of the input ends parsing.
            if (AtEnd()) break;
            if (IsLetter(Peek()))
                ControlWord();
            else
                ControlSymbol();
        } else {
            ++m_pos;
            Literal(c);
        }
    }
    Finish();
    return std::move(m_doc);
}

// Treats "\r\n" as one line end, so "a\r\nb" gives two paragraphs, not three.
void Reader::ParsePlainText() {
    // Not RTF: lines become paragraphs.
    m_root.dest = Dest::Text;
    for (m_pos = 0; m_pos < m_in.size(); ++m_pos) {
        const char16_t c = m_in[m_pos].unicode();
        if (c == '\r' || c == '\n') {
            if (c == '\r' && Peek(1) == '\n') ++m_pos;
            EndParagraph();
        } else if (m_rawBytes && c >= 0x80) {
            AppendByte(static_cast<unsigned char>(c));
        } else {
            AppendChar(c);
        }
    }
}

void Reader::OpenGroup() {
    if (m_overflow > 0 || m_stack.size() >= size_t(kRtfMaxGroupDepth)) {
        ++m_overflow;
        return;
    }
    FlushText();
    m_skip = 0;
    // The state is copied before push_back, because Cur() can refer to m_stack.back(), and that
    // reference would dangle if the vector grew.
    State s = Cur();
    m_stack.push_back(s);
}

void Reader::CloseGroup() {
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    FlushText();
    m_skip = 0;
    // A closing brace with no group open ends parsing.
    if (m_stack.empty()) {
        m_done = true;
        return;
    }
    const Dest closing = m_stack.back().dest;
    m_stack.pop_back();
    // The last font entry may lack its closing ';', so it is finished when the font table's group
    // closes.
    if (closing == Dest::FontTable && m_fontActive) FinishFont();
    if (m_stack.empty()) m_done = true;  // the document group is closed
}

bool Reader::ConsumeSkip() {
    if (m_skip > 0) {
        --m_skip;
        return true;
    }
    return false;
}

// \' is handled before the overflow and skip checks so that its hex digits are always consumed;
// HexByte makes those checks itself.
void Reader::ControlSymbol() {
    const char16_t c = Peek();
    ++m_pos;
    if (c == '\'') {
        HexByte();
        return;
    }
    if (m_overflow > 0 || ConsumeSkip()) return;
    switch (c) {
    case '\\':
    case '{':
    case '}': Literal(c); break;
    case '~': AppendChar(0x00a0); break;
    case '_': AppendChar(0x2011); break;
    case '\r':
    case '\n':
        FlushText();
        // A backslash before a line end acts as \par.
        if (Cur().dest == Dest::Text) EndParagraph();
        break;
    case '*':
        FlushText();
        // \* marks the enclosing destination as skipped; this only happens inside a group, so the
        // root never becomes Skip.
        if (!m_stack.empty()) Cur().dest = Dest::Skip;
        break;
    default:
        // \- (optional hyphen), \| and \: (formula and index marks): nothing to show.
        break;
    }
}

void Reader::HexByte() {
    int value = 0, digits = 0;
    while (digits < 2) {
        const int h = HexValue(Peek());
        if (h < 0) break;
        value = value * 16 + h;
        ++m_pos;
        ++digits;
    }
    if (m_overflow > 0 || ConsumeSkip() || digits == 0) return;
    AppendByte(static_cast<unsigned char>(value));
}

// A minus sign counts only when a digit follows it. Digits stop adding up once the value passes
// INT_MAX, and the result is then clamped to int, so \li99999999999 gives INT_MAX and ApplyWord
// cuts it to 31680. One space after the word is its delimiter and is consumed with it.
void Reader::ControlWord() {
    const qsizetype nameStart = m_pos;
    while (!AtEnd() && IsLetter(Peek())) ++m_pos;
    const qsizetype nameLen = m_pos - nameStart;
    bool hasParam = false;
    bool negative = false;
    int64_t value = 0;
    if (Peek() == '-' && IsDigit(Peek(1))) {
        negative = true;
        ++m_pos;
    }
    while (!AtEnd() && IsDigit(Peek())) {
        hasParam = true;
        if (value < int64_t(std::numeric_limits<int>::max()) + 1) value = value * 10 + (Peek() - '0');
        ++m_pos;
    }
    if (Peek() == ' ') ++m_pos;
    if (negative) value = -value;
    value = std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());

    if (m_overflow > 0) return;
    char name[kMaxWordLength + 1] = {};
    // A name too long to be known still counts as one fallback character.
    if (nameLen > kMaxWordLength) {
        ConsumeSkip();
        return;
    }
    for (qsizetype i = 0; i < nameLen; ++i) name[i] = static_cast<char>(m_in[nameStart + i].unicode());
    const std::string_view word(name, size_t(nameLen));
    const auto it = Words().find(word);
    const WordInfo info = it == Words().end() ? WordInfo{Word::Unknown} : it->second;

    // \bin skips its N bytes even inside overflowed groups or fallback text, but never past the
    // end of the input.
    if (info.word == Word::Bin) {
        // Binary data follows; it is never text, whatever the destination.
        const qsizetype n = hasParam && value > 0 ? qsizetype(value) : 0;
        m_pos += std::min(n, m_in.size() - m_pos);
        return;
    }
    if (ConsumeSkip()) return;
    ApplyWord(info, hasParam, int(value));
}

void Reader::ApplyWord(const WordInfo& info, bool hasParam, int param) {
    State& s = Cur();
    // A word with no parameter or a nonzero one turns the flag on: \b is on, \b0 is off.
    const bool on = !hasParam || param != 0;
    if (info.word == Word::Unicode) {
        if (s.dest == Dest::Text || s.dest == Dest::FontTable) {
            int v = param;
            if (v < 0) v += 65536;
            FlushBytes();
            if (hasParam && v >= 0 && v <= 0xffff) AppendChar(char16_t(v));
        }
        m_skip = s.uc;
        return;
    }
    // These only add a character and change no format, so pending text needs no flush.
    if (info.word == Word::Char || info.word == Word::Tab || info.word == Word::Line) {
        if (info.word == Word::Char)
            AppendChar(info.ch);
        else
            AppendChar(info.word == Word::Tab ? u'\t' : char16_t(0x2028));
        return;
    }

    // Every word below may change the format or the destination, so pending text is stored with
    // the format that was in effect while it arrived.
    FlushText();
    switch (info.word) {
    case Word::Ansi: m_ansiCodePage = 1252; break;
    case Word::Mac: m_ansiCodePage = 10000; break;
    case Word::Pc: m_ansiCodePage = 437; break;
    case Word::Pca: m_ansiCodePage = 850; break;
    case Word::AnsiCpg:
        if (hasParam && param > 0 && param < 100000) m_ansiCodePage = param;
        break;
    case Word::Deff:
        if (hasParam) m_defaultFont = param;
        break;
    case Word::FontTable:
        // Destination words only act inside a group, so the root's destination stays Text.
        if (!m_stack.empty()) s.dest = Dest::FontTable;
        break;
    case Word::ColorTable:
        if (!m_stack.empty()) {
            s.dest = Dest::ColorTable;
            m_colorSet = false;
            m_red = m_green = m_blue = 0;
        }
        break;
    case Word::SkipDest:
        if (!m_stack.empty()) s.dest = Dest::Skip;
        break;
    // In the font table \f starts a new entry, finishing the previous one if no ';' ended it. In
    // text it picks the font of what follows. A missing parameter means font 0.
    case Word::Font:
        if (s.dest == Dest::FontTable) {
            if (m_fontActive) FinishFont();
            m_fontActive = true;
            m_fontNumber = param;
            m_font = FontEntry{};
            m_fontName.clear();
        } else if (s.dest == Dest::Text) {
            s.font = param;
        }
        break;
    case Word::FontCharset:
        if (s.dest == Dest::FontTable && m_fontActive && hasParam) m_font.charset = std::clamp(param, 0, 255);
        break;
    case Word::FamNil:
    case Word::FamRoman:
    case Word::FamSwiss:
    case Word::FamModern:
    case Word::FamScript:
    case Word::FamDecor:
    case Word::FamTech:
    case Word::FamBidi:
        if (s.dest == Dest::FontTable && m_fontActive)
            m_font.family = RtfFontFamily(int(info.word) - int(Word::FamNil));
        break;
    // Colour components gather until the ';' that Literal uses to close the entry.
    case Word::Red:
        m_red = std::clamp(param, 0, 255);
        m_colorSet = true;
        break;
    case Word::Green:
        m_green = std::clamp(param, 0, 255);
        m_colorSet = true;
        break;
    case Word::Blue:
        m_blue = std::clamp(param, 0, 255);
        m_colorSet = true;
        break;
    case Word::FontSize:
        s.halfPoints = hasParam ? std::clamp(param, kRtfMinHalfPoints, kRtfMaxHalfPoints)
                                : m_defaults.format.halfPoints;
        break;
    // \cf without a number means the automatic colour.
    case Word::Color: s.color = hasParam ? param : -1; break;
    case Word::Highlight: s.background = hasParam ? param : 0; break;
    case Word::Bold: s.bold = on; break;
    case Word::Italic: s.italic = on; break;
    case Word::Underline: s.underline = on; break;
    case Word::UnderlineNone: s.underline = false; break;
    case Word::Strike: s.strike = on; break;
    case Word::Hidden: s.hidden = on; break;
    case Word::Plain: s.ResetChar(m_defaults); break;
    case Word::Pard: s.ResetPara(m_defaults); break;
    case Word::Left: s.para.align = RtfAlign::Left; break;
    case Word::Center: s.para.align = RtfAlign::Center; break;
    case Word::Right: s.para.align = RtfAlign::Right; break;
    case Word::Justify: s.para.align = RtfAlign::Justify; break;
    case Word::LeftIndent: s.para.leftIndent = std::clamp(param, -kMaxTwips, kMaxTwips); break;
    case Word::RightIndent: s.para.rightIndent = std::clamp(param, -kMaxTwips, kMaxTwips); break;
    case Word::FirstIndent: s.para.firstIndent = std::clamp(param, -kMaxTwips, kMaxTwips); break;
    case Word::SpaceBefore: s.para.spaceBefore = std::clamp(param, 0, kMaxTwips); break;
    case Word::SpaceAfter: s.para.spaceAfter = std::clamp(param, 0, kMaxTwips); break;
    case Word::Par:
        // A hidden paragraph mark does not end the paragraph.
        if (s.dest == Dest::Text && !s.hidden) EndParagraph();
        break;
    case Word::UnicodeSkip: s.uc = std::clamp(param, 0, 16); break;
    default: break;  // unknown and unused words
    }
}

void Reader::Literal(char16_t c) {
    if (m_overflow > 0) return;
    if (c == '\r' || c == '\n' || c == 0) return;  // line ends of the file are not text
    if (ConsumeSkip()) return;
    State& s = Cur();
    if (s.dest == Dest::ColorTable) {
        if (c == ';') {
            // An entry with no component is the automatic colour: the lone ';' in
            // "{\colortbl;\red255\green0\blue0;}" makes index 0 automatic and index 1 red. Other
            // characters in the colour table are ignored.
            m_colors.push_back(m_colorSet ? RGB(m_red, m_green, m_blue) : CLR_NONE_COLOR);
            m_colorSet = false;
            m_red = m_green = m_blue = 0;
        }
        return;
    }
    if (s.dest == Dest::FontTable && c == ';') {
        if (m_fontActive) FinishFont();
        return;
    }
    // Only with byte input: characters 0x80 to 0xff are bytes in the current font's code page.
    // Input given as a QString is Unicode already.
    if (m_rawBytes && c >= 0x80 && c <= 0xff) {
        AppendByte(static_cast<unsigned char>(c));
        return;
    }
    // Catches an ASCII trail byte written directly after a \'xx lead byte, so the two bytes decode
    // as one character.
    if (m_expectTrail && c < 0x80 && !m_bytes.isEmpty()) {
        // The second byte of a double-byte character written as it is.
        AppendByte(static_cast<unsigned char>(c));
        return;
    }
    AppendChar(c);
}

// Inside the font table, the charset of the entry being read decodes its name. Elsewhere the
// current font is used, or the \deff font; a font missing from the table falls back to the ANSI
// code page.
int Reader::CurrentCodePage() {
    const State& s = Cur();
    if (s.dest == Dest::FontTable) return RtfCodePageForCharset(m_font.charset, m_ansiCodePage);
    const int number = s.font >= 0 ? s.font : m_defaultFont;
    const auto it = m_fonts.find(number);
    const int charset = it == m_fonts.end() ? kRtfDefaultCharset : it->second.charset;
    return RtfCodePageForCharset(charset, m_ansiCodePage);
}

void Reader::AppendByte(unsigned char b) {
    const State& s = Cur();
    if (s.dest != Dest::Text && s.dest != Dest::FontTable) return;
    if (s.dest == Dest::FontTable && !m_fontActive) return;
    const int cp = CurrentCodePage();
    // The buffered bytes belong to another code page, so they are decoded before this byte is
    // added.
    if (!m_bytes.isEmpty() && cp != m_bytesCodePage) FlushBytes();
    m_bytesCodePage = cp;
    m_bytes.append(char(b));
    // After a lead byte the next byte is always taken as its trail, even when that byte's value
    // could itself start a character.
    if (m_expectTrail)
        m_expectTrail = false;
    else
        m_expectTrail = RtfIsLeadByte(cp, b);
}

void Reader::AppendChar(char16_t c) {
    const State& s = Cur();
    if (s.dest != Dest::Text && s.dest != Dest::FontTable) return;
    if (s.dest == Dest::FontTable && !m_fontActive) return;
    // Pending bytes are decoded first, so text keeps the order in which it arrived.
    FlushBytes();
    if (s.dest == Dest::FontTable)
        m_fontName.append(QChar(c));
    else
        m_text.append(QChar(c));
}

void Reader::FlushBytes() {
    // A lead byte still waiting for its trail is decoded on its own.
    m_expectTrail = false;
    if (m_bytes.isEmpty()) return;
    const QString decoded = m_codePages.Decode(m_bytesCodePage, m_bytes);
    m_bytes.clear();
    if (Cur().dest == Dest::FontTable)
        m_fontName += decoded;
    else
        m_text += decoded;
}

QString SanitizeText(const QString& in) {
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char16_t c = in[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < in.size() && QChar::isLowSurrogate(in[i + 1].unicode())) {
                out.append(in[i]);
                out.append(in[i + 1]);
                ++i;
            } else {
                out.append(QChar(QChar::ReplacementCharacter));
            }
        } else if (QChar::isLowSurrogate(c)) {
            out.append(QChar(QChar::ReplacementCharacter));
        } else if (c == '\n' || c == 0x2029) {
            out.append(QChar(QChar::LineSeparator));
        } else if ((c < 0x20 && c != '\t') || c == 0x7f) {
            continue;
        } else {
            out.append(QChar(c));
        }
    }
    return out;
}

void Reader::FlushText() {
    FlushBytes();
    if (m_text.isEmpty()) return;
    const State& s = Cur();
    QString text = SanitizeText(m_text);
    m_text.clear();
    // Hidden text is still taken out of the buffer, then discarded.
    if (s.hidden || text.isEmpty()) return;
    m_doc.AppendText(text, ResolveFormat(s));
    // Each time text is stored, the paragraph takes the paragraph format then in effect;
    // EndParagraph sets it once more at the mark, so the mark's state wins.
    SetParaFormat(Para(), s.para);
}

void Reader::EndParagraph() {
    FlushText();
    const State& s = Cur();
    RtfParagraph& p = Para();
    // The mark takes the format in effect when \par is read, which sets the height of an empty
    // paragraph.
    p.endFormat = ResolveFormat(s);
    SetParaFormat(p, s.para);
    m_doc.paragraphs.emplace_back();
}

void Reader::FinishFont() {
    FlushBytes();
    // Names are trimmed. The ';' never becomes part of a name, because Literal finishes the entry
    // instead of adding it. A later entry with the same number replaces an earlier one.
    m_font.name = SanitizeText(m_fontName).trimmed();
    m_fonts[m_fontNumber] = m_font;
    m_fontActive = false;
    m_fontName.clear();
}

RtfCharFormat Reader::ResolveFormat(const State& s) const {
    RtfCharFormat f;
    const int number = s.font >= 0 ? s.font : m_defaultFont;
    const auto it = m_fonts.find(number);
    // A font with no name gets the defaults' face but keeps the table's charset and family, so its
    // bytes still decode in its own code page.
    if (it != m_fonts.end() && !it->second.name.isEmpty()) {
        f.face = it->second.name;
        f.charset = it->second.charset;
        f.family = it->second.family;
    } else {
        f.face = m_defaults.format.face;
        if (it != m_fonts.end()) {
            f.charset = it->second.charset;
            f.family = it->second.family;
        }
    }
    f.halfPoints = s.halfPoints;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    f.strike = s.strike;
    f.color = m_defaults.format.color;
    // An index that points to an automatic entry or past the end of the table gives the defaults'
    // colour.
    if (s.color >= 0 && size_t(s.color) < m_colors.size() && !IsNoColor(m_colors[size_t(s.color)]))
        f.color = m_colors[size_t(s.color)];
    // A background index may point to an empty entry, whose CLR_NONE_COLOR means no background.
    if (s.background > 0 && size_t(s.background) < m_colors.size()) f.background = m_colors[size_t(s.background)];
    return f;
}

void Reader::Finish() {
    // Text left in open groups belongs to the innermost one.
    FlushText();
    if (m_fontActive) FinishFont();
    auto& paras = m_doc.paragraphs;
    RtfParagraph& last = paras.back();
    // A final \par leaves an empty trailing paragraph, which is removed here. A document that is
    // only one empty paragraph takes its format from the current state. Otherwise the last
    // paragraph's mark takes the format of its last run.
    if (last.IsEmpty() && paras.size() > 1) {
        // The mark after the last paragraph ends it; it opens no new one.
        paras.pop_back();
    } else if (last.IsEmpty()) {
        last.endFormat = ResolveFormat(Cur());
        SetParaFormat(last, Cur().para);
    } else {
        last.endFormat = last.runs.back().format;
    }
}

}  // namespace

RtfDocument ReadRtf(QByteArrayView rtf, const RtfDefaults& defaults) {
    // Latin-1 maps each byte to the character of the same value, so the reader sees the bytes
    // unchanged, and rawBytes makes it decode those of 0x80 and above.
    const QString text = QString::fromLatin1(rtf.data(), rtf.size());
    return Reader(text, true, defaults).Run();
}

// The characters are already Unicode: only \'xx escapes are decoded with code pages.
RtfDocument ReadRtf(QStringView rtf, const RtfDefaults& defaults) { return Reader(rtf, false, defaults).Run(); }
