/*
 * Tests that a watermark design, a list of text and picture objects, survives a save to the
 * profile and a load back, and that damaged serialized bytes are refused. SomeText gives every
 * field of a text object a set value, and ExpectSameText compares them one by one, so a field lost
 * on the way shows as a mismatch. The byte test builds damaged copies of DesignToBytes output and
 * expects DesignFromBytes to return nothing for each.
 */
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/watermarkdesign.h"
#include "tests/support/testprofile.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace ombrevane;

namespace {

// The values are set so that a field dropped by saving or loading is caught by ExpectSameText.
std::unique_ptr<CDrawText> SomeText() {
    auto t = std::make_unique<CDrawText>();
    t->m_strText = QStringLiteral("© 水印 2026");
    t->m_rcAnchored = {12.5f, 8.f, 300.f, 90.f};
    t->m_nAnchor = AnchorBottomRight;
    t->m_nHUnit = UnitPixels;
    t->m_fVPercent = 33.f;
    t->m_fAngle = -30.f;
    t->m_crText = RGB(200, 10, 20);
    t->m_crBack = RGB(1, 2, 3);
    t->m_nAlign = 2;
    t->m_nOpacity = 140;
    t->m_bShadow = 1;
    t->m_dShadowAngle = 135.0;
    t->m_nShadowRadius = 3;
    t->m_bGradient = 1;
    t->m_crGradientTo = RGB(0, 0, 255);
    t->m_bEmboss = 1;
    t->m_fEmbossWidth = 4.f;
    // Height, weight and italic are edited on a copy of the LOGFONTA and reach the font only when
    // it is written back with SetLogFont.
    LOGFONTA lf = t->m_font.GetLogFont();
    lf.lfHeight = -533;  // 400 pt
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = 1;
    t->m_font.SetLogFont(lf);
    t->m_font.SetFaceName(QStringLiteral("DejaVu Serif"));
    t->m_font.SetTextColor(RGB(200, 10, 20));
    return t;
}

void ExpectSameText(const CDrawText& a, const CDrawText& b) {
    EXPECT_EQ(a.m_strText, b.m_strText);
    EXPECT_EQ(a.m_rcAnchored, b.m_rcAnchored);
    EXPECT_EQ(a.m_nAnchor, b.m_nAnchor);
    EXPECT_EQ(a.m_nHUnit, b.m_nHUnit);
    EXPECT_EQ(a.m_fVPercent, b.m_fVPercent);
    EXPECT_EQ(a.m_fAngle, b.m_fAngle);
    EXPECT_EQ(a.m_crText, b.m_crText);
    EXPECT_EQ(a.m_crBack, b.m_crBack);
    EXPECT_EQ(a.m_nAlign, b.m_nAlign);
    EXPECT_EQ(a.m_nOpacity, b.m_nOpacity);
    EXPECT_EQ(a.m_bShadow, b.m_bShadow);
    EXPECT_EQ(a.m_dShadowAngle, b.m_dShadowAngle);
    EXPECT_EQ(a.m_nShadowRadius, b.m_nShadowRadius);
    EXPECT_EQ(a.m_bGradient, b.m_bGradient);
    EXPECT_EQ(a.m_crGradientTo, b.m_crGradientTo);
    EXPECT_EQ(a.m_bEmboss, b.m_bEmboss);
    EXPECT_EQ(a.m_fEmbossWidth, b.m_fEmbossWidth);
    // The whole LOGFONTA is compared as bytes, so every member must survive, including the ones
    // SomeText leaves as they were.
    EXPECT_EQ(LogFontToBytes(a.m_font.GetLogFont()), LogFontToBytes(b.m_font.GetLogFont()));
    EXPECT_EQ(a.m_font.GetFaceName(), b.m_font.GetFaceName());
    EXPECT_EQ(a.m_font.GetTextColor(), b.m_font.GetTextColor());
}

}  // namespace

// The design comes back from the profile as it was made: texts with their
// font, colours and effects, pictures read again from their paths with
// their fit mode, in drawing order; a picture file that is gone is named.
TEST(WatermarkDesign, KeptInTheProfileAndRestored) {
    CTestProfile profile;
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(omb_test::WritePicture(logo, 6, 4, RGB(9, 9, 9), ImageFormat::Png));

    auto text = SomeText();
    auto picture = std::make_unique<CDrawImage>();
    ASSERT_TRUE(picture->LoadImageFile(logo));
    picture->m_nFitMode = FitStretch;
    picture->m_nTransparency = 40;
    picture->m_rcAnchored = {1.f, 2.f, 3.f, 4.f};
    // No file is ever written at this path, so the picture cannot be read back and its path must
    // appear in missingPictures.
    auto gone = std::make_unique<CDrawImage>();
    gone->m_strPath = dir.filePath(QStringLiteral("gone.png"));
    gone->m_nFitMode = FitWhole;

    EXPECT_FALSE(LoadDesign());  // nothing kept yet
    // The order of this list is the drawing order, and the checks below rely on it by looking at
    // objects 0, 1 and 2.
    ASSERT_TRUE(SaveDesign({text.get(), picture.get(), gone.get()}));
    const std::optional<WatermarkDesign> back = LoadDesign();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->objects.size(), 3u);
    // dynamic_cast checks that each restored object has the same concrete type it was saved with.
    const auto* t = dynamic_cast<const CDrawText*>(back->objects[0].get());
    const auto* p = dynamic_cast<const CDrawImage*>(back->objects[1].get());
    const auto* g = dynamic_cast<const CDrawImage*>(back->objects[2].get());
    ASSERT_TRUE(t && p && g);
    ExpectSameText(*t, *text);
    EXPECT_EQ(p->m_strPath, logo);
    EXPECT_TRUE(p->HasImage());
    EXPECT_EQ(p->GetImage().size(), QSize(6, 4));
    EXPECT_EQ(p->m_nFitMode, FitStretch);
    EXPECT_EQ(p->m_nTransparency, 40);
    EXPECT_EQ(p->m_rcAnchored, picture->m_rcAnchored);
    // The missing picture is still restored with its path and fit mode. It simply has no image.
    EXPECT_FALSE(g->HasImage());
    EXPECT_EQ(g->m_strPath, gone->m_strPath);
    EXPECT_EQ(g->m_nFitMode, FitWhole);
    EXPECT_EQ(back->missingPictures, QStringList{gone->m_strPath});
}

// Bytes that are not a whole design bring nothing back (and never crash).
TEST(WatermarkDesign, DamagedBytesBringNothingBack) {
    auto text = SomeText();
    const QByteArray good = DesignToBytes({text.get()});
    ASSERT_TRUE(DesignFromBytes(good));
    // Each damaged copy changes only one thing. A NaN is written over the first object's angle.
    // Byte 12 is set to 7 for otherKind. Bytes 8 and 9 are set to 0xFF for huge.
    QByteArray nan = DesignToBytes({text.get()});
    const float bad = std::numeric_limits<float>::quiet_NaN();
    memcpy(nan.data() + 13, &bad, sizeof bad);  // the first object's angle
    QByteArray otherKind = good;
    otherKind[12] = char(7);
    QByteArray huge = good;
    huge[8] = char(0xFF), huge[9] = char(0xFF);
    // The other cases are empty input, only the four bytes OWGD, the good bytes cut short by one
    // byte, and the good bytes with one extra byte added. Together they show that only exactly a
    // whole design is accepted.
    const QByteArray cases[] = {
        QByteArray(), QByteArray("OWGD"), good.left(good.size() - 1), good + 'x', nan, otherKind, huge};
    // The failing input is printed in hex, so the case that was wrongly accepted can be found.
    for (const QByteArray& bytes : cases) EXPECT_FALSE(DesignFromBytes(bytes)) << bytes.toHex().toStdString();
}
