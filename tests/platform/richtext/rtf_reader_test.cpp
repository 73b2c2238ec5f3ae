#include "platform/richtext/rtfreader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <chrono>

namespace {

// The face name is written as code-page escapes, so reading it correctly depends on the font's
// \fcharset134. \qc and \fs18 give the alignment and size the test expects.
const char* kDefaultCaption =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\viewkind4\\uc1"
    "\\pard\\qc\\lang2052\\f0\\fs18 Double-click here to edit text\\par }";

// Reads from bytes, so non-ASCII bytes go through code-page decoding, and keeps only the plain
// text.
QString Text(const char* rtf) { return ReadRtf(QByteArrayView(rtf)).PlainText(); }

// Checks for exactly one paragraph holding exactly one run, and returns that run.
const RtfRun& OnlyRun(const RtfDocument& doc) {
    EXPECT_EQ(doc.paragraphs.size(), 1u);
    EXPECT_EQ(doc.paragraphs.front().runs.size(), 1u);
    return doc.paragraphs.front().runs.front();
}

TEST(RtfReader, DefaultCaptionDecodesFontNameAndFormat) {
    const RtfDocument doc = ReadRtf(QByteArrayView(kDefaultCaption));
    const RtfRun& run = OnlyRun(doc);
    EXPECT_EQ(run.text, QStringLiteral("Double-click here to edit text"));
    EXPECT_EQ(run.format.face, QString::fromUtf8("宋体"));
    EXPECT_EQ(run.format.charset, 134);
    EXPECT_EQ(run.format.halfPoints, 18);
    // The text has no \cf, so the colour stays unset rather than black.
    EXPECT_EQ(run.format.color, CLR_NONE_COLOR);
    EXPECT_EQ(doc.paragraphs.front().align, RtfAlign::Center);
}

struct TextCase {
    const char* rtf;
    const char* text;  // UTF-8
};

class RtfReaderText : public testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderText, Reads) { EXPECT_EQ(Text(GetParam().rtf), QString::fromUtf8(GetParam().text)) << GetParam().rtf; }

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderText,
    testing::Values(
        TextCase{"{\\rtf1 Hello}", "Hello"}, TextCase{"{\\rtf1 a\\par b}", "a\nb"},
        TextCase{"{\\rtf1 a\\line b\\tab c}", "a\nb\tc"}, TextCase{"{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
        TextCase{"{\\rtf1 line\r\nend}", "lineend"}, TextCase{"{\\rtf1 a\\\nb}", "a\nb"},
        // Unicode with its fallback skipped, by \ucN.
        TextCase{"{\\rtf1\\uc1 \\u23435?\\u20307?}", "宋体"}, TextCase{"{\\rtf1\\uc2 \\u23435\\'cb\\'ce!}", "宋!"},
        TextCase{"{\\rtf1\\uc0 \\u65 A}", "AA"}, TextCase{"{\\rtf1 \\u-10179?\\u-8704?}", "😀"},
        TextCase{"{\\rtf1 {\\uc3 \\u20013 ab}cd}", "中cd"},  // a group end stops the skip
        // Unknown words and destinations are skipped.
        TextCase{"{\\rtf1\\foo123 bar \\zzz baz\\veryveryveryveryveryveryverylongword x}", "bar bazx"},
        TextCase{"{\\rtf1{\\*\\generator Riched20 5.50;}{\\*\\unknown text}A}", "A"},
        TextCase{"{\\rtf1{\\info{\\title T}{\\author Me}}{\\stylesheet{\\s0 Normal;}}B}", "B"},
        TextCase{"{\\rtf1 a{\\pict\\wmetafile8 0102ff}b}", "ab"}, TextCase{"{\\rtf1 a{\\pict\\bin4 }}{}}b}", "ab"},
        TextCase{"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", "link"},
        TextCase{"{\\rtf1 a{\\v hidden}b}", "ab"}, TextCase{"{\\rtf1 a\\~b\\emdash\\lquote}", "a\u00a0b—‘"},
        // Code-page text follows the current font's charset, else \ansicpg.
        TextCase{"{\\rtf1 \\'e9\\'80}", "é€"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0\\'ce\\'c4}", "中文"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset136 Ming;}}\\f0 \\'a4\\'a4}", "中"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset129 Gulim;}}\\f0 \\'c7\\'d1}", "한"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0 \\'83A\\'82\\'a0}", "アあ"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}}\\f0 \\'cf}", "П"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset161 A;}}\\f0 \\'d9}", "Ω"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset238 A;}}\\f0 \\'b9}", "ą"},
        TextCase{"{\\rtf1{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset134 B;}}\\f0\\'e9\\f1\\'d6\\'d0}", "é中"},
        TextCase{"{\\rtf1\\ansi\\ansicpg1251 \\'cf}", "П"},
        TextCase{"{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0 SimSun;}}\\f0 \\'d6\\'d0}", "中"},
        // Not RTF at all: lines of plain text.
        TextCase{"first\r\nsecond\n", "first\nsecond"}, TextCase{"", ""}));

// In byte input, a raw byte above 0x7F is decoded through the font's charset just like an \'xx
// escape. In QStringView input, the same characters are already Unicode and are kept as they are.
TEST(RtfReader, RawBytesAreCodePageBytesButDecodedTextIsKept) {
    const char bytes[] = "{\\rtf1{\\fonttbl{\\f0\\fcharset134 S;}}\\f0 \xd6\xd0}";
    EXPECT_EQ(ReadRtf(QByteArrayView(bytes)).PlainText(), QString::fromUtf8("中"));
    EXPECT_EQ(ReadRtf(QStringView(QString::fromUtf8("{\\rtf1 déjà 中}"))).PlainText(), QString::fromUtf8("déjà 中"));
}

TEST(RtfReader, CharacterFormats) {
    // The input yields six runs, d, x, y, z, w and v, one per change of format. \deff1 makes Arial
    // the face before any \f, and \highlight2 picks table entry 2. \fs0 and \fs99999 are clamped
    // to the minimum and maximum sizes. \plain restores the format that \deff1 gave the first run.
    const RtfDocument doc = ReadRtf(
        QByteArrayView("{\\rtf1\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}"
                       "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
                       "d\\f0\\fs28\\b\\i\\ul\\strike\\cf1\\highlight2 x\\b0\\i0\\ulnone\\strike0\\cf0\\highlight0 y"
                       "{\\b\\fs0 z}\\ul0\\plain w\\fs99999 v}"));
    const auto& runs = doc.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].format.face, QStringLiteral("Arial"));  // \deff1
    EXPECT_EQ(runs[0].format.family, RtfFontFamily::Swiss);
    EXPECT_EQ(runs[0].format.halfPoints, kRtfDefaultHalfPoints);

    const RtfCharFormat& x = runs[1].format;
    EXPECT_EQ(runs[1].text, QStringLiteral("x"));
    EXPECT_EQ(x.face, QStringLiteral("Times New Roman"));
    EXPECT_EQ(x.family, RtfFontFamily::Roman);
    EXPECT_EQ(x.halfPoints, 28);
    EXPECT_TRUE(x.bold && x.italic && x.underline && x.strike);
    EXPECT_EQ(x.color, RGB(255, 0, 0));
    EXPECT_EQ(x.background, RGB(0, 128, 255));

    const RtfCharFormat& y = runs[2].format;
    EXPECT_FALSE(y.bold || y.italic || y.underline || y.strike);
    EXPECT_EQ(y.color, CLR_NONE_COLOR);  // entry 0 of the table is the automatic colour
    EXPECT_EQ(y.background, CLR_NONE_COLOR);

    EXPECT_TRUE(runs[3].format.bold);  // group state
    EXPECT_EQ(runs[3].format.halfPoints, kRtfMinHalfPoints);
    EXPECT_EQ(runs[4].format, runs[0].format);  // \plain
    EXPECT_EQ(runs[5].format.halfPoints, kRtfMaxHalfPoints);
}

// Defaults (a header's font and alignment) fill in only what the text leaves
// unsaid; \plain and \pard go back to them, not to the RTF's own defaults.
TEST(RtfReader, DefaultsApplyWhereTheTextSaysNothing) {
    // The defaults supply face, size, bold, colour and alignment wherever the RTF sets none.
    RtfDefaults d;
    d.format.face = QStringLiteral("Courier New");
    d.format.halfPoints = 36;
    d.format.bold = true;
    d.format.color = RGB(200, 0, 0);
    d.align = RtfAlign::Right;
    // Run a comes before any control word, while run b sets each property itself. \pard\plain
    // after the \par brings both formats back to the defaults. \f7 names no entry in the font
    // table.
    const RtfDocument doc = ReadRtf(
        QStringView(u"{\\rtf1{\\fonttbl{\\f1 Arial;}}{\\colortbl ;\\red0\\green0\\blue255;}"
                    u"a\\f1\\fs20\\b0\\cf1\\qc b\\par\\pard\\plain c\\f7\\cf0\\fs22 d\\par}"),
        d);
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const auto& p1 = doc.paragraphs[0];
    EXPECT_EQ(p1.align, RtfAlign::Center);
    ASSERT_EQ(p1.runs.size(), 2u);
    const RtfCharFormat& a = p1.runs[0].format;
    EXPECT_EQ(a.face, QStringLiteral("Courier New"));
    EXPECT_EQ(a.halfPoints, 36);
    EXPECT_TRUE(a.bold);
    EXPECT_EQ(a.color, RGB(200, 0, 0));
    const RtfCharFormat& b = p1.runs[1].format;
    EXPECT_EQ(b.face, QStringLiteral("Arial"));
    EXPECT_EQ(b.halfPoints, 20);
    EXPECT_FALSE(b.bold);
    EXPECT_EQ(b.color, RGB(0, 0, 255));
    const auto& p2 = doc.paragraphs[1];
    EXPECT_EQ(p2.align, RtfAlign::Right);  // \pard
    ASSERT_EQ(p2.runs.size(), 2u);
    EXPECT_EQ(p2.runs[0].format, a);  // \plain
    // An unknown font and the automatic colour take the defaults too.
    EXPECT_EQ(p2.runs[1].format.face, QStringLiteral("Courier New"));
    EXPECT_EQ(p2.runs[1].format.color, RGB(200, 0, 0));
    // Without defaults nothing changes.
    EXPECT_EQ(ReadRtf(QStringView(u"{\\rtf1 a\\par}")).paragraphs[0].runs[0].format, RtfCharFormat{});
}

TEST(RtfReader, ParagraphFormatsAndParagraphMarks) {
    // \par carries paragraph properties into the next paragraph, so b keeps the 100 indent and
    // changes only its alignment. \pard then resets c to left with no indents. The last group
    // holds only a \par at \fs40.
    const RtfDocument doc = ReadRtf(QByteArrayView(
        "{\\rtf1\\pard\\qr\\li100\\ri200\\fi-50\\sb10\\sa20 a\\par\\qj b\\par\\pard c\\par{\\fs40\\par}}"));
    ASSERT_EQ(doc.paragraphs.size(), 4u);
    const RtfParagraph& a = doc.paragraphs[0];
    EXPECT_EQ(a.align, RtfAlign::Right);
    EXPECT_EQ(a.leftIndent, 100);
    EXPECT_EQ(a.rightIndent, 200);
    EXPECT_EQ(a.firstIndent, -50);
    EXPECT_EQ(a.spaceBefore, 10);
    EXPECT_EQ(a.spaceAfter, 20);
    EXPECT_EQ(doc.paragraphs[1].align, RtfAlign::Justify);
    EXPECT_EQ(doc.paragraphs[1].leftIndent, 100);
    EXPECT_EQ(doc.paragraphs[2].align, RtfAlign::Left);
    EXPECT_EQ(doc.paragraphs[2].leftIndent, 0);
    // An empty paragraph keeps the size of its mark; the mark after the last
    // paragraph opens none.
    EXPECT_TRUE(doc.paragraphs[3].IsEmpty());
    EXPECT_EQ(doc.paragraphs[3].endFormat.halfPoints, 40);

    // A final \par opens no paragraph, yet an empty body still yields one paragraph.
    EXPECT_EQ(ReadRtf(QByteArrayView("{\\rtf1 a\\par }")).paragraphs.size(), 1u);
    EXPECT_EQ(ReadRtf(QByteArrayView("{\\rtf1 a\\par\\par }")).paragraphs.size(), 2u);
    EXPECT_EQ(ReadRtf(QByteArrayView("{\\rtf1 }")).paragraphs.size(), 1u);
}

TEST(RtfReader, FontTableForms) {
    // Entries without groups, alternate names and panose skipped, names trimmed.
    const RtfDocument doc = ReadRtf(
        QByteArrayView("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\froman{\\*\\panose 0102} Times {\\*\\falt TNR};}"
                       "\\f1 a\\f0 b\\f7 c}"));
    const auto& runs = doc.paragraphs.at(0).runs;
    // Three runs, one each for \f1, \f0 and the unknown \f7.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].format.face, QStringLiteral("Times"));
    EXPECT_EQ(runs[1].format.face, QStringLiteral("Helvetica"));
    EXPECT_EQ(runs[2].format.face, QString());  // unknown font number
    EXPECT_EQ(runs[2].format.charset, kRtfDefaultCharset);
}

TEST(RtfReader, MalformedInputEndsQuickly) {
    // Both inputs are large, so the 5 s bound at the end fails if reading slows badly with nesting
    // depth or with the number of control words.
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "after";
    const QByteArray words = "{\\rtf1 " + QByteArray(20000, 'x').replace("x", "\\b\\u1");
    const auto start = std::chrono::steady_clock::now();
    // Text beyond the depth limit is dropped; reading goes on once the deep
    // groups are closed.
    EXPECT_EQ(ReadRtf(QByteArrayView(deep)).PlainText(), QStringLiteral("after"));
    // Reading stops when the outer group closes, so the b after the extra braces is dropped.
    // Unclosed groups and a trailing backslash still keep what was read before them.
    EXPECT_EQ(Text("{\\rtf1 a}}}b"), QStringLiteral("a"));
    EXPECT_EQ(Text("{\\rtf1{\\b a"), QStringLiteral("a"));
    EXPECT_EQ(Text("{\\rtf1 a\\"), QStringLiteral("a"));
    // The input is cut off inside the font table, before any body text, so nothing is read.
    EXPECT_EQ(Text("{\\rtf1{\\fonttbl{\\f0\\fcharset128 \\'82"), QString());
    EXPECT_EQ(Text("{\\rtf1\\fs99999999999999999999 a\\u-99999999999 b\\uc99999999999 cdef\\'zz\\'4"),
              QStringLiteral("acdefzz"));
    // A \bin count larger than the input takes everything after it as data, so only a survives.
    EXPECT_EQ(Text("{\\rtf1 a\\bin99999999999 xyz"), QStringLiteral("a"));
    (void)ReadRtf(QByteArrayView(words));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(RtfReader, FuzzSeedsTerminate) {
    QDir dir(QStringLiteral(QL_TEST_DATA_DIR "/../fuzz/corpus/fuzz_rtf_reader"));
    const QStringList files = dir.entryList(QDir::Files);
    // An empty or missing corpus directory fails the test, instead of letting it pass having read
    // nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const RtfDocument doc = ReadRtf(QByteArrayView(f.readAll()));
        // Each seed must read to the end and give at least one paragraph.
        EXPECT_FALSE(doc.paragraphs.empty()) << name.toStdString();
    }
}

}  // namespace
