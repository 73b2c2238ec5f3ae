// Large samples on the Batch Settings page: the canvas holds the picture at
// the size it shows it and places the watermark in the picture's own
// pixels; a sample it cannot show says why.

#include "fixture.h"

#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"
#include "platform/image/ximage.h"

#include "platform/image/imagesave.h"
#include "tests/support/files.h"
#include "tests/support/flatjpeg.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <optional>

using namespace pages_test;

namespace {

// The image library's memory limit, lowered while it lives.
class CMemoryLimit {
public:
    explicit CMemoryLimit(uint64_t bytes) { CxImage::SetMaxDimensions(m_width, m_height, bytes); }
    ~CMemoryLimit() { CxImage::SetMaxDimensions(m_width, m_height, m_bytes); }
    CMemoryLimit(const CMemoryLimit&) = delete;
    CMemoryLimit& operator=(const CMemoryLimit&) = delete;

private:
    uint32_t m_width = CxImage::GetMaxWidth(), m_height = CxImage::GetMaxHeight();
    uint64_t m_bytes = CxImage::GetMaxBytes();
};

class LargeSampleTest : public PagesTest {
protected:
    CDesignCanvas& Canvas() { return *Batch().Canvas(); }
    // Selects the one photo of the folder as the sample.
    void SelectOnly(const QString& name) {
        ASSERT_TRUE(dlg->SelectFolder(m_photos.path()));
        WaitLoaded(1);
        AddPhotos({name});
        ClickTab(1);
    }
    // The watermark box, placed `at` picture pixels from the top-left corner
    // and dragged by `by` on the screen; where it then lies in the picture.
    AnchoredRect PlaceAndDrag(CPoint at, QPoint by) {
        auto* box = const_cast<CDrawObj*>(Canvas().Objects().front());
        box->m_nAnchor = AnchorTopLeft;
        box->m_nHUnit = box->m_nVUnit = UnitPixels;
        box->m_rcAnchored = {float(at.x), float(at.y), float(at.x + 300), float(at.y + 200)};
        Canvas().InvalidateCanvas();
        const QPoint from = box->m_position.ToQRect().center();
        QTest::mousePress(&Canvas(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 4; ++i) {
            const QPointF p = from + by * i / 4;
            QMouseEvent move(QEvent::MouseMove, p, Canvas().mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&Canvas(), &move);
        }
        QTest::mouseRelease(&Canvas(), Qt::LeftButton, Qt::NoModifier, from + by);
        return box->m_rcAnchored;
    }
};

}  // namespace

// A photo a whole decode is refused for (4000 x 3000 takes 36 MB, the
// limit is lowered to 4 MB) is held reduced, turned on the reduced copy;
// the canvas measures in its full size, so a drag moves the watermark as far
// in the picture (and the export places it there) as on the whole picture.
TEST_F(LargeSampleTest, AReducedSampleKeepsTheWatermarkInThePicturesOwnPixels) {
    CxImage photo = Make24(4000, 3000, [](int x, int) { return x < 2000 ? kRed : kBlue; });
    ASSERT_TRUE(ximage::SaveFormat(photo, m_photos.filePath("big.jpg"), ImageFormat::Jpg));
    std::optional<CMemoryLimit> limit(std::in_place, 4u << 20);
    SelectOnly("big.jpg");
    ASSERT_TRUE(Canvas().HasPicture()) << Canvas().Failure().toStdString();
    EXPECT_EQ(Canvas().GetSampleSize(), CSize(4000, 3000));
    const CRect shown = Canvas().GetPictureRect();
    const float zoom = Canvas().GetZoom();
    EXPECT_EQ(shown.Width(), RoundHalfUp(4000 * zoom));
    // At least the pixels shown, less than half the photo's.
    const QImage held = Canvas().Picture();
    EXPECT_GE(held.width(), shown.Width());
    EXPECT_LT(held.width(), 2000);
    EXPECT_EQ(held.width() * 3, held.height() * 4);
    EXPECT_GT(qRed(held.pixel(5, held.height() / 2)), 240);
    EXPECT_GT(qBlue(held.pixel(held.width() - 5, held.height() / 2)), 240);
    const AnchoredRect dragged = PlaceAndDrag(CPoint(100, 50), QPoint(40, 30));
    EXPECT_FALSE(dragged == AnchoredRect({100, 50, 400, 250}));

    // A quarter turn turns the copy held and the picture's size.
    Tick(Batch().RotateRadio(2));
    EXPECT_EQ(Canvas().GetSampleSize(), CSize(3000, 4000));
    EXPECT_EQ(Canvas().Picture().size(), held.size().transposed());
    EXPECT_GT(qRed(Canvas().Picture().pixel(Canvas().Picture().width() / 2, 5)), 240);
    Tick(Batch().RotateRadio(0));
    EXPECT_EQ(Canvas().Picture().size(), held.size());

    // At 100 % the whole decode is refused again: the reduced copy stays on
    // show, enlarged.
    ClickButton(&Batch(), "Actual Size");
    EXPECT_EQ(Canvas().GetZoom(), 1.0f);
    EXPECT_EQ(Canvas().Picture().size(), held.size());
    EXPECT_EQ(Canvas().GetPictureRect().Width(), 4000);
    ClickButton(&Batch(), "Fit Window");

    // The whole photo on the canvas: the same place, the same drag.
    limit.reset();
    Batch().ShowSample(photo, m_photos.filePath("big.jpg"), ResolutionText());
    EXPECT_EQ(Canvas().Picture().width(), 4000);
    EXPECT_EQ(Canvas().GetPictureRect(), shown);
    EXPECT_EQ(PlaceAndDrag(CPoint(100, 50), QPoint(40, 30)), dragged);
}

// Zooming in decodes the file again for the pixels shown, up to the most the
// canvas holds; a 24 million pixel photo at 100 % is more than that: the
// part in view is decoded at full size beside the picture held whole, and
// drawn in its own pixels.
TEST_F(LargeSampleTest, ZoomingInDecodesMoreUpToTheMostHeld) {
    ASSERT_TRUE(WriteFlatJpeg(m_photos.filePath("wide.jpg"), 6000, 4000));
    SelectOnly("wide.jpg");
    ASSERT_TRUE(Canvas().HasPicture());
    const QSize fitted = Canvas().Picture().size();
    EXPECT_LE(fitted.width(), 1500);
    EXPECT_TRUE(Canvas().PartInView().isNull());
    ClickButton(&Batch(), "Actual Size");
    EXPECT_EQ(Canvas().GetSampleSize(), CSize(6000, 4000));
    EXPECT_EQ(Canvas().Picture().size(), fitted);
    const QRect canvas = Canvas().GetCanvasRect().ToQRect().adjusted(1, 1, -1, -1);
    const QRect shown = Canvas().GetPictureRect().ToQRect();
    const QRect view = canvas.intersected(shown).translated(-shown.topLeft());
    const QRect part = Canvas().PartRect();
    EXPECT_TRUE(part.contains(view)) << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
    EXPECT_EQ(Canvas().PartInView().size(), part.size());
    EXPECT_LE(qint64(part.width()) * part.height(), 4 * qint64(view.width()) * view.height());
    // Scrolling to the far end decodes the part that comes into view.
    Canvas().HScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_GE(Canvas().PartRect().right(), 5999);
    EXPECT_EQ(Canvas().PartInView().size(), Canvas().PartRect().size());
    // Zooming out keeps what is held whole and lets the part go.
    ClickButton(&Batch(), "Fit Window");
    EXPECT_EQ(Canvas().Picture().size(), fitted);
    EXPECT_TRUE(Canvas().PartInView().isNull());

    // The viewer decodes for its screen, and draws in the photo's pixels.
    CFullScreenViewDlg viewer(&Batch());
    viewer.ShowFile(m_photos.filePath("wide.jpg"));
    ASSERT_NE(viewer.Picture(), nullptr);
    EXPECT_EQ(viewer.PictureSize(), QSize(6000, 4000));
    EXPECT_LE(int(viewer.Picture()->GetWidth()), 2 * viewer.ScreenBox().width());
}

// A sample that cannot be read says why where the hatching would be.
TEST_F(LargeSampleTest, ASampleThatCannotBeShownSaysWhy) {
    ShowPhotos({{"a.png", 60, 40}, {"b.png", 80, 40}});
    AddPhotos({"a.png", "b.png"});
    ClickRow(0);
    ASSERT_TRUE(WriteAll(m_photos.filePath("b.png"), QByteArray(500, 'x')));
    ClickRow(1);
    ClickTab(1);
    EXPECT_FALSE(Canvas().HasPicture());
    EXPECT_FALSE(Canvas().Failure().isEmpty());
    const QImage shot = Canvas().grab(Canvas().GetCanvasRect().ToQRect().adjusted(2, 2, -2, -2)).toImage();
    // White round the text (the hatching crosses every row), the text dark.
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ink += qGray(shot.pixel(x, y)) < 100;
    for (int x = 0; x < shot.width(); ++x) ASSERT_EQ(shot.pixel(x, 0), qRgb(255, 255, 255)) << x;
    EXPECT_GT(ink, 50);
    ClickTab(0);
    ClickRow(0);
    EXPECT_TRUE(Canvas().Failure().isEmpty());
}
