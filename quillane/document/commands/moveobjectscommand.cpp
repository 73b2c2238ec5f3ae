/*
 * Keeps where each object lies and the cell layout of each non-manual page those objects sit on,
 * and lets Undo and Redo trade these with the live document through Exchange. Do re-arranges the
 * arrange range only when the default layout is not Manual. The object order is traded only after
 * AddAllObjects has filled m_orderBefore.
 */
#include "quillane/document/commands/moveobjectscommand.h"

#include "quillane/document/arrange.h"
#include "quillane/document/drawobj.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>

namespace quillane {

CMoveObjectsCommand::CMoveObjectsCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& objects,
                                         unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId) {
    // seen holds each page once, so a page with several moved objects adds a single partial
    // layout.
    std::vector<int> seen;
    for (CDrawObj* o : objects) {
        m_placements.push_back(CObjectPlacement::Of(o));
        if (std::find(seen.begin(), seen.end(), o->m_nPage) != seen.end()) continue;
        seen.push_back(o->m_nPage);
        if (const CPageLayout* rec = doc->FindPageLayout(o->m_nPage); rec && rec->m_nArrangeMode != ARRANGE_MANUAL)
            m_layouts.push_back(CPartialLayout::Of(*rec));
    }
}

CMoveObjectsCommand::~CMoveObjectsCommand() = default;

void CMoveObjectsCommand::AddAllObjects() { m_orderBefore = ObjectOrder(*m_pDoc); }

void CMoveObjectsCommand::Do() {
    CUndoCommand::Do();
    const CPageLayout* def = m_pDoc->GetDefaultLayout();
    if (def && def->m_nArrangeMode != ARRANGE_MANUAL) m_pDoc->ArrangeObjects(0, ARRANGE_SCOPE_RANGE, nullptr);
    Close();
}

void CMoveObjectsCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
}

void CMoveObjectsCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
}

void CMoveObjectsCommand::Exchange() {
    InvalidateWindow();
    for (CObjectPlacement& p : m_placements) p.Exchange();
    for (CPartialLayout& l : m_layouts) l.Exchange(*m_pDoc);
    // An empty m_orderBefore means AddAllObjects was not called, and the list order is left alone.
    if (!m_orderBefore.empty()) ExchangeObjectList(*m_pDoc, m_pWnd, m_orderBefore, m_held);
    InvalidateWindow();
    ScrollToSelection(false);
    RecalcView();
}

}  // namespace quillane
