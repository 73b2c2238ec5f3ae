/*
 * Exercises CTextFont, which holds a LOGFONTA description and a text colour and keeps the QFont
 * from GetFont in step with the description after each setter or SetLogFont call. It also pins the
 * 60-byte little-endian record that LogFontToBytes, LogFontFromBytes, WriteLogFont and ReadLogFont
 * share, so a record written through a CArchive must equal the raw bytes. ChooseFont goes through
 * whatever chooser InstallFontChooser put in place: the fake records each request and returns its
 * preset answer, and with none installed nothing is chosen.
 */
#include "common/textfont.h"
#include "platform/archive/archive.h"
#include "tests/support/fakefontchooser.h"
#include "tests/support/scopedinstall.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each numeric field gets a distinct non-default value, so a swapped or misplaced field in the
// byte layout shows up in the comparisons.
LOGFONTA SampleLogFont() {
    LOGFONTA lf;
    lf.lfHeight = -24;
    lf.lfWidth = 7;
    lf.lfEscapement = 900;
    lf.lfOrientation = -900;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = 134;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x22;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

TEST(TextFont, NewFontDefaults) {
    CTextFont f;
    const LOGFONTA& lf = f.GetLogFont();
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfQuality, 2);
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(f.GetTextColor(), 0u);
    EXPECT_EQ(f.GetFont().pixelSize(), 12);
    EXPECT_EQ(f.GetFont().family(), QStringLiteral("Times New Roman"));
}

TEST(TextFont, SettersReturnPreviousOrStoredValueAndRecreateFont) {
    CTextFont f;
    // SetHeight returns the previous height (the default -12), and a height of -24 becomes a pixel
    // size of 24.
    EXPECT_EQ(f.SetHeight(-24), -12);
    EXPECT_EQ(f.GetHeight(), -24);
    EXPECT_EQ(f.GetFont().pixelSize(), 24);
    // SetFaceName returns the name as stored, not the previous one.
    EXPECT_STREQ(f.SetFaceName("Arial"), "Arial");
    EXPECT_EQ(f.GetFont().family(), QStringLiteral("Arial"));
    // Face names longer than the record's 31 characters are cut.
    const std::string longName(40, 'x');
    // 40 'x' characters keep 31, plus the terminator, in the 32-byte field.
    EXPECT_EQ(std::strlen(f.SetFaceName(longName.c_str())), 31u);
    // Face names are GBK, as the layouts of the Windows programs store them,
    // and are never cut inside a character.
    const QString songTi = QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93");
    EXPECT_EQ(f.SetFaceName(songTi), songTi);
    // Five bytes are compared so the terminator right after the four GBK bytes is checked too.
    EXPECT_EQ(QByteArray(f.GetLogFont().lfFaceName, 5), QByteArray("\xcb\xce\xcc\xe5\0", 5));
    EXPECT_EQ(f.GetFont().family(), songTi);
    const QString cjk = QString(20, QChar(0x5b8b));  // 2 bytes each
    // Each character takes 2 GBK bytes, so 20 need 40; the most that fits in 31 without splitting
    // one is 15 (30 bytes), leaving byte 30 as the terminator.
    EXPECT_EQ(f.SetFaceName(cjk), QString(15, QChar(0x5b8b)));
    EXPECT_EQ(f.GetLogFont().lfFaceName[30], '\0');
    // A character with no GBK form is stored as '?'.
    EXPECT_EQ(f.SetFaceName(QString::fromUtf8("\xed\x95\x9c Font")), QStringLiteral("? Font"));
    f.SetLogFont(SampleLogFont());
    // The whole record is copied, and the QFont follows it: italic and underline carry over, and
    // weight 700 becomes QFont::Bold.
    EXPECT_EQ(f.GetLogFont(), SampleLogFont());
    EXPECT_EQ(f.GetCharSet(), 134);
    EXPECT_TRUE(f.GetFont().italic());
    EXPECT_TRUE(f.GetFont().underline());
    EXPECT_EQ(f.GetFont().weight(), QFont::Bold);
}

TEST(TextFont, LogFontIsSixtyLittleEndianBytesAndRoundTrips) {
    const LOGFONTA lf = SampleLogFont();
    const auto bytes = LogFontToBytes(lf);
    // Five 4-byte integers (20 bytes), eight single bytes (28) and the 32-byte face name make 60.
    ASSERT_EQ(bytes.size(), 60u);
    // The first 34 bytes: the five integers low byte first (-24 as E8 FF FF FF), the eight byte
    // fields, then "Arial" and its terminator.
    const uint8_t head[] = {0xE8, 0xFF, 0xFF, 0xFF, 7, 0, 0,   0, 0x84, 0x03, 0,    0,   0x7C, 0xFC, 0xFF, 0xFF, 0xBC,
                            0x02, 0,    0,    1,    1, 0, 134, 3, 2,    1,    0x22, 'A', 'r',  'i',  'a',  'l',  0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof(head)), 0);
    EXPECT_EQ(LogFontFromBytes(bytes.data()), lf);

    QByteArray stored;
    {
        CArchive out(&stored);
        WriteLogFont(out, lf);
        out.Flush();
    }
    ASSERT_EQ(stored.size(), 60);
    EXPECT_EQ(std::memcmp(stored.constData(), bytes.data(), 60), 0);
    CArchive in(stored);
    EXPECT_EQ(ReadLogFont(in), lf);

    // Face-name bytes after the terminator survive unchanged.
    LOGFONTA odd = lf;
    // Fills bytes 6 to 31, everything after "Arial" and its terminator, showing that all 32 bytes
    // of the field are carried, not only those up to the terminator.
    std::memset(odd.lfFaceName + 6, 0x5A, 26);
    EXPECT_EQ(LogFontFromBytes(LogFontToBytes(odd).data()), odd);
}

TEST(TextFont, ShortRecordThrows) {
    // 59 bytes is one short of a record, so ReadLogFont throws instead of returning a partial
    // description.
    CArchive in(QByteArray(59, '\0'));
    EXPECT_THROW(ReadLogFont(in), CArchiveException);
}

TEST(TextFont, HostileDescriptionGivesAUsableFont) {
    LOGFONTA lf;
    lf.lfHeight = INT32_MIN;
    lf.lfWidth = INT32_MAX;
    lf.lfWeight = INT32_MAX;
    std::memset(lf.lfFaceName, 0xFF, sizeof(lf.lfFaceName));  // no terminator, not UTF-8
    CTextFont f;
    f.SetLogFont(lf);
    EXPECT_GT(f.GetFont().pixelSize(), 0);
    // With no terminator, all 32 bytes are read as the name, one character each, and reading stops
    // at the field's end.
    EXPECT_EQ(f.GetFaceName().size(), 32);
}

TEST(TextFont, ChooseFontTakesChoiceOnOkAndNothingOnCancel) {
    CTextFont from;
    from.SetHeight(-30);
    CTextFont f;
    // The colour is set first to show that it is handed to the chooser and survives a cancel.
    f.SetTextColor(RGB(1, 2, 3));
    const LOGFONTA before = f.GetLogFont();
    CFakeFontChooser chooser;
    {
        // The fake chooser is installed only for this block and removed when the guard goes out of
        // scope.
        ScopedInstall guard(InstallFontChooser, &chooser);
        // Given another font, the request starts from that font's description; Cancel leaves both
        // description and colour as they were.
        EXPECT_FALSE(f.ChooseFont(&from));  // Cancel
        ASSERT_EQ(chooser.m_requests.size(), 1u);
        EXPECT_EQ(chooser.m_requests[0].start.lfHeight, -30);  // starts from the given font
        EXPECT_EQ(chooser.m_requests[0].flags, 257u);
        EXPECT_EQ(chooser.m_requests[0].colour, RGB(1, 2, 3));
        EXPECT_EQ(f.GetLogFont(), before);
        EXPECT_EQ(f.GetTextColor(), RGB(1, 2, 3));

        // This answer counts as OK: its description and colour replace the font's.
        chooser.m_answer = CTextFont::Choice{SampleLogFont(), RGB(9, 8, 7)};
        EXPECT_TRUE(f.ChooseFont());
        ASSERT_EQ(chooser.m_requests.size(), 2u);
        EXPECT_EQ(chooser.m_requests[1].start, before);  // starts from its own description
        EXPECT_EQ(f.GetLogFont(), SampleLogFont());
        EXPECT_EQ(f.GetTextColor(), RGB(9, 8, 7));
    }
    // Without a dialog nothing is chosen.
    EXPECT_FALSE(f.ChooseFont());
    // Without a chooser the call returns false and no request reaches the fake.
    EXPECT_EQ(chooser.m_requests.size(), 2u);
}

}  // namespace
