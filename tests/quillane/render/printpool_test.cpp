// A print job's renderings: the pictures of the pages as they are sent, in
// that order, rendered from their JPEG files for a 300 dpi printer on a pool
// of several workers while this thread takes them one after the other as
// the print thread does. The pool hands over what one thread rendering them
// in turn makes; the ThreadSanitizer build runs it to check the workers,
// the taker and the decoders they share.
#include "quillane/render/printpictures.h"
#include "quillane/render/renderpool.h"

#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "tests/support/guiapp.h"
#include "tests/support/layoutdocstate.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace quillane;

namespace {

TEST(PrintPool, RendersTheJobsPicturesOnSeveralWorkersAsOneThreadDoes) {
    EnsureGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CQuillaneDoc doc;
    doc.m_nPageCount = 3;
    // Four pictures a page from six camera-sized files (drawn and written
    // by Qt, so that making them costs the checked build little), larger
    // than their places at 300 dpi: the decoders scale and crop as they
    // read. Fitted in the ways a contact sheet fits them; one turned.
    const int fits[] = {FIT_CROP, FIT_SHRINK, FIT_CROP, FIT_STRETCH};
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        files << dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        QImage photo(2000 + 80 * i, 1500, QImage::Format_RGB32);
        QPainter p(&photo);
        QLinearGradient ramp(0, 0, photo.width(), photo.height());
        ramp.setColorAt(0, QColor::fromHsv(40 * i, 200, 250));
        ramp.setColorAt(1, QColor::fromHsv(40 * i + 120, 255, 60));
        p.fillRect(photo.rect(), ramp);
        p.fillRect(QRect(100 * i, 200, 400, 300), Qt::white);
        p.end();
        ASSERT_TRUE(photo.save(files.back(), "JPG", 90));
    }
    for (int i = 0; i < 12; ++i) {
        const int page = i / 4 + 1, slot = i % 4;
        const CRect rc(60 + 380 * (slot % 2), 80 + 500 * (slot / 2), 300 + 380 * (slot % 2), 320 + 500 * (slot / 2));
        CDrawImage* obj = AddFilePicture(doc, page, rc, files[i % files.size()]);
        obj->m_nFitMode = fits[slot];
        if (i == 5) obj->m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, ImageEditOp::kTurnRight)};
    }
    // Three pages, the second twice (two copies of it), at 300 dpi on A4.
    const std::vector<int> order{1, 2, 2, 3};
    constexpr float kZoom = 3.0f;
    const CRect sheet(0, 0, 2480, 3508);
    const PrintPictures job = CollectPrintPictures(doc, order, true, kZoom, sheet);
    ASSERT_EQ(job.pictures.size(), 16u);
    ASSERT_EQ(job.inputs.size(), 16u);
    EXPECT_EQ(job.pictures[4], job.pictures[8]);  // the copy draws the same pictures again

    std::vector<CDrawImage::Rendering> alone;
    for (const CDrawImage::RenderInputs& in : job.inputs) alone.push_back(CPictureRenderer::Render(in));
    CRenderPool pool(job.inputs, 4);
    EXPECT_EQ(pool.WorkerCount(), 4);
    for (size_t i = 0; i < job.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        const CDrawImage::Rendering r = pool.Take(i);
        EXPECT_TRUE(r.fromFile);
        ASSERT_FALSE(r.drawn.isNull());
        EXPECT_EQ(r.drawnAt, alone[i].drawnAt);
        EXPECT_TRUE(r.drawn == alone[i].drawn);
        // What was read of the file: a part of the picture at a reduced
        // size, never more than there is.
        EXPECT_EQ(r.decodedFrom.height(), 1500);
        EXPECT_TRUE(r.decodedAt.width() < r.decodedFrom.width() && r.decodedAt.height() < r.decodedFrom.height());
        EXPECT_TRUE(QRect(QPoint(), r.decodedAt).contains(r.decodedPart));
        EXPECT_EQ(r.decodedPart, alone[i].decodedPart);
    }
    // Crop to fit reads only the columns it shows.
    EXPECT_LT(alone[0].decodedPart.width(), alone[0].decodedAt.width());
}

}  // namespace
