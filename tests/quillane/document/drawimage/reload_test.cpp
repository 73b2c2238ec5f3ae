// Rebuilding a picture from its file: the exact preparation (resample, then
// replay at a scale), the full-size replay with the display fit, frame
// pictures, and the stored picture standing in for a missing file.
#include "support.h"

#include "platform/image/imagesave.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/qimageconversion.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "tests/support/fakedocumentview.h"

#include <QDateTime>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillane;

using namespace pictest;

namespace {

constexpr ImageFormat kPng = ImageFormat::Png;

class ReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // 200 x 100: left half red, right half blue.
        path = dir.filePath(QStringLiteral("photo.png"));
        ASSERT_TRUE(ximage::SaveFormat(*Picture(200, 100, kRed, kBlue, 100), path, kPng));
        obj.m_strPath = path;
        obj.m_nFitMode = FIT_SHRINK;
        obj.m_bHasCaption = 0;
    }
    // Crop to the left 160 columns, then a quarter turn right: 100 x 160 at
    // full size, red on top.
    void AddCropAndTurn() {
        obj.m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpNone),
                         std::make_shared<ImageEditOp>(ImageEditOp::OpCrop, 0, 0, 160, 100),
                         std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, ImageEditOp::kTurnRight)};
    }

    QTemporaryDir dir;
    QString path;
    CDrawImage obj{CRect(0, 0, 1, 1)};
};

// A photo decoded at its full size only to be brought to its exact size
// goes there while it is decoded, band by band: the pixels and the header
// are those of the whole picture brought there at once.
TEST_F(ReloadTest, AnExactPictureMadeWhileItIsDecodedIsTheOneMadeFromTheWholePicture) {
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    CxImage photo;
    ASSERT_TRUE(Fill24(photo, 301, 203, [](int x, int y) { return RGB((x * 7 + y) % 256, (x * y) % 251, y); }));
    photo.SetXDPI(300);
    photo.SetYDPI(300);
    ASSERT_TRUE(ximage::SaveFormat(photo, jpeg, ImageFormat::Jpg));
    obj.m_strPath = jpeg;
    for (const int fit : {FIT_SHRINK, FIT_CROP, FIT_STRETCH}) {
        SCOPED_TRACE(fit);
        obj.m_nFitMode = fit;
        ASSERT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 70, 90)));
        const CxImage& made = *obj.m_pImage;
        CxImage whole;
        ASSERT_TRUE(ximage::Load(whole, jpeg));
        ASSERT_TRUE(ximage::Resample(whole, long(made.GetWidth()), long(made.GetHeight()), RS_NEAREST));
        ASSERT_NE(made.GetWidth(), 301u);
        EXPECT_EQ(made.GetOrignWidth(), 301u);
        EXPECT_EQ(made.GetOrignHeight(), 203u);
        EXPECT_EQ(made.GetXDPI(), 300);
        EXPECT_TRUE(SamePixels(made, whole));
    }
}

TEST_F(ReloadTest, ExactModeResamplesFirstAndReplaysAtScale) {
    // Without a window the exact preparation runs.
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 50)));
    ASSERT_TRUE(obj.m_pImage && obj.m_pImage->IsValid());
    EXPECT_EQ(obj.m_pImage->GetWidth(), 50u);
    EXPECT_EQ(obj.m_pImage->GetHeight(), 25u);
    EXPECT_FLOAT_EQ(obj.m_fReplayScale, 0.25f);
    EXPECT_EQ(obj.m_pImage->GetOrignWidth(), 200u);
    EXPECT_EQ(obj.m_pImage->GetOrignHeight(), 100u);
    EXPECT_FALSE(obj.IsShowingStoredPicture());

    // With edits: the edited full size (100 x 160) becomes the full size,
    // the picture is halved first and the crop replayed at 0.5.
    AddCropAndTurn();
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(50, 80, 0, 0)));  // unnormalized target
    ASSERT_TRUE(obj.m_pImage->IsValid());
    EXPECT_EQ(obj.m_pImage->GetWidth(), 50u);
    EXPECT_EQ(obj.m_pImage->GetHeight(), 80u);
    EXPECT_FLOAT_EQ(obj.m_fReplayScale, 0.5f);
    EXPECT_EQ(obj.m_pImage->GetOrignWidth(), 100u);
    EXPECT_EQ(obj.m_pImage->GetOrignHeight(), 160u);
    EXPECT_EQ(At(*obj.m_pImage, 25, 2), kRed);
    EXPECT_EQ(At(*obj.m_pImage, 25, 77), kBlue);

    // A picture smaller than the target is not enlarged (fit modes other
    // than crop); crop to fit covers the target.
    obj.m_editOps.clear();
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 400, 400)));
    EXPECT_EQ(obj.m_pImage->GetWidth(), 200u);
    EXPECT_FLOAT_EQ(obj.m_fReplayScale, 1.0f);
    obj.m_nFitMode = FIT_CROP;
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 50)));
    EXPECT_EQ(obj.m_pImage->GetWidth(), 100u);
    EXPECT_EQ(obj.m_pImage->GetHeight(), 50u);
    EXPECT_FLOAT_EQ(obj.m_fReplayScale, 0.5f);
}

TEST_F(ReloadTest, OtherModesReplayAtFullSizeThenFitForDisplay) {
    CQuillaneDoc doc;
    CFakePageWindow wnd;
    obj.m_pDocument = &doc;
    wnd.m_nRenderMode = 1;
    AddCropAndTurn();
    // Print mode 0: the full-size edited picture is kept.
    EXPECT_TRUE(obj.ReloadImage(&wnd, CRect(0, 0, 50, 80)));
    EXPECT_EQ(obj.m_pImage->GetWidth(), 100u);
    EXPECT_EQ(obj.m_pImage->GetHeight(), 160u);
    EXPECT_FLOAT_EQ(obj.m_fReplayScale, 1.0f);
    EXPECT_EQ(At(*obj.m_pImage, 50, 5), kRed);
    // Other print modes resample it to the display fit.
    doc.m_nPrintMode = 1;
    EXPECT_TRUE(obj.ReloadImage(&wnd, CRect(0, 0, 50, 80)));
    EXPECT_EQ(obj.m_pImage->GetWidth(), 50u);
    EXPECT_EQ(obj.m_pImage->GetHeight(), 80u);
    // The window's render mode 2 is the exact preparation.
    wnd.m_nRenderMode = ImageEditOp::kRenderExact;
    EXPECT_TRUE(obj.ReloadImage(&wnd, CRect(0, 0, 25, 40)));
    EXPECT_EQ(obj.m_pImage->GetWidth(), 25u);
    EXPECT_FLOAT_EQ(obj.m_fReplayScale, 0.25f);
}

TEST_F(ReloadTest, FramePictureCoversTheTargetAndMissingFramesDrawNothing) {
    const QString framePath = dir.filePath(QStringLiteral("frame.png"));
    ASSERT_TRUE(ximage::SaveFormat(*Picture(20, 10, kGreen), framePath, kPng));
    obj.m_strFramePath = framePath;
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 80)));
    ASSERT_TRUE(obj.m_pFrameImage && obj.m_pFrameImage->IsValid());
    EXPECT_EQ(obj.m_pFrameImage->GetWidth(), 320u);  // covers 160 x 80, doubled
    EXPECT_EQ(obj.m_pFrameImage->GetHeight(), 160u);

    obj.m_strFramePath = dir.filePath(QStringLiteral("gone.png"));
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 80)));
    ASSERT_TRUE(obj.m_pFrameImage);
    EXPECT_FALSE(obj.m_pFrameImage->IsValid());

    obj.m_strFramePath.clear();
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 80)));
    EXPECT_FALSE(obj.m_pFrameImage);

    // Drawing with the empty frame is harmless.
    EnsureGuiApplication();
    obj.m_strFramePath = dir.filePath(QStringLiteral("gone.png"));
    obj.ReloadImage(nullptr, CRect(0, 0, 50, 80));
    obj.m_rcfPage = CFloatRect{0, 0, 50, 80};
    QImage c = Canvas();
    QPainter p(&c);
    obj.Draw(&p, nullptr, CRect(0, 0, 300, 200));
    p.end();
    EXPECT_EQ(At(c, 10, 40), kRed);
}

TEST_F(ReloadTest, DegenerateTargetsAndPicturesDoNotDivideByZero) {
    AddCropAndTurn();
    for (const CRect& t : {CRect(), CRect(0, 0, 0, 40), CRect(0, 0, 40, 0), CRect(5, 5, 5, 5)}) {
        EXPECT_TRUE(obj.ReloadImage(nullptr, t));
        EXPECT_TRUE(obj.m_pImage->IsValid());
    }
    // An edit list that crops everything away still leaves a picture to draw.
    obj.m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpCrop, 500, 500, 600, 600)};
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 50)));
    EXPECT_TRUE(obj.m_pImage->IsValid());
    // A frame file holding no picture.
    QFile bad(dir.filePath(QStringLiteral("empty.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.close();
    obj.m_strFramePath = bad.fileName();
    EXPECT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 50)));
    EXPECT_FALSE(obj.m_pFrameImage->IsValid());
}

TEST_F(ReloadTest, UnreadableFileWithoutStoredPictureKeepsWhatIsShown) {
    QFile garbage(dir.filePath(QStringLiteral("garbage.png")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture at all");
    garbage.close();
    obj.m_strPath = garbage.fileName();
    EXPECT_FALSE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 50)));
    EXPECT_FALSE(obj.m_pImage);

    obj.m_pImage = Picture(8, 8, kGreen);
    obj.m_strPath = dir.filePath(QStringLiteral("missing.png"));
    EXPECT_FALSE(obj.ReloadImage(nullptr, CRect(0, 0, 50, 50)));
    ASSERT_TRUE(obj.m_pImage);
    EXPECT_EQ(At(*obj.m_pImage, 0, 0), kGreen);
}

// What a layout stores of a picture, its only copy once the file moves, is
// at least the picture area at one pixel a page unit, whatever the zoom it
// was shown at when saved; a larger rendering is kept as it is.
TEST_F(ReloadTest, StoredPictureDoesNotDependOnTheZoomAtSaving) {
    obj.m_rcPage = CRect(0, 0, 160, 80);
    obj.m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpNone)};
    const struct {
        float zoom;
        unsigned storedWidth;
    } cases[] = {{0.25f, 160u}, {0.5f, 160u}, {1.0f, 160u}, {2.0f, 200u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        ASSERT_TRUE(obj.ReloadImage(nullptr, obj.RenderTargetAt(c.zoom)));
        const unsigned shown = obj.m_pImage->GetWidth();
        CDrawImage opened;
        {
            CArchive in(Store(obj));
            opened.Serialize(in);
        }
        ASSERT_TRUE(opened.Picture() && opened.Picture()->IsValid());
        EXPECT_EQ(opened.Picture()->GetWidth(), c.storedWidth);
        EXPECT_EQ(opened.Picture()->GetHeight(), c.storedWidth / 2);
        EXPECT_EQ(At(*opened.Picture(), 5, 5), kRed);
        EXPECT_EQ(obj.m_pImage->GetWidth(), shown);  // what the window shows is left alone
    }
}

// A picture saved in a layout and opened where its file is missing.
TEST_F(ReloadTest, MissingFileFallsBackToTheStoredPictureWithoutLoss) {
    obj.m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpNone)};
    ASSERT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 100, 50)));  // 100 x 50, full size 200 x 100
    const QByteArray saved = Store(obj);
    ASSERT_TRUE(QFile::remove(path));

    CDrawImage opened;
    {
        CArchive in(saved);
        opened.Serialize(in);
    }
    ASSERT_TRUE(opened.Picture() && opened.Picture()->IsValid());
    EXPECT_FALSE(opened.ReloadImage(nullptr, CRect(0, 0, 20, 10)));
    EXPECT_TRUE(opened.IsShowingStoredPicture());
    ASSERT_TRUE(opened.Picture()->IsValid());
    EXPECT_EQ(opened.Picture()->GetWidth(), 100u);  // not degraded to the target
    EXPECT_EQ(At(*opened.Picture(), 10, 10), kRed);

    // It draws.
    EnsureGuiApplication();
    opened.m_rcfPage = CFloatRect{0, 0, 100, 50};
    opened.m_nFitMode = FIT_STRETCH;
    QImage c = Canvas();
    {
        QPainter p(&c);
        opened.Draw(&p, nullptr, CRect(0, 0, 300, 200));
    }
    EXPECT_EQ(At(c, 10, 10), kRed);
    EXPECT_EQ(At(c, 90, 10), kBlue);

    // An edit made afterwards (mirror) is replayed onto the stored picture,
    // and saving keeps the stored resolution with the edit applied.
    opened.m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpFlip, 0, 1));
    opened.ReloadImage(nullptr, CRect(0, 0, 20, 10));
    EXPECT_EQ(At(*opened.Picture(), 10, 10), kBlue);
    const QByteArray again = Store(opened);
    CDrawImage reopened;
    {
        CArchive in(again);
        reopened.Serialize(in);
    }
    ASSERT_TRUE(reopened.Picture()->IsValid());
    EXPECT_EQ(reopened.Picture()->GetWidth(), 100u);
    EXPECT_EQ(At(*reopened.Picture(), 10, 10), kBlue);
    EXPECT_EQ(reopened.m_editOps.size(), 2u);
    EXPECT_FALSE(reopened.ReloadImage(nullptr, CRect(0, 0, 20, 10)));
    EXPECT_EQ(At(*reopened.Picture(), 10, 10), kBlue);  // the mirror is not applied twice

    // When the file comes back it is used again.
    ASSERT_TRUE(ximage::SaveFormat(*Picture(200, 100, kGreen), path, kPng));
    EXPECT_TRUE(reopened.ReloadImage(nullptr, CRect(0, 0, 100, 50)));
    EXPECT_FALSE(reopened.IsShowingStoredPicture());
    EXPECT_EQ(At(*reopened.Picture(), 10, 10), kGreen);
    // Lost again, the picture last built from it stays.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(reopened.ReloadImage(nullptr, CRect(0, 0, 100, 50)));
    ASSERT_TRUE(reopened.Picture()->IsValid());
    EXPECT_EQ(At(*reopened.Picture(), 10, 10), kGreen);
}

}  // namespace

namespace {

// Paper's reduced decode gives the rendering the plain decode gives: the
// same size, the same colours; pictures with edits decode whole.
TEST_F(ReloadTest, ReducedDecodeForPaperRendersTheSamePicture) {
    constexpr ImageFormat kJpg = ImageFormat::Jpg;
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(ximage::SaveFormat(*Picture(400, 200, kRed, kBlue, 200), jpeg, kJpg));
    obj.m_strPath = jpeg;
    for (int fit : {FIT_CROP, FIT_SHRINK, FIT_STRETCH}) {
        obj.m_nFitMode = fit;
        CDrawImage::RenderInputs in = obj.TakeRenderInputs(nullptr, CRect(0, 0, 90, 40));
        const CDrawImage::Rendering whole = CPictureRenderer::Render(in);
        in.reducedDecode = true;
        const CDrawImage::Rendering reduced = CPictureRenderer::Render(in);
        ASSERT_TRUE(whole.picture && reduced.picture) << fit;
        EXPECT_EQ(reduced.picture->GetWidth(), whole.picture->GetWidth()) << fit;
        EXPECT_EQ(reduced.picture->GetHeight(), whole.picture->GetHeight()) << fit;
        const COLORREF left = At(*reduced.picture, 2, int(reduced.picture->GetHeight()) / 2);
        EXPECT_GT(GetRValue(left), 200) << fit;
        EXPECT_LT(GetBValue(left), 60) << fit;
    }
    // Edits count full-size pixels: such a picture decodes whole.
    obj.m_nFitMode = FIT_SHRINK;
    obj.m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpCrop, 0, 0, 300, 200)};
    CDrawImage::RenderInputs in = obj.TakeRenderInputs(nullptr, CRect(0, 0, 60, 40));
    in.reducedDecode = true;
    const CDrawImage::Rendering cropped = CPictureRenderer::Render(in);
    ASSERT_TRUE(cropped.picture);
    EXPECT_EQ(cropped.picture->GetWidth(), 60u);
    EXPECT_EQ(cropped.picture->GetHeight(), 40u);
}

// A camera photo that stands upright by its records (a quarter turn, a
// mirror) decodes reduced for paper too and turns the small picture: the
// same size and look as the whole decode turned.
TEST_F(ReloadTest, ReducedDecodeForPaperTurnsTheSmallPicture) {
    constexpr ImageFormat kJpg = ImageFormat::Jpg;
    const QString jpeg = dir.filePath(QStringLiteral("camera.jpg"));
    ASSERT_TRUE(ximage::SaveFormat(*Picture(800, 400, kRed, kBlue, 400), jpeg, kJpg));
    obj.m_strPath = jpeg;
    using Op = ImageEditOp;
    const std::vector<std::vector<Op>> lists = {{Op(Op::OpNone), Op(Op::OpRotate, Op::kTurnRight)},
                                                {Op(Op::OpRotate, Op::kTurnLeft), Op(Op::OpFlip, 0, 1)}};
    for (const auto& list : lists) {
        obj.m_editOps.clear();
        for (const Op& op : list) obj.m_editOps.push_back(std::make_shared<Op>(op));
        for (int fit : {FIT_CROP, FIT_SHRINK}) {
            SCOPED_TRACE(fit * 10 + int(list.size()));
            obj.m_nFitMode = fit;
            CDrawImage::RenderInputs in = obj.TakeRenderInputs(nullptr, CRect(0, 0, 40, 90));
            const CDrawImage::Rendering whole = CPictureRenderer::Render(in);
            in.reducedDecode = true;
            const CDrawImage::Rendering reduced = CPictureRenderer::Render(in);
            ASSERT_TRUE(whole.picture && reduced.picture);
            // Decoded at an eighth: the turned full size it knows is 50 x 100.
            EXPECT_EQ(whole.picture->GetOrignHeight(), 800u);
            EXPECT_EQ(reduced.picture->GetOrignHeight(), 100u);
            ASSERT_EQ(reduced.picture->GetWidth(), whole.picture->GetWidth());
            ASSERT_EQ(reduced.picture->GetHeight(), whole.picture->GetHeight());
            const int w = int(whole.picture->GetWidth()), h = int(whole.picture->GetHeight());
            for (int y : {2, h - 3}) {
                const COLORREF a = At(*whole.picture, w / 2, y), b = At(*reduced.picture, w / 2, y);
                EXPECT_NEAR(GetRValue(a), GetRValue(b), 24) << y;
                EXPECT_NEAR(GetBValue(a), GetBValue(b), 24) << y;
            }
        }
    }
}

}  // namespace

namespace {

// Mean absolute difference of two same-sized pictures, over the colour
// channels, in levels.
double MeanDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255.0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

}  // namespace

// The page shows each effect as the editor showed it: the editor's
// full-size result brought to the page's size and the page's rendering
// agree within a couple of levels.
TEST_F(ReloadTest, PagePicturesShowEffectsAsTheEditorDidAtAPageScale) {
    // 240 x 160 in 12-pixel blocks of varied colour: detail a filter sees
    // differently at a third of the size.
    const QString blocks = dir.filePath(QStringLiteral("blocks.png"));
    CxImage source = Make24(240, 160, [](int x, int y) {
        const int bx = x / 12, by = y / 12;
        return RGB((bx * 53 + 20) % 256, (by * 97 + 40) % 256, ((bx + by) * 71) % 256);
    });
    ASSERT_TRUE(ximage::SaveFormat(source, blocks, kPng));
    obj.m_strPath = blocks;
    const struct {
        const char* name;
        ImageEditOp op;
    } effects[] = {
        {"colorize", {ImageEditOp::OpColorize, 100, 150}},
        {"levels", {ImageEditOp::OpLevels, 20, 10, 120}},
        {"balance", {ImageEditOp::OpColorBalance, 20, -10, 5}},
        {"noise", {ImageEditOp::OpNoise, 30}},
        {"median", {ImageEditOp::OpMedian, 3}},
        {"blur", {ImageEditOp::OpBlur, 2}},
        {"soften", {ImageEditOp::OpSoften, 2}},
        {"sharpen", {ImageEditOp::OpSharpen, 3}},
        {"edge", {ImageEditOp::OpEdge, 1}},
        {"emboss", {ImageEditOp::OpEmboss, 1}},
    };
    for (const auto& e : effects) {
        obj.m_editOps = {std::make_shared<ImageEditOp>(), std::make_shared<ImageEditOp>(e.op)};
        ASSERT_TRUE(obj.ReloadImage(nullptr, CRect(0, 0, 80, 80))) << e.name;
        const QImage page = ximage::ToQImage(*obj.m_pImage).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(page.size(), QSize(80, 53)) << e.name;
        CxImage edited(source);
        e.op.Replay(edited, 1.0f, ImageEditOp::kRenderExact);
        ASSERT_TRUE(ximage::Resample(edited, page.width(), page.height(), RS_NEAREST));
        const QImage editor = ximage::ToQImage(edited).convertToFormat(QImage::Format_RGB32);
        EXPECT_LE(MeanDifference(page, editor), 2.0) << e.name;
    }
}

namespace {

// A saved layout's sharpened picture shows, once reopened, from the picture
// the layout stored wherever that covers the zoom, instead of filtering the
// whole file again, and looks as the rendering from the file does; a zoom
// past the stored picture, or a file changed since the layout was written,
// reads the file.
TEST_F(ReloadTest, ReopenedFilteredPicturesShowFromTheStoredPictureWhereItCovers) {
    const QString photo = dir.filePath(QStringLiteral("blocks.png"));
    CxImage blocks = Make24(
        400, 200, [](int x, int y) { return RGB((x / 24 * 53 + 20) % 256, (y / 24 * 97 + 40) % 256, (x + y) % 256); });
    ASSERT_TRUE(ximage::SaveFormat(blocks, photo, kPng));
    obj.m_strPath = photo;
    obj.m_rcPage = CRect(0, 0, 200, 100);
    obj.m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpSharpen, 2)};
    ASSERT_TRUE(obj.ReloadImage(nullptr, obj.RenderTargetAt(1.0f)));
    // The layout written after the picture file, and the picture read back
    // from it into a document of that path.
    const QByteArray record = Store(obj);
    const QString layout = dir.filePath(QStringLiteral("sharp.qlx"));
    {
        QFile f(layout);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(record) == record.size());
    }
    CQuillaneDoc doc;
    doc.SetPathName(layout);
    auto opened = std::make_unique<CDrawImage>();
    {
        CArchive in(record);
        opened->Serialize(in);
    }
    auto* p = static_cast<CDrawImage*>(doc.AddObject(std::move(opened)));
    auto render = [&](float zoom, bool mayServe) {
        CDrawImage::RenderInputs in = p->TakeRenderInputs(nullptr, p->RenderTargetAt(zoom));
        in.storedMayServe = mayServe;
        return CPictureRenderer::Render(in);
    };

    CDrawImage::Rendering shown = render(0.5f, true);
    const CDrawImage::Rendering exact = render(0.5f, false);
    ASSERT_TRUE(shown.picture && exact.picture);
    EXPECT_TRUE(shown.fromStored && shown.fromFile);
    EXPECT_FALSE(exact.fromStored);
    EXPECT_EQ(shown.picture->GetWidth(), exact.picture->GetWidth());
    EXPECT_EQ(shown.picture->GetHeight(), exact.picture->GetHeight());
    EXPECT_EQ(shown.picture->GetOrignWidth(), 400u);
    EXPECT_FLOAT_EQ(shown.scale, exact.scale);
    EXPECT_LT(MeanDifference(ximage::ToQImage(*shown.picture), ximage::ToQImage(*exact.picture)), 12.0);
    // Installed, it keeps the stored picture for other zooms.
    ASSERT_TRUE(p->InstallRendering(std::move(shown)));
    EXPECT_TRUE(p->GetStandIn().picture || p->GetStandIn().packed);
    EXPECT_FALSE(p->IsShowingStoredPicture());
    EXPECT_TRUE(render(0.25f, true).fromStored);

    // Larger than what the layout stored: from the file.
    EXPECT_FALSE(render(2.0f, true).fromStored);
    // A file written after the layout: from the file, also once the layout
    // has been written again (the stored picture is the older one).
    auto touch = [](const QString& path, int seconds) {
        QFile f(path);
        return f.open(QIODevice::ReadWrite) &&
               f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime);
    };
    ASSERT_TRUE(touch(photo, 60));
    EXPECT_FALSE(render(0.5f, true).fromStored);
    ASSERT_TRUE(touch(layout, 120));
    EXPECT_FALSE(render(0.5f, true).fromStored);
}

// A page out of view gives its rendering back: a copy of thumbnail size
// stays, drawn where the rendering was (here a picture shown at its own
// size), and rendered afresh when shown. A save renders from the file;
// only a file that no longer serves stores the copy.
TEST_F(ReloadTest, AGivenBackRenderingLeavesASmallCopyInItsPlace) {
    EnsureGuiApplication();
    obj.m_nFitMode = obj.m_nChosenFitMode = FIT_ACTUAL;
    obj.m_rcPage = CRect(0, 0, 400, 200);
    obj.m_rcfPage = CFloatRect{0, 0, 400, 200};
    ASSERT_TRUE(obj.ReloadImage(nullptr, obj.RenderTargetAt(1.0f)));
    obj.m_bRendered = 1;
    ASSERT_EQ(obj.m_pImage->GetWidth(), 200u);
    auto paint = [this] {
        QImage canvas = Canvas(400, 200);
        QPainter p(&canvas);
        obj.Draw(&p, nullptr, CRect(0, 0, 400, 200));
        return canvas;
    };
    // The drawn picture's corners: red at the left, blue at the right.
    auto expectInPlace = [](const QImage& c) {
        EXPECT_EQ(At(c, 101, 51), kRed);
        EXPECT_EQ(At(c, 298, 148), kBlue);
        EXPECT_EQ(At(c, 98, 100), kWhite);
        EXPECT_EQ(At(c, 302, 100), kWhite);
        EXPECT_EQ(At(c, 200, 48), kWhite);
        EXPECT_EQ(At(c, 200, 152), kWhite);
    };
    expectInPlace(paint());
    EXPECT_TRUE(obj.GiveBackPicture());
    EXPECT_FALSE(obj.m_bRendered);
    ASSERT_NE(obj.m_pImage, nullptr);
    EXPECT_EQ(obj.m_pImage->GetWidth(), 160u);
    EXPECT_EQ(obj.m_pImage->GetHeight(), 80u);
    EXPECT_FALSE(obj.GiveBackPicture());
    expectInPlace(paint());

    auto stored = [this] {
        CDrawImage opened;
        CArchive in(Store(obj));
        opened.Serialize(in);
        return opened.Picture() ? opened.Picture()->GetWidth() : 0u;
    };
    EXPECT_EQ(stored(), 200u);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(stored(), 160u);
}

}  // namespace
