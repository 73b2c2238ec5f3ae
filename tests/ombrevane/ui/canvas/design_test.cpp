#include "canvastest.h"
#include "ombrevane/core/watermarkstamp.h"

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QSlider>

using namespace canvas_test;

namespace {

class DesignTest : public PageTest {};

struct Box {
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    long count = 0;
};

// Pixels in `area` that differ from white by more than `threshold` (channel sum).
Box Ink(const CxImage& img, const CRect& area, int threshold) {
    Box b;
    for (int y = std::max(0, area.top); y < std::min(int(img.GetHeight()), area.bottom); ++y)
        for (int x = std::max(0, area.left); x < std::min(int(img.GetWidth()), area.right); ++x) {
            const COLORREF c = ColorAt(img, x, y);
            if (765 - (GetRValue(c) + GetGValue(c) + GetBValue(c)) > threshold) {
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
                ++b.count;
            }
        }
    return b;
}

// A watermark designed with the mouse and the panels, then stamped on a
// picture twice the sample's size.
TEST_F(DesignTest, DesignedWatermarkStampsThePicture) {
    ASSERT_EQ(Page().Canvas()->Objects().size(), 1u);
    CDrawText* text = Text(0);
    ClickAt(text->m_position.CenterPoint());

    // The text: its words, dark and opaque.
    TP().TextEdit()->setFocus();
    TP().TextEdit()->selectAll();
    QTest::keyClicks(TP().TextEdit(), QStringLiteral("WATERMARK"));
    TP().TextOpacity()->setFocus();
    QTest::keyClick(TP().TextOpacity(), Qt::Key_End);
    ASSERT_EQ(text->m_nOpacity, 255);

    // Dragged to the middle of the picture, then turned a quarter.
    const CRect pic = Page().Canvas()->GetPictureRect();
    const CPoint from = text->m_position.CenterPoint();
    Drag(from, CPoint(pic.left + 320, pic.top + 240));
    EXPECT_EQ(text->m_position.CenterPoint().x, pic.left + 320);
    const CPoint c = text->m_position.CenterPoint();
    const CPoint handle(c.x, text->m_position.top - 60);
    Drag(handle, CPoint(c.x + 100, c.y + 2));
    EXPECT_FLOAT_EQ(text->m_fAngle, 90.f);

    // Its shadow: on, 10 pixels away.
    QTest::mouseClick(TP().ShadowCheck(), Qt::LeftButton);
    EXPECT_EQ(text->m_bShadow, 1);
    TP().ShadowDistance()->setFocus();
    QTest::keyClick(TP().ShadowDistance(), Qt::Key_PageUp);  // 1 + 10
    EXPECT_EQ(text->m_fShadowDistance, 12.f);                // 2 + 10

    // A picture near the top left corner, 40 % transparent.
    Click("addImage");
    ASSERT_EQ(Page().Canvas()->Objects().size(), 2u);
    CDrawImage* image = Image(1);
    Drag(image->m_position.CenterPoint(), CPoint(pic.left + 80, pic.top + 80));
    IP().Transparency()->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(IP().Transparency(), Qt::Key_PageUp);
    EXPECT_EQ(image->m_nTransparency, 40);

    // What the user sees.
    const QString dir = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(dir);
    Page().grab().save(dir + QStringLiteral("/batchsettings_designed.png"));

    // Stamped on a white 1280 x 960 picture: the offsets are percentages, so
    // everything lands twice as far from the top-left corner, at its own size.
    CxImage out = Make24(1280, 960, [](int, int) { return RGB(255, 255, 255); });
    ASSERT_TRUE(ApplyWatermarks(out, Page().Canvas()->Objects()));
    ASSERT_EQ(out.GetWidth(), 1280u);

    const CRect textRect = OutputRect(*text, 1280, 960, OutputRounding::Text);
    const CPoint tc = textRect.CenterPoint();
    const int hw = textRect.Width() / 2, hh = textRect.Height() / 2;
    // Turned a quarter: the words run down a column around the centre.
    const CRect column(tc.x - hh - 20, tc.y - hw - 20, tc.x + hh + 20, tc.y + hw + 20);
    const Box ink = Ink(out, column, 200);
    ASSERT_GT(ink.count, 200);
    EXPECT_GT(ink.maxY - ink.minY, 2 * (ink.maxX - ink.minX));
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, tc.y, 20);
    // Twice the sample's distance from the left edge, at the object's own width.
    const int left = text->m_position.left - Page().Canvas()->GetPictureRect().left;
    EXPECT_NEAR(textRect.left, 2 * left, 2);
    EXPECT_EQ(textRect.Width(), text->m_position.Width());

    const CRect imageRect = OutputRect(*image, 1280, 960, OutputRounding::Image);
    EXPECT_EQ(imageRect.Width(), image->m_position.Width());
    const Box picInk = Ink(out, imageRect, 30);
    EXPECT_GT(picInk.count, imageRect.Width() * imageRect.Height() / 2);
    // 60 % of the picture over white: lighter than the picture itself.
    const QImage example = ExamplePicture();
    const QColor sky = example.pixelColor(10, 10);
    const COLORREF stamped = ColorAt(out, imageRect.CenterPoint().x, imageRect.top + 2);
    EXPECT_GT(GetRValue(stamped) + GetGValue(stamped) + GetBValue(stamped), sky.red() + sky.green() + sky.blue());

    // Far from both objects the picture stays white.
    EXPECT_EQ(Ink(out, CRect(1100, 800, 1280, 960), 3).count, 0);
}

}  // namespace
