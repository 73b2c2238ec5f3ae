#pragma once
// The layout document: pages with their layout records, the page objects,
// header and footer, paper and printer settings, and the registration with
// the undo manager. It works with or without a view; with one it keeps the
// view and the page layout window informed around every change of contents.

#include "quillane/document/commandregistry.h"
#include "quillane/document/docgeometry.h"
#include "quillane/document/document.h"
#include "quillane/document/headerfootertext.h"

#include "platform/print/devmode.h"
#include "platform/print/printerservice.h"

#include <QString>
#include <QStringList>

class QDateTime;

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace quillane {

class CDocSummaryInfo;
class CDrawObj;
class CSaveProgress;
class IDocumentView;
class IPageWindow;
struct CPageLayout;
struct CPageLayoutChange;
struct UndoNotification;

class CQuillaneDoc : public CDocument {
public:
    static const CRuntimeClass classCQuillaneDoc;
    const CRuntimeClass* GetRuntimeClass() const override { return &classCQuillaneDoc; }
    static CObject* CreateObject();

    // Set at start-up before the first document exists: the first New then
    // does not clear an undo history (there is none yet).
    static bool s_bFirstInit;

    CQuillaneDoc();
    ~CQuillaneDoc() override;

    // --- framework -------------------------------------------------------
    // New: default contents (one Contact Sheet page), fresh undo history and
    // summary, the default printer. Fails (with "Fail to create new
    // document!") when the document cannot be set up or cannot register with
    // the undo manager; it is then left as a default, unmodified document.
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    // Saves and makes the saved state the unmodified one of the undo history.
    bool OnSaveDocument(const QString& path) override;
    // Save (path given) and Save As (empty path: the save dialog of the view).
    virtual bool DoSave(const QString& path, bool replace = true);
    // The layout file. Loading runs on a document that Open has just reset.
    void Serialize(CArchive& ar) override;
    void SerializePageLayout(CArchive& ar, CPageLayout& rec);

    // The oldest version string whose file form holds the document (a pass
    // over the edit records of every picture); saving writes it.
    QString VersionToWrite() const;

    // The one message that names the picture files a layout opened without
    // (their stored pictures are shown): the first ten paths and how many
    // more there are.
    static QString MissingPicturesMessage(const QStringList& paths);
    static constexpr int kMissingPicturesListed = 10;

    // The name Save As proposes for a document without a path.
    QString ProposedSaveName() const;

    // --- life cycle --------------------------------------------------------
    void SetDefaults();
    void CreateDefaultLayouts();
    void ClearContents();

    // --- view ----------------------------------------------------------------
    void SetView(IDocumentView* view) { m_pView = view; }
    IDocumentView* GetView() const { return m_pView; }
    IPageWindow* GetPageWindow() const;
    // The view's zoom mode, or the stored one while there is no view.
    int GetZoomMode() const;
    void SetZoomMode(int mode);
    void RecalcView(bool flush);
    // The document's commands: the view modes and their cycle, printing and
    // the page options, header and footer, the document's properties, undo
    // and redo.
    CCommandSet& Commands() { return m_commands; }
    // View mode 0 Fit Width .. 5 Four Pages: rendering paused around the
    // change of pages per row and zoom mode, then the view laid out afresh.
    void SetViewMode(int mode);
    // The next view mode in the cycle Fit Width .. Four Pages.
    void NextViewMode();
    bool CanUndo() const;
    bool CanRedo() const;
    void ShowPageOptions();
    void ShowHeaderFooter(int header);
    // The "Document Properties" sheet; on OK its Summary texts become the
    // document's as one undoable change.
    void ShowDocProperties();
    // The colour of the pages (screen and print) as one undoable change.
    void SetBackgroundColor(COLORREF color);
    // The header (header set) or footer block as its page edits it, with its
    // distance from the page edge and height in millimetres.
    CHeaderFooterValues GetHeaderFooterValues(bool header) const;
    // Takes both edited blocks back (millimetres to page units), records
    // `edited` as the date and time of both blocks' "#dt" and "#tm" fields
    // and marks the document modified. The caller has made the undoable
    // header/footer command first.
    void SetHeaderFooterValues(const CHeaderFooterValues& header, const CHeaderFooterValues& footer,
                               const QDateTime& edited);
    // Whether the header or footer starts nearer the page edge than the
    // printer can print (then HeaderFooterMarginWarning is shown).
    bool HeaderFooterExceedsPrintable() const;
    static QString HeaderFooterMarginWarning();
    // What a print job records before it draws: the printer's resolution
    // (dots per inch, which frame widths and header and footer borders are
    // converted with), the print mode chosen in the print dialog (0 Normal,
    // 1 Optimize, 2 Alpha; others count as 0) and the last-printed time.
    void BeginPrinting(int dpiX, int dpiY, int printMode);

    // --- page objects ------------------------------------------------------
    // Appends (on top), takes ownership, marks modified. Returns the object.
    CDrawObj* AddObject(std::unique_ptr<CDrawObj> obj);
    // Inserts before `anchor` (at the end when null or not in the list).
    CDrawObj* InsertObject(std::unique_ptr<CDrawObj> obj, const CDrawObj* anchor);
    // Takes an object out of the list (ownership goes to the caller), drops it
    // from the window's selection and marks modified, also when it was not in
    // the list (then the result is null).
    std::unique_ptr<CDrawObj> RemoveObject(CDrawObj* obj);
    const std::vector<std::unique_ptr<CDrawObj>>& GetObjects() const { return m_objects; }
    std::vector<std::unique_ptr<CDrawObj>>& Objects() { return m_objects; }
    // Draws the objects of one page in list order, and the trackers of the
    // selected ones on screen.
    void DrawPage(QPainter* dc, IPageWindow* wnd, int page, CRect pageRect);
    // The topmost object of the page under `pt` (window client coordinates).
    CDrawObj* ObjectAt(const CPoint& pt, IPageWindow* wnd = nullptr);

    // --- page layout records -------------------------------------------------
    // The record of `page`, else the last record, null without records.
    CPageLayout* FindPageLayout(int page) const;
    std::vector<std::unique_ptr<CPageLayout>>& PageLayouts() { return m_pageLayouts; }
    const std::vector<std::unique_ptr<CPageLayout>>& PageLayouts() const { return m_pageLayouts; }
    CPageLayout* GetDefaultLayout() const { return m_pDefaultLayout.get(); }
    // The default record, made with the values of a new document when the
    // document has none yet.
    CPageLayout& EnsureDefaultLayout();
    // A change of layout for pages first..last: the default record and every
    // record of the range take it, the range becomes the arrange range, and
    // the objects on those pages lose their cached renderings. A document
    // without records gets one (with no cells) to arrange into. The caller
    // has made the undoable change-layout command first.
    void ApplyPageLayout(int first, int last, const CPageLayoutChange& change);
    // Whether the change leaves every Contact Sheet page of the range (and
    // the layout new pages take) cells on the page (CPageLayout::GridFits).
    bool PageLayoutFits(int first, int last, const CPageLayoutChange& change) const;
    // What a layout change says when a grid or a print size does not fit
    // the paper.
    static QString LayoutExceedsPaperMessage();

    // --- file names -------------------------------------------------------------
    static QString GetFileExtension(const QString& path);
    // A version string as a decimal number: its leading digits and decimal
    // point ("2.10" -> 2.1, "1.55b" -> 1.55, "x" -> 0).
    static double VersionNumber(const QString& version);

    // --- printer ----------------------------------------------------------------
    // The default printer of the printer service becomes the document's
    // (name, settings block, device names, paper name, printable margins,
    // page and paper size); 1 on success, 0 (with a message) when there is
    // none.
    int LoadDefaultPrinter();
    // The message of every printer command when no printer is installed.
    static QString NoPrinterMessage();
    const CDevMode* GetDevMode() const { return m_devMode ? &*m_devMode : nullptr; }
    void SetDevMode(std::optional<CDevMode> devMode) { m_devMode = std::move(devMode); }
    // The layout's paper as a settings block: its own block; for a layout
    // stored without one, a block that describes its page (the paper id it
    // notes when that paper has the page's size, else the standard paper of
    // that size, else a user size; landscape when the page is wider than
    // high) and names no printer.
    CDevMode PaperDevMode() const;
    // The printer the layout prints and is set up on: the one it names when
    // that is installed, else the service's default; nullopt without any.
    std::optional<PrinterCaps> UsedPrinter() const;
    // The block for `printer`: the layout's own when it is that printer's,
    // else that printer's settings with the layout's paper, paper size and
    // orientation, so that the page keeps its paper on any printer.
    CDevMode DevModeFor(const PrinterCaps& printer) const;
    void FreePrinterPapers();
    // The paper table of the document's printer (ids, names, sizes, the
    // user-size flag); the paper map is emptied.
    void LoadPrinterPapers();
    // 1 when the printer has the paper (by id, or by size within 0.1 mm when
    // it takes user sizes), noting the pair in the paper map.
    int FindPrinterPaper(int paperId, float widthMm, float heightMm);
    // The printer's id for a requested one; DMPAPER_USER when none is known.
    int MapPaperId(int paperId) const;
    // 1 when the settings block names that paper (and size, for user sizes).
    int IsPaperSelected(int paperId, float widthMm, float heightMm) const;
    int IsOrientation(int orientation) const;
    // A margin (page units) against a length in 1/10 mm: equal within one.
    static bool MarginEquals(float margin, double tenthMm);
    // 0 when all four margins are 10 mm, 1 when they are the printer's
    // minimums, 2 otherwise.
    int MarginMode() const;
    // The unprintable border (mm) of a printer with the given settings;
    // nullopt when the printer or its paper is unknown.
    static std::optional<CMarginsF> PrinterMinimumMargins(const QString& printer, const CDevMode& devMode);
    // The printable margins of the document's printer now; false (margins
    // kept) when it cannot say.
    bool RefreshPrintableMargins();

    // --- undo ----------------------------------------------------------------------
    // The document's undo callback: the modified flag follows the history.
    static void OnUndoNotify(CObject* target, const UndoNotification* n);

    // --- automatic arrangement (arrange.cpp) -----------------------------------------
    // Places the objects of the arrange range (scope ARRANGE_SCOPE_RANGE) or
    // of every page (ARRANGE_SCOPE_ALL, objects stay on their pages) into the
    // cells of their pages' layout records, adding pages with the same layout
    // while objects are left over. Text boxes made for empty caption cells are
    // appended to `newTextBoxes` when given (the document owns them). No object
    // is lost: what no page takes goes back unchanged, and when a By Size page
    // takes nothing the print sizes that do not fit are reported. The view is
    // recomputed at the end (`recalc` flushes its cached renderings).
    void ArrangeObjects(int recalc, int scope, std::vector<CDrawObj*>* newTextBoxes);
    // 0 when an object of a By Size page is wider or taller than the area
    // inside the given margins of a page of the given size, or a Contact
    // Sheet page's grid would leave its cells no room there, else 1.
    int ObjectsFitPage(float pageWidth, float pageHeight, float left, float top, float right, float bottom) const;
    // Whether margins (page units, none negative) leave some page between
    // them on a page of the given size; margins that meet or cross would
    // turn every cell, the header and the footer inside out.
    static bool MarginsLeavePage(float pageWidth, float pageHeight, const CMarginsF& margins);
    // What a paper, margin or arrangement change says when it would leave an
    // object, or the page itself, no room.
    static QString NoFitMessage();
    // The last page of the run of pages from `start` on that share one layout
    // (objects deleted from a page flow up to it).
    int GetFlowEndPage(int start) const;

    // Fields (lengths in page units of 1/100 inch unless said otherwise).
    std::unique_ptr<CDocSummaryInfo> m_pSummInfo;
    QString m_strVersionRead;
    QString m_strVersionWritten;
    int m_nPageCount = 1;
    int m_nPagesPerRow = 1;
    float m_fHeaderOffset = 0;
    float m_fFooterOffset = 0;
    float m_fHeaderHeight = 0;
    float m_fFooterHeight = 0;
    CHeaderFooterText m_header;
    CHeaderFooterText m_footer;
    int m_nArrangeFirstPage = 1;
    int m_nArrangeLastPage = 1;
    CMarginsF m_margins;  // layout margins
    CMarginsF m_rulerMarkers;
    CMarginsF m_printableMargins;  // millimetres
    int m_nPaperWidth = 0;
    int m_nPaperHeight = 0;
    float m_fPageWidth = 0;
    float m_fPageHeight = 0;
    int m_nVScroll = 0;    // zoomed pixels
    float m_fHOffset = 0;  // zoomed pixels
    int m_nLegacyRows = 4;
    int m_nLegacyCols = 3;
    float m_fLegacySpacingX = 0;
    float m_fLegacySpacingY = 0;
    int m_nCurrentPage = 1;
    QString m_strPrinterName;
    CDevNames m_deviceNames;
    int m_nLogPixelsX = 72;
    int m_nLogPixelsY = 0;
    QString m_strPaperName;
    int m_nPaperId = 0;
    int m_nStartupValue = 0;
    int m_bAllCaptionCells = 0;
    int m_nStoredZoomMode = -1;
    // The printer block of the layout file last read, as stored there (the
    // document may have taken another printer); none when it had none.
    struct StoredPrinter {
        QString name;
        uint32_t devModeSize = 0;
    };
    std::optional<StoredPrinter> m_storedPrinter;
    // Papers of the document printer: ids and sizes in 0.1 mm.
    std::vector<uint16_t> m_paperIds;
    std::vector<CPoint> m_paperSizes;
    std::vector<std::pair<uint16_t, uint16_t>> m_paperMap;  // (requested id, printer id)
    int m_nPrintMode = 0;                                   // 0 Normal, 1 Optimize, 2 Alpha
    int m_bUserSize = 0;
    int m_bNewLayout = 0;
    int m_nUndoDepth = 100;
    COLORREF m_crBackground = 0xffffff;
    // The colour the pages are filled with on screen and in print (white
    // when the layout names none).
    COLORREF PageColor() const { return IsNoColor(m_crBackground) ? RGB(255, 255, 255) : m_crBackground; }

private:
    // Registers with the undo manager (clearing the history unless this is
    // the first document). False when there is no undo manager.
    bool ResetUndo(bool clearHistory);
    void NewSummary(bool isNew);
    // Keeps the background colour and summary texts in a new undoable
    // command, runs `change` and hands the command to the history.
    void RunDocSettingsCommand(const std::function<void()>& change);
    void AddCommands();
    // Writes the object list's objects (the count is written).
    void StoreObjects(CArchive& ar);
    bool SaveMayTakeName() override;

    IDocumentView* m_pView = nullptr;
    // Picture files the layout being opened refers to but that are not
    // there, each once, in object order; reported after the open.
    QStringList m_missingPictures;
    // The user was told that a save's filesystem refused the document
    // properties (told once, not on every save).
    bool m_bSummaryRefusalTold = false;
    // The progress of the save being made to a file (none while the
    // layout is written elsewhere).
    CSaveProgress* m_pSaveProgress = nullptr;
    std::vector<std::unique_ptr<CPageLayout>> m_pageLayouts;
    std::unique_ptr<CPageLayout> m_pDefaultLayout;
    std::optional<CDevMode> m_devMode;  // the printer's settings block, none until a printer is known
    std::vector<std::unique_ptr<CDrawObj>> m_objects;
    // Last, so that the commands leave the registry before anything they
    // use goes.
    CCommandSet m_commands;
};

// 1-based position of `value` in `list`, 0 when absent.
template <class List, class T>
int FindListIndex(const List& list, const T* value) {
    int i = 1;
    for (const auto& item : list) {
        if (&*item == value) return i;
        ++i;
    }
    return 0;
}

}  // namespace quillane
