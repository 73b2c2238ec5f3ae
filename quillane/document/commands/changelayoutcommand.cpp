/*
 * Changes the layout of pages and re-arranges them, with undo and redo both going through one
 * Exchange. The constructor snapshots placements, full page records, page numbers, the default
 * layout and the arrange settings. The creator then edits the document, and Do arranges. Exchange
 * swaps every snapshot with the document's current value, so the same call moves the state either
 * way.
 */
#include "quillane/document/commands/changelayoutcommand.h"

#include "quillane/document/arrange.h"
#include "quillane/document/drawobj.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

#include <utility>

namespace quillane {

CChangeLayoutCommand::CChangeLayoutCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& objects,
                                           unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_objectList(objects) {
    m_states.reserve(objects.size());
    // One placement per object of the given list, in the same order.
    for (CDrawObj* o : objects) m_states.push_back(CObjectPlacement::Of(o));
    m_layoutCopies = CopyLayoutRecords(*doc);
    m_nPageCount = doc->m_nPageCount;
    m_nCurrentPage = doc->m_nCurrentPage;
    // With no default layout nothing is copied, and Exchange then leaves the default alone.
    if (const CPageLayout* def = doc->GetDefaultLayout()) m_defaultCopy = std::make_unique<CPageLayout>(*def);
    m_nArrangeFirstPage = doc->m_nArrangeFirstPage;
    m_nArrangeLastPage = doc->m_nArrangeLastPage;
    m_nStartupValue = doc->m_nStartupValue;
    m_bAllCaptionCells = doc->m_bAllCaptionCells;
}

CChangeLayoutCommand::~CChangeLayoutCommand() = default;

void CChangeLayoutCommand::Do() {
    CUndoCommand::Do();
    // Set before the arrangement runs, so the command already counts as applied while Rearrange
    // works.
    m_bApplied = true;
    Rearrange();
    Close();
}

void CChangeLayoutCommand::Rearrange() {
    const CPageLayout* def = m_pDoc->GetDefaultLayout();
    // Manual mode leaves the objects where the creator put them; the text boxes the arrangement
    // makes are collected in m_createdTextBoxes.
    if (def && def->m_nArrangeMode != ARRANGE_MANUAL)
        m_pDoc->ArrangeObjects(0, ARRANGE_SCOPE_RANGE, &m_createdTextBoxes);
}

void CChangeLayoutCommand::Undo() {
    CLayoutCommand::Undo();
    m_bApplied = false;
    Exchange();
}

void CChangeLayoutCommand::Redo() {
    CLayoutCommand::Redo();
    m_bApplied = true;
    Exchange();
}

void CChangeLayoutCommand::Exchange() {
    InvalidateWindow();
    CQuillaneDoc& doc = *m_pDoc;
    for (CObjectPlacement& s : m_states) s.Exchange();
    ExchangeLayoutRecords(doc, m_layoutCopies);
    std::swap(doc.m_nPageCount, m_nPageCount);
    // Objects missing from the list on one side, such as the created text boxes, move into or out
    // of m_held.
    ExchangeObjectList(doc, m_pWnd, m_objectList, m_held);
    std::swap(doc.m_nCurrentPage, m_nCurrentPage);
    // The contents are swapped in place, so the document's default layout object keeps its
    // address.
    if (m_defaultCopy && doc.GetDefaultLayout()) std::swap(*doc.GetDefaultLayout(), *m_defaultCopy);
    std::swap(doc.m_nArrangeFirstPage, m_nArrangeFirstPage);
    std::swap(doc.m_nArrangeLastPage, m_nArrangeLastPage);
    std::swap(doc.m_nStartupValue, m_nStartupValue);
    std::swap(doc.m_bAllCaptionCells, m_bAllCaptionCells);
    ScrollToSelection(true);
    RecalcView();
    InvalidateWindow();
}

}  // namespace quillane
