// A sample file is decoded off the user-interface thread: the design is
// laid out at once in the size the header tells, the picture comes after,
// and a decode of a sample no longer selected is never shown; so is the
// file the full-screen viewer shows. The decodes are held at a gate, so
// the test decides when each one ends.

#include "canvastest.h"

#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"
#include "platform/image/imagesave.h"
#include "platform/image/ximage.h"
#include "tests/support/jobgate.h"
#include "tests/support/scratchdir.h"

using namespace canvas_test;

namespace {

QColor CentreColour(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

// Two samples: first.png (64 x 48, red) and second.png (40 x 60, blue).
class TwoSamples {
public:
    TwoSamples() {
        CxImage red = Sample(64, 48, RGB(255, 0, 0)), blue = Sample(40, 60, RGB(0, 0, 255));
        EXPECT_TRUE(ximage::SaveFormat(red, first, ImageFormat::Png));
        EXPECT_TRUE(ximage::SaveFormat(blue, second, ImageFormat::Png));
    }
    CScratchDir dir;
    const QString first = dir.filePath("first.png");
    const QString second = dir.filePath("second.png");
};

}  // namespace

TEST_F(PageTest, TheDesignShowsAtOnceAndAStaleDecodeIsNeverShown) {
    const TwoSamples samples;
    const QString &first = samples.first, &second = samples.second;
    CDesignCanvas& canvas = *Page().Canvas();
    CJobGate gate;

    // Laid out in the header's size, with its first text object over the
    // place of the picture, before the picture is decoded.
    Page().ShowSampleFile(first, QuarterTurn::None, QString());
    ASSERT_TRUE(gate.WaitArrived(1));
    QApplication::processEvents();
    EXPECT_TRUE(canvas.IsDecoding());
    EXPECT_TRUE(canvas.HasPicture());
    EXPECT_TRUE(canvas.Picture().isNull());
    EXPECT_EQ(canvas.GetSampleSize(), CSize(64, 48));
    ASSERT_EQ(canvas.Objects().size(), 1u);
    const CRect picture = canvas.GetPictureRect();
    EXPECT_FALSE(picture.IsRectEmpty());
    CRect overlap;
    EXPECT_TRUE(overlap.IntersectRect(canvas.Objects().front()->m_position, picture));

    // Another sample meanwhile: the first one's decode ends and is dropped.
    Page().ShowSampleFile(second, QuarterTurn::Right, QString());
    EXPECT_EQ(canvas.GetSampleSize(), CSize(60, 40));  // turned a quarter
    gate.Release(1);
    ASSERT_TRUE(gate.WaitArrived(2));  // the second one's decode, done and held
    QApplication::processEvents();     // the first one's result arrives, too late
    EXPECT_TRUE(canvas.Picture().isNull());
    EXPECT_TRUE(canvas.IsDecoding());
    EXPECT_EQ(canvas.GetSampleSize(), CSize(60, 40));

    gate.Release(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !canvas.IsDecoding(); }, 60000));
    ASSERT_FALSE(canvas.Picture().isNull());
    EXPECT_EQ(CentreColour(canvas.Picture()), QColor(0, 0, 255));
    EXPECT_EQ(canvas.Picture().width(), 60);
    EXPECT_EQ(canvas.GetSampleSize(), CSize(60, 40));
    EXPECT_EQ(canvas.SamplePath(), second);
}

// The viewer answers while a file is decoded for it: a file paged past
// before its picture came is never shown.
TEST(FullScreenViewer, AFilePagedPastIsNeverShown) {
    const TwoSamples samples;
    const QString &first = samples.first, &second = samples.second;
    CJobGate gate;
    CFullScreenViewDlg viewer;
    viewer.ShowFile(first);
    ASSERT_TRUE(gate.WaitArrived(1));
    viewer.ShowFile(second);
    gate.Release(1);
    ASSERT_TRUE(gate.WaitArrived(2));
    QApplication::processEvents();  // the first one's result, too late
    EXPECT_EQ(viewer.Picture(), nullptr);
    EXPECT_TRUE(viewer.IsDecoding());
    gate.Release(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer.IsDecoding(); }, 60000));
    ASSERT_NE(viewer.Picture(), nullptr);
    EXPECT_EQ(viewer.PictureSize(), QSize(40, 60));
}
