/*
 * Carries out the page commands of a layout window: adding, inserting and deleting pages, changing
 * layouts through the Layout dialog or a preset, removing spacing, rearranging objects and going
 * to a page. AddCommands registers each command with the window's command set. Each handler builds
 * a short-lived CPageOperations on the window and runs one operation only while the window has a
 * document. The operations read and write the document's page records and counters, open modal
 * dialogs for input, and pass undoable work to the window's RunCommand. Dialogs work in
 * millimetres, while the document keeps page size, margins and grid spacings in page units, so
 * each crossing converts them.
 */
#include "quillane/layout/pageoperations.h"

#include "quillane/document/arrange.h"
#include "quillane/document/commandids.h"
#include "quillane/document/commandregistry.h"
#include "quillane/document/commands/addpagecommand.h"
#include "quillane/document/commands/changelayoutcommand.h"
#include "quillane/document/commands/deleteobjectscommand.h"
#include "quillane/document/commands/deletepagecommand.h"
#include "quillane/document/commands/insertpagecommand.h"
#include "quillane/document/commands/moveobjectscommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/findpagedlg.h"
#include "quillane/layout/dialogs/layoutdlg.h"
#include "quillane/layout/pagecommandwindow.h"

#include "platform/geometry/geometry.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <utility>

namespace quillane {

namespace {

// The pages a change of the Layout menu applies to, as the user answers:
// every page, or the current one.
std::pair<int, int> PagesToChange(const CQuillaneDoc& doc) {
    // Any answer but Yes limits the change to the current page alone. For example, No on page 3 of
    // 7 gives {3, 3}, while Yes gives {1, 7}.
    const bool all = AfxMessageBox(QCoreApplication::translate("CPageLayoutWnd", "Do changes apply for all pages?"),
                                   MB_YESNO | MB_ICONQUESTION) == IDYES;
    return all ? std::pair{1, doc.m_nPageCount} : std::pair{doc.m_nCurrentPage, doc.m_nCurrentPage};
}

// Grid spacings are stored in page units, so they pass through these factors. Cell sizes and
// by-size spacings stay in millimetres on the record.
float MmToUnits(float mm) { return float(double(mm) * kPageUnitsPerMm); }
float UnitsToMm(float units) { return float(double(units) * kMmPerPageUnit); }

// What the Layout dialog says of a page: the values it is given from the
// page's record and gives back.
struct DialogPage {
    int mode, rows, cols;
    std::vector<std::pair<int, int>> cells;  // caption cell, caption switch
    float rowSpaceMm, colSpaceMm, cellWidthMm, cellHeightMm, sizeSpaceXMm, sizeSpaceYMm;
    int savingMode;
    // Field-by-field equality, with floats compared exactly, lets ChangePageLayout tell whether
    // the dialog came back unchanged. Both sides must therefore be built in the same units.
    bool operator==(const DialogPage&) const = default;
};

// Keeps only the caption cell and caption switch of each cell, in order. Other cell fields, such
// as the skipped flag, therefore never make two pages differ.
std::vector<std::pair<int, int>> CellFlags(const std::vector<CLayoutCell>& cells) {
    std::vector<std::pair<int, int>> flags;
    flags.reserve(cells.size());
    for (const CLayoutCell& c : cells) flags.emplace_back(c.captionCell, c.captionOn);
    return flags;
}

// Converts the record's grid spacings to millimetres so they compare with the dialog's values.
// Cell size and by-size spacings are copied as they are.
DialogPage ShownPage(const CPageLayout& rec) {
    return {rec.m_nArrangeMode,
            rec.m_nRows,
            rec.m_nCols,
            CellFlags(rec.m_cells),
            UnitsToMm(rec.m_fRowSpacing),
            UnitsToMm(rec.m_fColSpacing),
            rec.m_fCellWidth,
            rec.m_fCellHeight,
            rec.m_fSizeColSpacing,
            rec.m_fSizeRowSpacing,
            rec.m_nSavingMode};
}

// Same field order and units as ShownPage, so a dialog filled by FillFromPage and left untouched
// compares equal.
DialogPage ChosenPage(const CLayoutDlg& dlg) {
    return {dlg.m_nArrangeMode, dlg.m_nRows,       dlg.m_nCols,      CellFlags(dlg.m_cells),
            dlg.m_fRowSpace,    dlg.m_fColSpace,   dlg.m_fCellWidth, dlg.m_fCellHeight,
            dlg.m_fSizeSpaceX,  dlg.m_fSizeSpaceY, dlg.m_bSavingMode};
}

// The layout presets of the Layout menu.
struct Preset {
    int id;
    // -1 rows and columns leave the page's grid as it is, since ApplyLayout sets a grid only when
    // both values are positive.
    int rows, cols;
    // ApplyLayout sets a cell size only when both values are positive, so 0 leaves the pages' cell
    // sizes alone.
    float cellWidthMm, cellHeightMm;  // By Size, 0 for grids
    int mode;
};
// Two ids, kManual and kManualMode, both switch to Manual, so both show checked on a Manual page.
// By-Size cell sizes are in millimetres.
constexpr std::array<Preset, 16> kPresets{{
    {cmd::kDefaultLayout, 4, 3, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kFullPage, 1, 1, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kLayout1x2, 1, 2, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kLayout2x1, 2, 1, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kLayout2x2, 2, 2, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kLayout2x3, 2, 3, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kLayout3x2, 3, 2, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kLayout3x3, 3, 3, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kLayout3x4, 3, 4, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kLayout4x4, 4, 4, 0, 0, ARRANGE_CONTACT_SHEET},
    {cmd::kManual, -1, -1, 0, 0, ARRANGE_MANUAL},
    {cmd::kManualMode, -1, -1, 0, 0, ARRANGE_MANUAL},
    {cmd::kBySize3x5, -1, -1, 88.9f, 127.0f, ARRANGE_BY_SIZE},
    {cmd::kBySize4x6, -1, -1, 101.6f, 152.4f, ARRANGE_BY_SIZE},
    {cmd::kBySize5x7, -1, -1, 127.0f, 177.8f, ARRANGE_BY_SIZE},
    {cmd::kBySize8x10, -1, -1, 203.2f, 254.0f, ARRANGE_BY_SIZE},
}};

// Linear search over the table. An unknown id gives nullptr, which ApplyPreset treats as nothing
// to do.
const Preset* FindPreset(int id) {
    const auto it = std::find_if(kPresets.begin(), kPresets.end(), [id](const Preset& p) { return p.id == id; });
    return it == kPresets.end() ? nullptr : &*it;
}

// Whether a record shows a preset: its mode and grid, or its print size
// within a millimetre.
bool ShowsPreset(const CPageLayout& rec, const Preset& p) {
    // A different mode never matches, so a grid preset stays unchecked on a By-Size page even when
    // rows and columns agree.
    if (rec.m_nArrangeMode != p.mode) return false;
    switch (p.mode) {
    // Manual has no grid or size, so the mode alone decides.
    case ARRANGE_MANUAL: return true;
    case ARRANGE_BY_SIZE: {
        // The differences are truncated toward zero. For example, an 89.5 by 127.3 cell against
        // the 88.9 by 127.0 preset gives 0 and 0, and so matches.
        const int dw = int(rec.m_fCellWidth - p.cellWidthMm), dh = int(rec.m_fCellHeight - p.cellHeightMm);
        return dw >= -1 && dw <= 1 && dh >= -1 && dh <= 1;
    }
    default: return rec.m_nRows == p.rows && rec.m_nCols == p.cols;
    }
}

}  // namespace

// Holds only a reference to the window, so an object is made anew for each command run.
CPageOperations::CPageOperations(IPageCommandWindow& wnd) : m_wnd(wnd) {}

// Dereferences the document without a check; the command handlers call operations only after
// GetLayoutDoc returned non-null.
CQuillaneDoc& CPageOperations::Doc() const { return *m_wnd.GetLayoutDoc(); }

// Every callback captures the raw window pointer, so the window must outlive the command set's use
// of these callbacks.
void CPageOperations::AddCommands(IPageCommandWindow& wnd, CCommandSet& commands) {
    IPageCommandWindow* w = &wnd;
    // Counts page records, or gives 0 with no document, so the enable tests below that check for
    // more than 0 never touch a missing document.
    const auto records = [w] { return w->GetLayoutDoc() ? w->GetLayoutDoc()->PageLayouts().size() : size_t(0); };
    // The run callback checks the document again at run time, not only in the enable test. The
    // trailing {} gives the command no check state.
    const auto add = [&](int id, void (CPageOperations::*op)(), std::function<bool()> enabled) {
        commands.Add(id,
                     [w, op] {
                         if (w->GetLayoutDoc()) (CPageOperations(*w).*op)();
                     },
                     std::move(enabled), {});
    };
    // Add Page is offered on the last page.
    add(cmd::kAddPage, &CPageOperations::AddPage,
        [w, records] { return records() > 0 && w->GetLayoutDoc()->m_nCurrentPage == w->GetLayoutDoc()->m_nPageCount; });
    add(cmd::kInsertPage, &CPageOperations::InsertPage, [records] { return records() > 0; });
    // Delete needs two records to be enabled, although DeletePage itself handles a single record
    // by emptying the page.
    add(cmd::kDeletePage, &CPageOperations::DeletePage, [records] { return records() > 1; });
    // Both ids open the Layout dialog through ChangePageLayout. Its reason argument and bool
    // result are not used here.
    for (const int id : {cmd::kChangeLayout, cmd::kOtherLayout})
        commands.Add(
            id,
            [w] {
                if (w->GetLayoutDoc()) CPageOperations(*w).ChangePageLayout(0);
            },
            [records] { return records() > 0; }, {});
    add(cmd::kRearrange, &CPageOperations::Rearrange,
        [w] { return w->GetLayoutDoc() && !w->GetLayoutDoc()->GetObjects().empty(); });
    add(cmd::kGoToPage, &CPageOperations::OnGoToPage, [w] { return w->GetLayoutDoc() != nullptr; });
    add(cmd::kNoSpace, &CPageOperations::NoSpace, [w] { return w->GetLayoutDoc() != nullptr; });
    // The presets: checked while the current page shows one.
    for (const Preset& p : kPresets)
        commands.Add(
            p.id,
            [w, id = p.id] {
                if (w->GetLayoutDoc()) CPageOperations(*w).ApplyPreset(id);
            },
            [records] { return records() > 0; },
            [w, &p] {
                const CQuillaneDoc* doc = w->GetLayoutDoc();
                // A missing document or record leaves the preset unchecked.
                const CPageLayout* rec = doc ? doc->FindPageLayout(doc->m_nCurrentPage) : nullptr;
                return rec && ShowsPreset(*rec, p);
            });
}

// ----------------------------------------------------------------- the Layout dialog

void CPageOperations::PrepareDialog(CLayoutDlg& dlg) const {
    const CQuillaneDoc& doc = Doc();
    // Page size and margins go from page units to the millimetres the dialog shows.
    dlg.m_fPageWidth = float(doc.m_fPageWidth * kMmPerPageUnit);
    dlg.m_fPageHeight = float(doc.m_fPageHeight * kMmPerPageUnit);
    dlg.m_fMargin = {float(doc.m_margins.left * kMmPerPageUnit), float(doc.m_margins.top * kMmPerPageUnit),
                     float(doc.m_margins.right * kMmPerPageUnit), float(doc.m_margins.bottom * kMmPerPageUnit)};
    dlg.m_nPageCount = doc.m_nPageCount;
    dlg.m_nCurrentPage = doc.m_nCurrentPage;
    dlg.m_bNoCurrentPage = 0;
}

void CPageOperations::FillFromPage(CLayoutDlg& dlg, const CPageLayout& rec) {
    dlg.m_nArrangeMode = rec.m_nArrangeMode;
    dlg.m_nRows = rec.m_nRows;
    dlg.m_nCols = rec.m_nCols;
    dlg.m_fCellWidth = rec.m_fCellWidth;
    dlg.m_fCellHeight = rec.m_fCellHeight;
    dlg.m_fSizeSpaceX = rec.m_fSizeColSpacing;
    dlg.m_fSizeSpaceY = rec.m_fSizeRowSpacing;
    dlg.m_bSavingMode = rec.m_nSavingMode;
    dlg.m_cells = rec.m_cells;
    // Skipped flags are cleared on the dialog's copy only, so the dialog starts with no cell
    // marked skipped and the record is left unchanged.
    for (CLayoutCell& c : dlg.m_cells) c.skipped = 0;
    dlg.m_fRowSpace = UnitsToMm(rec.m_fRowSpacing);
    dlg.m_fColSpace = UnitsToMm(rec.m_fColSpacing);
}

std::unique_ptr<CPageLayout> CPageOperations::NewPageRecord(const CLayoutDlg& dlg, int page) const {
    auto rec = std::make_unique<CPageLayout>();
    rec->m_nPage = page;
    // Rows and columns are at least 1, so the record always has cells; for example, a 0 x 3 dialog
    // gives 1 x 3.
    rec->m_nRows = std::max(dlg.m_nRows, 1);
    rec->m_nCols = std::max(dlg.m_nCols, 1);
    // New cells start as {0, 1, 1}, then take caption values for the cells both lists have. For
    // example, a 3 x 3 record built from a 4-cell dialog list copies 4 pairs and keeps the
    // defaults in the other 5.
    rec->m_cells.assign(size_t(rec->m_nRows) * size_t(rec->m_nCols), CLayoutCell{0, 1, 1});
    for (size_t i = 0; i < rec->m_cells.size() && i < dlg.m_cells.size(); ++i) {
        rec->m_cells[i].captionCell = dlg.m_cells[i].captionCell;
        rec->m_cells[i].captionOn = dlg.m_cells[i].captionOn;
    }
    rec->m_nArrangeMode = dlg.m_nArrangeMode;
    // Grid spacings go back into page units; cell size and by-size spacings stay in millimetres.
    rec->m_fRowSpacing = MmToUnits(dlg.m_fRowSpace);
    rec->m_fColSpacing = MmToUnits(dlg.m_fColSpace);
    rec->m_fCellWidth = dlg.m_fCellWidth;
    rec->m_fCellHeight = dlg.m_fCellHeight;
    rec->m_fSizeColSpacing = dlg.m_fSizeSpaceX;
    rec->m_fSizeRowSpacing = dlg.m_fSizeSpaceY;
    rec->m_nSavingMode = dlg.m_bSavingMode;
    rec->m_bNotChosen = 0;
    return rec;
}

void CPageOperations::AddOrInsertPage(bool insert) {
    CQuillaneDoc& doc = Doc();
    CLayoutDlg dlg(m_wnd.DialogParent());
    PrepareDialog(dlg);
    dlg.m_strTitle = insert ? QCoreApplication::translate("CPageLayoutWnd", "Arrange(Insert Page)")
                            : QCoreApplication::translate("CPageLayoutWnd", "Arrange(Add Page)");
    // With no record for the current page, the dialog keeps only the page, margin and count values
    // from PrepareDialog.
    if (const CPageLayout* current = doc.FindPageLayout(doc.m_nCurrentPage)) FillFromPage(dlg, *current);
    if (dlg.exec() != QDialog::Accepted) return;
    // Insert gives the new record the current page's number (3 of 5 stays 3), while Add numbers it
    // after the last (6 of 5).
    const int page = insert ? doc.m_nCurrentPage : doc.m_nPageCount + 1;
    std::unique_ptr<CPageLayout> rec = NewPageRecord(dlg, page);
    if (insert)
        m_wnd.RunCommand(std::make_unique<CInsertPageCommand>(&doc, &m_wnd, std::move(rec)));
    else
        m_wnd.RunCommand(std::make_unique<CAddPageCommand>(&doc, &m_wnd, std::move(rec)));
    // The count is raised after the command has run, so the command sees the count from before the
    // new page.
    doc.m_nPageCount += 1;
    doc.m_nArrangeFirstPage = dlg.m_nFromPage;
    doc.m_nArrangeLastPage = dlg.m_nToPage;
    doc.m_nStartupValue = dlg.m_bNoWizard;
    doc.m_bAllCaptionCells = dlg.m_bAllCaptionCells;
    doc.SetModifiedFlag(true);
    doc.RecalcView(true);
    // The page added is the current page, as a page gone to is: the page
    // commands (Insert Text on a Manual page) act on it.
    m_wnd.MakePageCurrent(page);
    // Only Add scrolls to the new page, and it recalculates the view once more after scrolling.
    if (!insert) {
        m_wnd.ScrollToPage(page);
        doc.RecalcView(true);
    }
    m_wnd.InvalidateAll();
}

void CPageOperations::AddPage() { AddOrInsertPage(false); }

void CPageOperations::InsertPage() { AddOrInsertPage(true); }

void CPageOperations::DeletePage() {
    CQuillaneDoc& doc = Doc();
    if (AfxMessageBox(QCoreApplication::translate("CPageLayoutWnd", "Are you sure to delete current page?"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int page = doc.m_nCurrentPage;
    // The current page's own record: falling back on another page's record
    // would delete that page instead.
    CPageLayout* rec = FindExactPageLayoutIn(doc.PageLayouts(), page);
    // Without an exact record, nothing is deleted and the document stays unmodified.
    if (!rec) return;
    if (doc.PageLayouts().size() < 2) {
        // A layout keeps one page: deleting the only page empties it.
        std::vector<CDrawObj*> onPage;
        for (const auto& o : doc.GetObjects())
            if (o->m_nPage == page) onPage.push_back(o.get());
        // A single page with no objects returns before anything is marked modified.
        if (onPage.empty()) return;
        m_wnd.ClearSelection();
        m_wnd.RunCommand(std::make_unique<CDeleteObjectsCommand>(&doc, &m_wnd, onPage));
    } else {
        // Both branches clear the selection before the command removes the objects or the page.
        m_wnd.ClearSelection();
        m_wnd.RunCommand(std::make_unique<CDeletePageCommand>(&doc, &m_wnd, rec));
    }
    doc.SetModifiedFlag(true);
    doc.RecalcView(true);
    m_wnd.InvalidateAll();
}

// Returns false when the dialog is cancelled or the layout does not fit, and true when the change
// is applied or nothing changed. reason is ignored.
bool CPageOperations::ChangePageLayout(int reason) {
    static_cast<void>(reason);
    CQuillaneDoc& doc = Doc();
    CLayoutDlg dlg(m_wnd.DialogParent());
    PrepareDialog(dlg);
    // GetPageLayout may return another page's record, so the dialog is filled only from a record
    // numbered as the current page.
    if (const CPageLayout* rec = m_wnd.GetPageLayout(doc.m_nCurrentPage); rec && rec->m_nPage == doc.m_nCurrentPage) {
        FillFromPage(dlg, *rec);
        if (rec->m_nArrangeMode == ARRANGE_CONTACT_SHEET) {
            // The caption switches of the pictures now on the page.
            size_t k = 0;
            for (const auto& o : doc.GetObjects()) {
                const auto* picture = dynamic_cast<const CDrawImage*>(o.get());
                if (!picture || picture->m_nPage != doc.m_nCurrentPage) continue;
                if (k >= dlg.m_cells.size()) break;
                dlg.m_cells[k++].captionOn = picture->m_bHasCaption;
            }
        }
    }
    if (dlg.exec() != QDialog::Accepted) return false;
    // From and To come from the dialog, so the change may cover pages other than the current one.
    const int first = dlg.m_nFromPage, last = dlg.m_nToPage;
    // OK on the page's own layout, for that page alone, changes nothing.
    const CPageLayout* current = FindExactPageLayoutIn(doc.PageLayouts(), doc.m_nCurrentPage);
    // A record marked not chosen always goes on to be applied, even when its values are identical.
    if (current && !current->m_bNotChosen && first == doc.m_nCurrentPage && last == doc.m_nCurrentPage &&
        ChosenPage(dlg) == ShownPage(*current))
        return true;
    CPageLayoutChange change;
    change.mode = dlg.m_nArrangeMode;
    // Rows and columns are at least 1, as for a new page.
    change.grid = CPageLayoutChange::Grid{std::max(dlg.m_nRows, 1), std::max(dlg.m_nCols, 1)};
    // The cells carry only caption values, with the third field set to 0.
    for (const CLayoutCell& c : dlg.m_cells) change.cells.push_back(CLayoutCell{c.captionCell, c.captionOn, 0});
    // Spacings the user left alone keep the page's exact value.
    const float rowSpacing = current ? UnitsFromShownMm(current->m_fRowSpacing, dlg.m_fRowSpace)
                                     : MmToUnits(dlg.m_fRowSpace);
    const float colSpacing = current ? UnitsFromShownMm(current->m_fColSpacing, dlg.m_fColSpace)
                                     : MmToUnits(dlg.m_fColSpace);
    change.gridSpacing = CPageLayoutChange::Spacing{rowSpacing, colSpacing};
    change.cellSize = CPageLayoutChange::Size{dlg.m_fCellWidth, dlg.m_fCellHeight};
    // Spacing takes the row value first, so the dialog's Y value leads, matching how FillFromPage
    // filled it.
    change.sizeSpacing = CPageLayoutChange::Spacing{dlg.m_fSizeSpaceY, dlg.m_fSizeSpaceX};
    change.savingMode = dlg.m_bSavingMode;
    // The fit is checked before any command runs, so a refusal leaves the document untouched.
    if (!doc.PageLayoutFits(first, last, change)) {
        AfxMessageBox(CQuillaneDoc::LayoutExceedsPaperMessage(), MB_ICONEXCLAMATION);
        return false;
    }
    // ObjectOrder is evaluated as an argument before the lambda applies the layout, so the command
    // holds the object order from before the change.
    m_wnd.RunCommand(std::make_unique<CChangeLayoutCommand>(&doc, &m_wnd, CLayoutCommand::ObjectOrder(doc)), [&] {
        doc.ApplyPageLayout(first, last, change);
        doc.m_nStartupValue = dlg.m_bNoWizard;
        doc.m_bAllCaptionCells = dlg.m_bAllCaptionCells;
    });
    doc.SetModifiedFlag(true);
    doc.RecalcView(true);
    m_wnd.InvalidateAll();
    return true;
}

// Each part is set only when its arguments allow it. Rows or cols of 0 or less keep the grid, and
// a negative spacing keeps the spacings. A cell size of 0 or less keeps the cell sizes, and
// noSizeSpacing sets the by-size spacings to 0.
void CPageOperations::ApplyLayout(int first, int last, int rows, int cols, float rowSpacingMm, float colSpacingMm,
                                  float cellWidthMm, float cellHeightMm, int mode, bool noSizeSpacing) {
    CQuillaneDoc& doc = Doc();
    CPageLayoutChange change;
    change.mode = mode;
    // The template cells: the current page's, else 4 x 4 picture cells with
    // captions.
    if (const CPageLayout* current = m_wnd.GetPageLayout(doc.m_nCurrentPage)) {
        change.cells = current->m_cells;
        // The cells are cut or padded to rows x cols of that record; for example, 12 cells of a 3
        // x 3 record become 9. Padding uses {0, 1, 0}, and a negative product gives no cells.
        change.cells.resize(size_t(std::max(current->m_nRows * current->m_nCols, 0)), CLayoutCell{0, 1, 0});
    } else {
        change.cells.assign(16, CLayoutCell{0, 1, 0});
    }
    if (rows > 0 && cols > 0) change.grid = CPageLayoutChange::Grid{rows, cols};
    if (rowSpacingMm >= 0 && colSpacingMm >= 0)
        change.gridSpacing = CPageLayoutChange::Spacing{MmToUnits(rowSpacingMm), MmToUnits(colSpacingMm)};
    if (cellWidthMm > 0 && cellHeightMm > 0) change.cellSize = CPageLayoutChange::Size{cellWidthMm, cellHeightMm};
    if (noSizeSpacing) change.sizeSpacing = CPageLayoutChange::Spacing{0.0f, 0.0f};
    // A finer grid keeps the pages' spacings, which may leave its cells no
    // room.
    if (!doc.PageLayoutFits(first, last, change)) {
        AfxMessageBox(CQuillaneDoc::LayoutExceedsPaperMessage(), MB_ICONEXCLAMATION);
        return;
    }
    // Unlike ChangePageLayout, this neither recalculates nor invalidates the view. ApplyPreset and
    // NoSpace invalidate after the call.
    m_wnd.RunCommand(std::make_unique<CChangeLayoutCommand>(&doc, &m_wnd, CLayoutCommand::ObjectOrder(doc)),
                     [&] { doc.ApplyPageLayout(first, last, change); });
    doc.SetModifiedFlag(true);
}

void CPageOperations::ApplyPreset(int id) {
    const Preset* p = FindPreset(id);
    if (!p) return;
    CQuillaneDoc& doc = Doc();
    // A By-Size preset is refused before any page range is asked when one cell exceeds the
    // printable area (the page less its margins), compared in page units with 0.01 of slack. For
    // example, a 203.2 mm cell on a 190 mm printable width is refused.
    if (p->mode == ARRANGE_BY_SIZE &&
        (doc.m_fPageWidth - doc.m_margins.left - doc.m_margins.right < MmToUnits(p->cellWidthMm) - 0.01f ||
         doc.m_fPageHeight - doc.m_margins.top - doc.m_margins.bottom < MmToUnits(p->cellHeightMm) - 0.01f)) {
        AfxMessageBox(CQuillaneDoc::LayoutExceedsPaperMessage(), MB_ICONEXCLAMATION);
        return;
    }
    const auto [first, last] = PagesToChange(doc);
    // The preset's -1 rows keep the grid for Manual and By-Size, the -1 spacings keep the pages'
    // spacings, and the 0 cell sizes of grid presets keep cell sizes.
    ApplyLayout(first, last, p->rows, p->cols, -1, -1, p->cellWidthMm, p->cellHeightMm, p->mode);
    m_wnd.InvalidateAll();
}

void CPageOperations::NoSpace() {
    CQuillaneDoc& doc = Doc();
    const CPageLayout* rec = m_wnd.GetPageLayout(doc.m_nCurrentPage);
    if (!rec) return;
    // Mode, grid and cell size are read from the current page and reused for every page in the
    // chosen range.
    const int mode = rec->m_nArrangeMode;
    const int rows = rec->m_nRows, cols = rec->m_nCols;
    const float cellWidth = rec->m_fCellWidth, cellHeight = rec->m_fCellHeight;
    const auto [first, last] = PagesToChange(doc);
    // Every By-Size page of the range loses its gaps, not only the current
    // one, and Undo gives them back with the rest of the change.
    if (mode == ARRANGE_CONTACT_SHEET)
        ApplyLayout(first, last, rows, cols, 0.0f, 0.0f, -1.0f, -1.0f, ARRANGE_CONTACT_SHEET);
    else if (mode == ARRANGE_BY_SIZE)
        ApplyLayout(first, last, -1, -1, -1.0f, -1.0f, cellWidth, cellHeight, ARRANGE_BY_SIZE, true);
    m_wnd.InvalidateAll();
}

void CPageOperations::Rearrange() {
    CQuillaneDoc& doc = Doc();
    // The move command is made first, holding the object order from before ArrangeObjects moves
    // the objects. The document is marked modified even when there are no objects.
    if (!doc.GetObjects().empty()) {
        m_wnd.RunCommand(std::make_unique<CMoveObjectsCommand>(&doc, &m_wnd, CLayoutCommand::ObjectOrder(doc)));
        doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
    }
    m_wnd.InvalidateAll();
    doc.SetModifiedFlag(true);
}

void CPageOperations::OnGoToPage() {
    CQuillaneDoc& doc = Doc();
    CFindPageDlg dlg(m_wnd.DialogParent());
    // Negative values become 0 before conversion to unsigned, which would otherwise wrap to a huge
    // number.
    dlg.m_nPageCount = unsigned(std::max(doc.m_nPageCount, 0));
    dlg.m_nPageNumber = unsigned(std::max(doc.m_nCurrentPage, 0));
    if (dlg.exec() != QDialog::Accepted) return;
    // The answer is clamped to the page count, and 0 becomes 1. For example, 9 of 5 goes to page
    // 5, 0 goes to page 1, and any answer with a count of 0 goes to page 1.
    unsigned target = std::min(dlg.m_nPageNumber, dlg.m_nPageCount);
    if (target == 0) target = 1;
    // The page gone to is the one the page commands (the layout presets) act on.
    m_wnd.MakePageCurrent(int(target));
    m_wnd.ScrollToPage(int(target));
}

}  // namespace quillane
