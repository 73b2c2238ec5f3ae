/*
 * Gives the page commands their shared state. Exchange swaps the kept document-wide page values
 * and default layout with the live ones. TakeRecord and PutRecord move the command's page record
 * between the document's list and m_heldRecord, so that it is owned by one side or the other.
 */
#include "quillane/document/commands/pagecommand.h"

#include "quillane/document/drawobj.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>
#include <utility>

namespace quillane {

CPageCommand::CPageCommand(CQuillaneDoc* doc, IPageWindow* wnd, unsigned nameId, CPageLayout* record,
                           std::unique_ptr<CPageLayout>&& held)
    : CLayoutCommand(doc, wnd, nameId), m_pRecord(record), m_heldRecord(std::move(held)) {}

CPageCommand::~CPageCommand() = default;

bool CPageCommand::KeepDocumentValues() {
    CQuillaneDoc& doc = *m_pDoc;
    m_nCurrentPage = doc.m_nCurrentPage;
    m_nPageCount = doc.m_nPageCount;
    m_nArrangeFirstPage = doc.m_nArrangeFirstPage;
    m_nArrangeLastPage = doc.m_nArrangeLastPage;
    m_nArrangeSetting = doc.m_nStartupValue;
    m_bAllCaptionCells = doc.m_bAllCaptionCells;
    // The layout copy and the object order are taken only when a default layout exists; the plain
    // values above are kept either way.
    if (!doc.GetDefaultLayout()) return false;
    m_defaultCopy = std::make_unique<CPageLayout>(*doc.GetDefaultLayout());
    m_order = ObjectOrder(doc);
    return true;
}

void CPageCommand::Exchange(int scrollPage) {
    CQuillaneDoc& doc = *m_pDoc;
    // The swap needs both copies, so a command that kept no layout leaves the default layout
    // alone.
    if (m_defaultCopy && doc.GetDefaultLayout()) std::swap(*doc.GetDefaultLayout(), *m_defaultCopy);
    std::swap(doc.m_nCurrentPage, m_nCurrentPage);
    std::swap(doc.m_nPageCount, m_nPageCount);
    std::swap(doc.m_nArrangeFirstPage, m_nArrangeFirstPage);
    std::swap(doc.m_nArrangeLastPage, m_nArrangeLastPage);
    std::swap(doc.m_nStartupValue, m_nArrangeSetting);
    std::swap(doc.m_bAllCaptionCells, m_bAllCaptionCells);
    // For the last page the view is recomputed first, and the page count after the swap becomes
    // the page to scroll to. For the current page, the swapped current page is used.
    if (scrollPage == kScrollLastPage) {
        RecalcView();
        scrollPage = doc.m_nPageCount;
    } else if (scrollPage == kScrollCurrentPage) {
        scrollPage = doc.m_nCurrentPage;
    }
    if (m_pWnd) m_pWnd->ScrollToPage(scrollPage);
    RecalcView();
    InvalidateWindow();
}

void CPageCommand::TakeRecord() {
    auto& records = m_pDoc->PageLayouts();
    auto it = std::find_if(records.begin(), records.end(), [this](const auto& r) { return r.get() == m_pRecord; });
    if (it == records.end()) return;
    m_heldRecord = std::move(*it);
    records.erase(it);
}

void CPageCommand::KeepGridAsDefault() {
    CPageLayout& def = *m_pDoc->GetDefaultLayout();
    const CPageLayout& rec = *m_pRecord;
    def.m_nPage = rec.m_nPage;
    def.m_nRows = rec.m_nRows;
    def.m_nCols = rec.m_nCols;
    def.m_cells = rec.m_cells;
    def.m_nArrangeMode = rec.m_nArrangeMode;
    def.m_fRowSpacing = rec.m_fRowSpacing;
    def.m_fColSpacing = rec.m_fColSpacing;
}

void CPageCommand::PutRecord() {
    // Moving out of m_heldRecord leaves it null, so a second call without a TakeRecord in between
    // appends nothing.
    if (m_heldRecord) m_pDoc->PageLayouts().push_back(std::move(m_heldRecord));
}

// Example: Renumber(4, -1) moves records and objects on pages 4 and 5 to pages 3 and 4, and leaves
// pages 1 to 3 unchanged.
void CPageCommand::Renumber(int from, int delta) {
    for (auto& rec : m_pDoc->PageLayouts())
        if (rec->m_nPage >= from) rec->m_nPage += delta;
    for (auto& o : m_pDoc->Objects())
        if (o->m_nPage >= from) o->m_nPage += delta;
}

void CPageCommand::ExchangeObjects() { ExchangeObjectList(*m_pDoc, m_pWnd, m_order, m_held); }

}  // namespace quillane
