#include "quillane/document/quillanedoc.h"
#include "quillane/document/commandids.h"
#include "quillane/document/datetimefields.h"
#include "quillane/document/docpropertiesdialog.h"
#include "quillane/document/docsummaryinfo.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/undo/undocommand.h"
#include "quillane/document/undo/undomanager.h"
#include "tests/support/fakedocumentview.h"

#include "platform/fileio/userattributes.h"
#include "tests/support/fakeprinterservice.h"
#include "tests/support/fileattributes.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/otheruser.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <map>
#include <memory>
#include <vector>

using namespace quillane;

namespace {

// A document whose file is just its page count behind a tag, so that the
// save and open flows can be tested on their own.
class TestDoc : public CQuillaneDoc {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << int32_t(0x51554C4C) << int32_t(m_nPageCount);
            if (m_bFailWrite) throw CArchiveException(CArchiveException::genericException, QStringLiteral("disk full"));
            if (m_bKillWhileWriting) ::raise(SIGKILL);
        } else {
            int32_t tag, pages;
            ar >> tag >> pages;
            if (tag != 0x51554C4C)
                throw CArchiveException(CArchiveException::badSchema, QStringLiteral("not a test file"));
            m_nPageCount = pages;
        }
    }
    bool m_bFailWrite = false;
    bool m_bKillWhileWriting = false;
};

class EditCommand : public CUndoCommand {
public:
    explicit EditCommand(CObject* target) : CUndoCommand(target, 61450, true) {}
};

class DocTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        g_pUndoManager = &m_manager;
        CQuillaneDoc::s_bFirstInit = true;
        m_printers.AddPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Photo")));
    }
    void TearDown() override { g_pUndoManager = nullptr; }
    void Edit(CQuillaneDoc& doc, int n = 1) {
        for (int i = 0; i < n; ++i) (new EditCommand(&doc))->Do();
    }
    void Undo(CQuillaneDoc& doc, int n = 1) { m_manager.Undo(&doc, n); }
    void Redo(CQuillaneDoc& doc, int n = 1) { m_manager.Redo(&doc, n); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    CFakePrinterService m_printers;
    ScopedInstall<IPrinterService> m_installPrinters{InstallPrinterService, &m_printers};
    UndoManager m_manager;
    CScriptedMessageBoxes m_boxes;
};

TEST_F(DocTest, NewDocumentDefaults) {
    CFakeDocumentView view;
    view.m_nZoomMode = 4;
    CQuillaneDoc doc;
    doc.SetView(&view);
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(doc.m_nPageCount, 1);
    EXPECT_EQ(doc.m_nCurrentPage, 1);
    EXPECT_EQ(doc.m_nPagesPerRow, 1);
    ASSERT_EQ(doc.PageLayouts().size(), 1u);
    const CPageLayout* page1 = doc.FindPageLayout(1);
    EXPECT_EQ(page1->m_nArrangeMode, ARRANGE_CONTACT_SHEET);
    EXPECT_EQ(page1->m_nRows, 4);
    EXPECT_EQ(page1->m_nCols, 3);
    EXPECT_EQ(page1->m_bNotChosen, 1);
    ASSERT_NE(doc.GetDefaultLayout(), nullptr);
    EXPECT_NE(doc.GetDefaultLayout(), page1);
    EXPECT_EQ(doc.GetDefaultLayout()->GetCellCount(), 12);
    // A4 portrait (the default printer's paper, measured in its pixels).
    EXPECT_NEAR(doc.m_fPageWidth, 826.7717f, 0.5);
    EXPECT_NEAR(doc.m_fPageHeight, 1169.2914f, 0.5);
    EXPECT_EQ(doc.m_nPaperWidth, 826);
    EXPECT_EQ(doc.m_nPaperHeight, 1169);
    EXPECT_EQ(doc.m_margins, (CMarginsF{39.37f, 39.37f, 39.37f, 39.37f}));
    EXPECT_EQ(doc.m_rulerMarkers, doc.m_margins);
    for (float v : {doc.m_fHeaderOffset, doc.m_fFooterOffset, doc.m_fHeaderHeight, doc.m_fFooterHeight})
        EXPECT_FLOAT_EQ(v, 19.685f);
    EXPECT_EQ(doc.m_crBackground, 0xffffffu);
    EXPECT_EQ(doc.m_strVersionRead, QStringLiteral("2.10"));
    EXPECT_EQ(doc.m_strVersionWritten, QStringLiteral("2.10"));
    EXPECT_EQ(doc.m_nLogPixelsX, 72);
    EXPECT_EQ(doc.m_nLogPixelsY, 0);
    EXPECT_EQ(doc.m_nPrintMode, 0);
    EXPECT_EQ(doc.m_nUndoDepth, 100);
    EXPECT_EQ(doc.m_bNewLayout, 1);
    EXPECT_EQ(doc.m_header.m_font.GetFaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(doc.m_footer.m_font.GetFaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(doc.m_header.m_nAlign, 5);
    EXPECT_EQ(doc.m_header.m_nFrameStyle, 5);
    EXPECT_EQ(doc.m_header.m_crBack, CLR_NONE_COLOR);
    ASSERT_NE(doc.m_pSummInfo, nullptr);
    EXPECT_EQ(doc.m_pSummInfo->GetAppName(), QStringLiteral("Quillane"));
    EXPECT_EQ(doc.m_pSummInfo->GetPageCount(), 1);
    EXPECT_TRUE(doc.m_pSummInfo->GetCreated().isValid());
    // The view and window were told.
    EXPECT_EQ(view.m_nZoomMode, 0);
    EXPECT_EQ(view.m_window.m_nSelectionClears, 1);
    EXPECT_EQ(view.m_window.m_nPendingClears, 1);
    EXPECT_EQ(view.m_window.m_nPauses, 1);
    EXPECT_EQ(view.m_window.m_nPauseDepth, 0);
    // Registered with the undo manager.
    const CUndoStack* stack = m_manager.FindStack(&doc);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetLimit(), 100u);
    EXPECT_FALSE(CQuillaneDoc::s_bFirstInit);
}

TEST_F(DocTest, NewReplacesPreviousContentsAlsoWithoutAView) {
    CQuillaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.AddObject(std::make_unique<CDrawRect>(CRect(0, 0, 5, 5)));
    doc.PageLayouts().push_back(std::make_unique<CPageLayout>());
    doc.m_nPageCount = 2;
    Edit(doc, 3);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.GetObjects().empty());
    EXPECT_EQ(doc.PageLayouts().size(), 1u);
    EXPECT_EQ(doc.m_nPageCount, 1);
    EXPECT_FALSE(m_manager.CanUndo(&doc, 1));
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(DocTest, FailedNewIsReportedAndLeavesADefaultDocument) {
    CFakeDocumentView view;
    CQuillaneDoc doc;
    doc.SetView(&view);
    doc.AddObject(std::make_unique<CDrawRect>(CRect(0, 0, 5, 5)));
    g_pUndoManager = nullptr;  // nothing to register with
    EXPECT_FALSE(doc.OnNewDocument());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Fail to create new document!"));
    EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_TRUE(doc.GetObjects().empty());
    ASSERT_EQ(doc.PageLayouts().size(), 1u);
    EXPECT_NE(doc.GetDefaultLayout(), nullptr);
    EXPECT_EQ(doc.m_nPageCount, 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.m_window.m_nPauseDepth, 0);
}

TEST_F(DocTest, LoadDefaultPrinterTakesPrinterPaperAndMargins) {
    CQuillaneDoc doc;
    EXPECT_EQ(doc.GetDevMode(), nullptr);
    EXPECT_FLOAT_EQ(doc.m_fPageWidth, 826.7717f);  // before any printer
    ASSERT_EQ(doc.LoadDefaultPrinter(), 1);
    EXPECT_EQ(doc.m_strPrinterName, QStringLiteral("Photo"));
    ASSERT_NE(doc.GetDevMode(), nullptr);
    EXPECT_EQ(doc.GetDevMode()->PaperSize(), 9);
    EXPECT_EQ(doc.m_strPaperName, QStringLiteral("A4"));
    EXPECT_EQ(doc.m_deviceNames.device, QStringLiteral("Photo"));
    EXPECT_EQ(doc.m_deviceNames.driver, QStringLiteral("fake"));
    EXPECT_NEAR(doc.m_printableMargins.left, 4.2, 0.1);
    EXPECT_NEAR(doc.m_printableMargins.top, 4.2, 0.1);
    EXPECT_NEAR(doc.m_printableMargins.right, 4.2, 0.1);
    EXPECT_NEAR(doc.m_printableMargins.bottom, 5.0, 0.1);
    EXPECT_EQ(doc.m_nPaperWidth, int(doc.m_fPageWidth));
    EXPECT_EQ(m_boxes.Count(), 0);

    // Without a printer: one message, nothing changes.
    m_printers.RemovePrinter(QStringLiteral("Photo"));
    doc.m_strPrinterName = QStringLiteral("kept");
    EXPECT_EQ(doc.LoadDefaultPrinter(), 0);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.startsWith(QStringLiteral("Unable to find a installed printer.\r\r")));
    EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(doc.m_strPrinterName, QStringLiteral("kept"));
    EXPECT_NE(doc.GetDevMode(), nullptr);
}

TEST_F(DocTest, FileExtension) {
    struct {
        const char* path;
        const char* ext;
    } cases[] = {
        {"a.b.c", "c"},           {"photo.JPEG", "JPEG"}, {"x.jpe", "jpe"}, {"noext", ""},
        {"dir.d/file", "d/file"}, {"trailing.", ""},      {"a.xyz", "xyz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuillaneDoc::GetFileExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.ext)) << c.path;
}

TEST_F(DocTest, ObjectListHelpers) {
    CFakeDocumentView view;
    view.m_window.m_pages = {CRect(0, 0, 100, 100), CRect(0, 200, 100, 300)};
    CQuillaneDoc doc;
    doc.SetView(&view);
    ASSERT_TRUE(doc.OnNewDocument());
    auto make = [](int page, float l, float t, float r, float b) {
        auto o = std::make_unique<CDrawRect>(CRect(0, 0, 1, 1));
        o->m_nPage = page;
        o->m_rcfPage = CFloatRect{l, t, r, b};
        return o;
    };
    CDrawObj* a = doc.AddObject(make(1, 10, 10, 60, 60));
    EXPECT_EQ(a->m_pDocument, &doc);
    EXPECT_TRUE(doc.IsModified());
    CDrawObj* b = doc.AddObject(make(1, 40, 40, 90, 90));
    CDrawObj* c = doc.AddObject(make(2, 40, 40, 90, 90));
    CDrawObj* first = doc.InsertObject(make(1, 0, 0, 5, 5), a);
    EXPECT_EQ(FindListIndex(doc.GetObjects(), first), 1);
    EXPECT_EQ(FindListIndex(doc.GetObjects(), a), 2);
    EXPECT_EQ(FindListIndex(doc.GetObjects(), c), 4);

    EXPECT_EQ(doc.ObjectAt(CPoint(50, 50)), b);  // overlap: the later one
    EXPECT_EQ(doc.ObjectAt(CPoint(20, 20)), a);
    EXPECT_EQ(doc.ObjectAt(CPoint(50, 250)), c);  // second page
    EXPECT_EQ(doc.ObjectAt(CPoint(95, 95)), nullptr);
    EXPECT_EQ(doc.ObjectAt(CPoint(50, 150)), nullptr);  // between pages

    view.m_window.m_selection = {b, c};
    doc.SetModifiedFlag(false);
    std::unique_ptr<CDrawObj> taken = doc.RemoveObject(b);
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(FindListIndex(doc.GetObjects(), b), 0);
    EXPECT_FALSE(view.m_window.IsSelected(b));
    EXPECT_TRUE(doc.IsModified());
    // Removing an object that is not in the list still marks the document.
    doc.SetModifiedFlag(false);
    EXPECT_EQ(doc.RemoveObject(b), nullptr);
    EXPECT_TRUE(doc.IsModified());
}

// Records drawing calls.
class ProbeObj : public CDrawObj {
public:
    ProbeObj(int page, std::vector<std::pair<ProbeObj*, int>>* log) : CDrawObj(CRect(1, 1, 9, 9)), m_log(log) {
        m_nPage = page;
    }
    void Draw(QPainter*, IPageWindow*, CRect) override { m_log->push_back({this, 0}); }
    void DrawTracker(QPainter*, int state, IPageWindow*) override { m_log->push_back({this, state}); }
    std::vector<std::pair<ProbeObj*, int>>* m_log;
};

TEST_F(DocTest, DrawPageDrawsItsObjectsInOrderWithTrackers) {
    std::vector<std::pair<ProbeObj*, int>> log;
    CQuillaneDoc doc;
    auto* p1 = static_cast<ProbeObj*>(doc.AddObject(std::make_unique<ProbeObj>(1, &log)));
    doc.AddObject(std::make_unique<ProbeObj>(2, &log));
    auto* p3 = static_cast<ProbeObj*>(doc.AddObject(std::make_unique<ProbeObj>(1, &log)));
    CFakePageWindow wnd;
    wnd.m_selection = {p3};
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter painter(&img);
    doc.DrawPage(&painter, &wnd, 1, CRect(0, 0, 10, 10));
    EXPECT_EQ(log, (std::vector<std::pair<ProbeObj*, int>>{{p1, 0}, {p3, 0}, {p3, TRACK_SELECTED}}));
    log.clear();
    wnd.m_bEditing = false;
    doc.DrawPage(&painter, &wnd, 1, CRect(0, 0, 10, 10));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DocTest, ModifiedFlagFollowsEditSaveUndoRedo) {
    TestDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const QString path = Path("a.qlx");

    Edit(doc);
    EXPECT_TRUE(doc.IsModified());
    Undo(doc);
    EXPECT_FALSE(doc.IsModified());  // back at the new document

    Edit(doc, 3);
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_FALSE(doc.IsModified());
    Undo(doc, 3);
    EXPECT_TRUE(doc.IsModified());  // differs from what was saved
    Redo(doc, 2);
    EXPECT_TRUE(doc.IsModified());
    Redo(doc);
    EXPECT_FALSE(doc.IsModified());  // the saved state again
    Edit(doc);
    EXPECT_TRUE(doc.IsModified());
    Undo(doc);
    EXPECT_FALSE(doc.IsModified());

    // An edit after undoing past the saved state loses it for good.
    Undo(doc);
    Edit(doc);
    Undo(doc);
    EXPECT_TRUE(doc.IsModified());
    Redo(doc);
    EXPECT_TRUE(doc.IsModified());

    // Saving again gives a new unmodified state.
    ASSERT_TRUE(doc.DoSave(path));
    Edit(doc);
    Undo(doc);
    EXPECT_FALSE(doc.IsModified());

    // Open starts a fresh history.
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(m_manager.CanUndo(&doc, 1));
    Edit(doc);
    Undo(doc);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocTest, DroppingTheOldestCommandKeepsTheDocumentModified) {
    CQuillaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    Edit(doc, 101);
    Undo(doc, 100);
    EXPECT_FALSE(m_manager.CanUndo(&doc, 1));
    EXPECT_TRUE(doc.IsModified());
    // New resets the history and its unmodified state.
    ASSERT_TRUE(doc.OnNewDocument());
    Edit(doc);
    Undo(doc);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocTest, FailedSaveKeepsOldFileAndModifiedFlag) {
    TestDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    const QString path = Path("keep.qlx");
    ASSERT_TRUE(WriteAll(path, "OLD CONTENTS"));
    doc.SetPathName(path);
    Edit(doc);
    doc.m_bFailWrite = true;

    EXPECT_FALSE(doc.DoSave(path));  // Save
    EXPECT_EQ(ReadAll(path), QByteArray("OLD CONTENTS"));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("keep.qlx")));

    // Save As onto the same existing file through the dialog: the old file
    // must survive a failure too.
    CFakeDocumentView view;
    view.m_saveAnswer = path;
    doc.SetView(&view);
    EXPECT_FALSE(doc.DoSave(QString()));
    EXPECT_EQ(ReadAll(path), QByteArray("OLD CONTENTS"));
    EXPECT_TRUE(doc.IsModified());

    // An unwritable place (the parent is a file, not a folder).
    doc.m_bFailWrite = false;
    const QString bad = Path("keep.qlx/inside.qlx");
    EXPECT_FALSE(doc.DoSave(bad));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(m_boxes.Count(), 3);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"keep.qlx"});

    // Once the problem is gone the save replaces the file.
    EXPECT_TRUE(doc.DoSave(path));
    EXPECT_NE(ReadAll(path), QByteArray("OLD CONTENTS"));
    EXPECT_FALSE(doc.IsModified());
}

// A disk that fills up while a layout is written, whether the whole file
// is still in the archive's buffer (a small layout) or not: the save fails
// with the system's reason, the file saved before is byte for byte as it
// was, and the layout stays modified.
TEST_F(DocTest, AFullDiskFailsTheSaveWithItsReasonAndKeepsTheSavedFile) {
    for (int rects : {20, 1000}) {
        SCOPED_TRACE(rects);
        const QString path = Path(QStringLiteral("full%1.qlx").arg(rects));
        CQuillaneDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.AddObject(std::make_unique<CDrawRect>(CRect(0, 0, 10, 10)));
        ASSERT_TRUE(doc.DoSave(path));
        const QByteArray saved = ReadAll(path);
        ASSERT_FALSE(saved.isEmpty());
        for (int i = 0; i < rects; ++i) doc.AddObject(std::make_unique<CDrawRect>(CRect(i, i, i + 20, i + 20)));
        doc.SetModifiedFlag();
        m_boxes.Clear();
        {
            ScopedFileSizeLimit limit(rlim_t(saved.size()));
            ASSERT_TRUE(limit.Active());
            EXPECT_FALSE(doc.DoSave(path));
        }
        EXPECT_EQ(ReadAll(path), saved);
        EXPECT_TRUE(doc.IsModified());
        ASSERT_EQ(m_boxes.Count(), 1);
        EXPECT_TRUE(m_boxes.Last().text.contains(path));
        EXPECT_TRUE(m_boxes.Last().text.endsWith(FileTooLargeText())) << m_boxes.Last().text.toStdString();
        const QString name = QFileInfo(path).fileName();
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(name), QStringList{name});
        // With room again the same save goes through.
        ASSERT_TRUE(doc.DoSave(path));
        EXPECT_GT(ReadAll(path).size(), saved.size());
    }
}

// Saving and opening share one size limit: a layout that would pass it is
// not written (the save says so and the saved file stays), and one exactly
// at it opens again. The limit is lowered here; the programs use 1 GiB.
TEST_F(DocTest, ALayoutTheReaderWouldRefuseIsNeverSaved) {
    const QString path = Path("limit.qlx");
    CQuillaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.MaxFileSize(), CDocument::kMaxFileSize);
    doc.AddObject(std::make_unique<CDrawRect>(CRect(0, 0, 10, 10)));
    ASSERT_TRUE(doc.DoSave(path));
    const QByteArray saved = ReadAll(path);
    for (int i = 0; i < 50; ++i) doc.AddObject(std::make_unique<CDrawRect>(CRect(i, i, i + 20, i + 20)));
    ASSERT_TRUE(doc.DoSave(Path("whole.qlx")));
    const qint64 whole = ReadAll(Path("whole.qlx")).size();

    doc.SetMaxFileSize(whole - 1);
    doc.SetModifiedFlag();
    m_boxes.Clear();
    EXPECT_FALSE(doc.DoSave(path));
    EXPECT_EQ(ReadAll(path), saved);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("more than Quillane can open again")))
        << m_boxes.Last().text.toStdString();
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("limit")),
              QStringList{QStringLiteral("limit.qlx")});

    doc.SetMaxFileSize(whole);
    ASSERT_TRUE(doc.DoSave(path));
    CQuillaneDoc again;
    again.SetMaxFileSize(whole);
    EXPECT_TRUE(again.OnOpenDocument(path));
}

TEST_F(DocTest, SaveAsProposesUntitledForUnsafeTitlesAndTakesTheChosenPath) {
    TestDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CFakeDocumentView view;
    doc.SetView(&view);
    doc.SetTitle(QStringLiteral("Trip #2"));
    EXPECT_FALSE(doc.DoSave(QString()));  // cancelled
    ASSERT_EQ(view.m_proposedNames.size(), 1u);
    EXPECT_EQ(view.m_proposedNames[0], QStringLiteral("Untitled.qlx"));
    doc.SetTitle(QStringLiteral("Holiday"));
    view.m_saveAnswer = Path("holiday.qlx");
    EXPECT_TRUE(doc.DoSave(QString()));
    EXPECT_EQ(view.m_proposedNames[1], QStringLiteral("Holiday.qlx"));
    EXPECT_EQ(doc.GetPathName(), Path("holiday.qlx"));
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("holiday.qlx"));
    EXPECT_TRUE(QFile::exists(Path("holiday.qlx")));
    // Save As of a document with a path proposes that path; without
    // replace the document keeps its name.
    view.m_saveAnswer = Path("copy.qlx");
    EXPECT_TRUE(doc.DoSave(QString(), false));
    EXPECT_EQ(view.m_proposedNames[2], Path("holiday.qlx"));
    EXPECT_EQ(doc.GetPathName(), Path("holiday.qlx"));
    EXPECT_TRUE(QFile::exists(Path("copy.qlx")));
    // Without a view there is no dialog to ask.
    doc.SetView(nullptr);
    EXPECT_FALSE(doc.DoSave(QString()));
}

TEST_F(DocTest, OpenReadsFileAndFailedOpenLeavesAnUntitledNewDocument) {
    const QString path = Path("pages.qlx");
    {
        TestDoc writer;
        ASSERT_TRUE(writer.OnNewDocument());
        writer.m_nPageCount = 7;
        ASSERT_TRUE(writer.DoSave(path));
    }
    CFakeDocumentView view;
    TestDoc doc;
    doc.SetView(&view);
    ASSERT_TRUE(doc.OnOpenDocument(path));  // first document: New runs first
    EXPECT_EQ(doc.m_nPageCount, 7);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.m_bNewLayout, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.m_window.m_nPauseDepth, 0);
    EXPECT_EQ(m_boxes.Count(), 0);
    // Files keep no date of the header's last edit: its date and time fields
    // show the file's last save.
    const QDateTime saved = QFileInfo(path).lastModified();
    EXPECT_EQ(doc.m_header.m_fields[kDateFieldIndex].second, saved.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(doc.m_footer.m_fields[kTimeFieldIndex].second, saved.toString(QStringLiteral("HH:mm:ss")));

    const QString junk = Path("junk.qlx");
    ASSERT_TRUE(WriteAll(junk, "JUNKJUNKJUNK"));
    // A FIFO would block the open and a device never ends: both are refused.
    const QString fifo = Path("pipe.qlx"), device = Path("zero.qlx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString& bad : {junk, Path("missing.qlx"), Path("short.qlx"), fifo, device}) {
        if (bad.endsWith(QStringLiteral("short.qlx"))) {
            ASSERT_TRUE(WriteAll(bad, "LLUQ"));
        }
        m_boxes.Clear();
        doc.AddObject(std::make_unique<CDrawRect>(CRect(0, 0, 1, 1)));
        EXPECT_FALSE(doc.OnOpenDocument(bad)) << bad.toStdString();
        ASSERT_EQ(m_boxes.Count(), 1) << bad.toStdString();
        EXPECT_TRUE(m_boxes.Last().text.contains(bad)) << m_boxes.Last().text.toStdString();
        EXPECT_TRUE(doc.GetPathName().isEmpty());
        EXPECT_EQ(doc.GetTitle(), QStringLiteral("Untitled"));
        EXPECT_EQ(doc.m_nPageCount, 1);
        EXPECT_TRUE(doc.GetObjects().empty());
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(view.m_window.m_nPauseDepth, 0);
    }
}

// The header and footer as their pages edit them: distances and heights in
// millimetres both ways, the date and time of the edit in both blocks, and
// the warning when a block starts where the printer cannot print.
TEST_F(DocTest, HeaderFooterValuesInMillimetresWithTheirEditTime) {
    TestDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_fHeaderOffset = 39.37007874015748f;  // 10 mm
    doc.m_fHeaderHeight = 19.68503937007874f;  // 5 mm
    CHeaderFooterValues header = doc.GetHeaderFooterValues(true);
    EXPECT_NEAR(header.distanceMm, 10.0f, 1e-4);
    EXPECT_NEAR(header.heightMm, 5.0f, 1e-4);
    CHeaderFooterValues footer = doc.GetHeaderFooterValues(false);
    header.block.m_strRtf = QStringLiteral("{\\rtf1 #dt #tm\\par}");
    header.distanceMm = 2.0f;
    footer.heightMm = 12.7f;
    doc.SetModifiedFlag(false);
    const QDateTime when(QDate(2026, 12, 15), QTime(8, 30, 5));
    doc.SetHeaderFooterValues(header, footer, when);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_header.m_strRtf, header.block.m_strRtf);
    EXPECT_NEAR(doc.m_fHeaderOffset, 7.874f, 1e-3);
    EXPECT_NEAR(doc.m_fFooterHeight, 50.0f, 1e-3);
    for (const CHeaderFooterText* block : {&doc.m_header, &doc.m_footer}) {
        EXPECT_EQ(block->m_fields[kDateFieldIndex],
                  std::make_pair(QStringLiteral("#dt"), QStringLiteral("2026-12-15")));
        EXPECT_EQ(block->m_fields[kTimeFieldIndex], std::make_pair(QStringLiteral("#tm"), QStringLiteral("08:30:05")));
    }
    // 2 mm from the top edge of a printer that cannot print the first 4.2 mm.
    doc.m_printableMargins = CMarginsF{4.2f, 4.2f, 4.2f, 4.2f};
    doc.m_fFooterOffset = 20;
    EXPECT_TRUE(doc.HeaderFooterExceedsPrintable());
    doc.m_fHeaderOffset = 20;
    EXPECT_FALSE(doc.HeaderFooterExceedsPrintable());
    // A print job records the printer's resolution and the print mode.
    ASSERT_TRUE(doc.m_pSummInfo);
    doc.BeginPrinting(600, 1200, 1);
    EXPECT_EQ(doc.m_nLogPixelsX, 600);
    EXPECT_EQ(doc.m_nLogPixelsY, 1200);
    EXPECT_EQ(doc.m_nPrintMode, 1);
    EXPECT_TRUE(doc.m_pSummInfo->GetLastPrinted().isValid());
    doc.BeginPrinting(300, 300, 7);
    EXPECT_EQ(doc.m_nPrintMode, 0);
    EXPECT_EQ(CQuillaneDoc::HeaderFooterMarginWarning(),
              QStringLiteral("Header/Footer margin exceed printable area.\r\nTo print full Header/Footer,you must "
                             "adjust \"From the border\"."));
}

TEST_F(DocTest, UndoCallbackSetsModifiedFromTheNotification) {
    CQuillaneDoc doc;
    UndoNotification n;
    n.modified = 1;
    CQuillaneDoc::OnUndoNotify(&doc, &n);
    EXPECT_TRUE(doc.IsModified());
    n.modified = 0;
    CQuillaneDoc::OnUndoNotify(&doc, &n);
    EXPECT_FALSE(doc.IsModified());
    CDrawRect notADocument;
    CQuillaneDoc::OnUndoNotify(&notADocument, &n);  // ignored
    CQuillaneDoc::OnUndoNotify(nullptr, &n);
}

TEST_F(DocTest, PageCommandsReachTheView) {
    CFakeDocumentView view;
    CQuillaneDoc doc;
    EXPECT_EQ(doc.GetZoomMode(), -1);  // stored while there is no view
    doc.SetZoomMode(3);
    EXPECT_EQ(doc.m_nStoredZoomMode, 3);
    doc.ShowPageOptions();  // no view: nothing happens
    doc.SetView(&view);
    doc.SetZoomMode(5);
    EXPECT_EQ(view.m_nZoomMode, 5);
    EXPECT_EQ(doc.GetZoomMode(), 5);
    doc.ShowPageOptions();
    doc.ShowHeaderFooter(0);
    doc.RecalcView(true);
    EXPECT_EQ(view.m_nPageOptions, 1);
    EXPECT_EQ(view.m_headerFooterCalls, std::vector<int>{0});
    EXPECT_EQ(view.m_recalcs, std::vector<bool>{true});
}

}  // namespace

// ---------------------------------------------------------------- summary

namespace {

// Stand-in for the Document Properties sheet: remembers what it showed and,
// on OK, gives back the texts set here.
class CFakeDocPropertiesDialog : public IDocPropertiesDialog {
public:
    bool Run(CDocPropertiesExchange& values) override {
        ++m_nRuns;
        m_shown = values;
        if (m_bAnswer) values.texts = m_result;
        return m_bAnswer;
    }
    bool m_bAnswer = false;
    CSummaryTexts m_result;
    CDocPropertiesExchange m_shown;
    int m_nRuns = 0;
};

CSummaryTexts SampleTexts() {
    CSummaryTexts t;
    t.title = QStringLiteral("Summer 2026");
    t.subject = QStringLiteral("Holiday");
    t.author = QStringLiteral("Ada Lin");
    t.keywords = QStringLiteral("sea, \u6d77");
    t.comments = QStringLiteral("Two lines\nof comments");
    t.templ = QStringLiteral("Album");
    return t;
}

// Whether files in `folder` keep extended attributes (not every filesystem does).
bool KeepsAttributes(const QString& folder) {
    const QString probe = folder + QStringLiteral("/probe");
    return WriteAll(probe, "x") && fileattr::SetUserAttribute(probe, "user.quillane.probe", "1");
}

}  // namespace

TEST_F(DocTest, DocumentPropertiesShowTheSummaryAndOkIsOneUndoableChange) {
    TestDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nPageCount = 3;
    // A text box's words count, spaces not among the characters.
    auto box = std::make_unique<CDrawRect>(CRect(0, 0, 10, 10));
    box->m_strRtf = QStringLiteral("{\\rtf1\\ansi Hello big\\par  world}");
    doc.AddObject(std::move(box));
    doc.SetModifiedFlag(false);
    CFakeDocPropertiesDialog sheet;
    ScopedInstall<IDocPropertiesDialog> install(InstallDocPropertiesDialog, &sheet);

    // Cancel: what a new document shows, and nothing changes.
    EXPECT_TRUE(doc.Commands().Run(cmd::kDocumentProperties));
    ASSERT_EQ(sheet.m_nRuns, 1);
    const CDocPropertiesExchange& shown = sheet.m_shown;
    EXPECT_EQ(shown.texts, CSummaryTexts());
    EXPECT_EQ(shown.appName, QStringLiteral("Quillane"));
    EXPECT_EQ(shown.revision, QStringLiteral("0"));
    EXPECT_EQ(shown.editTime, QStringLiteral("0 min"));
    EXPECT_EQ(shown.pages, QStringLiteral("3"));
    EXPECT_EQ(shown.words, QStringLiteral("3"));
    EXPECT_EQ(shown.chars, QStringLiteral("13"));
    EXPECT_FALSE(shown.created.isEmpty());
    EXPECT_TRUE(shown.lastPrinted.isEmpty());
    EXPECT_TRUE(shown.lastSaved.isEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());

    // OK with new texts: kept, modified, and Undo/Redo trade them.
    sheet.m_bAnswer = true;
    sheet.m_result = SampleTexts();
    doc.Commands().Run(cmd::kDocumentProperties);
    EXPECT_EQ(doc.m_pSummInfo->Texts(), SampleTexts());
    EXPECT_TRUE(doc.IsModified());
    Undo(doc);
    EXPECT_EQ(doc.m_pSummInfo->Texts(), CSummaryTexts());
    EXPECT_FALSE(doc.IsModified());
    Redo(doc);
    EXPECT_EQ(doc.m_pSummInfo->Texts(), SampleTexts());
    EXPECT_TRUE(doc.IsModified());

    // OK without a change records nothing.
    ASSERT_TRUE(doc.DoSave(Path("props.qlx")));
    doc.Commands().Run(cmd::kDocumentProperties);
    EXPECT_FALSE(doc.IsModified());
}

// The layout file has no room for the summary: it goes to the saved file's
// extended attributes and comes back on open; the layout bytes stay as
// they were, and a file without attributes opens with a fresh summary.
TEST_F(DocTest, SummarySurvivesSaveAndOpenBesideAnUnchangedLayoutFile) {
    if (!KeepsAttributes(m_dir.path())) GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    const QString path = Path("summary.qlx");
    QDateTime created;
    {
        CQuillaneDoc writer;
        ASSERT_TRUE(writer.OnNewDocument());
        ASSERT_TRUE(writer.DoSave(Path("before.qlx")));
        writer.m_pSummInfo->SetTexts(SampleTexts());
        ASSERT_TRUE(writer.DoSave(path));
        created = writer.m_pSummInfo->GetCreated();
        EXPECT_EQ(ReadAll(path), ReadAll(Path("before.qlx")));
    }
    CQuillaneDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const CDocSummaryInfo& info = *doc.m_pSummInfo;
    EXPECT_EQ(info.Texts(), SampleTexts());
    EXPECT_EQ(info.GetRevNum(), QStringLiteral("2"));  // the writer saved twice
    EXPECT_EQ(info.GetLastAuthor(), CDocSummaryInfo::CurrentUser());
    EXPECT_EQ(info.GetAppName(), QStringLiteral("Quillane"));
    EXPECT_EQ(info.GetCreated(), created);
    EXPECT_TRUE(info.GetLastSaved().isValid());
    EXPECT_FALSE(info.GetLastPrinted().isValid());
    EXPECT_FALSE(doc.IsModified());
    // Every save counts a revision.
    ASSERT_TRUE(doc.DoSave(path));
    CQuillaneDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(again.m_pSummInfo->GetRevNum(), QStringLiteral("3"));
    EXPECT_EQ(again.m_pSummInfo->Texts(), SampleTexts());

    // The same layout written where no attributes came with it.
    const QString plain = Path("plain.qlx");
    ASSERT_TRUE(WriteAll(plain, ReadAll(path)));
    m_boxes.Clear();
    ASSERT_TRUE(again.OnOpenDocument(plain));
    EXPECT_EQ(again.m_pSummInfo->Texts(), CSummaryTexts());
    EXPECT_EQ(again.m_pSummInfo->GetRevNum(), QStringLiteral("0"));
    EXPECT_EQ(m_boxes.Count(), 0);
}

// A long comment that the filesystem keeps (some keep 64 KiB in one
// attribute) comes back whole, and the next save keeps it whole too.
TEST_F(DocTest, ALongCommentComesBackAsItWasStored) {
    // The shared-memory filesystem keeps large attributes where ext4 does not.
    QTemporaryDir shm(QStringLiteral("/dev/shm/ql-summary-XXXXXX"));
    if (!shm.isValid()) GTEST_SKIP() << "no /dev/shm";
    const QString probe = shm.filePath(QStringLiteral("probe"));
    if (!WriteAll(probe, "x") || !fileattr::SetUserAttribute(probe, "user.quillane.probe", QByteArray(12000, 'x')))
        GTEST_SKIP() << "no filesystem here keeps attributes of 12000 bytes";
    CSummaryTexts texts = SampleTexts();
    // 5,000 characters in 11,000 bytes.
    texts.comments = QString(3000, QChar(u'\u6d77')) + QLatin1Char('\n') + QString(1999, QLatin1Char('c'));
    const QString path = shm.filePath(QStringLiteral("long.qlx"));
    {
        CQuillaneDoc writer;
        ASSERT_TRUE(writer.OnNewDocument());
        writer.m_pSummInfo->SetTexts(texts);
        ASSERT_TRUE(writer.DoSave(path));
    }
    EXPECT_EQ(m_boxes.Count(), 0);
    for (int round = 0; round < 2; ++round) {
        CQuillaneDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.m_pSummInfo->Texts().comments, texts.comments) << round;
        ASSERT_TRUE(doc.DoSave(path));
    }
}

// Document properties the filesystem has no room for: a comment longer
// than one attribute holds anywhere, and one longer than ext4 keeps beside
// a file (all of a file's attributes share one block of about 4 KiB). The
// save fails before the layout is replaced and says why in words, not in
// the system's ("No space left on device" with the disk far from full);
// the file keeps its layout and the properties stored before; the texts
// stay in the document, which stays modified.
TEST_F(DocTest, PropertiesWithoutRoomFailTheSaveAndKeepWhatWasStored) {
    if (!KeepsAttributes(m_dir.path())) GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    const struct {
        int length;
        QString said;
    } cases[] = {
        {70000, QStringLiteral("The text of \"Comments\" is longer than the 64 KiB that one file attribute holds.")},
        {6000, QStringLiteral("This file system keeps only about 4 KB of document properties with a file.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString path = Path(QStringLiteral("long%1.qlx").arg(c.length));
        const QString probe = Path(QStringLiteral("probe"));
        if (c.length < 65536 && fileattr::SetUserAttribute(probe, "user.quillane.probe", QByteArray(c.length, 'c')))
            continue;  // this filesystem keeps it
        CQuillaneDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_pSummInfo->SetTexts(SampleTexts());
        ASSERT_TRUE(doc.DoSave(path));
        const QByteArray saved = ReadAll(path);
        const std::map<QByteArray, QByteArray> stored = testattr::Attributes(path);
        CSummaryTexts texts = SampleTexts();
        texts.title = QStringLiteral("Winter");
        texts.comments = QString(c.length, QLatin1Char('c'));
        doc.m_pSummInfo->SetTexts(texts);
        doc.AddObject(std::make_unique<CDrawRect>(CRect(0, 0, 10, 10)));
        m_boxes.Clear();
        EXPECT_FALSE(doc.DoSave(doc.GetPathName()));
        ASSERT_EQ(m_boxes.Count(), 1);
        EXPECT_TRUE(m_boxes.Last().text.startsWith(QStringLiteral("Cannot save the file \"%1\": %2").arg(path, c.said)))
            << m_boxes.Last().text.toStdString();
        EXPECT_EQ(ReadAll(path), saved);
        EXPECT_EQ(testattr::Attributes(path), stored);
        EXPECT_EQ(doc.m_pSummInfo->Texts(), texts);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QFileInfo(path).fileName()).size(),
                  1);
    }
}

// A layout shared with one other person by an ACL and tagged by the file
// manager, saved again as Save does (over its own name): the same ACL, the
// same foreign attributes, the same mode, and the layout's own properties
// written anew.
TEST_F(DocTest, ASaveKeepsTheLayoutsAclAndTags) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/doc-acl-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const struct {
        const char* name;
        bool acl, tags;
    } cases[] = {{"plain.qlx", false, false},
                 {"shared.qlx", true, false},
                 {"tagged.qlx", false, true},
                 {"both.qlx", true, true}};
    // The file's attributes but the layout's own.
    const auto foreign = [](const QString& path) {
        std::map<QByteArray, QByteArray> all = testattr::Attributes(path);
        std::erase_if(all, [](const auto& a) { return fileattr::IsOwnAttribute(a.first); });
        return all;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QLatin1String(c.name));
        CQuillaneDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.DoSave(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        if (c.acl) {
            ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, testattr::SharedWithUser(12345)));
        }
        if (c.tags) {
            ASSERT_TRUE(testattr::SetAttribute(path, "user.xdg.tags", "album,shared"));
            ASSERT_TRUE(testattr::SetAttribute(path, "user.xdg.comment", "for the family"));
        }
        const std::map<QByteArray, QByteArray> before = foreign(path);
        EXPECT_EQ(before.size(), size_t(c.acl) + 2 * size_t(c.tags));
        const unsigned mode = testattr::Mode(path);

        doc.SetModifiedFlag(true);
        ASSERT_TRUE(doc.DoSave(doc.GetPathName()));
        EXPECT_EQ(foreign(path), before);
        EXPECT_EQ(testattr::Mode(path), mode);
        EXPECT_EQ(fileattr::UserAttribute(path, "user.quillane.revision"), QByteArray("2"));
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(DocTest, PageBackgroundColourIsOneUndoableChange) {
    TestDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.PageColor(), RGB(255, 255, 255));
    doc.SetBackgroundColor(RGB(10, 20, 30));
    EXPECT_EQ(doc.m_crBackground, RGB(10, 20, 30));
    EXPECT_EQ(doc.PageColor(), RGB(10, 20, 30));
    EXPECT_TRUE(doc.IsModified());
    Undo(doc);
    EXPECT_EQ(doc.m_crBackground, RGB(255, 255, 255));
    EXPECT_FALSE(doc.IsModified());
    // A layout that names no colour has white pages.
    doc.m_crBackground = CLR_NONE_COLOR;
    EXPECT_EQ(doc.PageColor(), RGB(255, 255, 255));
}

// A new layout whose properties no filesystem keeps is not made at all;
// once the texts fit, the same Save As makes it with them.
TEST_F(DocTest, PropertiesWithoutRoomMakeNoNewLayout) {
    const QString path = Path("refused.qlx");
    CSummaryTexts texts = SampleTexts();
    texts.comments = QString(70000, QLatin1Char('c'));
    CQuillaneDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_pSummInfo->SetTexts(texts);
    EXPECT_FALSE(doc.DoSave(path));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(path));
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("64 KiB"))) << m_boxes.Last().text.toStdString();
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(doc.m_pSummInfo->Texts(), texts);
    EXPECT_EQ(doc.m_pSummInfo->GetRevNum(), QStringLiteral("0"));
    if (!KeepsAttributes(m_dir.path())) return;
    doc.m_pSummInfo->SetTexts(SampleTexts());
    ASSERT_TRUE(doc.DoSave(path));
    CQuillaneDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(again.m_pSummInfo->Texts(), SampleTexts());
    EXPECT_EQ(again.m_pSummInfo->GetRevNum(), QStringLiteral("1"));
}

// A save killed after its new file was made and before it took the name
// leaves the layout with the properties it had; a completed one leaves
// the new layout with the new ones.
TEST_F(DocTest, ASaveKilledBeforeItEndsLeavesTheOldPropertiesAndOneThatEndsTheNew) {
    if (!KeepsAttributes(m_dir.path())) GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    const QString path = Path("killed.qlx");
    TestDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_pSummInfo->SetTexts(SampleTexts());
    ASSERT_TRUE(doc.DoSave(path));
    const QByteArray saved = ReadAll(path);
    CSummaryTexts texts = SampleTexts();
    texts.title = QStringLiteral("Winter");
    doc.m_pSummInfo->SetTexts(texts);
    doc.m_nPageCount = 7;

    const pid_t pid = ::fork();
    if (pid == 0) {
        doc.m_bKillWhileWriting = true;
        doc.DoSave(path);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    CDocSummaryInfo read;
    ASSERT_TRUE(read.ReadFromFile(path));
    EXPECT_EQ(ReadAll(path), saved);
    EXPECT_EQ(read.Texts(), SampleTexts());
    EXPECT_EQ(read.GetRevNum(), QStringLiteral("1"));
    // What it left beside would have taken the name with its properties.
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp-"));
    ASSERT_EQ(left.size(), 1);
    CDocSummaryInfo unfinished;
    ASSERT_TRUE(unfinished.ReadFromFile(m_dir.filePath(left.front())));
    EXPECT_EQ(unfinished.Texts(), texts);
    EXPECT_EQ(unfinished.GetRevNum(), QStringLiteral("2"));

    ASSERT_TRUE(doc.DoSave(path));
    ASSERT_TRUE(read.ReadFromFile(path));
    EXPECT_NE(ReadAll(path), saved);
    EXPECT_EQ(read.Texts(), texts);
    EXPECT_EQ(read.GetRevNum(), QStringLiteral("2"));
}

// Alice's layout, shared with Bob through its ACL in a folder Bob may
// write: Bob's save leaves it Alice's, in her group, with its ACL and mode,
// and with the properties of Bob's save.
TEST_F(DocTest, ALayoutSharedThroughItsAclStaysItsOwnersWhenAnotherUserSavesIt) {
    if (!testuser::CanSwitchUsers()) GTEST_SKIP() << "only root can play another user";
    QTemporaryDir dir(testuser::ReachableRoot(testattr::TempRoot()) + QStringLiteral("/doc-users-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    constexpr uid_t kAlice = 2001, kBob = 2002;
    const QString path = dir.filePath(QStringLiteral("shared.qlx"));
    const QByteArray native = QFile::encodeName(path);
    {
        CQuillaneDoc alice;
        ASSERT_TRUE(alice.OnNewDocument());
        ASSERT_TRUE(alice.DoSave(path));
    }
    ASSERT_EQ(::chown(native.constData(), kAlice, kAlice), 0);
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);
    ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, testattr::SharedWithUser(kBob)));
    struct stat before {};
    ASSERT_EQ(::stat(native.constData(), &before), 0);
    const QByteArray acl = testattr::Attributes(path).at(testattr::kAccessAcl);

    EXPECT_EQ(testuser::RunAs(kBob, kBob, 002,
                              [&] {
                                  CQuillaneDoc bob;
                                  if (!bob.OnOpenDocument(path)) return 1;
                                  bob.m_pSummInfo->SetTexts(SampleTexts());
                                  bob.AddObject(std::make_unique<CDrawRect>(CRect(0, 0, 10, 10)));
                                  return bob.DoSave(path) ? 0 : 2;
                              }),
              0);
    struct stat after {};
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kAlice);
    EXPECT_EQ(after.st_gid, kAlice);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_GT(after.st_size, before.st_size);
    EXPECT_EQ(testattr::Attributes(path).at(testattr::kAccessAcl), acl);
    CDocSummaryInfo read;
    ASSERT_TRUE(read.ReadFromFile(path));
    EXPECT_EQ(read.Texts(), SampleTexts());
    EXPECT_EQ(read.GetRevNum(), QStringLiteral("2"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("shared.qlx")});
}
