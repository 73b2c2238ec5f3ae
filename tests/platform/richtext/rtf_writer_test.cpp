#include "tests/support/guiapp.h"

#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>

namespace {

// Sets face, charset and size in half-points, leaving every other property at its default.
RtfCharFormat Format(const char* face, int charset, int halfPoints) {
    RtfCharFormat f;
    f.face = QString::fromUtf8(face);
    f.charset = charset;
    f.halfPoints = halfPoints;
    return f;
}

// A document with every property the layer keeps.
RtfDocument Sample() {
    RtfDocument doc;
    RtfParagraph p1;
    p1.align = RtfAlign::Center;
    p1.leftIndent = 144;
    p1.firstIndent = -72;
    p1.spaceAfter = 60;
    RtfCharFormat chinese = Format("宋体", 134, 18);
    RtfCharFormat arial = Format("Arial", 0, 28);
    arial.family = RtfFontFamily::Swiss;
    arial.bold = arial.italic = true;
    arial.color = RGB(255, 0, 0);
    // A face name with a semicolon, braces and a backslash, all of which the font table must
    // escape for the name to read back whole.
    RtfCharFormat odd = Format("Odd;Name {x}\\", 0, 24);
    odd.underline = odd.strike = true;
    odd.background = RGB(1, 2, 3);
    // The text mixes non-ASCII, RTF special characters, a tab, a U+2028 line separator and a
    // character outside the BMP.
    p1.runs = {{QString::fromUtf8("中文 text "), chinese},
               {QString::fromUtf8("{braces} \\ back\ttab\u2028line é😀"), arial},
               {QStringLiteral("odd"), odd}};
    p1.endFormat = odd;
    RtfParagraph p2;  // empty, with its own mark size
    p2.align = RtfAlign::Right;
    p2.rightIndent = 300;
    p2.spaceBefore = 20;
    p2.endFormat = Format("Times New Roman", 0, 40);
    RtfParagraph p3;
    p3.align = RtfAlign::Justify;
    // A full-width face name under charset 128, which the next test expects written as code-page
    // bytes.
    RtfCharFormat mincho = Format("ＭＳ 明朝", 128, 20);
    mincho.family = RtfFontFamily::Roman;
    p3.runs = {{QStringLiteral("last"), mincho}};
    p3.endFormat = mincho;
    doc.paragraphs = {p1, p2, p3};
    return doc;
}

TEST(RtfWriter, RoundTripKeepsTextFontsSizesColoursStylesAndAlignment) {
    const RtfDocument doc = Sample();
    const QString rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl")));
    // Every character of the output is ASCII, which is why reading it as Latin-1 bytes gives the
    // same document.
    for (QChar c : rtf) ASSERT_LT(c.unicode(), 0x80) << rtf.toStdString();
    EXPECT_EQ(ReadRtf(QStringView(rtf)), doc) << rtf.toStdString();
    EXPECT_EQ(ReadRtf(QByteArrayView(rtf.toLatin1())), doc);
}

TEST(RtfWriter, WritesNamesInTheirCodePageAndTextAsUnicode) {
    const QString rtf = WriteRtf(Sample());
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}")))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u20013?\\u25991?")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u-10179?\\u-8704?")));
    // The automatic colour comes first, then red, then (1, 2, 3).
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\colortbl ;\\red255\\green0\\blue0;\\red1\\green2\\blue3;}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\qc")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\fs28\\b\\i")));
}

TEST(RtfWriter, TextDocumentRoundTrip) {
    EnsureGuiApplication();
    const RtfDocument doc = Sample();
    // The result must be equal at each dpi, 0 included. The empty second paragraph still counts as
    // one of the three blocks.
    for (int dpi : {0, 96, 300}) {
        QTextDocument text;
        RtfToTextDocument(doc, &text, dpi);
        EXPECT_EQ(text.blockCount(), 3);
        EXPECT_EQ(RtfFromTextDocument(&text), doc) << dpi;
        EXPECT_EQ(ReadRtf(QStringView(WriteRtf(&text))), doc) << dpi;
    }
}

TEST(RtfWriter, EditedTextDocumentIsWritten) {
    EnsureGuiApplication();
    // What a text editor leaves: point sizes, no kept properties.
    QTextDocument text;
    // 10 pt is 20 half-points, and the 14 pt of the bold run is 28.
    text.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor cursor(&text);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(14);
    bold.setForeground(QColor(0, 0, 255));
    cursor.insertText(QStringLiteral("plain "));
    cursor.insertText(QStringLiteral("bold"), bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    cursor.insertText(QStringLiteral("second"));

    const RtfDocument doc = ReadRtf(QStringView(WriteRtf(&text)));
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const auto& runs = doc.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].format.halfPoints, 20);
    EXPECT_FALSE(runs[0].format.bold);
    EXPECT_EQ(runs[1].format.halfPoints, 28);
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_EQ(runs[1].format.color, RGB(0, 0, 255));
    EXPECT_EQ(doc.paragraphs[1].align, RtfAlign::Center);
    EXPECT_EQ(doc.PlainText(), QStringLiteral("plain bold\nsecond"));
}

}  // namespace
