/*
 * Deletes a page record together with the objects on it, and moves later pages down by one. It
 * clamps the current page and copies the layout of the page now at that number into the default
 * layout. Undo moves later pages back up, puts the record and the objects back, and trades the
 * document values. Redo repeats the removal through the same helpers.
 */
#include "quillane/document/commands/deletepagecommand.h"

#include "quillane/document/drawobj.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>

namespace quillane {

CDeletePageCommand::CDeletePageCommand(CQuillaneDoc* doc, IPageWindow* wnd, CPageLayout* record, unsigned nameId)
    : CPageCommand(doc, wnd, nameId, record, std::unique_ptr<CPageLayout>()) {
    // The number is kept because Undo and Redo renumber from it.
    if (m_pRecord) m_nPage = m_pRecord->m_nPage;
}

CDeletePageCommand::~CDeletePageCommand() = default;

void CDeletePageCommand::Do() {
    CUndoCommand::Do();
    CQuillaneDoc& doc = *m_pDoc;
    // A document keeps at least one page.
    if (!m_pRecord || doc.PageLayouts().size() < 2 || !KeepDocumentValues()) return;
    const int P = m_nPage;
    TakeRecord();
    // The objects are collected first and removed afterwards, so the document's list is not
    // changed while it is walked.
    std::vector<CDrawObj*> onPage;
    for (const auto& o : doc.GetObjects())
        if (o->m_nPage == P) onPage.push_back(o.get());
    for (CDrawObj* o : onPage)
        if (auto obj = doc.RemoveObject(o)) m_held.push_back(std::move(obj));
    // Deleting page 3 of 5 moves pages 4 and 5 to 3 and 4, and the count becomes 4.
    Renumber(P + 1, -1);
    doc.m_nPageCount -= 1;
    // A current page of 5 in that case becomes 4.
    doc.m_nCurrentPage = std::min(doc.m_nCurrentPage, doc.m_nPageCount);
    // The default takes a copy of the page now at P, or of the last page when P was the last:
    // deleting page 5 of 5 copies page 4.
    if (const CPageLayout* rec = doc.FindPageLayout(std::min(doc.m_nPageCount, P))) *doc.GetDefaultLayout() = *rec;
    m_bApplied = true;
    Close();
}

void CDeletePageCommand::Undo() {
    CLayoutCommand::Undo();
    if (!m_defaultCopy) return;
    // Later pages move up before the page's objects come back.
    Renumber(m_nPage, +1);
    PutRecord();
    ExchangeObjects();
    Exchange(m_nPage);
    m_bApplied = false;
}

void CDeletePageCommand::Redo() {
    CLayoutCommand::Redo();
    if (!m_defaultCopy) return;
    TakeRecord();
    ExchangeObjects();
    // As in Do, the record and the objects leave before the later pages move down.
    Renumber(m_nPage + 1, -1);
    Exchange(kScrollCurrentPage);
    m_bApplied = true;
}

}  // namespace quillane
