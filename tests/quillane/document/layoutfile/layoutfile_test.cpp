/*
 * Checks that layout files are read and written correctly, from two directions: documents built in
 * memory are saved, reopened and saved again to compare bytes and fields, and files assembled byte
 * by byte through FileSpec and BuildFile test version-gated fields, 8-bit code-page strings,
 * stored printer blocks and hostile values. The LayoutFileTest fixture gives each test a scratch
 * folder, a global undo manager, a fake printer service holding one printer named Photo, scripted
 * message boxes that record every message shown, and a placeholder picture file. Sample, Save and
 * Open are the shared path from document to bytes and back. Progress windows, memory reservations
 * and safe-file hooks are swapped in only for the span of a test, and the save delay and pump
 * interval are set back to their old values at its end.
 */
#include "tests/quillane/document/layoutfile/filebuilder.h"

#include "quillane/document/archivecontext.h"
#include "quillane/document/datetimefields.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawpoly.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/layoutfile.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/saveprogress.h"
#include "quillane/document/undo/undomanager.h"
#include "tests/support/fakedocumentview.h"
#include "tests/support/fakeprogress.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ximagebmp.h"
#include "platform/print/devmode.h"
#include "tests/support/fakeprinterservice.h"
#include "tests/support/files.h"
#include "tests/support/pictures.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillane;

using namespace qlxtest;

namespace {

// The exact text expected when a layout names a stored printer, here "Gone", that is not
// installed; it is compared whole, so its spacing and the two carriage returns must match
// character for character.
const QString kPrinterMessage = QStringLiteral(
    "Open document failure ,due to unable to find printer of document[Gone],would apply current printer."
    "\r\rTo add a printer,please open the printer settings of your desktop and add a printer there.");

// 3 x 2: red grows to the right, green is 90 in the bottom row.
std::unique_ptr<CxImageBMP> SmallPicture() {
    // Red is 40 * x (0, 40, 80 across the three columns), green is 90 * (1 - y) (90 in row 0, 0 in
    // row 1) and blue is always 200; other tests use the width of 3 to tell this picture apart
    // from files on disk.
    auto img = std::make_unique<CxImageBMP>();
    Fill24(*img, 3, 2, [](int x, int y) { return RGB(40 * x, 90 * (1 - y), 200); });
    return img;
}

// Sets the page and all three rectangles from one float rectangle, with the integer one rounded
// from it, then hands ownership to the document and casts the pointer AddObject returns back to T;
// that pointer stays valid only while the document owns the object.
template <class T>
T* Add(CQuillaneDoc& doc, std::unique_ptr<T> obj, int page, CFloatRect r) {
    obj->m_nPage = page;
    obj->m_rcfPage = r;
    obj->m_rcfPlaced = r;
    obj->m_rcPage = r.Rounded();
    return static_cast<T*>(doc.AddObject(std::move(obj)));
}

// Fixture shared by every layout test: members are built in declaration order, so the fake printer
// service exists before m_installPrinters installs it and is destroyed only after the install is
// undone.
class LayoutFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test before any file is written into a folder that could
        // not be made.
        ASSERT_TRUE(m_dir.isValid());
        // The undo manager is global; TearDown clears the pointer so no later test reaches this
        // fixture's member after it is destroyed.
        g_pUndoManager = &m_manager;
        // The name matches FileSpec's default printerName, so a built file that stores a printer
        // finds it installed unless a test removes it.
        m_printers.AddPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Photo")));
        // The picture only has to exist under this name: its contents are not an image, but a path
        // that resolves keeps the missing-picture message from appearing when layouts built with
        // it are opened.
        m_picture = Path(QStringLiteral("photo.jpg"));
        ASSERT_TRUE(WriteAll(m_picture, "not really a jpeg"));
    }
    void TearDown() override { g_pUndoManager = nullptr; }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A two-page layout with one object of every kind and everything that
    // the file stores set away from its default.
    std::unique_ptr<CQuillaneDoc> Sample(const QString& picturePath) {
        // Whether OnNewDocument succeeds is only EXPECTed, so a failure is reported while the rest
        // of the sample is still built.
        auto doc = std::make_unique<CQuillaneDoc>();
        EXPECT_TRUE(doc->OnNewDocument());
        // Two pages with page 2 current, so both the page count and the current page differ from
        // the one-page default the reader falls back to.
        doc->m_nPageCount = 2;
        doc->m_nCurrentPage = 2;
        doc->m_nPagesPerRow = 2;
        doc->SetZoomMode(3);
        doc->m_crBackground = 0x00e0d0c0;
        doc->m_margins = CMarginsF{30.5f, 31.25f, 32.0f, 33.0f};
        doc->m_rulerMarkers = CMarginsF{40.0f, 41.0f, 42.0f, 43.0f};
        doc->m_fHeaderHeight = 25.0f;
        doc->m_nStartupValue = 3;
        doc->m_header.m_strRtf = QStringLiteral("{\\rtf1 Header #pn of #tp\\par}");
        doc->m_header.m_font.SetFaceName("Courier New");
        doc->m_header.m_font.SetHeight(-20);
        doc->m_header.m_nFrameSides = 10;
        doc->m_footer.m_strRtf = QStringLiteral("{\\rtf1 Footer\\par}");
        doc->m_footer.m_font.SetFaceName("Georgia");
        doc->m_footer.m_font.SetHeight(-11);
        doc->m_footer.m_crBack = 0x00ffeedd;
        doc->m_footer.m_fRotation = 180.0f;
        // The second layout record starts from the default and is changed field by field; the
        // round-trip test expects its cell 0 back as {0, 1, 0} from the 4 x 3 default, not the
        // cell passed to SetGrid.
        auto page2 = CPageLayout::CreateDefault();
        page2->m_nPage = 2;
        page2->m_nArrangeMode = ARRANGE_BY_SIZE;
        page2->SetGrid(2, 3, CLayoutCell{1, 0, 1});
        page2->m_fCellWidth = 101.6f;
        page2->m_nSavingMode = 1;
        doc->PageLayouts().push_back(std::move(page2));

        // The objects go to the document in this order, rect, text, poly, image, and later tests
        // index them as 0 to 3 and count the objects written before the first picture.
        auto shape = std::make_unique<CDrawRect>(CRect(0, 0, 50, 40));
        shape->m_nShape = SHAPE_ELLIPSE;
        shape->m_ptRoundness = CPoint(8, 6);
        Add(*doc, std::move(shape), 1, CFloatRect{10.5f, 20.25f, 110.0f, 220.0f});

        auto text = std::make_unique<CDrawText>(CRect(0, 0, 80, 30));
        text->m_strRtf = QStringLiteral("{\\rtf1\\ansi \\fs24 Page #pn of #tp\\par}");
        text->m_fRotation = 90.0f;
        text->m_nTextAlign = 9;
        text->m_crTextBack = 0x0000ff00;
        text->m_nFrameSides = 15;
        text->m_crFrame = 0x000000ff;
        text->m_font.SetFaceName("Verdana");
        Add(*doc, std::move(text), 2, CFloatRect{100.0f, 100.0f, 300.0f, 160.0f});

        auto poly = std::make_unique<CDrawPoly>(CRect(0, 0, 10, 10));
        // Three points are added; the round-trip test expects three points back with an allocation
        // of 10.
        poly->AddPoint(CPoint(1, 2), nullptr);
        poly->AddPoint(CPoint(30, 4), nullptr);
        poly->AddPoint(CPoint(15, 40), nullptr);
        Add(*doc, std::move(poly), 1, CFloatRect{1, 2, 30, 40});

        auto image = std::make_unique<CDrawImage>(CRect(0, 0, 60, 60));
        image->m_pImage = SmallPicture();
        image->m_strPath = picturePath;
        image->m_strName = QStringLiteral("photo.jpg");
        image->m_bHasCaption = 0;
        image->m_fCaptionHeight = 7.5f;
        image->m_nBorderSides = 5;
        image->m_nFitMode = image->m_nChosenFitMode = FIT_SHRINK;
        // The third edit's 70000 is beyond 65535, so no 16-bit word holds it and every save of
        // this sample is written as version 2.11.
        image->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, 9000, 255, 255, 255));
        image->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpLevels, -20, 30, 120));
        image->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpCrop, 10, 20, 70000, 220));
        Add(*doc, std::move(image), 2, CFloatRect{400.0f, 500.0f, 600.0f, 650.0f});
        return doc;
    }

    // The bytes a document saves to.
    QByteArray Save(CQuillaneDoc& doc, const QString& name = QStringLiteral("out.qlx")) {
        // The save is only EXPECTed; if it fails, the bytes returned are whatever the file held
        // before, and the comparisons that follow fail instead.
        EXPECT_TRUE(doc.OnSaveDocument(Path(name)));
        return ReadAll(Path(name));
    }

    // Opens bytes as a layout file in a fresh document.
    std::unique_ptr<CQuillaneDoc> Open(const QByteArray& bytes, bool* ok = nullptr) {
        // Every call writes the same in.qlx, replacing whatever an earlier call left there.
        const QString path = Path(QStringLiteral("in.qlx"));
        EXPECT_TRUE(WriteAll(path, bytes));
        auto doc = std::make_unique<CQuillaneDoc>();
        // The document is returned even when the open fails, so tests can check what a refused
        // file leaves behind; the outcome goes out through ok only when the caller asks for it.
        const bool opened = doc->OnOpenDocument(path);
        if (ok) *ok = opened;
        return doc;
    }

    // An empty default document (what a refused file leaves behind).
    static void ExpectEmptyDefault(const CQuillaneDoc& doc) {
        // A refused open must leave one page, no objects, exactly one layout record with the
        // default four rows, a default layout and an empty header text.
        EXPECT_EQ(doc.m_nPageCount, 1);
        EXPECT_TRUE(doc.GetObjects().empty());
        ASSERT_EQ(doc.PageLayouts().size(), 1u);
        EXPECT_EQ(doc.PageLayouts()[0]->m_nRows, 4);
        ASSERT_NE(doc.GetDefaultLayout(), nullptr);
        EXPECT_EQ(doc.m_header.m_strRtf, QString());
    }

    CScratchDir m_dir;
    UndoManager m_manager;
    CFakePrinterService m_printers;
    // Installs the fake printer service for the lifetime of the fixture and undoes the install
    // when the member is destroyed.
    ScopedInstall<IPrinterService> m_installPrinters{InstallPrinterService, &m_printers};
    CScriptedMessageBoxes m_boxes;
    QString m_picture;
};

// The file opens with two strings, each behind a one-byte length: 8 then the 8 bytes of the magic,
// 4 then the 4 bytes of the version, 14 bytes in all.
TEST_F(LayoutFileTest, FileStartsWithMagicAndVersion) {
    auto doc = Sample(m_picture);
    const QByteArray bytes = Save(*doc);
    // Sample's 70000 crop forces "2.11" here.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\x08Quillane\x04"
                                            "2.11",
                                            14)));
}

// A sample saved, reopened and saved again must give the same bytes, and every field set away from
// its default must come back.
TEST_F(LayoutFileTest, SaveOpenSaveGivesTheSameBytesAndFields) {
    auto doc = Sample(m_picture);
    const QByteArray first = Save(*doc);
    bool ok = false;
    auto back = Open(first, &ok);
    ASSERT_TRUE(ok);
    // No message may appear: the sample's picture file exists and its printer is installed. On
    // failure the streamed texts show what was said.
    EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Texts().join(QLatin1Char('|')).toStdString();
    // Byte equality with the first save shows the reader keeps every stored value, including the
    // version the edits require.
    EXPECT_EQ(Save(*back, QStringLiteral("again.qlx")), first);

    EXPECT_EQ(back->m_strVersionRead, QStringLiteral("2.11"));
    EXPECT_EQ(back->m_nPageCount, 2);
    EXPECT_EQ(back->m_nCurrentPage, 2);
    EXPECT_EQ(back->m_nPagesPerRow, 2);
    EXPECT_EQ(back->GetZoomMode(), 3);
    EXPECT_EQ(back->m_crBackground, 0x00e0d0c0u);
    EXPECT_EQ(back->m_margins, doc->m_margins);
    EXPECT_EQ(back->m_rulerMarkers, doc->m_rulerMarkers);
    EXPECT_EQ(back->m_nStartupValue, 3);
    // Each block keeps its own font.
    EXPECT_EQ(back->m_header.m_font.GetFaceName(), QStringLiteral("Courier New"));
    EXPECT_EQ(back->m_header.m_font.GetHeight(), -20);
    EXPECT_EQ(back->m_footer.m_font.GetFaceName(), QStringLiteral("Georgia"));
    EXPECT_EQ(back->m_footer.m_font.GetHeight(), -11);
    EXPECT_EQ(back->m_footer.m_fRotation, 180.0f);
    EXPECT_EQ(back->m_header.m_nFrameSides, 10);
    ASSERT_NE(back->GetDevMode(), nullptr);
    EXPECT_EQ(*back->GetDevMode(), *doc->GetDevMode());
    ASSERT_TRUE(back->m_storedPrinter.has_value());
    EXPECT_EQ(back->m_storedPrinter->name, QStringLiteral("Photo"));

    ASSERT_EQ(back->PageLayouts().size(), 2u);
    const CPageLayout& rec = *back->PageLayouts()[1];
    EXPECT_EQ(rec.m_nPage, 2);
    EXPECT_EQ(rec.m_nArrangeMode, ARRANGE_BY_SIZE);
    EXPECT_EQ(rec.m_nRows, 2);
    EXPECT_EQ(rec.m_nCols, 3);
    EXPECT_EQ(rec.m_cells.size(), 6u);
    EXPECT_EQ(rec.m_cells[0], (CLayoutCell{0, 1, 0}));  // carried over from the 4 x 3 default
    EXPECT_EQ(rec.m_fCellWidth, 101.6f);
    // The record added for page 2 reads back as chosen (0) while the default layout reads back as
    // 1.
    EXPECT_EQ(rec.m_bNotChosen, 0);
    EXPECT_EQ(back->GetDefaultLayout()->m_bNotChosen, 1);

    ASSERT_EQ(back->GetObjects().size(), 4u);
    const auto& objs = back->GetObjects();
    EXPECT_STREQ(objs[0]->GetRuntimeClass()->m_lpszClassName, "CDrawRect");
    EXPECT_EQ(static_cast<CDrawRect&>(*objs[0]).m_nShape, SHAPE_ELLIPSE);
    EXPECT_EQ(objs[0]->m_rcfPage, (CFloatRect{10.5f, 20.25f, 110.0f, 220.0f}));
    const auto* text = dynamic_cast<const CDrawText*>(objs[1].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_fRotation, 90.0f);
    EXPECT_EQ(text->m_font.GetFaceName(), QStringLiteral("Verdana"));
    const auto* poly = dynamic_cast<const CDrawPoly*>(objs[2].get());
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->m_nPoints, 3);
    EXPECT_EQ(poly->m_nAllocated, 10);
    const auto* image = dynamic_cast<const CDrawImage*>(objs[3].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_strPath, m_picture);
    EXPECT_EQ(image->m_bHasCaption, 0);
    ASSERT_EQ(image->m_editOps.size(), 3u);
    EXPECT_EQ(*image->m_editOps[1], ImageEditOp(ImageEditOp::OpLevels, -20, 30, 120));
    EXPECT_EQ(image->m_editOps[2]->p3, 70000);  // 32-bit parameters from 2.11 on
    // Each object read must point at the document that opened it, not at the one that saved it.
    for (const auto& o : objs) EXPECT_EQ(o->GetDocument(), back.get());
}

// A layout is written as the oldest version whose picture edit records
// hold every edit: 16-bit words in "2.10" (which older readers read), 32-bit
// ones in "2.11" only when an edit needs them.
TEST_F(LayoutFileTest, VersionWrittenIsTheOldestThatHoldsTheEdits) {
    // Encoded free rotation by a right angle; the case table shows that this value needs the
    // 32-bit form.
    const int32_t turnRight = ImageEditOp::EncodeFreeRotation(ImageEditOp::kTurnRight);
    struct Case {
        const char* name;
        std::vector<ImageEditOp> edits;
        const char* version;
    };
    // Every parameter has its own 16-bit range: 45000 and 65535 fit as unsigned, -255, -32768 and
    // 32767 fit as signed, while a rotation of 90000 is above 65535, a negative rotation of -10000
    // does not fit, and 70000 and -40000 exceed either range, so each of these forces 2.11.
    const Case cases[] = {
        {"no edits", {}, "2.10"},
        {"small edits",
         {{2, 9000, 255, 255, 255},
          {2, 45000, 1, 2, 3},
          {5, -255, 255, 120},
          {6, -32768, 32767, 0},
          {1, 0, 0, 65535, 400},
          {21, 0, 10, 20}},
         "2.10"},
        {"free turn by a right angle", {{5, -20, 30, 120}, {2, turnRight, 255, 255, 255}}, "2.11"},
        {"free rotation above 65.535 degrees", {{2, 90000}}, "2.11"},
        {"negative free rotation", {{2, -10000}}, "2.11"},
        {"crop beyond 16 bits", {{1, 0, 0, 70000, 10}}, "2.11"},
        {"shift beyond 16 bits", {{6, -40000, 0, 0}}, "2.11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, holding one picture, so that picture's edit list is the
        // last thing in the file.
        auto doc = std::make_unique<CQuillaneDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        auto image = std::make_unique<CDrawImage>(CRect(0, 0, 5, 5));
        image->m_pImage = SmallPicture();
        image->m_strPath = m_picture;
        for (const ImageEditOp& e : c.edits) image->m_editOps.push_back(std::make_shared<ImageEditOp>(e));
        Add(*doc, std::move(image), 1, CFloatRect{0, 0, 50, 50});
        const QByteArray saved = Save(*doc);
        // The version string follows the 10-byte prefix: one length byte, the magic, then the
        // version's length byte.
        EXPECT_TRUE(saved.startsWith(QByteArray("\x08Quillane\x04", 10) + c.version));

        // The picture is the last object: its edit list ends the file, each
        // value in the word size of the version.
        const bool wide = std::strcmp(c.version, "2.11") == 0;
        // Expected tail: a 32-bit count, then five words per edit in the width the version calls
        // for. With two edits that is 4 + 2 * 10 = 24 bytes in 2.10 and 4 + 2 * 20 = 44 in 2.11.
        Bytes tail;
        tail.i32(int32_t(c.edits.size()));
        for (const ImageEditOp& e : c.edits)
            for (int32_t v : {e.op, e.p1, e.p2, e.p3, e.p4}) wide ? tail.i32(v) : tail.le16(uint16_t(v));
        // Compared as hex so that a mismatch prints readable bytes.
        EXPECT_EQ(saved.right(tail.size()).toHex(), tail.b.toHex());

        bool ok = false;
        auto back = Open(saved, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(back->m_strVersionRead, QString::fromLatin1(c.version));
        const auto* read = dynamic_cast<const CDrawImage*>(back->GetObjects().back().get());
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->m_editOps.size(), c.edits.size());
        // Values written as 16-bit words must read back as the same signed ints, so -32768 and
        // -255 survive the narrow form.
        for (size_t i = 0; i < c.edits.size(); ++i) EXPECT_EQ(*read->m_editOps[i], c.edits[i]) << i;
        // Reopened and saved again, the file keeps both its version and its bytes.
        EXPECT_EQ(Save(*back, QStringLiteral("again.qlx")), saved);
    }

    // A record the 16-bit form cannot hold is never written into a file
    // that says 2.10: the save fails instead.
    CQuillaneDoc doc;
    // The document states 2.10 as the version being written, so the image must fit its records
    // into 16-bit words.
    doc.m_strVersionWritten = QStringLiteral("2.10");
    CDrawImage image(CRect(0, 0, 5, 5));
    image.m_pImage = SmallPicture();
    image.m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, turnRight));
    QByteArray out;
    CArchive ar(&out);
    // Ties the archive to the document for the length of the scope, which is how the image's
    // Serialize sees the version set above.
    CArchiveDocumentScope scope(ar, &doc);
    // The right-angle turn has no 16-bit form, so serializing it must throw rather than write a
    // record that would not read back.
    EXPECT_THROW(image.Serialize(ar), CArchiveException);
}

// Layouts written on Windows store 8-bit strings and face names in the
// writer's code page, GBK. They read right; written back, face names stay
// GBK and other non-ASCII strings take the wide form.
TEST_F(LayoutFileTest, GbkStringsAndFaceNamesReadRightAndWriteBack) {
    // The face name expected after reading, given as UTF-8; the file states it in the writer's
    // code page.
    const QString songTi = QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93");
    const QString picture = Path(QString::fromUtf8("\xe7\x85\xa7\xe7\x89\x87.jpg"));
    ASSERT_TRUE(WriteAll(picture, "x"));
    // The picture path as the file stores it: the folder in Latin-1, then the file name in the
    // 8-bit code page. The reader has to map it to `picture`, which exists on disk.
    const QByteArray gbkPicture = m_dir.path().toLatin1() + "/\xd5\xd5\xc6\xac.jpg";
    FileSpec layout;
    layout.headerFace = "\xcb\xce\xcc\xe5";
    layout.objectFace = "\xcb\xce\xcc\xe5";
    layout.caption = "{\\rtf1 \xb1\xea\xcc\xe2 #pn\\par}";
    layout.fieldValue = "\xd5\xd5\xc6\xac.jpg";
    bool ok = false;
    // The picture path passed in goes into the image record, so the open succeeds only if that
    // 8-bit name is converted to the name on disk.
    auto doc = Open(BuildFile(layout, gbkPicture), &ok);
    ASSERT_TRUE(ok);
    // The picture file is found under its Chinese name.
    EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Texts().join(QLatin1Char('|')).toStdString();

    // The same checks run on the opened file and on the file it is saved to, so a fault that only
    // appears on rewrite is caught.
    auto expectStrings = [&](const CQuillaneDoc& d) {
        EXPECT_EQ(d.m_header.m_font.GetFaceName(), songTi);
        EXPECT_EQ(d.m_footer.m_font.GetFaceName(), QStringLiteral("Georgia"));
        ASSERT_EQ(d.GetObjects().size(), 2u);
        const auto& rect = static_cast<const CDrawRect&>(*d.GetObjects()[0]);
        EXPECT_EQ(rect.m_font.GetFaceName(), songTi);
        EXPECT_EQ(rect.m_strRtf, QString::fromUtf8("{\\rtf1 \xe6\xa0\x87\xe9\xa2\x98 #pn\\par}"));
        EXPECT_EQ(rect.m_fieldTokens[0].second, QString::fromUtf8("\xe7\x85\xa7\xe7\x89\x87.jpg"));
        const auto* image = dynamic_cast<const CDrawImage*>(d.GetObjects()[1].get());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_strPath, picture);
    };
    expectStrings(*doc);

    const QByteArray saved = Save(*doc);
    // The face name is written back as the same 8-bit bytes, followed by the zero that ends it
    // inside the font record.
    EXPECT_TRUE(saved.contains(QByteArray("\xcb\xce\xcc\xe5\0", 5)));  // face names in GBK
    // The 8-bit form of the picture's name must not appear anywhere: non-ASCII strings other than
    // face names are rewritten in the wide form.
    EXPECT_FALSE(saved.contains(QByteArray("\xd5\xd5\xc6\xac")));      // no 8-bit Chinese string
    // Wide string form as the test builds it: bytes ff fe ff, one byte counting UTF-16 units, then
    // each unit low byte first.
    QByteArray widePath("\xff\xfe\xff", 3);
    widePath.append(char(picture.size()));
    for (QChar ch : picture) widePath.append(char(ch.unicode() & 0xff)).append(char(ch.unicode() >> 8));
    EXPECT_TRUE(saved.contains(widePath));
    auto back = Open(saved, &ok);
    ASSERT_TRUE(ok);
    expectStrings(*back);
    // The wide form reads back and rewrites unchanged, so a third save equals the second.
    EXPECT_EQ(Save(*back, QStringLiteral("again.qlx")), saved);
}

TEST_F(LayoutFileTest, LayoutRecordWritesColumnsFirstAndCellTriples) {
    // SerializePageLayout is called directly on one record, with no file header in front, so word
    // offsets count from 0.
    CQuillaneDoc doc;
    CPageLayout rec;
    rec.SetGrid(2, 3);
    rec.m_cells[0] = CLayoutCell{0, 1, 0};
    QByteArray out;
    {
        CArchive ar(&out);
        doc.SerializePageLayout(ar, rec);
        // Flushes the archive before `out` is read; without it buffered bytes may be missing from
        // the size check.
        ar.Flush();
    }
    // 124 bytes = 31 words: six leading words, 2 x 3 cells of three words (18), the page and its
    // spacing (2), and the five-word tail this version writes (5).
    ASSERT_EQ(out.size(), 124);
    // Reads the i-th 32-bit word in host byte order.
    auto word = [&](int i) {
        int32_t v;
        std::memcpy(&v, out.constData() + 4 * i, 4);
        return v;
    };
    // Columns are written before rows, so a grid set as (2, 3) puts 3 in word 2 and 2 in word 3.
    EXPECT_EQ(word(2), 3);  // cols
    EXPECT_EQ(word(3), 2);  // rows
    // Cell 0, set as {0, 1, 0}, is written as 1, 0, 0: the file's triple order differs from the
    // initializer's order.
    EXPECT_EQ(word(6), 1);  // caption on
    EXPECT_EQ(word(7), 0);  // caption cell
    EXPECT_EQ(word(8), 0);  // skipped
}

// Fields gated by the file's version, read from files built byte by byte.
TEST_F(LayoutFileTest, VersionGatedFields) {
    // Each flag says whether a version's file carries that field: the layout record's tail, the
    // object's pan, the picture's caption flag, the frame path.
    struct Case {
        const char* version;
        bool layoutTail, pan, hasCaption, framePath;
    };
    const Case cases[] = {
        {"1.0", false, false, false, false}, {"1.4", false, false, false, false}, {"1.5", true, true, true, false},
        {"1.55", true, true, true, true},    {"2.10", true, true, true, true},    {"2.11", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        FileSpec layout;
        layout.version = c.version;
        bool ok = false;
        // The placeholder picture's path is stored so the picture is found and no message is shown
        // for any version.
        auto doc = Open(BuildFile(layout, m_picture.toUtf8()), &ok);
        ASSERT_TRUE(ok) << m_boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(doc->m_strVersionRead, QString::fromLatin1(c.version));
        const CPageLayout& rec = *doc->PageLayouts()[0];
        EXPECT_EQ(rec.m_nCols, 3);
        // Cell 4 is the one BuildFile marks as the caption cell, in the second word of its triple.
        EXPECT_EQ(rec.m_cells[4].captionCell, 1);
        EXPECT_EQ(rec.m_fRowSpacing, 8.5f);
        EXPECT_EQ(rec.m_nSavingMode, c.layoutTail ? 1 : 0);
        // When the tail is absent, the record keeps its defaults: 25.4, 38.1 and 3.0, in place of
        // the file's 50.8, 76.2 and 4.0.
        EXPECT_EQ(rec.m_fCellWidth, c.layoutTail ? 50.8f : 25.4f);
        EXPECT_EQ(rec.m_fCellHeight, c.layoutTail ? 76.2f : 38.1f);
        EXPECT_EQ(rec.m_fSizeRowSpacing, c.layoutTail ? 4.0f : 3.0f);
        EXPECT_EQ(doc->GetDefaultLayout()->m_fCellWidth, c.layoutTail ? 50.8f : 25.4f);

        ASSERT_EQ(doc->GetObjects().size(), 2u);
        const auto& rect = static_cast<const CDrawRect&>(*doc->GetObjects()[0]);
        EXPECT_EQ(rect.m_nShape, SHAPE_ELLIPSE);
        EXPECT_EQ(rect.m_fPanX, c.pan ? 3.5f : 0.0f);
        EXPECT_EQ(rect.m_fPanY, c.pan ? -2.25f : 0.0f);
        EXPECT_EQ(rect.m_fRotation, 90.0f);
        EXPECT_EQ(rect.m_fieldTokens[0], std::make_pair(QStringLiteral("#fn"), QStringLiteral("a.jpg")));
        const auto* image = dynamic_cast<const CDrawImage*>(doc->GetObjects()[1].get());
        ASSERT_NE(image, nullptr);
        // The caption flag is written as 0 from 1.5 on; older files have no flag, and the image
        // reads as 1.
        EXPECT_EQ(image->m_bHasCaption, c.hasCaption ? 0 : 1);
        EXPECT_EQ(image->m_strFramePath, c.framePath ? QStringLiteral("frame.png") : QString());
        EXPECT_EQ(image->m_fCaptionHeight, 7.0f);
        EXPECT_EQ(image->m_nBorderSides, 5);
        EXPECT_EQ(image->m_bRendered, 0);
        ASSERT_EQ(image->m_editOps.size(), 2u);
        // 2.11 files hold these edits as 32-bit words and older ones as 16-bit words; both must
        // give the same values, -20 included.
        EXPECT_EQ(*image->m_editOps[0], ImageEditOp(2, 9000, 255, 255, 255));
        EXPECT_EQ(*image->m_editOps[1], ImageEditOp(5, -20, 30, 120, 0));
        ASSERT_NE(image->Picture(), nullptr);
        // Width 2 comes from the stored picture, and biWidth 4 from the full-size header that
        // BuildFile writes after the pixels.
        EXPECT_EQ(image->Picture()->GetWidth(), 2u);
        EXPECT_EQ(image->Picture()->GetOrignHeader().biWidth, 4);

        EXPECT_EQ(doc->m_header.m_font.GetFaceName(), QStringLiteral("Courier New"));
        EXPECT_EQ(doc->m_footer.m_font.GetFaceName(), QStringLiteral("Georgia"));
        // Frame width 2, colour 0x0000ff and sides 15 are the words WriteBlock writes for the
        // header block.
        EXPECT_EQ(doc->m_header.m_nFrameWidth, 2);
        EXPECT_EQ(doc->m_header.m_crFrame, 0x0000ffu);
        EXPECT_EQ(doc->m_header.m_nFrameSides, 15);
        // 22 is the fourth of the four floats written after the zoom mode.
        EXPECT_EQ(doc->m_fFooterOffset, 22.0f);
        EXPECT_EQ(doc->GetZoomMode(), 1);
        EXPECT_EQ(m_boxes.Count(), 0);
    }
}

TEST_F(LayoutFileTest, InstalledPrinterTakesTheStoredSettings) {
    // A settings block taken from the installed Photo printer, differing only in its A5 paper
    // size.
    CDevMode block = CDevMode::FromPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Photo")));
    block.SetPaperSize(DMPAPER_A5);
    FileSpec layout;
    layout.hasPrinter = 1;
    layout.devMode = block.Bytes();
    bool ok = false;
    auto doc = Open(BuildFile(layout, m_picture.toUtf8()), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(m_boxes.Count(), 0);
    ASSERT_NE(doc->GetDevMode(), nullptr);
    // An installed printer takes the stored block unchanged, yet the paper id stays the file's 9
    // rather than following the block's A5.
    EXPECT_EQ(*doc->GetDevMode(), block);
    EXPECT_EQ(doc->m_nPaperId, 9);
    // 300 and 300 are the two resolution words BuildFile writes before the paper name.
    EXPECT_EQ(doc->m_nLogPixelsX, 300);
    EXPECT_EQ(doc->m_nLogPixelsY, 300);
}

// Another printer is there to print on, but the layout keeps its own paper,
// orientation and page, and the settings it was saved with.
TEST_F(LayoutFileTest, UnknownPrinterKeepsTheLayoutsPaperAndPage) {
    // The file names a printer that is not installed and stores landscape page dimensions, so any
    // switch to the installed printer's paper would show in the page size.
    FileSpec layout;
    layout.hasPrinter = 1;
    layout.printerName = "Gone";
    layout.pageWidth = 1169.2914f;  // A4 landscape
    layout.pageHeight = 826.7717f;
    CDevMode block;
    block.SetDeviceName(QStringLiteral("Gone"));
    block.SetPaperSize(DMPAPER_A4);
    block.SetOrientation(DMORIENT_LANDSCAPE);
    layout.devMode = block.Bytes();
    bool ok = false;
    auto doc = Open(BuildFile(layout, m_picture.toUtf8()), &ok);
    ASSERT_TRUE(ok);
    // Exactly one warning, with the exclamation icon; the printer being installed means the second
    // message, about no printer at all, is not shown.
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, kPrinterMessage);
    EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(doc->m_strPrinterName, QStringLiteral("Gone"));
    ASSERT_NE(doc->GetDevMode(), nullptr);
    EXPECT_EQ(*doc->GetDevMode(), block);
    EXPECT_EQ(doc->m_fPageWidth, layout.pageWidth);
    EXPECT_EQ(doc->m_fPageHeight, layout.pageHeight);
    EXPECT_EQ(doc->m_nPaperId, DMPAPER_A4);
    // Keeping the layout's own settings is not counted as a change, so the document opens
    // unmodified.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_nLogPixelsX, 300);
    EXPECT_EQ(doc->m_nLogPixelsY, 300);
    EXPECT_EQ(doc->m_storedPrinter->name, QStringLiteral("Gone"));
    EXPECT_EQ(doc->GetObjects().size(), 2u);
    EXPECT_EQ(doc->PageLayouts().size(), 1u);
}

TEST_F(LayoutFileTest, WithoutAnyPrinterTheStoredSettingsStay) {
    // With the only installed printer removed, every case ends with two messages: the
    // unknown-printer one and the no-printer one.
    m_printers.RemovePrinter(QStringLiteral("Photo"));
    // The paper id goes with the kept settings block: its paper size, else
    // the id the file stores.
    struct Case {
        int32_t filePaperId;
        std::optional<int> blockPaper;
        int expected;
    };
    // With block A4 the id is 9 whatever the file stores, 0 included; with block A5 it is A5 even
    // though the file says 9; with no paper in the block, the file's 9 is kept.
    const Case cases[] = {{9, DMPAPER_A4, 9}, {0, DMPAPER_A4, 9}, {9, DMPAPER_A5, DMPAPER_A5}, {9, std::nullopt, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filePaperId << " " << c.blockPaper.value_or(-1));
        // Messages from earlier cases are cleared so that each case counts exactly its own two.
        m_boxes.Clear();
        FileSpec layout;
        layout.hasPrinter = 1;
        layout.printerName = "Gone";
        layout.paperId = c.filePaperId;
        CDevMode block;
        block.SetDeviceName(QStringLiteral("Gone"));
        if (c.blockPaper) block.SetPaperSize(*c.blockPaper);
        layout.devMode = block.Bytes();
        layout.version = "2.11";
        bool ok = false;
        auto doc = Open(BuildFile(layout, m_picture.toUtf8()), &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(m_boxes.Count(), 2);
        EXPECT_EQ(m_boxes.Texts()[0], kPrinterMessage);
        EXPECT_TRUE(m_boxes.Texts()[1].startsWith(QStringLiteral("Unable to find a installed printer.")));
        ASSERT_NE(doc->GetDevMode(), nullptr);
        EXPECT_EQ(*doc->GetDevMode(), block);
        EXPECT_EQ(doc->m_strPrinterName, QStringLiteral("Gone"));
        // The paper name comes from the "A4" string stored in the file, not from the block.
        EXPECT_EQ(doc->m_strPaperName, QStringLiteral("A4"));
        EXPECT_EQ(doc->m_nPaperId, c.expected);
        // Saved again, the printer block is still there.
        const QByteArray saved = Save(*doc);
        // The block is expected back as the name behind its one-byte length, a 32-bit size in host
        // order, then the block's bytes unchanged.
        const uint32_t size = uint32_t(block.Size());
        EXPECT_TRUE(saved.contains(QByteArray("\x04Gone", 5) + QByteArray(reinterpret_cast<const char*>(&size), 4) +
                                   block.Bytes()));
    }
}

// A layout's pictures are kept as their records until something needs
// their pixels: saved again untouched they are written as they were read;
// drawing reads one back, and a page out of view gives the pixels back
// unless they were changed in place.
TEST_F(LayoutFileTest, OpenedPicturesKeepTheirRecordsUntilTheirPixelsAreNeeded) {
    // The sample is saved with a picture path that does not exist, so the stored record is all
    // there is to the picture.
    const QByteArray saved = Save(*Sample(Path(QStringLiteral("gone.jpg"))));
    bool ok = false;
    auto back = Open(saved, &ok);
    ASSERT_TRUE(ok);
    auto* image = dynamic_cast<CDrawImage*>(back->GetObjects()[3].get());
    ASSERT_NE(image, nullptr);
    // After the open no pixels are decoded: the picture is held only as its record.
    EXPECT_EQ(image->m_pImage, nullptr);
    // An untouched picture is written back as it was read, so the second save equals the first.
    EXPECT_EQ(Save(*back, QStringLiteral("again.qlx")), saved);
    // Nothing is held yet, so there is nothing to give back.
    EXPECT_FALSE(image->GiveBackPicture());
    QImage page(700, 700, QImage::Format_RGB32);
    {
        QPainter dc(&page);
        // Drawing needs the pixels, so this decodes the record; the picture must have its original
        // width of 3.
        image->Draw(&dc, nullptr, CRect(0, 0, 700, 700));
    }
    ASSERT_NE(image->m_pImage, nullptr);
    EXPECT_EQ(image->m_pImage->GetWidth(), 3u);
    // Pixels that were not changed can be given back, leaving only the record.
    EXPECT_TRUE(image->GiveBackPicture());
    EXPECT_EQ(image->m_pImage, nullptr);
    // An edit shown on the held picture at once stays until its rendering.
    image->Picture()->SetPixelColor(0, 0, RGB(1, 2, 3));
    EXPECT_FALSE(image->GiveBackPicture());
    ASSERT_NE(image->m_pImage, nullptr);
    EXPECT_EQ(image->m_pImage->GetPixelColor(0, 0).rgbGreen, 2);
    // The changed pixels are written, so this save differs from the original bytes.
    EXPECT_NE(Save(*back, QStringLiteral("third.qlx")), saved);
}

// A save that takes longer than the delay shows how many objects are
// written; Cancel ends it with the file as it was and no message.
TEST_F(LayoutFileTest, ALongSaveShowsItsProgressAndCancelKeepsTheFile) {
    auto doc = Sample(m_picture);
    const QByteArray saved = Save(*doc);
    CFakeProgress progress;
    ScopedInstall<IProgressWindow> guard(InstallProgressWindow, &progress);
    // A delay of 0 shows the window at once; SetDelay returns the old delay, which is set back at
    // the end of the test.
    const int delay = CSaveProgress::SetDelay(0);
    // Showing progress must not change what is written.
    EXPECT_EQ(Save(*doc), saved);
    EXPECT_EQ(progress.title, "Save Progress");
    EXPECT_EQ(progress.texts, QStringList{"Saving out.qlx..."});
    // The range and final position both equal the sample's four objects.
    EXPECT_EQ(progress.upper, 4);
    EXPECT_EQ(progress.pos, 4);
    EXPECT_TRUE(progress.counts);
    EXPECT_TRUE(progress.ended);

    // A fifth object makes the document differ from the saved file, so a cancelled save that
    // touched the file would show.
    Add(*doc, std::make_unique<CDrawRect>(CRect(0, 0, 5, 5)), 1, CFloatRect{0, 0, 5, 5});
    // Cancel is pressed at the first pump, before anything is written under the file's name.
    progress.cancelAtPump = 1;
    m_boxes.Clear();
    EXPECT_FALSE(doc->OnSaveDocument(Path(QStringLiteral("out.qlx"))));
    EXPECT_TRUE(progress.ended);
    // After the cancel the file holds the earlier save byte for byte, no message is shown, and the
    // document stays modified.
    EXPECT_EQ(ReadAll(Path(QStringLiteral("out.qlx"))), saved);
    EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Texts().join('|').toStdString();
    EXPECT_TRUE(doc->IsModified());
    CSaveProgress::SetDelay(delay);
}

// The window a save shows, pressing Cancel where a case says: at the n-th
// pump that shows `atPos` written. At each pump it notes what the folder
// holds beside the files the test made: the save's temporary file.
class CancellingSaveWindow : public CFakeProgress {
public:
    // `own` names the files the test made itself; any other file found in the folder is taken to
    // be the save's temporary file.
    CancellingSaveWindow(const QDir& dir, QStringList own) : m_dir(dir), m_own(std::move(own)) {}
    int atPos = -1;
    int atPump = 1;
    QList<std::pair<int, qint64>> seen;  // position shown, bytes of the temporary then (-1: none)

    // The base class updates the window state first, so `pos` here is the position this pump
    // shows.
    void PeekAndPump(bool escape) override {
        CFakeProgress::PeekAndPump(escape);
        qint64 temporary = -1;
        // If more than one unknown file were present, the size recorded would be that of the last
        // one listed.
        for (const QFileInfo& f : m_dir.entryInfoList(QDir::Files | QDir::Hidden))
            if (!m_own.contains(f.fileName())) temporary = f.size();
        seen.append({pos, temporary});
        // atPump is counted down only on pumps that show atPos, so atPump 2 cancels at the second
        // pump showing that position.
        if (pos == atPos && --atPump == 0) cancelled = true;
    }

private:
    QDir m_dir;
    QStringList m_own;
};

// Cancel keeps the old file byte for byte until the new one takes its
// name: while the pictures are prepared, while they are written and once
// the new file is whole on the disk, the temporary goes and nothing is
// said. The count shows what the file has taken. A Cancel the save sees
// only after the new file took the name says that the layout is saved.
TEST_F(LayoutFileTest, CancelKeepsTheOldFileUntilTheNewOneTakesItsName) {
    // A 120 x 120 picture file on disk; an image pointing at it is rendered afresh during the save
    // as a job of the save's pool.
    const QString photo = Path(QStringLiteral("big.png"));
    ASSERT_TRUE(QImage(120, 120, QImage::Format_RGB32).save(photo));
    auto doc = Sample(m_picture);
    // Stored as rendered afresh from its file: a job of the save's pool.
    auto image = std::make_unique<CDrawImage>(CRect(0, 0, 60, 60));
    image->m_pImage = SmallPicture();
    image->m_strPath = photo;
    Add(*doc, std::move(image), 1, CFloatRect{0, 0, 60, 60});
    // The sample's four objects plus this image: 5, the position a fully written file shows.
    const int count = int(doc->GetObjects().size());
    // The objects written before the first picture's rendering is awaited:
    // the first pump that shows that count comes once the object before it
    // is written, the second while the rendering is awaited.
    int beforePicture = 0;
    while (!dynamic_cast<const CDrawImage*>(doc->GetObjects()[size_t(beforePicture)].get())) ++beforePicture;
    const QString out = Path(QStringLiteral("out.qlx"));
    // The old file's bytes; each case writes them back first and checks them afterwards.
    const QByteArray old = Save(*doc);
    // A change to the document so the new bytes differ from `old`, which lets the test tell which
    // file ends up under the name.
    doc->m_fFooterHeight = 12.0f;
    const QStringList own{QStringLiteral("photo.jpg"), QStringLiteral("big.png"), QStringLiteral("out.qlx")};
    const int delay = CSaveProgress::SetDelay(0);
    // A pump interval of 0 makes each step pump, so the positions at which cases cancel are
    // reached every time.
    const int interval = CSaveProgress::SetPumpInterval(0);

    const struct {
        const char* when;
        int atPos, atPump;
        bool holdMemory;  // the picture's rendering waits for memory
        bool saved;
    } cases[] = {
        {"preparing", beforePicture, 2, true, false},
        {"writing", 2, 1, false, false},
        {"whole on the disk, before the rename", count, 2, false, false},
        {"after the rename", count, 3, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        CancellingSaveWindow window(QDir(m_dir.path()), own);
        window.atPos = c.atPos;
        window.atPump = c.atPump;
        ScopedInstall<IProgressWindow> guard(InstallProgressWindow, &window);
        // The old file is restored before each case, so every case starts from the same bytes on
        // disk.
        ASSERT_TRUE(WriteAll(out, old));
        m_boxes.Clear();
        // Marked modified so that each case's save really runs and a cancel can leave the flag
        // set.
        doc->SetModifiedFlag(true);
        {
            // The reservation ends with this block, so the memory is free again before the folder
            // is checked.
            CxMemoryReservation all;
            if (c.holdMemory) all = CxMemoryBudget::Shared().Reserve(CxMemoryBudget::Shared().Limit());
            EXPECT_EQ(doc->OnSaveDocument(out), c.saved);
        }
        EXPECT_TRUE(window.cancelled);
        EXPECT_TRUE(window.ended);
        // Only the test's own files remain: a cancelled save must remove its temporary file, and a
        // finished one must have renamed it.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), own.size());
        const QByteArray now = ReadAll(out);
        // Either the old bytes are kept whole or the new file replaces them; a mix never passes.
        EXPECT_EQ(now == old, !c.saved);
        EXPECT_EQ(doc->IsModified(), !c.saved);
        if (c.saved) {
            ASSERT_EQ(m_boxes.Count(), 1);
            EXPECT_EQ(m_boxes.Last().text,
                      QStringLiteral("Cancel came too late: the layout was already saved as \"%1\".").arg(out));
            // The complete count shows the temporary holding all of the
            // file: once the last object is written and once it is on the
            // disk; after that the temporary has taken the name.
            int whole = 0;
            // Pumps that show the full count while a temporary file exists must each see it at the
            // final file's size; exactly two such pumps come before the rename.
            for (const auto& [shown, bytes] : window.seen) {
                if (shown != count || bytes < 0) continue;
                EXPECT_EQ(bytes, now.size());
                ++whole;
            }
            EXPECT_EQ(whole, 2);
        } else {
            EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Texts().join('|').toStdString();
        }
    }
    CSaveProgress::SetPumpInterval(interval);
    CSaveProgress::SetDelay(delay);
}

TEST_F(LayoutFileTest, MissingPicturesStayWithOneMessagePerFile) {
    // Both images point to the same missing file, so the open must give one message for the file,
    // not one per picture.
    const QString gone = Path(QStringLiteral("gone.jpg"));
    auto doc = Sample(gone);
    auto second = std::make_unique<CDrawImage>(CRect(0, 0, 5, 5));
    second->m_pImage = SmallPicture();
    second->m_strPath = gone;
    Add(*doc, std::move(second), 1, CFloatRect{0, 0, 50, 50});
    const QByteArray saved = Save(*doc);
    m_boxes.Clear();

    bool ok = false;
    auto back = Open(saved, &ok);
    ASSERT_TRUE(ok);
    // One information message names the missing file and says the stored picture is shown instead.
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(
        m_boxes.Last().text,
        QStringLiteral("Couldn't find image file [%1]; the picture stored in the layout is shown instead.").arg(gone));
    EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, MB_ICONINFORMATION);
    // Sample's four objects plus the second image; neither missing picture is dropped.
    ASSERT_EQ(back->GetObjects().size(), 5u);
    const auto* image = dynamic_cast<const CDrawImage*>(back->GetObjects()[3].get());
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->Picture(), nullptr);
    // The image shows its stored copy, the 3-wide SmallPicture.
    EXPECT_EQ(image->Picture()->GetWidth(), 3u);
    // Missing pictures keep their records, so saving again gives the same bytes.
    EXPECT_EQ(Save(*back, QStringLiteral("again.qlx")), saved);
}

// Names are bytes: pictures and a layout whose names are not valid UTF-8
// are found again when the layout is opened, by the bytes the folder holds.
TEST_F(LayoutFileTest, PicturesAndLayoutsWithNamesOfAnyBytesAreFoundAgain) {
    // One small PNG, written under both names below, so that either file can be read as a picture.
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QImage(4, 3, QImage::Format_RGB32).save(&buffer, "PNG"));
    // The folder as bytes, so that names not valid UTF-8 can be appended to it and then decoded
    // into paths.
    const QByteArray folder = fileio::EncodeName(m_dir.path()) + '/';
    QStringList pictures;
    // One name holds a lone Latin-1 byte and one starts with bytes 0xff 0xfe; neither sequence is
    // valid UTF-8.
    for (const char* raw : {"caf\xe9.png", "\xff\xfe photo.png"}) {
        pictures << fileio::DecodeName(folder + raw);
        ASSERT_TRUE(CSafeFile::WriteFile(pictures.back(), png));
    }
    auto doc = Sample(pictures[0]);
    auto second = std::make_unique<CDrawImage>(CRect(0, 0, 5, 5));
    second->m_pImage = SmallPicture();
    second->m_strPath = pictures[1];
    Add(*doc, std::move(second), 1, CFloatRect{0, 0, 50, 50});
    // The layout's own name is one more byte string that is not valid UTF-8.
    const QString layout = fileio::DecodeName(folder + "alb\xfcm.qlx");
    ASSERT_TRUE(doc->OnSaveDocument(layout));
    QByteArray saved;
    // 1 << 24 caps the read at 16 MiB, far more than this layout needs.
    ASSERT_EQ(fileio::ReadWholeFile(layout, 1 << 24, &saved), fileio::ReadStatus::Ok);
    m_boxes.Clear();

    CQuillaneDoc back;
    ASSERT_TRUE(back.OnOpenDocument(layout));
    // No messages means every picture was found by its bytes.
    EXPECT_EQ(m_boxes.Texts(), QStringList());
    EXPECT_EQ(back.GetPathName(), layout);
    // The header's date is the layout's last save, read by the same name.
    EXPECT_FALSE(back.m_header.m_fields[kDateFieldIndex].second.isEmpty());
    EXPECT_EQ(back.m_header.m_fields[kDateFieldIndex].second,
              fileio::LastModified(layout).toString(QStringLiteral("yyyy-MM-dd")));
    QStringList found;
    for (const auto& obj : back.GetObjects())
        if (const auto* image = dynamic_cast<const CDrawImage*>(obj.get())) {
            found << image->m_strPath;
            // The page shows the file, not the copy stored in the layout.
            const CDrawImage::Rendering r = CPictureRenderer::Render(
                image->TakeRenderInputs(nullptr, CRect(0, 0, 40, 30)));
            EXPECT_TRUE(r.fromFile) << fileio::EncodeName(image->m_strPath).toStdString();
        }
    // Both lists are sorted before comparing because object order need not follow the order the
    // files were made.
    found.sort();
    pictures.sort();
    EXPECT_EQ(found, pictures);
    // Saved again, the same bytes.
    EXPECT_EQ(Save(back, QStringLiteral("again.qlx")), saved);
}

TEST_F(LayoutFileTest, ManyMissingPicturesAreNamedInOneMessageAfterTheOpen) {
    auto doc = std::make_unique<CQuillaneDoc>();
    ASSERT_TRUE(doc->OnNewDocument());
    QStringList paths;
    // Twelve distinct missing files; the first is placed twice, so 13 images name 12 files.
    for (int i = 0; i < 12; ++i) {
        paths.append(Path(QStringLiteral("gone-%1.jpg").arg(i)));
        // The first file is placed twice: it is named once.
        for (int copy = 0; copy < (i == 0 ? 2 : 1); ++copy) {
            auto image = std::make_unique<CDrawImage>(CRect(0, 0, 5, 5));
            image->m_pImage = SmallPicture();
            image->m_strPath = paths.back();
            Add(*doc, std::move(image), 1, CFloatRect{0, 0, 50, 50});
        }
    }
    const QByteArray saved = Save(*doc);
    m_boxes.Clear();

    // The document has a view attached, so the open runs through the view's window and has to
    // leave it unpaused.
    CFakeDocumentView view;
    const QString path = Path(QStringLiteral("moved.qlx"));
    ASSERT_TRUE(WriteAll(path, saved));
    CQuillaneDoc back;
    back.SetView(&view);
    ASSERT_TRUE(back.OnOpenDocument(path));
    // One message after the whole open, not one per file, with the information icon.
    ASSERT_EQ(m_boxes.Count(), 1);
    const QString text = m_boxes.Last().text;
    EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(text, CQuillaneDoc::MissingPicturesMessage(paths));
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Couldn't find 12 image files; the pictures stored in the layout are shown instead.")));
    // Only the first ten paths are named; files 10 and 11 are counted in the closing "...and 2
    // more.".
    for (int i = 0; i < 12; ++i) EXPECT_EQ(text.contains(QStringLiteral("[%1]").arg(paths[i])), i < 10) << i;
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r...and 2 more."))) << text.toStdString();
    // Every picture stays, showing its stored copy.
    ASSERT_EQ(back.GetObjects().size(), 13u);
    const auto* image = dynamic_cast<const CDrawImage*>(back.GetObjects()[12].get());
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->Picture(), nullptr);
    EXPECT_EQ(image->Picture()->GetWidth(), 3u);
    // Every pause the open put on the view's window has been undone.
    EXPECT_EQ(view.m_window.m_nPauseDepth, 0);

    // Ten or fewer are all named, without a count of the rest.
    const QString ten = CQuillaneDoc::MissingPicturesMessage(paths.mid(0, 10));
    EXPECT_TRUE(ten.contains(QStringLiteral("[%1]").arg(paths[9])));
    EXPECT_FALSE(ten.contains(QStringLiteral("more.")));
}

TEST_F(LayoutFileTest, WrongMagicIsRefusedWithOneMessage) {
    // Three refusals: a magic differing only in case, an empty file, and a length byte of 8
    // followed by only four bytes.
    for (const QByteArray& bytes : {BuildFile([] {
                                        FileSpec s;
                                        s.magic = "quillane";
                                        return s;
                                    }()),
                                    QByteArray(), QByteArray("\x08Quil", 5)}) {
        m_boxes.Clear();
        bool ok = true;
        auto doc = Open(bytes, &ok);
        EXPECT_FALSE(ok);
        ASSERT_EQ(m_boxes.Count(), 1);
        EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Invalid file format."));
        EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, MB_ICONEXCLAMATION);
        // A refused file must not give the document its path.
        EXPECT_TRUE(doc->GetPathName().isEmpty());
        ExpectEmptyDefault(*doc);
    }
}

TEST_F(LayoutFileTest, EveryTruncationIsRefused) {
    auto sample = Sample(m_picture);
    const QByteArray full = Save(*sample);
    // One document is reused for every prefix; an object is pushed before each attempt, so each
    // refusal must clear what is already there.
    CQuillaneDoc doc;
    // Every prefix from 0 bytes to one short of the whole file; no prefix may read as a document.
    for (qsizetype n = 0; n < full.size(); ++n) {
        doc.Objects().push_back(std::make_unique<CDrawRect>(CRect(0, 0, 1, 1)));
        CArchive ar(full.left(n));
        bool refused = false;
        // Serialize is called directly on the truncated bytes, so a refusal surfaces as one of two
        // exception types instead of a message.
        try {
            doc.Serialize(ar);
        } catch (const CArchiveException&) {
            refused = true;
        } catch (const CUserException&) {
            refused = true;
        }
        ASSERT_TRUE(refused) << "prefix of " << n << " bytes";
        ExpectEmptyDefault(doc);
        // Stops at the first failing prefix rather than reporting the same fault for thousands of
        // others.
        if (HasFailure()) return;
    }
    // Messages shown during the refusals are cleared; only the refusals themselves are checked.
    m_boxes.Clear();
}

TEST_F(LayoutFileTest, HostileValuesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        FileSpec layout;
    };
    std::vector<Case> cases;
    // Each case starts from a default FileSpec and changes one thing, so the refusal can only come
    // from that change.
    auto add = [&](const char* name, auto change) {
        FileSpec s;
        change(s);
        cases.push_back({name, s});
    };
    add("huge page count", [](FileSpec& s) { s.pageCount = 0x7fffffff; });
    add("no pages", [](FileSpec& s) { s.pageCount = 0; });
    // BuildFile writes at most three page records after the default, so a count of 5000 runs past
    // the records the file holds.
    add("page count beyond the records", [](FileSpec& s) { s.pageCount = 5000; });
    // 100000 x 100000 cells are declared, but the builder writes at most 100 cell triples.
    add("huge grid", [](FileSpec& s) {
        s.rows = 100000;
        s.cols = 100000;
    });
    add("negative grid", [](FileSpec& s) { s.rows = -2; });
    // A count of 0xFFFF or more is written as 0xFFFF followed by a 32-bit count, so this exercises
    // the long form.
    add("huge object count", [](FileSpec& s) { s.objectCount = 0x7ffffff0u; });
    // The file states three objects but holds only the rect and the image.
    add("object count beyond the objects", [](FileSpec& s) { s.objectCount = 3; });
    add("tiny printer block", [](FileSpec& s) {
        s.hasPrinter = 1;
        s.devMode = QByteArray(20, '\0');
    });
    // The stored size is far beyond the block bytes that follow it.
    add("huge printer block", [](FileSpec& s) {
        s.hasPrinter = 1;
        s.devMode = CDevMode().Bytes();
        s.devModeSizeField = 0xfffffff0u;
    });
    // Only a flag of 1 makes BuildFile write printer data, so with 7 the layout records follow the
    // flag directly.
    add("printer flag 7", [](FileSpec& s) { s.hasPrinter = 7; });
    add("unknown class", [](FileSpec& s) { s.rectClass = "CDrawBlob"; });
    add("base class", [](FileSpec& s) { s.rectClass = "CDrawObj"; });
    add("picture class", [](FileSpec& s) { s.rectClass = "CxImageBMP"; });
    add("document class", [](FileSpec& s) { s.rectClass = "CQuillaneDoc"; });
    // The header states 200000 x 200000, but WritePicture writes no pixel bytes for sizes outside
    // 1 to 99.
    add("oversized picture", [](FileSpec& s) {
        s.pictureWidth = 200000;
        s.pictureHeight = 200000;
    });
    add("negative picture", [](FileSpec& s) { s.pictureWidth = -5; });
    // One edit in 2.11 makes the file end with its 4-byte count and one 20-byte record; the count
    // is overwritten below.
    add("huge edit count", [](FileSpec& s) {
        s.edits.resize(1);
        s.version = "2.11";
    });
    add("page width NaN", [nan](FileSpec& s) { s.pageWidth = nan; });
    add("page width 0", [](FileSpec& s) { s.pageWidth = 0.0f; });
    add("page height huge", [](FileSpec& s) { s.pageHeight = 3e30f; });
    add("object rectangle NaN", [nan](FileSpec& s) { s.rectLeft = nan; });
    add("object rectangle huge", [](FileSpec& s) { s.rectLeft = -3e9f; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = BuildFile(c.layout, m_picture.toUtf8());
        if (std::string(c.name) == "huge edit count") {
            // The count field sits before the last (20-byte) record.
            const int32_t huge = 0x40000000;
            // The count sits 20 + 4 = 24 bytes from the end; 0x40000000 records would be far more
            // than the file holds.
            bytes.replace(bytes.size() - 24, 4, reinterpret_cast<const char*>(&huge), 4);
        }
        m_boxes.Clear();
        bool ok = true;
        auto doc = Open(bytes, &ok);
        EXPECT_FALSE(ok);
        // At least one message; the first must describe the damaged file, never a failed memory
        // allocation.
        ASSERT_GE(m_boxes.Count(), 1);
        EXPECT_TRUE(m_boxes.Texts()[0].startsWith(QStringLiteral("Cannot open the file")))
            << m_boxes.Texts()[0].toStdString();
        // A damaged file is told as such, never as a want of memory.
        EXPECT_FALSE(m_boxes.Texts()[0].contains(QStringLiteral("allocate memory"), Qt::CaseInsensitive))
            << m_boxes.Texts()[0].toStdString();
        EXPECT_TRUE(doc->GetPathName().isEmpty());
        ExpectEmptyDefault(*doc);
    }
}

// A layout that another save rewrites in place and holds past the wait
// is not opened: the user is told it is being saved, and the document
// stays empty rather than taking a mix of old and new bytes.
TEST_F(LayoutFileTest, ALayoutBeingSavedIsNotOpened) {
    auto sample = Sample(m_picture);
    const QByteArray bytes = Save(*sample);
    const QString path = Path(QStringLiteral("in.qlx"));
    ASSERT_TRUE(WriteAll(path, bytes));
    // A second descriptor opened directly on the file holds an exclusive lock, so the open sees
    // the file as being written by another save.
    const int held = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Safe-file test hooks are set only for this open and cleared right after it, before the lock
    // is released.
    safefile_testing::SetHooks({nullptr, 0, 50});
    m_boxes.Clear();
    CQuillaneDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(path));
    safefile_testing::SetHooks({});
    ::close(held);
    ASSERT_EQ(m_boxes.Count(), 1);
    // The refusal must say the file is being saved and include its path, rather than reporting it
    // as damaged.
    EXPECT_EQ(m_boxes.Texts()[0], QStringLiteral("Cannot open the file \"%1\": It is being saved; try again when the "
                                                 "save has finished")
                                      .arg(path));
    EXPECT_TRUE(doc.GetObjects().empty());
    // With the lock released and the hooks cleared, the same file opens, so the refusal came from
    // the lock alone.
    EXPECT_TRUE(doc.OnOpenDocument(path));
}

TEST_F(LayoutFileTest, OutOfRangeViewValuesAreCorrected) {
    FileSpec layout;
    // Page 40 of a one-page layout and zoom mode 99 are both out of range; the header font's width
    // is far beyond any real font.
    layout.currentPage = 40;
    layout.zoomMode = 99;
    layout.headerFontHeight = -1;  // a font description no font can follow
    layout.headerFontWidth = 0x7fffffff;
    bool ok = false;
    auto doc = Open(BuildFile(layout, m_picture.toUtf8()), &ok);
    ASSERT_TRUE(ok);
    // The current page falls back to 1 and the zoom mode to 0.
    EXPECT_EQ(doc->m_nCurrentPage, 1);
    EXPECT_EQ(doc->GetZoomMode(), 0);
    // The font description is kept exactly as stored, even though no font can follow it.
    EXPECT_EQ(doc->m_header.m_font.GetWidth(), 0x7fffffff);
}

TEST_F(LayoutFileTest, ZoomModeGoesToTheViewWhichIsRecomputed) {
    FileSpec layout;
    layout.zoomMode = 4;
    const QString path = Path(QStringLiteral("view.qlx"));
    ASSERT_TRUE(WriteAll(path, BuildFile(layout, m_picture.toUtf8())));
    CFakeDocumentView view;
    CQuillaneDoc doc;
    // With a view attached, the zoom mode read from the file goes to the view.
    doc.SetView(&view);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(view.m_nZoomMode, 4);
    // Once the view has the zoom mode, the document keeps -1 in its place.
    EXPECT_EQ(doc.m_nStoredZoomMode, -1);
    ASSERT_FALSE(view.m_recalcs.empty());
    // The view was asked to recalculate, and its last recalculation has the flag set.
    EXPECT_TRUE(view.m_recalcs.back());
    EXPECT_EQ(view.m_window.m_nPauseDepth, 0);
}

}  // namespace

namespace {

// Writes the seed files of the layout reader's fuzzer (run by hand with
// --gtest_also_run_disabled_tests and QLX_SEED_DIR set).
TEST_F(LayoutFileTest, DISABLED_WriteFuzzSeeds) {
    // The seeds go to the folder named by the environment variable; the test stops if it is not
    // set.
    const QString dir = qEnvironmentVariable("QLX_SEED_DIR");
    ASSERT_FALSE(dir.isEmpty());
    auto doc = Sample(QStringLiteral("photo.jpg"));
    EXPECT_TRUE(WriteAll(dir + QStringLiteral("/sample-2.11.qlx"), Save(*doc)));
    FileSpec old;
    old.version = "1.4";
    // A 1.4 file, so every version-gated field is absent, with a picture path in Windows form.
    EXPECT_TRUE(WriteAll(dir + QStringLiteral("/legacy-1.4.qlx"), BuildFile(old, "c:\\photos\\a.bmp")));
    auto narrow = Sample(QStringLiteral("photo.jpg"));
    // Removing the last edit, the 70000 crop, leaves only edits that fit 16 bits, so this sample
    // saves as 2.10.
    static_cast<CDrawImage&>(*narrow->Objects().back()).m_editOps.pop_back();
    EXPECT_TRUE(WriteAll(dir + QStringLiteral("/sample-2.10.qlx"), Save(*narrow)));
    FileSpec gbk;
    // Face names, caption and field value given as 8-bit code-page bytes, as in the GBK test
    // above.
    gbk.headerFace = gbk.objectFace = "\xcb\xce\xcc\xe5";
    gbk.caption = "{\\rtf1 \xb1\xea\xcc\xe2\\par}";
    gbk.fieldValue = "\xd5\xd5\xc6\xac.jpg";
    EXPECT_TRUE(WriteAll(dir + QStringLiteral("/gbk-2.10.qlx"), BuildFile(gbk, "c:\\\xd5\xd5\xc6\xac\\a.jpg")));
    FileSpec printer;
    printer.version = "1.55";
    printer.hasPrinter = 1;
    printer.devMode = CDevMode().Bytes();
    // A 1.55 file with a stored printer block and only the rect object.
    printer.withImage = false;
    EXPECT_TRUE(WriteAll(dir + QStringLiteral("/printer-1.55.qlx"), BuildFile(printer)));
}

}  // namespace

// A layout whose save in place (it has a second name) was cut off part-way
// is told about when it is opened, as a message: the note on it, where the
// old content is kept and how to put it back by hand. Nothing is put back
// or removed on the note's word: the torn file fails to open in its own
// words; put back by hand it opens, and told again while the copy is
// there; with the copy deleted nothing is told.
int KillAtSecondWrite(safefile_testing::Step step, int count) {
    // Kills the process on the second write to the target, leaving the file torn part-way; every
    // other step and count goes on normally.
    if (step == safefile_testing::Step::TargetWrite && count == 2) ::raise(SIGKILL);
    return 0;
}

TEST_F(LayoutFileTest, ALayoutWhoseSaveWasCutOffIsToldWhereItsOldContentIsKept) {
    auto doc = Sample(m_picture);
    const QByteArray good = Save(*doc);
    const QString path = Path(QStringLiteral("cut.qlx"));
    const QString copy = path + QLatin1Char('~');
    ASSERT_TRUE(WriteAll(path, good));
    // A second hard link gives the file another name, so the save has to rewrite it in place
    // instead of replacing it.
    ASSERT_EQ(
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".other")).constData()), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // In the child the hooks kill the process during the write; _exit follows so the child
        // ends without running the parent's cleanup.
        safefile_testing::SetHooks({KillAtSecondWrite, 100, 2000});
        ::_exit(CSafeFile::WriteFile(path, QByteArray(good.size(), 'x')) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child must have died by the signal; a normal exit would mean the write was never cut
    // off.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The copy of the old content is only made where extended attributes work; without it there is
    // nothing to check.
    if (!QFileInfo::exists(copy)) GTEST_SKIP() << "no extended attributes here";
    const QByteArray torn = ReadAll(path);

    for (const char* stage : {"torn", "put back", "copy deleted"}) {
        SCOPED_TRACE(stage);
        // Only the torn file fails to open; the put-back file opens, and once the copy is gone
        // nothing is said.
        const bool tornFile = stage == std::string("torn");
        m_boxes.Clear();
        auto back = std::make_unique<CQuillaneDoc>();
        EXPECT_EQ(back->OnOpenDocument(path), !tornFile);
        if (stage == std::string("copy deleted")) {
            EXPECT_EQ(m_boxes.Count(), 0);
            continue;
        }
        ASSERT_GE(m_boxes.Count(), 1);
        const CScriptedMessageBoxes::Message told = m_boxes.Messages().front();
        // The note is information only, with a single OK button.
        EXPECT_EQ(told.type & MB_TYPEMASK, MB_OK);
        EXPECT_TRUE(told.text.contains(QStringLiteral("A note on this file says that a save of it by ")))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QStringLiteral("cut.qlx~\". You can read that file.")))
            << told.text.toStdString();
        EXPECT_FALSE(told.text.contains(QStringLiteral("damaged"))) << told.text.toStdString();
        // Reading the note changes nothing: the file stays torn or restored, and the copy still
        // holds the good bytes.
        EXPECT_EQ(ReadAll(path), tornFile ? torn : good);
        EXPECT_EQ(ReadAll(copy), good);
        // The user puts it back by hand, then deletes the copy.
        ASSERT_TRUE(tornFile ? WriteAll(path, ReadAll(copy)) : QFile::remove(copy));
    }
}
