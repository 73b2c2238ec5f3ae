// View on the Batch Settings page: the sample full screen with the
// watermark over it, paging through the rows, closed with Escape.

#include "fixture.h"

#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"
#include "platform/image/ximage.h"

#include <QScreen>
#include <QTimer>

using namespace pages_test;

namespace {

class ViewerTest : public PagesTest {
protected:
    // What the viewer shows of the first photo (1600 pixels wide) and its
    // paging through the rows.
    void Check(CFullScreenViewDlg& viewer) {
        EXPECT_TRUE(viewer.isFullScreen());
        EXPECT_EQ(viewer.screen(), dlg->screen());
        EXPECT_TRUE(viewer.m_bDesignMode);
        EXPECT_TRUE(viewer.IsHintShown());
        ASSERT_NE(viewer.Picture(), nullptr);
        EXPECT_EQ(viewer.PictureSize().width(), 1600);

        // The box sits 40 picture pixels from the fitted picture's corner:
        // 40 * L screen pixels, L the picture's scale on the screen.
        const QImage shot = viewer.grab().toImage();
        const QRect pic = viewer.PictureRect(viewer.size());
        ASSERT_FALSE(pic.isEmpty());
        const double scale = double(pic.width()) / 1600.0;
        const int right = pic.x() + pic.width() - int(40 * scale);
        const int bottom = pic.y() + pic.height() - int(40 * scale);
        const QColor green(0, 255, 0), blue(0, 0, 255);
        EXPECT_EQ(shot.pixelColor(right - 3, bottom - 3), green);
        EXPECT_EQ(shot.pixelColor(right - int(200 * scale) + 3, bottom - int(100 * scale) + 3), green);
        EXPECT_EQ(shot.pixelColor(right + 3, bottom - 3), blue);
        EXPECT_EQ(shot.pixelColor(right - 3, bottom + 3), blue);
        EXPECT_EQ(shot.pixelColor(right - int(200 * scale) - 3, bottom - 3), blue);

        // Page Down shows the next row, which becomes the sample.
        QTest::keyClick(&viewer, Qt::Key_PageDown);
        EXPECT_EQ(Select().CurrentRow(), 1);
        EXPECT_EQ(viewer.PictureSize().width(), 1200);
        QTest::keyClick(&viewer, Qt::Key_PageDown);  // the last stays
        EXPECT_EQ(Select().CurrentRow(), 1);
        EXPECT_EQ(viewer.PictureSize().width(), 1200);
        QTest::keyClick(&viewer, Qt::Key_Home);
        EXPECT_EQ(Select().CurrentRow(), 0);
        EXPECT_EQ(viewer.PictureSize().width(), 1600);
    }
};

}  // namespace

TEST_F(ViewerTest, ViewShowsTheStampedSampleFullScreenAndEscapeClosesIt) {
    ShowPhotos({{"a.png", 1600, 800}, {"b.png", 1200, 800}});
    AddPhotos({"a.png", "b.png"});
    ClickRow(0);
    ClickTab(1);
    // The watermark: a green box 200 x 100 anchored bottom-right, 40
    // picture pixels from both edges.
    ASSERT_EQ(Batch().Canvas()->Objects().size(), 1u);
    auto* box = dynamic_cast<CDrawText*>(const_cast<CDrawObj*>(Batch().Canvas()->Objects().front()));
    ASSERT_NE(box, nullptr);
    box->m_strText.clear();
    box->m_crBack = RGB(0, 255, 0);
    box->m_nAnchor = AnchorBottomRight;
    box->m_nHUnit = box->m_nVUnit = UnitPixels;
    box->m_rcAnchored = {240, 140, 40, 40};
    const AnchoredRect anchored = box->m_rcAnchored;
    Batch().Canvas()->InvalidateCanvas();
    QApplication::processEvents();
    const CRect position = box->m_position;

    bool seen = false;
    int waits = 0;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* viewer = qobject_cast<CFullScreenViewDlg*>(QApplication::activeModalWidget());
        if (!viewer) return;
        // On a busy machine the window may be shown before it has grown to
        // the screen; the hint in its middle would then cover the probes.
        // (Checked anyway after a while, so that the dialog always closes.)
        if (viewer->size() != viewer->screen()->geometry().size() && ++waits < 250) return;
        poll.stop();
        seen = true;
        Check(*viewer);
        QTest::keyClick(viewer, Qt::Key_Escape);
    });
    poll.start();
    ClickButton(&Batch(), "View");
    poll.stop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Drawing in the viewer leaves the object where the design put it.
    EXPECT_EQ(box->m_rcAnchored, anchored);
    EXPECT_EQ(box->m_position, position);
}

// The key hint keeps off the picture when a margin above, below or beside
// it holds it (wrapped to a narrow bar), and else lies along the picture's
// top edge: off its middle, where the watermark is looked at, and off its
// bottom, where a copyright line goes.
TEST(ViewerHint, KeepsOffThePicture) {
    const QSize screen(1600, 1000);
    // A hint of 300 x 60 that wraps into more lines of 60 in a narrower width.
    const auto layout = [](int width) {
        return width >= 300 ? QSize(300, 60) : QSize(width, 60 * ((300 + width - 1) / width));
    };
    struct Case {
        int w, h;
        bool margin;
        QSize size;
    } cases[] = {
        {1600, 800, true, {300, 60}},    // the margins above and below
        {800, 1000, true, {300, 60}},    // the bars beside a tall picture
        {1440, 1000, true, {60, 300}},   // narrow bars: wrapped to fit
        {1600, 1000, false, {300, 60}},  // no room anywhere
        {1600, 960, false, {300, 60}},   // margins too thin
        {1590, 1000, false, {300, 60}},  // bars too thin for any line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w * 10000 + c.h);
        CFullScreenViewDlg viewer;
        auto picture = std::make_unique<CxImage>();
        ASSERT_NE(picture->Create(uint32_t(c.w), uint32_t(c.h), 24), nullptr);
        viewer.SetPicture(std::move(picture));
        const QRect pic = viewer.PictureRect(screen);
        const QRect box = viewer.HintRect(screen, layout);
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(box));
        EXPECT_EQ(box.size(), c.size);
        EXPECT_EQ(box.intersects(pic), !c.margin);
        EXPECT_LT(box.bottom(), c.margin ? screen.height() : pic.center().y());
    }
}

// A hint that has to cover the picture goes after three seconds, one off
// it after ten, as the viewer drew it.
TEST(ViewerHint, AHintOverThePictureGoesSooner) {
    for (const bool covers : {true, false}) {
        SCOPED_TRACE(covers);
        CFullScreenViewDlg viewer;
        viewer.resize(400, 300);
        auto picture = std::make_unique<CxImage>();
        ASSERT_NE(picture->Create(covers ? 800 : 200, 600, 24), nullptr);
        viewer.SetPicture(std::move(picture));
        viewer.grab();
        EXPECT_EQ(viewer.HintCoversPicture(), covers);
        for (int tick = 1; tick <= CFullScreenViewDlg::kHintTicks; ++tick) {
            viewer.OnTimer();
            EXPECT_EQ(viewer.IsHintShown(),
                      tick < (covers ? CFullScreenViewDlg::kCoveringHintTicks : CFullScreenViewDlg::kHintTicks))
                << tick;
        }
    }
}
