/*
 * Deletes objects and re-arranges the pages their removal affects. The constructor finds the page
 * span and records placements for all objects in it, plus one cell snapshot per non-manual page.
 * It also sorts the deleted objects by list position. Apply removes them, holds them, and arranges
 * each affected flow once. Restore and Redelete trade the object list, placements, cell marks and
 * arrange range without arranging again.
 */
#include "quillane/document/commands/deleteobjectscommand.h"

#include "quillane/document/arrange.h"
#include "quillane/document/drawobj.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>
#include <utility>

namespace quillane {

CDeleteObjectsCommand::CDeleteObjectsCommand(CQuillaneDoc* doc, IPageWindow* wnd,
                                             const std::vector<CDrawObj*>& selection, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId) {
    // An empty selection records nothing, so Apply removes nothing.
    if (selection.empty()) return;
    m_selection = selection;
    // The pages that Apply may re-arrange: from the lowest page of the
    // selection (in whatever order it was selected) to the highest, or to
    // where the objects of the lowest page flow.
    int from = selection.front()->m_nPage, last = from;
    for (const CDrawObj* o : selection) {
        from = std::min(from, o->m_nPage);
        last = std::max(last, o->m_nPage);
    }
    // For example, a selection on pages 4 and 2, with page 2 flowing to 5, gives from = 2 and end
    // = 5, unless page 4's flow reaches further.
    int end = std::max(last, doc->GetFlowEndPage(from));
    for (const CDrawObj* o : selection) end = std::max(end, doc->GetFlowEndPage(o->m_nPage));
    int previous = -1;
    // `previous` limits the layout lookup to each change of page; `seen` keeps one snapshot per
    // page when a page's objects are not adjacent in the list.
    for (const auto& o : doc->GetObjects()) {
        if (o->m_nPage < from || o->m_nPage > end) continue;
        m_affected.push_back(CObjectPlacement::Of(o.get()));
        if (o->m_nPage != previous) {
            previous = o->m_nPage;
            const CPageLayout* rec = doc->FindPageLayout(o->m_nPage);
            const bool seen = std::any_of(m_layouts.begin(), m_layouts.end(),
                                          [&](const CPartialLayout& l) { return l.page == o->m_nPage; });
            if (rec && rec->m_nArrangeMode != ARRANGE_MANUAL && !seen) m_layouts.push_back(CPartialLayout::Of(*rec));
        }
    }
    std::vector<std::pair<int, CDrawObj*>> byPosition;
    for (CDrawObj* o : selection)
        if (const int pos = FindListIndex(doc->GetObjects(), o); pos > 0) byPosition.emplace_back(pos, o);
    std::sort(byPosition.begin(), byPosition.end());
    // Objects selected twice share a position, so after sorting they collapse into one entry.
    byPosition.erase(std::unique(byPosition.begin(), byPosition.end()), byPosition.end());
    for (const auto& entry : byPosition) m_deleted.push_back(entry.second);
}

CDeleteObjectsCommand::~CDeleteObjectsCommand() = default;

void CDeleteObjectsCommand::Do() {
    CUndoCommand::Do();
    Apply();
    Close();
}

void CDeleteObjectsCommand::Undo() {
    CLayoutCommand::Undo();
    Restore();
}

void CDeleteObjectsCommand::Redo() {
    CLayoutCommand::Redo();
    Redelete();
}

void CDeleteObjectsCommand::Apply() {
    CQuillaneDoc& doc = *m_pDoc;
    m_order = ObjectOrder(doc);
    m_nArrangeFirstPage = doc.m_nArrangeFirstPage;
    m_nArrangeLastPage = doc.m_nArrangeLastPage;
    for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it)
        if (auto obj = doc.RemoveObject(*it)) m_held.push_back(std::move(obj));
    // `done` is the highest page already handled: with deletions on pages 2 and 3 and page 2
    // flowing to 4, pages 2 to 4 are arranged once and page 3 is skipped.
    int done = 0;
    for (CDrawObj* o : m_deleted) {
        // The removed object is still alive in m_held, so its page can still be read.
        const int p = o->m_nPage;
        if (p <= done) continue;
        const CPageLayout* rec = doc.FindPageLayout(p);
        if (rec && rec->m_nArrangeMode != ARRANGE_MANUAL) {
            const int end = doc.GetFlowEndPage(p);
            // Each flow overwrites the arrange range; the range from before was saved at the start
            // and is traded back by Restore.
            doc.m_nArrangeFirstPage = p;
            doc.m_nArrangeLastPage = end;
            doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, nullptr);
            done = end;
        } else {
            done = p;
        }
    }
    InvalidateWindow();
    m_bApplied = true;
}

void CDeleteObjectsCommand::Restore() {
    CQuillaneDoc& doc = *m_pDoc;
    // The selection is cleared before the exchange, then set to exactly the objects given, once
    // they are back in the list.
    SetWindowSelection({});
    // Every object returns to its old place in the list.
    ExchangeObjectList(doc, m_pWnd, m_order, m_held);
    SetWindowSelection(m_selection);
    for (CObjectPlacement& p : m_affected) p.Exchange();
    for (CPartialLayout& l : m_layouts) l.Exchange(doc);
    std::swap(doc.m_nArrangeFirstPage, m_nArrangeFirstPage);
    std::swap(doc.m_nArrangeLastPage, m_nArrangeLastPage);
    m_bApplied = false;
    InvalidateWindow();
}

void CDeleteObjectsCommand::Redelete() {
    CQuillaneDoc& doc = *m_pDoc;
    // Same trade as Restore, except for the selection: the placements and cell marks swapped in
    // are the arranged ones from Apply.
    ExchangeObjectList(doc, m_pWnd, m_order, m_held);
    for (CObjectPlacement& p : m_affected) p.Exchange();
    for (CPartialLayout& l : m_layouts) l.Exchange(doc);
    std::swap(doc.m_nArrangeFirstPage, m_nArrangeFirstPage);
    std::swap(doc.m_nArrangeLastPage, m_nArrangeLastPage);
    InvalidateWindow();
    m_bApplied = true;
}

}  // namespace quillane
