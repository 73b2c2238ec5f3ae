// The full-screen viewer pages through the folder's thumbnails and hides its
// hint after ten ticks.

#include "fixture.h"

#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"
#include "ombrevane/ui/viewpicture.h"
#include "platform/image/imagesave.h"
#include "platform/image/qimageconversion.h"
#include "tests/support/imagecompare.h"
#include "tests/support/jobgate.h"
#include "tests/support/orientationcases.h"
#include "tests/support/whenmodal.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QWheelEvent>

using ombrevane::CFullScreenViewDlg;

TEST_F(PageTest, ViewerPagesThroughTheThumbnailsFromTheFocusedOne) {
    // Distinct widths tell the pictures apart.
    for (auto [name, w] : {std::pair{"a.png", 10}, {"b.png", 20}, {"c.png", 30}, {"d.png", 40}})
        ASSERT_TRUE(WriteHalves(m_photos.filePath(name), w, 8));
    page->SetFolder(m_photos.path());
    WaitLoaded(4);
    auto* list = page->ThumbList();
    list->SetFocusedItem(1);
    CFullScreenViewDlg viewer(page.get());
    viewer.SetThumbList(list);
    viewer.SetPicture(CFullScreenViewDlg::LoadPicture(list->GetItem(1)->GetFullPath()));
    auto width = [&] { return viewer.Picture() ? int(viewer.Picture()->GetWidth()) : 0; };
    EXPECT_EQ(width(), 20);
    const std::pair<int, int> steps[] = {
        {Qt::Key_PageDown, 30}, {Qt::Key_PageDown, 40}, {Qt::Key_PageDown, 40},  // the last stays
        {Qt::Key_Home, 10},     {Qt::Key_PageUp, 10},                            // the first stays
        {Qt::Key_End, 40},      {Qt::Key_PageUp, 30},   {Qt::Key_A, 30},
    };
    for (const auto& [key, w] : steps) {
        QTest::keyClick(&viewer, Qt::Key(key));
        EXPECT_EQ(width(), w) << key;
        EXPECT_EQ(list->GetFocusedItem(), w / 10 - 1);
    }
    // The wheel turned towards the user moves forward.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewer, &down);
    EXPECT_EQ(width(), 40);
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&viewer, &up);
    EXPECT_EQ(width(), 30);
}

// View opens the viewer at once: while the picture is decoded it says so
// on its ground, and the picture takes its place when it comes.
TEST_F(PageTest, ViewerSaysItIsLoadingUntilThePictureComes) {
    ShowPhotos({QStringLiteral("a.png")});
    ClickThumb(QStringLiteral("a.png"));
    CBackgroundJob::SetInlineForTest(false);  // the fixture's CInlineJobs sets it back
    CJobGate gate;
    QString during, after;
    int inkDuring = -1, inkAfter = -1;
    // The dark pixels drawn on the ground, the hint gone.
    const auto ink = [](CFullScreenViewDlg& v) {
        const QImage shot = v.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb c = shot.pixel(x, y);
                n += qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64 ? 1 : 0;
            }
        return n;
    };
    CWhenModal<CFullScreenViewDlg> user([&](CFullScreenViewDlg& v) {
        for (int i = 0; i < CFullScreenViewDlg::kHintTicks; ++i) v.OnTimer();
        ASSERT_TRUE(gate.WaitArrived(1));
        during = v.Notice();
        inkDuring = ink(v);
        gate.Release(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.Picture() != nullptr; }));
        after = v.Notice();
        inkAfter = ink(v);
        v.reject();
    });
    ClickButton(QStringLiteral("View"));
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(during, QStringLiteral("Loading the picture..."));
    EXPECT_GT(inkDuring, 20);
    EXPECT_EQ(after, QString());
    EXPECT_EQ(inkAfter, 0);  // red and blue halves only
}

TEST_F(PageTest, ViewerHintGoesAfterTenTicksForGood) {
    CFullScreenViewDlg viewer(page.get());
    EXPECT_TRUE(viewer.IsHintShown());
    for (int i = 0; i < 9; ++i) viewer.OnTimer();
    EXPECT_TRUE(viewer.IsHintShown());
    viewer.OnTimer();
    EXPECT_FALSE(viewer.IsHintShown());
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_FALSE(viewer.IsHintShown());
}

TEST(ViewerFit, SmallPicturesKeepTheirSizeLargeOnesShrink) {
    CFullScreenViewDlg viewer;
    viewer.SetPicture(std::make_unique<CxImage>(Make24(100, 50, [](int, int) { return RGB(1, 2, 3); })));
    EXPECT_EQ(viewer.PictureRect(QSize(800, 600)), QRect(350, 275, 100, 50));
    EXPECT_EQ(viewer.PictureRect(QSize(50, 600)), QRect(0, 287, 50, 25));
}

// What the viewer draws: the picture at the place PictureRect gives, at its
// own size when it fits, on the grey ground, compared with a reference the
// test draws.
TEST(ViewerFit, ThePictureIsDrawnCentredOnTheGreyGround) {
    CFullScreenViewDlg viewer;
    for (int i = 0; i < 10; ++i) viewer.OnTimer();  // the hint goes
    viewer.SetPicture(std::make_unique<CxImage>(
        Make24(100, 50, [](int x, int) { return x < 50 ? RGB(200, 30, 30) : RGB(30, 30, 200); })));
    viewer.resize(240, 130);
    QImage expected(240, 130, QImage::Format_RGB32);
    expected.fill(QColor(192, 200, 192));
    {
        QPainter p(&expected);
        p.fillRect(QRect(70, 40, 50, 50), QColor(200, 30, 30));
        p.fillRect(QRect(120, 40, 50, 50), QColor(30, 30, 200));
    }
    EXPECT_TRUE(ImagesMatch(viewer.grab().toImage(), expected));
}

TEST(ViewerFit, CameraPhotosAreShownUpright) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("portrait.jpg"));
    ASSERT_TRUE(orientation::WritePhoto(path, 8));
    const std::unique_ptr<CxImage> picture = CFullScreenViewDlg::LoadPicture(path);
    ASSERT_TRUE(picture);
    orientation::ExpectUpright(*picture, orientation::Cases()[7]);
}

// Decoded for a box, a camera photo stored on its side (1600 x 800, standing
// 800 x 1600) is reduced to fit the box as shown, upright and then turned,
// and its full size is the one shown.
TEST(ViewerFit, CameraPhotosDecodedForABoxAreReducedUprightAndTurned) {
    using ombrevane::QuarterTurn;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("portrait.jpg"));
    const orientation::Case& standing = orientation::Cases()[5];
    ASSERT_TRUE(orientation::WritePhoto(path, standing.orientation, 1600, 800));
    const struct {
        QuarterTurn turn;
        QSize full;
    } cases[] = {{QuarterTurn::None, {800, 1600}}, {QuarterTurn::Right, {1600, 800}}, {QuarterTurn::Half, {800, 1600}}};
    const QSize box(240, 120);
    for (const auto& c : cases) {
        SCOPED_TRACE(ombrevane::TurnDegrees(c.turn));
        const ombrevane::ViewPicture shown = ombrevane::LoadViewPicture(path, box, c.turn);
        ASSERT_NE(shown.image, nullptr) << shown.failure.toStdString();
        EXPECT_EQ(shown.full, c.full);
        const QSize held(int(shown.image->GetWidth()), int(shown.image->GetHeight()));
        const QSize fit = c.full.scaled(box, Qt::KeepAspectRatio);
        EXPECT_GE(held.width(), fit.width());
        EXPECT_LE(held.width(), 2 * fit.width());
        EXPECT_EQ(held.width() > held.height(), c.full.width() > c.full.height());
        if (c.turn == QuarterTurn::None) orientation::ExpectUpright(*shown.image, standing);
    }
}

// A part of a camera photo decoded alone shows what the whole picture shows
// there, for every orientation and turn, and covers little more than the
// part; only a JPEG coded sequentially gives one, within the pixels given.
TEST(ViewerFit, APartDecodedAloneShowsWhatTheWholeShowsThere) {
    using ombrevane::QuarterTurn;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    auto colour = [](const QImage& img, QPoint at) {
        const QRgb c = img.pixel(at);
        return orientation::Nearest(RGB(qRed(c), qGreen(c), qBlue(c)));
    };
    for (const orientation::Case& c : orientation::Cases()) {
        ASSERT_TRUE(orientation::WritePhoto(path, c.orientation, 256, 128));
        for (QuarterTurn turn : {QuarterTurn::None, QuarterTurn::Right, QuarterTurn::Left, QuarterTurn::Half}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << c.orientation << " turn " << ombrevane::TurnDegrees(turn));
            const ombrevane::ViewPicture whole = ombrevane::LoadViewPicture(path, {}, turn);
            ASSERT_NE(whole.image, nullptr);
            const QImage shown = ximage::ToQImage(*whole.image);
            const int w = whole.full.width(), h = whole.full.height();
            // Off the centre: a part mapped to the wrong side of the file
            // shows other colours.
            const QRect part(w / 8, h / 8, w / 2, h / 2);
            const ombrevane::ViewPart got = ombrevane::LoadViewPart(path, part, 1.0, turn, 1 << 20);
            ASSERT_FALSE(got.pixels.isNull());
            EXPECT_TRUE(got.rect.contains(part));
            EXPECT_EQ(got.pixels.size(), got.rect.size());
            EXPECT_LE(got.rect.width() * got.rect.height(), w * h / 2);
            for (const QPoint at : {QPoint(w / 4, h / 4), QPoint(9 * w / 16, h / 4), QPoint(w / 4, 9 * h / 16),
                                    QPoint(9 * w / 16, 9 * h / 16)})
                EXPECT_EQ(colour(got.pixels, at - got.rect.topLeft()), colour(shown, at)) << at.x() << "," << at.y();
        }
    }
    // At half the scale, half the pixels each way.
    const ombrevane::ViewPart half = ombrevane::LoadViewPart(path, QRect(16, 32, 64, 128), 0.5, QuarterTurn::None,
                                                             1 << 20);
    ASSERT_FALSE(half.pixels.isNull());
    EXPECT_NEAR(half.pixels.width() * 2, half.rect.width(), 2);
    EXPECT_NEAR(half.pixels.height() * 2, half.rect.height(), 2);

    // None: beyond the pixels given, outside the picture, a progressive
    // JPEG, another format.
    EXPECT_TRUE(ombrevane::LoadViewPart(path, QRect(0, 0, 128, 256), 1.0, QuarterTurn::None, 1000).pixels.isNull());
    EXPECT_TRUE(ombrevane::LoadViewPart(path, QRect(300, 0, 10, 10), 1.0, QuarterTurn::None, 1 << 20).pixels.isNull());
    CxImage stored = orientation::StoredPicture(256, 128);
    stored.SetJpegProgressive(true);
    ASSERT_TRUE(ximage::SaveFormat(stored, dir.filePath(QStringLiteral("progressive.jpg")), ImageFormat::Jpg));
    ASSERT_TRUE(ximage::SaveFormat(stored, dir.filePath(QStringLiteral("photo.png")), ImageFormat::Png));
    for (const char* name : {"progressive.jpg", "photo.png"})
        EXPECT_TRUE(ombrevane::LoadViewPart(dir.filePath(QLatin1String(name)), QRect(0, 0, 64, 64), 1.0,
                                            QuarterTurn::None, 1 << 20)
                        .pixels.isNull())
            << name;
}
