/*
 * Tests CRichTextHost and DrawRichTextBox by measuring and painting RTF onto white QImage canvases
 * and checking the result pixel by pixel. Canvas tags an image with a resolution, so a host
 * measuring on that image lays text out at that DPI. Ink reduces a painted image to the bounding
 * box of its dark pixels, and most drawing checks compare that box with the target rectangle. A
 * host must get Init before SetRtf and before any measure or draw; the first test shows every call
 * returning false without it.
 */
#include "tests/support/guiapp.h"

#include "platform/richtext/richtexthost.h"
#include "platform/richtext/rtftext.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// One paragraph, Hello, in the table's only font at \fs24, which is 24 half-points or 12 pt. Most
// tests measure or draw it as their reference line.
const QString kLine = QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Hello\\par }");

// Returns a white w x h image tagged with dpi, converted to dots per metre as dpi / 0.0254 and
// rounded: 96 dpi gives 3780 and 192 gives 7559.
QImage Canvas(int w, int h, int dpi = 96) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A plain white background, so Ink sees only what drawing adds.
    img.fill(Qt::white);
    return img;
}

// Bounding box of the pixels that are clearly not white (Windows semantics:
// right and bottom exclusive); empty when there are none.
CRect Ink(const QImage& img) {
    // Starts inverted, with left at the width and right at 0, so the first dark pixel sets all
    // four edges. With no dark pixel the box stays inverted, IsRectEmpty holds and a default CRect
    // is returned.
    CRect r(img.width(), img.height(), 0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.IsRectEmpty() ? CRect() : r;
}

// Measures rtf on a fresh host at the given layout width, at the resolution of device. Each
// failing step is recorded as a test failure, and the result stays -1 if the measure itself fails.
int HeightOn(const QString& rtf, const QImage& device, int width = 400) {
    CRichTextHost host;
    EXPECT_TRUE(host.Init());
    EXPECT_TRUE(host.SetRtf(rtf));
    int h = -1;
    EXPECT_TRUE(host.GetHeightForWidthOnDC(&device, width, &h));
    return h;
}

// SetUpTestSuite calls EnsureGuiApplication once, before the first test of the suite paints or
// measures text.
class RichTextHost : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
};

// Without Init, every query and Draw returns false, even with valid RTF and a working painter.
TEST_F(RichTextHost, AnswersFalseUntilInitialised) {
    CRichTextHost host;
    int v = 0;
    QString text;
    QImage img = Canvas(10, 10);
    QPainter p(&img);
    EXPECT_FALSE(host.SetRtf(kLine));
    EXPECT_FALSE(host.GetHeightForWidth(100, &v));
    EXPECT_FALSE(host.GetWidthForHeight(100, &v));
    EXPECT_FALSE(host.Draw(&p, CRect(0, 0, 10, 10)));
    EXPECT_FALSE(host.GetText(&text));
}

TEST_F(RichTextHost, HeightFollowsSizeZoomAndDeviceResolution) {
    const QImage at96 = Canvas(1, 1, 96);
    const QImage at192 = Canvas(1, 1, 192);
    const int h = HeightOn(kLine, at96);
    // 12 pt at 96 dpi is a 16 pixel font; its line is a little taller.
    EXPECT_GE(h, 16);
    EXPECT_LE(h, 21);
    // Doubling \fs24 to \fs48, doubling the device dpi, or stacking two paragraphs should each
    // roughly double the line height, within 2 px of rounding.
    EXPECT_NEAR(HeightOn(ScaleRtfFontSizes(kLine, 2.0f), at96), 2 * h, 2);
    EXPECT_NEAR(HeightOn(kLine, at192), 2 * h, 2);
    EXPECT_NEAR(HeightOn(QStringLiteral("{\\rtf1\\fs24 a\\par b\\par }"), at96), 2 * h, 2);
    // Words wrap at the width.
    const QString words = QStringLiteral("{\\rtf1\\fs24 one two three four five six}");
    // At 60 px, six words need more than two lines, so the height must exceed two reference lines.
    EXPECT_GT(HeightOn(words, at96, 60), 2 * h);

    // "Screen" measures use the host's screen resolution, not the real screen.
    CRichTextHost host;
    host.Init();
    host.SetRtf(kLine);
    int screen = 0;
    // With no device, the host measures at its own screen resolution. By default this gives
    // exactly the height measured on the 96 dpi canvas.
    ASSERT_TRUE(host.GetHeightForWidth(400, &screen));
    EXPECT_EQ(screen, h);
    // 192 x 192 should double the height, as the 192 dpi canvas did.
    host.SetScreenResolution(192, 192);
    ASSERT_TRUE(host.GetHeightForWidth(400, &screen));
    EXPECT_NEAR(screen, 2 * h, 2);
}

TEST_F(RichTextHost, TextAndNaturalWidth) {
    CRichTextHost host;
    host.Init();
    // The RTF goes in as bytes here. The text read back joins paragraphs with \n, and the last
    // paragraph has no \par, so nothing trails World.
    host.SetRtfBytes(QByteArrayView("{\\rtf1\\fs24 Hello\\par World}"));
    QString text;
    ASSERT_TRUE(host.GetText(&text));
    EXPECT_EQ(text, QStringLiteral("Hello\nWorld"));
    int one = 0, two = 0;
    // A height of 0 gives the width of the unwrapped line. Three Hellos and two spaces must
    // therefore come out more than twice as wide as one Hello.
    ASSERT_TRUE(host.GetWidthForHeight(0, &one));
    host.SetRtf(QStringLiteral("{\\rtf1\\fs24 Hello Hello Hello}"));
    ASSERT_TRUE(host.GetWidthForHeight(0, &two));
    EXPECT_GT(one, 20);
    EXPECT_GT(two, 2 * one);
}

TEST_F(RichTextHost, DrawsInsideItsRectWithParagraphAlignmentAndColours) {
    // Each case gives an RTF alignment word and the rectangle edge that the ink must reach within
    // 3 px.
    struct Case {
        const char* align;
        int expectLeft, expectRight;  // -1: not checked
    };
    // The rectangle is 200 px wide, so centred ink should centre at (50 + 250) / 2 = 150.
    const CRect rect(50, 20, 250, 120);
    for (const Case& c : {Case{"\\ql", 50, -1}, Case{"\\qr", -1, 250}, Case{"\\qc", -1, -1}}) {
        QImage img = Canvas(300, 150);
        CRichTextHost host;
        host.Init();
        host.SetRtf(QStringLiteral("{\\rtf1\\pard%1\\fs24 Hi there\\par }").arg(QLatin1String(c.align)));
        {
            QPainter p(&img);
            ASSERT_TRUE(host.Draw(&p, rect));
        }
        const CRect ink = Ink(img);
        ASSERT_FALSE(ink.IsRectEmpty()) << c.align;
        EXPECT_GE(ink.left, rect.left);
        EXPECT_LE(ink.right, rect.right);
        EXPECT_GE(ink.top, rect.top);
        // One 12 pt line is 16 to 21 px tall, so its ink must end within the first 22 px of the
        // rectangle.
        EXPECT_LT(ink.bottom, rect.top + 22);
        if (c.expectLeft >= 0) {
            EXPECT_LE(ink.left, c.expectLeft + 3) << c.align;
        }
        if (c.expectRight >= 0) {
            EXPECT_GE(ink.right, c.expectRight - 3) << c.align;
        }
        if (c.expectLeft < 0 && c.expectRight < 0) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 150.0, 3.0);
        }
    }

    // Text is clipped to the rectangle; colours come from the colour table.
    QImage img = Canvas(200, 200);
    CRichTextHost host;
    host.Init();
    // \fs96 is 48 pt, about 64 px at 96 dpi, so six W's overflow the 50 x 30 rectangle and only
    // clipping keeps the ink inside. \cf1 picks the first real table entry, red.
    host.SetRtf(QStringLiteral("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\fs96\\cf1 WWWWWW}"));
    {
        QPainter p(&img);
        host.Draw(&p, CRect(10, 10, 60, 40));
    }
    const CRect ink = Ink(img);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 60);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 40);
    int red = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 60; ++x) {
            const QColor c = img.pixelColor(x, y);
            // Counts strongly red pixels only; edges blended with the white background fail these
            // thresholds.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
        }
    EXPECT_GT(red, 50);
}

TEST_F(RichTextHost, BoxVerticalAlignment) {
    // A 200 x 200 box with its top at 20, its middle at 120 and its bottom at 220.
    const CRect box(20, 20, 220, 220);
    struct Case {
        int align;
        double expectCentre;  // of the ink, vertically
    };
    // Cases 4 and 5 both expect the ink centred at the box middle. Cases 0 and 8 expect it about
    // 10 px inside the top and bottom edges, which is half a 12 pt line. The 7 px tolerance covers
    // the gap between a line box and its ink.
    for (const Case& c : {Case{0, 30}, Case{4, 120}, Case{5, 120}, Case{8, 210}}) {
        QImage img = Canvas(240, 240);
        {
            QPainter p(&img);
            RichTextBoxStyle style;
            style.textAlign = c.align;
            DrawRichTextBox(&p, box, kLine, style);
        }
        const CRect ink = Ink(img);
        ASSERT_FALSE(ink.IsRectEmpty());
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, c.expectCentre, 7.0) << c.align;
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.bottom, box.bottom);
    }
}

TEST_F(RichTextHost, BoxQuarterTurns) {
    // A 200 x 100 box; text at the top-left of its layout rectangle.
    const CRect box(50, 100, 250, 200);
    const QString rtf = QStringLiteral("{\\rtf1\\fs24 MMMM}");
    struct Case {
        float rotation;
        bool tall;                                     // ink taller than wide
        int nearLeft, nearTop, nearRight, nearBottom;  // box edges the ink touches (1)
    };
    // At 90 the top-left of the layout lands at the top-right of the box, at 180 at the
    // bottom-right and at 270 at the bottom-left. Turns of 90 and 270 also make the wide line
    // tall.
    for (const Case& c : {Case{0, false, 1, 1, 0, 0}, Case{90, true, 0, 1, 1, 0}, Case{180, false, 0, 0, 1, 1},
                          Case{270, true, 1, 0, 0, 1}}) {
        QImage img = Canvas(300, 300);
        {
            QPainter p(&img);
            RichTextBoxStyle style;
            style.rotation = c.rotation;
            DrawRichTextBox(&p, box, rtf, style);
        }
        const CRect ink = Ink(img);
        ASSERT_FALSE(ink.IsRectEmpty()) << c.rotation;
        EXPECT_EQ(ink.Height() > ink.Width(), c.tall) << c.rotation;
        EXPECT_GE(ink.left, box.left);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.right, box.right);
        EXPECT_LE(ink.bottom, box.bottom);
        // Ink within 8 px of an edge counts as touching it. The short line of four M's stays well
        // clear of the edges it should not reach.
        const int slack = 8;
        EXPECT_EQ(ink.left - box.left < slack, bool(c.nearLeft)) << c.rotation;
        EXPECT_EQ(ink.top - box.top < slack, bool(c.nearTop)) << c.rotation;
        EXPECT_EQ(box.right - ink.right < slack, bool(c.nearRight)) << c.rotation;
        EXPECT_EQ(box.bottom - ink.bottom < slack, bool(c.nearBottom)) << c.rotation;
    }
}

TEST_F(RichTextHost, BoxBackgroundFillsTheBoxAtEveryQuarterTurn) {
    const CRect box(50, 100, 250, 200);
    // At 90 and 270 the text lays out in a 100 x 200 rectangle, yet the fill must still cover
    // exactly the 200 x 100 box.
    for (float rotation : {0.0f, 90.0f, 270.0f}) {
        QImage img = Canvas(300, 300);
        {
            QPainter p(&img);
            RichTextBoxStyle style;
            style.rotation = rotation;
            style.background = RGB(0, 0, 255);
            DrawRichTextBox(&p, box, QStringLiteral("{\\rtf1 }"), style);
        }
        // The corners just inside the box must be blue; right and bottom are exclusive. One pixel
        // beyond each edge must stay white.
        EXPECT_EQ(img.pixelColor(box.left, box.top), QColor(0, 0, 255)) << rotation;
        EXPECT_EQ(img.pixelColor(box.right - 1, box.bottom - 1), QColor(0, 0, 255)) << rotation;
        EXPECT_EQ(img.pixelColor(box.left - 1, 150), QColor(Qt::white)) << rotation;
        EXPECT_EQ(img.pixelColor(150, box.top - 1), QColor(Qt::white)) << rotation;
        EXPECT_EQ(img.pixelColor(box.right, 150), QColor(Qt::white)) << rotation;
        EXPECT_EQ(img.pixelColor(150, box.bottom), QColor(Qt::white)) << rotation;
    }
}

TEST_F(RichTextHost, EmptyBoxDrawsNothing) {
    // One box has zero width and the other has its left past its right. Even with a red
    // background, neither may change a single pixel of the copy taken before drawing.
    for (const CRect& box : {CRect(10, 10, 10, 50), CRect(100, 10, 10, 50)}) {
        QImage img = Canvas(120, 60);
        const QImage before = img;
        {
            QPainter p(&img);
            RichTextBoxStyle style;
            style.background = RGB(255, 0, 0);
            DrawRichTextBox(&p, box, kLine, style);
        }
        EXPECT_EQ(img, before);
    }
}

TEST_F(RichTextHost, HeaderBlockKeepsTallTextAtTheTop) {
    // Text taller than the block: header and footer blocks keep it at the top.
    const CRect box(0, 40, 200, 50);
    // \fs48 is 24 pt, about 32 px at 96 dpi, far taller than the 10 px block.
    const QString rtf = QStringLiteral("{\\rtf1\\fs48 Tall}");
    // Indexed by the bool: tops[0] holds the result without alignOnlyWhenShorter, tops[1] the
    // result with it.
    int tops[2] = {};
    for (bool onlyShorter : {false, true}) {
        QImage img = Canvas(200, 120);
        {
            QPainter p(&img);
            RichTextBoxStyle style;
            // The same case 4 that centres the line in BoxVerticalAlignment.
            style.textAlign = 4;
            style.alignOnlyWhenShorter = onlyShorter;
            DrawRichTextBox(&p, box, rtf, style);
        }
        tops[onlyShorter] = Ink(img).top;
    }
    EXPECT_LT(tops[0], box.top);  // centred, running over both edges
    EXPECT_GE(tops[1], box.top);  // at the top, clipped at the bottom
}

}  // namespace
