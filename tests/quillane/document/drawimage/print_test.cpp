// Drawing a picture on paper (a PDF printer): page units, and the
// transparency that the object does not ask for is stripped from the held
// picture.
#include "support.h"

#include "platform/image/codecs/codectable.h"
#include "platform/image/imagesave.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "tests/support/fakedocumentview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace quillane;

using namespace pictest;

namespace {

TEST(DrawImagePrint, PaperKeepsWindowRectAndStripsUnwantedTransparency) {
    EnsureGuiApplication();
    CQuillaneDoc doc;
    doc.m_nLogPixelsX = 300;
    CFakePageWindow wnd;
    wnd.m_fZoom = 3.0f;  // not used on paper
    CDrawImage obj(CRect(1, 2, 3, 4));
    obj.m_pDocument = &doc;
    obj.m_rcfPage = CFloatRect{10, 10, 110, 110};
    obj.m_nFitMode = FIT_ACTUAL;
    obj.m_nFrameStyle = PS_SOLID;
    obj.m_crFrame = kBlue;
    obj.m_nFrameSides = FRAME_SIDE_BOTTOM;
    obj.m_pImage = Picture(40, 30, kRed);
    obj.m_pImage->AlphaCreate();
    obj.m_pImage->SetTransIndex(0);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QDir::temp().filePath(
        QStringLiteral("ql_drawimage_print_%1.pdf").arg(QCoreApplication::applicationPid()));
    printer.setOutputFileName(pdf);
    {
        QPainter p(&printer);
        ASSERT_TRUE(IsPrinting(&p));
        obj.Draw(&p, &wnd, CRect(0, 0, 850, 1100));
        EXPECT_EQ(obj.m_rcWindow, CRect(1, 2, 3, 4));
        EXPECT_FALSE(obj.m_pImage->AlphaIsValid());
        EXPECT_EQ(obj.m_pImage->GetTransIndex(), -1);

        // With the switch on the transparency stays.
        obj.m_pImage->AlphaCreate();
        obj.m_bUseAlpha = 1;
        obj.m_nFitMode = FIT_CROP;
        obj.Draw(&p, &wnd, CRect(0, 0, 850, 1100));
        EXPECT_TRUE(obj.m_pImage->AlphaIsValid());
    }
    QFile::remove(pdf);
}

// The file `name` in `dir` holding a w x h picture of fn's colours at
// (x, y); empty when it could not be written.
template <class Fn>
QString SavedPicture(const QTemporaryDir& dir, const char* name, int w, int h, Fn&& fn) {
    QString path = dir.filePath(QString::fromLatin1(name));
    CxImageBMP picture;
    if (!Fill24(picture, w, h, fn) || !ximage::SaveFormat(picture, path, CxFormatOfName(path))) return {};
    return path;
}

// A picture object of the file at `path` without caption in `page`, turned
// right or not.
std::unique_ptr<CDrawImage> PaperObject(const QString& path, const CFloatRect& page, int fitMode, float panX,
                                        float panY, bool turn) {
    auto obj = std::make_unique<CDrawImage>(CRect(0, 0, 1, 1));
    obj->m_strPath = path;
    obj->m_bHasCaption = 0;
    obj->m_rcfPage = page;
    obj->m_nFitMode = fitMode;
    obj->m_fPanX = panX;
    obj->m_fPanY = panY;
    if (turn) obj->m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, ImageEditOp::kTurnRight)};
    return obj;
}

// Paper drawn straight onto the printer renders a picture as the pixels it
// puts down, cut to what shows, so that the print thread only copies them:
// the sheet comes out as drawing the picture itself gives it. From the
// exact preparation it is the same sheet; from a reduced decode, sampled
// once from the decoded pixels, the same place, crop and turn within the
// steps of a resampling.
TEST(DrawImagePrint, PaperRenderingIsThePartDrawnAndPrintsAsThePictureDoes) {
    EnsureGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = SavedPicture(dir, "ramp.png", 400, 300,
                                      [](int x, int y) { return RGB(x * 255 / 399, y * 255 / 299, 128); });
    ASSERT_FALSE(path.isEmpty());
    constexpr float kZoom = 3.0f;
    const CRect sheet(0, 0, 450, 350);
    struct Case {
        const char* what;
        int fitMode;
        float panY;
        bool turn;
    } cases[] = {
        {"crop to fit", FIT_CROP, 0.0f, false},        {"crop to fit, panned", FIT_CROP, 2.0f, false},
        {"shrink to fit", FIT_SHRINK, 0.0f, false},    {"stretch", FIT_STRETCH, 0.0f, false},
        {"crop to fit, turned", FIT_CROP, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CDrawImage> object = PaperObject(path, CFloatRect{20, 30, 120, 100}, c.fitMode, 0.0f,
                                                               c.panY, c.turn);
        CDrawImage& obj = *object;
        auto print = [&](CDrawImage::Rendering& rendering) {
            QImage canvas = Canvas(sheet.Width(), sheet.Height());
            QPainter p(&canvas);
            CPrintingMark mark(&p, kZoom);
            obj.DrawPrinted(&p, nullptr, sheet, rendering);
            return canvas;
        };
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(reduced ? "reduced decode" : "exact preparation");
            CDrawImage::RenderInputs in = obj.TakeRenderInputs(nullptr, obj.PrintTargetAt(kZoom));
            in.reducedDecode = reduced;
            CDrawImage::Rendering fromPicture = CPictureRenderer::Render(in);
            in.paperZoom = kZoom;
            in.paperSheet = sheet;
            CDrawImage::Rendering asDrawn = CPictureRenderer::Render(in);
            ASSERT_FALSE(asDrawn.drawn.isNull());
            EXPECT_FALSE(asDrawn.picture);
            EXPECT_TRUE(asDrawn.fromFile);
            // Never more than the picture area (one row below it aside).
            const CRect area = obj.PrintTargetAt(kZoom);
            EXPECT_LE(asDrawn.drawn.width(), area.Width());
            EXPECT_LE(asDrawn.drawn.height(), area.Height() + 1);

            const QImage expected = print(fromPicture), actual = print(asDrawn);
            if (!reduced) {
                EXPECT_EQ(actual, expected);
                continue;
            }
            // The picture covers the same dots (a placement rounded from
            // another size may differ by one at an edge), and each dot shows
            // nearly the same colour.
            const QRgb white = qRgb(255, 255, 255);
            QRect coveredE, coveredA;
            int worst = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
                    if (e != white) coveredE |= QRect(x, y, 1, 1);
                    if (a != white) coveredA |= QRect(x, y, 1, 1);
                    if (e != white && a != white)
                        worst = std::max({worst, std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                                          std::abs(qBlue(e) - qBlue(a))});
                }
            ASSERT_FALSE(coveredE.isEmpty());
            EXPECT_LE(std::abs(coveredA.left() - coveredE.left()), 1);
            EXPECT_LE(std::abs(coveredA.top() - coveredE.top()), 1);
            EXPECT_LE(std::abs(coveredA.right() - coveredE.right()), 1);
            EXPECT_LE(std::abs(coveredA.bottom() - coveredE.bottom()), 1);
            // A ramp of 400 columns sampled to 300 dots moves by a step or two.
            EXPECT_LE(worst, 3);
        }
    }
}

// A photo that crop to fit cuts on paper is decoded only where the part
// drawn reads it: the part drawn is the same to the dot as from the whole
// decode, whichever sides are cut, panned or not; pictures with records
// and those not cut are decoded whole as before.
TEST(DrawImagePrint, PaperFromAPartOfThePhotoIsThePartDrawnFromTheWhole) {
    EnsureGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = SavedPicture(dir, "busy.jpg", 643, 365, [](int x, int y) {
        return RGB((x * 7 + y * 3 + (x * y) % 31) & 0xff, ((x / 3 + y / 5) % 2) * 200, (x ^ y) & 0xff);
    });
    ASSERT_FALSE(path.isEmpty());
    constexpr float kZoom = 3.0f;
    const CRect sheet(0, 0, 450, 350);
    struct Case {
        const char* what;
        CFloatRect page;
        int fitMode;
        float panX, panY;
        bool turn;
    } cases[] = {
        {"columns cut", {20, 30, 90, 100}, FIT_CROP, 0.0f, 0.0f, false},
        {"columns cut, panned", {20, 30, 90, 100}, FIT_CROP, -3.0f, 0.0f, false},
        {"rows cut", {10, 20, 140, 50}, FIT_CROP, 0.0f, 0.0f, false},
        {"rows cut, panned", {10, 20, 140, 50}, FIT_CROP, 0.0f, 2.5f, false},
        {"small area", {30, 30, 42, 61}, FIT_CROP, 1.0f, 0.0f, false},
        {"shrink to fit", {20, 30, 90, 100}, FIT_SHRINK, 0.0f, 0.0f, false},
        {"turned", {20, 30, 90, 100}, FIT_CROP, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CDrawImage> object = PaperObject(path, c.page, c.fitMode, c.panX, c.panY, c.turn);
        CDrawImage& obj = *object;
        CDrawImage::RenderInputs in = obj.TakeRenderInputs(nullptr, obj.PrintTargetAt(kZoom));
        in.reducedDecode = true;
        in.paperZoom = kZoom;
        in.paperSheet = sheet;
        in.partDecode = false;
        const CDrawImage::Rendering whole = CPictureRenderer::Render(in);
        in.partDecode = true;
        const CDrawImage::Rendering part = CPictureRenderer::Render(in);
        ASSERT_FALSE(whole.drawn.isNull());
        EXPECT_EQ(part.drawn, whole.drawn);
        EXPECT_EQ(part.drawnAt, whole.drawnAt);
        EXPECT_FALSE(part.picture);
    }
}

}  // namespace
