// Drawing the picture with a QPainter: Draw, Stretch1, DrawTrans and
// DrawStringEx.

#include "platform/image/drawing.h"
#include "platform/image/ximage.h"
#include "tests/support/guiapp.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace {

QImage Canvas(int w, int h, QRgb fill) {
    QImage c(w, h, QImage::Format_RGB32);
    c.fill(fill);
    return c;
}

// 4x4 picture: red grows to the right, green downwards, 60 a pixel.
CxImage Gradient() {
    return Make24(4, 4, [](int x, int y) { return MakeRGBQuad(x * 60, y * 60, 0); });
}

}  // namespace

TEST(PictureDraw, OwnSizeHalfSizePlainAndSmooth) {
    CxImage img = Gradient();
    QImage c = Canvas(10, 10, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        EXPECT_EQ(ximage::Draw(img, &p, 1, 1, -1, -1), 1);
    }
    EXPECT_EQ(c.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(c.pixel(4, 4), qRgb(180, 180, 0));
    EXPECT_EQ(c.pixel(5, 5), qRgb(9, 9, 9));

    // Half size, plain: every second pixel (columns and rows 0 and 2).
    c = Canvas(10, 10, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        ximage::Draw(img, &p, 0, 0, 2, 2, nullptr, false);
    }
    EXPECT_EQ(c.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(c.pixel(1, 0), qRgb(120, 0, 0));
    EXPECT_EQ(c.pixel(0, 1), qRgb(0, 120, 0));
    EXPECT_EQ(c.pixel(2, 2), qRgb(9, 9, 9));

    // Smooth: interpolated between neighbours (position 2 - 0.5 = 1.5).
    c = Canvas(10, 10, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        ximage::Draw(img, &p, 0, 0, 2, 2, nullptr, true);
    }
    EXPECT_EQ(qRed(c.pixel(1, 0)), 90);
    EXPECT_EQ(qGreen(c.pixel(0, 1)), 90);

    // Nothing to draw.
    QPainter p(&c);
    EXPECT_EQ(ximage::Draw(img, &p, 0, 0, 0, 5), 0);
    EXPECT_EQ(ximage::Draw(img, nullptr, 0, 0, 5, 5), 0);
    img.Enable(false);
    EXPECT_EQ(ximage::Draw(img, &p, 0, 0, 5, 5), 0);
}

TEST(PictureDraw, ClipTransparencyAndAlphaBlending) {
    CxImage img = Gradient();
    QImage c = Canvas(10, 10, qRgb(9, 9, 9));
    const CRect clip(0, 0, 2, 10);
    {
        QPainter p(&c);
        ximage::Draw(img, &p, 0, 0, 4, 4, &clip);
        EXPECT_FALSE(p.hasClipping());  // restored
    }
    EXPECT_EQ(c.pixel(1, 0), qRgb(60, 0, 0));
    EXPECT_EQ(c.pixel(2, 0), qRgb(9, 9, 9));

    // Transparent colour skipped; alpha mixed as (dst*(255-a) + src*a) / 256
    // with the maximum alpha applied.
    img.SetTransIndex(0);
    img.SetTransColor(MakeRGBQuad(60, 0, 0));
    img.AlphaCreate();
    img.AlphaSet(100);
    img.AlphaSetMax(255);
    c = Canvas(10, 10, qRgb(200, 200, 200));
    {
        QPainter p(&c);
        ximage::Draw(img, &p, 0, 0, -1, -1);
    }
    EXPECT_EQ(c.pixel(1, 0), qRgb(200, 200, 200));  // the transparent colour
    EXPECT_EQ(qRed(c.pixel(2, 0)), (200 * 155 + 120 * 100) / 256);
    EXPECT_EQ(qGreen(c.pixel(2, 0)), (200 * 155) / 256);
    img.AlphaSetMax(127);  // alpha 100 * 128 / 256 = 50
    c = Canvas(10, 10, qRgb(200, 200, 200));
    {
        QPainter p(&c);
        ximage::Draw(img, &p, 0, 0, -1, -1);
    }
    EXPECT_EQ(qRed(c.pixel(2, 0)), (200 * 205 + 120 * 50) / 256);
}

TEST(PictureDraw, Stretch1AndDrawTrans) {
    CxImage img = Gradient();
    QImage c = Canvas(20, 20, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        EXPECT_EQ(ximage::Stretch1(img, &p, 0, 0, 8, 8), 1);
    }
    EXPECT_EQ(c.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(c.pixel(7, 7), qRgb(180, 180, 0));
    EXPECT_EQ(c.pixel(3, 0), qRgb(60, 0, 0));
    EXPECT_EQ(c.pixel(8, 8), qRgb(9, 9, 9));

    // DrawTrans ignores cx and cy: own size, key colour left out.
    c = Canvas(60, 60, qRgb(9, 9, 9));
    {
        QPainter p(&c);
        EXPECT_EQ(ximage::DrawTrans(img, &p, 10, 10, 40, 30, RGB(60, 0, 0)), 1);
    }
    EXPECT_EQ(c.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(c.pixel(11, 10), qRgb(9, 9, 9));  // key colour
    EXPECT_EQ(c.pixel(13, 13), qRgb(180, 180, 0));
    EXPECT_EQ(c.pixel(14, 14), qRgb(9, 9, 9));  // nothing beyond its own size
    CxImage none;
    QPainter p(&c);
    EXPECT_EQ(ximage::Stretch1(none, &p, 0, 0, 4, 4), 0);
    EXPECT_EQ(ximage::DrawTrans(none, &p, 0, 0, 4, 4, 0), 0);
}

// Without a GUI application there are no fonts, so DrawStringEx refuses with
// an error. Other tests of this program create the application and it lives
// until exit, so the check runs in a fresh process of its own.
TEST(PictureDrawDeathTest, DrawStringExNeedsAnApplication) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CxImage img;
            CXTEXTINFO info;
            info.text = QStringLiteral("Hi");
            const bool refused = !QCoreApplication::instance() && img.Create(20, 10, 24) &&
                                 ximage::DrawStringEx(img, nullptr, CRect(0, 0, 10, 10), &info) == 0 &&
                                 !img.GetLastError().isEmpty();
            std::_Exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PictureDraw, DrawStringExNormalisesAndDraws) {
    CxImage empty;
    CXTEXTINFO info;
    info.text = QStringLiteral("Hi");
    EXPECT_EQ(ximage::DrawStringEx(empty, nullptr, CRect(0, 0, 10, 10), &info), -1);

    CxImage img;
    EnsureGuiApplication();

    ASSERT_TRUE(img.Create(200, 60, 24));
    info.align = 7;
    info.b_round = 80;
    info.b_opacity = 3.0f;
    info.opaque = 1;
    info.bcolor = RGB(0, 0, 255);
    info.fcolor = RGB(255, 255, 255);
    info.lfont.height = -20;
    EXPECT_EQ(ximage::DrawStringEx(img, nullptr, CRect(100, 5, 160, 35), &info), 1);
    EXPECT_EQ(info.align, 1);
    EXPECT_EQ(info.b_round, 10);
    EXPECT_EQ(info.b_opacity, 0.0f);
    // Box 60 + 30 / 3 = 70 wide, centred on x = 100 (65..134), rows 5..34
    // from the top; some text pixels.
    int white = 0, blue = 0;
    for (long y = 0; y < 60; ++y)
        for (long x = 0; x < 200; ++x) {
            const RGBQUAD c = img.GetPixelColor(x, y);
            if (c.rgbRed == 255 && c.rgbBlue == 255) ++white;
            if (c.rgbBlue == 255 && c.rgbRed == 0) ++blue;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(blue, 100);
    EXPECT_EQ(PixelAt(img, 66, 20).rgbBlue, 255);  // inside the box
    EXPECT_EQ(PixelAt(img, 63, 20).rgbBlue, 0);    // left of it
    EXPECT_EQ(PixelAt(img, 136, 20).rgbBlue, 0);   // right of it
    EXPECT_EQ(PixelAt(img, 100, 36).rgbBlue, 0);   // below it
}
