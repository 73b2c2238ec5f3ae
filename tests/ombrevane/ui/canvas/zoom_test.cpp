#include "canvastest.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

using namespace canvas_test;

namespace {

class ZoomTest : public PageTest {
protected:
    QString ZoomText() { return Page().ZoomEdit()->text(); }
    void Wheel(CPoint at, int delta) {
        QWheelEvent e(QPointF(at.x, at.y), Page().mapToGlobal(QPointF(at.x, at.y)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Page().Canvas(), &e);
    }
};

// The page is 1000 x 700: its canvas is 667 x 654 pixels.
struct ZoomCase {
    int w, h;
    std::vector<const char*> clicks;
    float index;
    const char* shown;
};

TEST_F(ZoomTest, StepsAndLimitsFromAFit) {
    const ZoomCase cases[] = {
        // Smaller than the canvas: 100 %, just above step 19.
        {300, 200, {}, 19.5f, "[100%]"},
        {300, 200, {"zoomOut"}, 19.f, "[100%]"},
        {300, 200, {"zoomOut", "zoomOut"}, 18.f, "[66%]"},
        {300, 200, {"zoomIn"}, 20.f, "[150%]"},
        // Larger: a fit between 25 % and 50 %; Zoom In goes to the first step above.
        {2000, 1000, {}, 16.5f, "[33%]"},
        {2000, 1000, {"zoomIn"}, 17.f, "[50%]"},
        {2000, 1000, {"zoomOut"}, 16.f, "[33%]"},
        {2000, 1000, {"actualSize"}, 19.f, "[100%]"},
        {2000, 1000, {"actualSize", "fitWindow"}, 16.5f, "[33%]"},
    };
    for (const ZoomCase& c : cases) {
        ShowSample(c.w, c.h);
        for (const char* b : c.clicks) Click(b);
        EXPECT_EQ(Page().Canvas()->ZoomIndex(), c.index)
            << c.w << "x" << c.h << " after " << c.clicks.size() << " clicks";
        EXPECT_EQ(ZoomText(), QLatin1String(c.shown)) << c.w << "x" << c.h << " after " << c.clicks.size();
    }
}

TEST_F(ZoomTest, ZoomStopsAtTheFirstAndLastStep) {
    ShowSample(300, 200);
    for (int i = 0; i < 40; ++i) Click("zoomIn");
    EXPECT_EQ(Page().Canvas()->ZoomIndex(), 35.f);
    EXPECT_EQ(ZoomText(), QStringLiteral("[1600%]"));
    for (int i = 0; i < 40; ++i) Click("zoomOut");
    EXPECT_EQ(Page().Canvas()->ZoomIndex(), 0.f);
    EXPECT_EQ(ZoomText(), QStringLiteral("[6%]"));
}

// Every step reads as its own percentage, so each Zoom Out shows a change.
TEST_F(ZoomTest, EveryStepReadsAsItsPercentage) {
    const int steps[] = {6,   7,   8,   9,   10,  11,   12,   13,   14,   15,   16,   17,
                         18,  19,  20,  25,  33,  50,   66,   100,  150,  200,  300,  400,
                         500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600};
    ShowSample(300, 200);
    for (int i = 0; i < 40; ++i) Click("zoomIn");
    for (int i = 35; i >= 0; --i) {
        EXPECT_EQ(Page().Canvas()->ZoomIndex(), float(i));
        EXPECT_EQ(ZoomText(), QStringLiteral("[%1%]").arg(steps[i]));
        EXPECT_FLOAT_EQ(Page().Canvas()->GetZoom(), float(steps[i]) / 100.f);
        Click("zoomOut");
    }
}

TEST_F(ZoomTest, SmallPictureIsCentredWithoutBars) {
    ShowSample(300, 200);
    const CRect canvas = Page().Canvas()->GetCanvasRect();
    const CRect pic = Page().Canvas()->GetPictureRect();
    EXPECT_EQ(pic.Width(), 300);
    EXPECT_EQ(pic.Height(), 200);
    EXPECT_NEAR(pic.CenterPoint().x, canvas.CenterPoint().x, 1);
    EXPECT_NEAR(pic.CenterPoint().y, canvas.CenterPoint().y, 1);
    EXPECT_FALSE(Page().Canvas()->HScrollBar()->isVisible());
    EXPECT_FALSE(Page().Canvas()->VScrollBar()->isVisible());
}

TEST_F(ZoomTest, TallPictureShowsTheVerticalBarAndTheWheelScrollsTenPixels) {
    ShowSample(400, 2000);
    const int widthWithoutBar = Page().Canvas()->GetCanvasRect().Width();
    Click("actualSize");
    EXPECT_TRUE(Page().Canvas()->VScrollBar()->isVisible());
    EXPECT_FALSE(Page().Canvas()->HScrollBar()->isVisible());
    EXPECT_EQ(Page().Canvas()->GetCanvasRect().Width(), widthWithoutBar - 16);

    const CPoint inside = Page().Canvas()->GetCanvasRect().CenterPoint();
    const int top0 = Page().Canvas()->GetPictureRect().top;
    const int pos0 = Page().Canvas()->VScrollBar()->value();
    Wheel(inside, -120);
    EXPECT_EQ(Page().Canvas()->VScrollBar()->value(), pos0 + 10);
    Wheel(inside, -720);  // whatever the delta
    EXPECT_EQ(Page().Canvas()->VScrollBar()->value(), pos0 + 20);
    EXPECT_EQ(Page().Canvas()->GetPictureRect().top, top0 - 20);
    Wheel(inside, 120);
    EXPECT_EQ(Page().Canvas()->VScrollBar()->value(), pos0 + 10);
    // The wheel neither zooms nor scrolls sideways.
    EXPECT_EQ(Page().ZoomEdit()->text(), QStringLiteral("[100%]"));

    // With the whole picture visible in height it scrolls nothing.
    Click("fitWindow");
    const int top1 = Page().Canvas()->GetPictureRect().top;
    Wheel(inside, -120);
    EXPECT_EQ(Page().Canvas()->GetPictureRect().top, top1);
}

TEST_F(ZoomTest, ScrollBarsMoveThePicture) {
    ShowSample(3000, 3000);
    Click("actualSize");
    ASSERT_TRUE(Page().Canvas()->HScrollBar()->isVisible());
    const int left0 = Page().Canvas()->GetPictureRect().left;
    const int pos0 = Page().Canvas()->HScrollBar()->value();
    Page().Canvas()->HScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Page().Canvas()->HScrollBar()->value(), pos0 + 10);
    EXPECT_EQ(Page().Canvas()->GetPictureRect().left, left0 - 10);
    Page().Canvas()->VScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(Page().Canvas()->GetPictureRect().top, Page().Canvas()->GetCanvasRect().top + 1);
    const int top0 = Page().Canvas()->GetPictureRect().top;
    Page().Canvas()->VScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Page().Canvas()->GetPictureRect().top, top0 - 5);
}

// Zooming in on a centred picture keeps its centre under the canvas centre
// (not at the right or bottom end).
TEST_F(ZoomTest, ZoomInFromACentredPictureStaysCentred) {
    ShowSample(600, 400);
    // Nothing selected: the view centres on the canvas.
    ClickAt(CPoint(Page().Canvas()->GetCanvasRect().left + 8, Page().Canvas()->GetCanvasRect().top + 8));
    ASSERT_TRUE(Page().Canvas()->Selection().empty());
    const CRect canvas = Page().Canvas()->GetCanvasRect();
    const double under = canvas.CenterPoint().x - Page().Canvas()->GetPictureRect().left;  // at 100 %
    Click("zoomIn");  // 150 %: wider than the canvas
    ASSERT_TRUE(Page().Canvas()->HScrollBar()->isVisible());
    EXPECT_NEAR(canvas.CenterPoint().x - Page().Canvas()->GetPictureRect().left, under * 1.5, 2);
    EXPECT_NEAR(Page().Canvas()->GetPictureRect().CenterPoint().x, canvas.CenterPoint().x, 4);
}

// Drawn at a scale of 2, the picture shows in device pixels: a sample of
// one-pixel stripes at 50 % covers as many device pixels as it has, and
// each stripe shows as it is; at 100 % each is two device pixels wide.
TEST_F(ZoomTest, AtScaleTwoThePictureIsDrawnInDevicePixels) {
    const CxImage stripes = Make24(800, 400, [](int x, int) { return x % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    Page().ShowSample(stripes, QStringLiteral("stripes.png"), QStringLiteral("800 x 400"));
    CDesignCanvas& canvas = *Page().Canvas();
    auto render = [&canvas] {
        QImage device(canvas.size() * 2, QImage::Format_RGB32);
        device.setDevicePixelRatio(2);
        device.fill(Qt::red);
        canvas.render(&device);
        return device;
    };
    for (const auto& [index, run] : {std::pair{17.f, 1}, std::pair{19.f, 2}}) {
        canvas.ZoomToStep(index);
        const CRect pic = canvas.GetPictureRect();
        const QImage device = render();
        const int y = 2 * pic.top + 20, x0 = 2 * std::max(pic.left, canvas.GetCanvasRect().left + 1) + 8;
        for (int x = x0; x < x0 + 8 * run; ++x) {
            // Each device pixel is black or white as its stripe, never the
            // grey of two stripes mixed.
            const int grey = qGray(device.pixel(x, y));
            EXPECT_TRUE(grey < 16 || grey > 240) << "zoom step " << index << " x " << x << ": " << grey;
            EXPECT_EQ(qGray(device.pixel(x + run, y)) > 128, grey <= 128) << "zoom step " << index << " x " << x;
        }
    }
}

// A page too small for its canvas keeps a usable zoom.
TEST_F(ZoomTest, CanvasWithoutSizeKeepsTheZoomAboveZero) {
    for (QSize size : {QSize(200, 40), QSize(0, 0), QSize(330, 700), QSize(1000, 30)}) {
        Page().resize(size);
        QApplication::processEvents();
        ShowSample(800, 600);
        Click("fitWindow");
        Click("zoomOut");
        Click("fitWindow");
        EXPECT_GT(Page().Canvas()->GetZoom(), 0.f) << size.width() << "x" << size.height();
        EXPECT_TRUE(std::isfinite(Page().Canvas()->GetZoom()));
        EXPECT_NE(Page().ZoomEdit()->text(), QStringLiteral("[0%]"));
    }
    // Back to a real size, it fits as usual.
    Page().resize(1000, 700);
    QApplication::processEvents();
    Click("fitWindow");
    EXPECT_EQ(Page().ZoomEdit()->text(), QStringLiteral("[83%]"));  // 667 / 800
}

}  // namespace

namespace {

// The selected-images rows as the page sees them.
struct FakeRows : ombrevane::ISampleList {
    int rows = 3;
    int current = -1;
    QStringList rotated;
    int RowCount() const override { return rows; }
    int CurrentRow() const override { return current; }
    void SelectRow(int row) override { current = row; }
    void SetRotated(int row, ombrevane::QuarterTurn turn) override {
        rotated << QStringLiteral("%1:%2").arg(row).arg(ombrevane::TurnDegrees(turn));
    }
};

class SampleRowsTest : public PageTest {};

TEST_F(SampleRowsTest, StepsThroughRowsAndTurnsFromTheUnrotatedSample) {
    FakeRows rows;
    Page().SetSampleList(&rows);
    auto* turn90 = Page().findChild<QRadioButton*>(QStringLiteral("rotate2"));
    ASSERT_NE(turn90, nullptr);
    // Without a current row the turns do nothing.
    QTest::mouseClick(turn90, Qt::LeftButton);
    EXPECT_TRUE(rows.rotated.isEmpty());
    EXPECT_EQ(Page().Canvas()->Picture().width(), 640);

    Click("previous");
    EXPECT_EQ(rows.current, -1);
    Click("next");
    Click("next");
    Click("next");
    EXPECT_EQ(rows.current, 2);
    Click("next");  // the last row
    EXPECT_EQ(rows.current, 2);
    Click("previous");
    EXPECT_EQ(rows.current, 1);

    // Twice: written twice, turned once.
    QTest::mouseClick(turn90, Qt::LeftButton);
    QTest::mouseClick(turn90, Qt::LeftButton);
    EXPECT_EQ(rows.rotated, QStringList({"1:90", "1:90"}));
    EXPECT_EQ(Page().Canvas()->Picture().width(), 480);
    EXPECT_EQ(Page().Canvas()->Picture().height(), 640);
    QTest::mouseClick(Page().findChild<QRadioButton*>(QStringLiteral("rotate0")), Qt::LeftButton);
    EXPECT_EQ(Page().Canvas()->Picture().width(), 640);
    Page().SetSampleList(nullptr);
}

}  // namespace
