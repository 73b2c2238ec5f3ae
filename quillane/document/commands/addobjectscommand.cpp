/*
 * Adds new objects to the document and, when the window auto-arranges or there is no window,
 * arranges them, which may add pages and text boxes. The constructor takes snapshots: the page
 * count, the current page, the cell flags and placements of the pages the arrangement may touch,
 * and the addresses of the existing page records. Do hands the objects to the document, then finds
 * the new pages by comparing addresses with the snapshot. Undo exchanges the object list back,
 * moves the new page records into m_heldPages and shifts later pages down. Redo shifts them up
 * again and puts the records back in Reapply. Whenever the command is not applied, it owns the
 * objects in m_held.
 */
#include "quillane/document/commands/addobjectscommand.h"

#include "quillane/document/arrange.h"
#include "quillane/document/drawobj.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>

namespace quillane {

CAddObjectsCommand::CAddObjectsCommand(CQuillaneDoc* doc, IPageWindow* wnd,
                                       std::vector<std::unique_ptr<CDrawObj>> newObjects, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_held(std::move(newObjects)) {
    // Null entries are dropped first, so m_newObjects and the page range below see only real
    // objects.
    std::erase(m_held, nullptr);
    for (const auto& o : m_held) m_newObjects.push_back(o.get());
    m_nPageCountBefore = doc->m_nPageCount;
    m_nCurrentPageBefore = doc->m_nCurrentPage;
    // With no objects, no pages or placements are snapshotted.
    if (m_newObjects.empty()) return;
    // The pages that the arrangement may change: the page of the first new
    // object and the arrange range.
    const int P = m_newObjects.front()->m_nPage;
    // For example, a first object on page 3 with an arrange range of 5 to 7 gives from = 3 and to
    // = 7.
    const int from = std::min(P, doc->m_nArrangeFirstPage), to = std::max(P, doc->m_nArrangeLastPage);
    for (const auto& rec : doc->PageLayouts())
        if (rec->m_nPage >= from && rec->m_nPage <= to) m_cellFlags.push_back(CPartialLayout::Of(*rec));
    for (const auto& o : doc->GetObjects())
        if (o->m_nPage >= from && o->m_nPage <= to) m_placements.push_back(CObjectPlacement::Of(o.get()));
    // Only addresses are kept; Do compares them with the records afterwards, and the snapshot is
    // cleared there.
    for (const auto& rec : doc->PageLayouts()) m_recordsBefore.push_back(rec.get());
}

CAddObjectsCommand::~CAddObjectsCommand() = default;

void CAddObjectsCommand::Do() {
    CUndoCommand::Do();
    CQuillaneDoc& doc = *m_pDoc;
    m_selectionBefore = WindowSelection();
    // The order from before the add; Undo exchanges the list back to it, which moves every object
    // not in it into m_held.
    m_order = ObjectOrder(doc);
    // Ownership passes to the document, so m_held is empty until Undo fills it.
    for (auto& o : m_held) doc.AddObject(std::move(o));
    m_held.clear();
    if ((!m_pWnd || m_pWnd->IsAutoArrange()) && !doc.GetObjects().empty()) {
        std::vector<CDrawObj*> boxes;
        // The text boxes the arrangement made join m_newObjects, so Reapply selects them along
        // with the added objects.
        doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, &boxes);
        m_newObjects.insert(m_newObjects.end(), boxes.begin(), boxes.end());
    }
    for (const auto& rec : doc.PageLayouts())
        if (std::find(m_recordsBefore.begin(), m_recordsBefore.end(), rec.get()) == m_recordsBefore.end())
            m_newPages.push_back(rec.get());
    m_recordsBefore.clear();
    m_bApplied = true;
}

void CAddObjectsCommand::Undo() {
    CLayoutCommand::Undo();
    CQuillaneDoc& doc = *m_pDoc;
    // The new objects (and the text boxes made for them) leave the list; the
    // others get their places back.
    ExchangeObjectList(doc, m_pWnd, m_order, m_held);
    // `max` ends as the highest number among the new pages still in the document.
    int max = 0;
    auto& records = doc.PageLayouts();
    for (CPageLayout* page : m_newPages) {
        auto it = std::find_if(records.begin(), records.end(), [page](const auto& r) { return r.get() == page; });
        if (it == records.end()) continue;
        max = std::max(max, page->m_nPage);
        m_heldPages.push_back(std::move(*it));
        records.erase(it);
    }
    const int n = int(m_heldPages.size());
    if (n > 0) {
        // Pages after the removed ones move down by their count: with new pages 6 and 7 taken out
        // (n = 2, max = 7), page 8 becomes 6, and so do its objects.
        for (auto& rec : records)
            if (rec->m_nPage > max) rec->m_nPage -= n;
        for (auto& o : doc.Objects())
            if (o->m_nPage > max) o->m_nPage -= n;
    }
    for (CPartialLayout& flags : m_cellFlags) flags.Exchange(doc);
    for (CObjectPlacement& p : m_placements) p.Exchange();
    ExchangeSelection(m_selectionBefore);
    // Each swap leaves the value from after the add in the "before" member, so Redo's swap brings
    // it back.
    std::swap(doc.m_nCurrentPage, m_nCurrentPageBefore);
    InvalidateWindow();
    std::swap(doc.m_nPageCount, m_nPageCountBefore);
    ScrollToSelection(false);
    RecalcView();
    m_bApplied = false;
}

void CAddObjectsCommand::Redo() {
    CLayoutCommand::Redo();
    CQuillaneDoc& doc = *m_pDoc;
    // Swaps back the current page that Undo left in m_nCurrentPageBefore.
    std::swap(doc.m_nCurrentPage, m_nCurrentPageBefore);
    // Pages are renumbered on the state from before the add, then the
    // earlier objects of the arranged pages take their places after it.
    Reapply();
    for (CObjectPlacement& p : m_placements) p.Exchange();
    for (CPartialLayout& flags : m_cellFlags) flags.Exchange(doc);
    // Restores the page count that Undo left in m_nPageCountBefore.
    std::swap(doc.m_nPageCount, m_nPageCountBefore);
    InvalidateWindow();
    ScrollToSelection(false);
    RecalcView();
    m_bApplied = true;
}

void CAddObjectsCommand::Reapply() {
    CQuillaneDoc& doc = *m_pDoc;
    // The selection from before the redo, which the next Undo gives back through
    // ExchangeSelection.
    m_selectionBefore = WindowSelection();
    SetWindowSelection({});
    const int n = int(m_heldPages.size());
    if (n > 0) {
        // `a` starts above any page number and ends as the lowest held page; with held pages 6 and
        // 7 and the former page 8 now at 6, that page moves back to 8.
        int a = doc.m_nPageCount + n + 1;
        for (const auto& rec : m_heldPages) a = std::min(a, rec->m_nPage);
        for (auto& rec : doc.PageLayouts())
            if (rec->m_nPage >= a) rec->m_nPage += n;
        for (auto& o : doc.Objects())
            if (o->m_nPage >= a) o->m_nPage += n;
        // The records are appended at the end of the record list after the renumbering, so the
        // numbers they carry are free again.
        for (auto& rec : m_heldPages) doc.PageLayouts().push_back(std::move(rec));
        m_heldPages.clear();
    }
    // Back in the places they had after Do.
    ExchangeObjectList(doc, m_pWnd, m_order, m_held);
    doc.SetModifiedFlag(true);
    if (m_pWnd)
        for (CDrawObj* o : m_newObjects) m_pWnd->Select(o, true);
}

}  // namespace quillane
