#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtftext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ScaleCase {
    const char* in;
    float zoom;
    const char* out;
};

class RtfFontScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(RtfFontScaling, Scales) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaleRtfFontSizes(QString::fromLatin1(c.in), c.zoom), QString::fromLatin1(c.out)) << c.in;
}

// Worked scales: 18 x 2 = 36, 19 x 0.5 gives 9, 10 x 0.7 gives 7 and 20 x 0.05 gives 1. Negative
// sizes scale too, and a product beyond int range is clamped to 2147483647. After \bin5 and its
// space, the five bytes \fs12 are data and stay as they are, while the \fs12 after them becomes
// \fs24. An \fs with no number is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfFontScaling,
    testing::Values(ScaleCase{"\\f0\\fs18 Text\\par", 2.0f, "\\f0\\fs36 Text\\par"},
                    ScaleCase{"\\fs19 a", 0.5f, "\\fs9 a"}, ScaleCase{"\\fs24 a", 0.5f, "\\fs12 a"},
                    ScaleCase{"\\fs10 a", 0.7f, "\\fs7 a"},
                    // The number ends at the first non-digit; every size is found even
                    // when a scaled number is shorter.
                    ScaleCase{"\\fs24}\\fs20\\b x", 2.0f, "\\fs48}\\fs40\\b x"},
                    ScaleCase{"\\fs100\\fs20 x", 0.05f, "\\fs5\\fs1 x"},
                    // Family words that begin with "fs", escaped text and \bin data stay.
                    ScaleCase{"{\\f0\\fswiss\\fscript Arial;}\\fs20 x", 2.0f, "{\\f0\\fswiss\\fscript Arial;}\\fs40 x"},
                    ScaleCase{"a \\\\fs12 b \\'5cfs12", 2.0f, "a \\\\fs12 b \\'5cfs12"},
                    ScaleCase{"\\bin5 \\fs12\\fs12", 2.0f, "\\bin5 \\fs12\\fs24"},
                    ScaleCase{"\\fs a \\fs", 2.0f, "\\fs a \\fs"}, ScaleCase{"\\fs-4 a", 2.0f, "\\fs-8 a"},
                    ScaleCase{"\\fs99999999999999 a", 4.0f, "\\fs2147483647 a"},
                    // -1 (and anything not positive) counts as 1.
                    ScaleCase{"\\fs18 a", -1.0f, "\\fs18 a"}, ScaleCase{"\\fs18 a", 0.0f, "\\fs18 a"}));

struct EscapeCase {
    const char* in;  // UTF-8
    const char* out;
};

class RtfEscaping : public testing::TestWithParam<EscapeCase> {};

TEST_P(RtfEscaping, Escapes) {
    EXPECT_EQ(RtfEscape(QString::fromUtf8(GetParam().in)), QString::fromLatin1(GetParam().out));
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfEscaping,
                         testing::Values(EscapeCase{"plain.jpg", "plain.jpg"}, EscapeCase{"a\\b{c}d", "a\\\\b\\{c\\}d"},
                                         EscapeCase{"é中", "\\u233?\\u20013?"}, EscapeCase{"😀", "\\u-10179?\\u-8704?"},
                                         EscapeCase{"a\tb\nc\x01\r", "a\\tab b\\line c"}));

// Ten entries, of which only 0, 8 and 9 are set: #fn takes fileName, #tp is 5 and #pn is 2. The
// rest stay default-constructed.
std::vector<RtfFieldToken> CaptionTokens(const QString& fileName) {
    std::vector<RtfFieldToken> t(10);
    t[0] = {QStringLiteral("#fn"), fileName};
    t[8] = {QStringLiteral("#tp"), QStringLiteral("5")};
    t[9] = {QStringLiteral("#pn"), QStringLiteral("2")};
    return t;
}

// Reads RTF back and keeps only its text, so tests compare what a reader would show.
QString Shown(const QString& rtf) { return ReadRtf(QStringView(rtf)).PlainText(); }

TEST(RtfFieldTokens, ReplacesEveryTokenInText) {
    const auto tokens = CaptionTokens(QStringLiteral("beach.jpg"));
    const QString rtf = QStringLiteral("{\\rtf1\\fs18 #fn page #pn of #tp, #pn again; #dt\\par }");
    // A token without a pair value stays; a token whose value is empty is removed.
    EXPECT_EQ(Shown(ReplaceRtfFieldTokens(rtf, tokens)), QStringLiteral("beach.jpg page 2 of 5, 2 again; #dt"));
    auto emptied = tokens;
    // Clearing the value of #fn makes its token vanish, leaving the brackets side by side.
    emptied[0].second.clear();
    EXPECT_EQ(Shown(ReplaceRtfFieldTokens(QStringLiteral("{\\rtf1 [#fn]}"), emptied)), QStringLiteral("[]"));
}

TEST(RtfFieldTokens, ValuesCannotBreakTheText) {
    // The value holds braces, a backslash, a literal \par, a token and non-ASCII text. Inserted
    // raw, each of these would change the document.
    const QString name = QString::fromUtf8("a}{\\b x\\par #pn 照片.jpg");
    const QString rtf = QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\uc2\\f0\\fs18\\b#fn\\b0 /#pn\\par }");
    const QString replaced = ReplaceRtfFieldTokens(rtf, CaptionTokens(name));
    const RtfDocument doc = ReadRtf(QStringView(replaced));
    ASSERT_EQ(doc.paragraphs.size(), 1u) << replaced.toStdString();
    // The value is shown as it is (its own "#pn" not replaced again), bold,
    // with the text after it intact.
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 2u) << replaced.toStdString();
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, name);
    EXPECT_TRUE(doc.paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(doc.paragraphs[0].runs[1].text, QStringLiteral("/2"));
    // Tokens inside control words and escaped text are not tokens.
    EXPECT_EQ(ReplaceRtfFieldTokens(QStringLiteral("\\'23fn"), CaptionTokens(QStringLiteral("x"))),
              QStringLiteral("\\'23fn"));
}

TEST(RtfText, ReplaceTextKeepsFirstCharacterFormat) {
    // One run, Text, at \fs18 in a font with charset 134, in a centred paragraph.
    const QString caption = QString::fromLatin1(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\viewkind4\\uc1"
        "\\pard\\qc\\lang2052\\f0\\fs18 Text\\par }");
    const RtfDocument doc = ReadRtf(QStringView(ReplaceRtfText(caption, QStringLiteral("#fn"))));
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, QStringLiteral("#fn"));
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.face, QString::fromUtf8("宋体"));
    EXPECT_EQ(doc.paragraphs[0].runs[0].format.halfPoints, 18);
    EXPECT_EQ(doc.paragraphs[0].align, RtfAlign::Center);

    // Two source paragraphs become one that holds x and y with a line break between them. The bold
    // of the first character carries over. The expected alignment is Right, which only the second
    // source paragraph sets.
    const RtfDocument two = ReadRtf(
        QStringView(ReplaceRtfText(QStringLiteral("{\\rtf1{\\b\\fs30 a}\\par\\qr b\\par}"), QStringLiteral("x\ny"))));
    ASSERT_EQ(two.paragraphs.size(), 1u);
    EXPECT_EQ(two.paragraphs[0].align, RtfAlign::Right);
    EXPECT_TRUE(two.paragraphs[0].runs.at(0).format.bold);
    EXPECT_EQ(two.PlainText(), QStringLiteral("x\ny"));
}

}  // namespace
