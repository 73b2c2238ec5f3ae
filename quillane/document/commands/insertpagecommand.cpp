/*
 * Inserts a page record. Do renumbers from the record's page upward to make room, puts the record
 * in, and arranges that page alone, collecting the text boxes the arrangement creates. Undo takes
 * the record back, trades the objects, renumbers down and scrolls to the current page. Redo runs
 * the forward steps again.
 */
#include "quillane/document/commands/insertpagecommand.h"

#include "quillane/document/arrange.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

namespace quillane {

CInsertPageCommand::CInsertPageCommand(CQuillaneDoc* doc, IPageWindow* wnd, std::unique_ptr<CPageLayout> record,
                                       unsigned nameId)
    : CPageCommand(doc, wnd, nameId, record.get(), std::move(record)) {
    // A null record leaves m_nPage at 0, and Do then returns after the base step.
    if (m_pRecord) m_nPage = m_pRecord->m_nPage;
}

CInsertPageCommand::~CInsertPageCommand() = default;

void CInsertPageCommand::Do() {
    CUndoCommand::Do();
    if (!m_pRecord || !KeepDocumentValues()) return;
    CQuillaneDoc& doc = *m_pDoc;
    KeepGridAsDefault();
    CPageLayout& def = *doc.GetDefaultLayout();
    const CPageLayout& rec = *m_pRecord;
    def.m_fCellWidth = rec.m_fCellWidth;
    def.m_fCellHeight = rec.m_fCellHeight;
    def.m_fSizeColSpacing = rec.m_fSizeColSpacing;
    def.m_fSizeRowSpacing = rec.m_fSizeRowSpacing;
    Renumber(m_nPage, +1);
    PutRecord();
    m_bApplied = true;
    // Both arrange bounds are m_nPage, so the range scope covers the new page alone; inserting at
    // page 3 arranges page 3 only.
    doc.m_nArrangeFirstPage = doc.m_nArrangeLastPage = m_nPage;
    doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, &m_createdTextBoxes);
    Close();
}

void CInsertPageCommand::Undo() {
    CLayoutCommand::Undo();
    if (!m_defaultCopy) return;
    TakeRecord();
    // The page's text boxes leave before the later pages move down.
    ExchangeObjects();
    Renumber(m_nPage, -1);
    Exchange(kScrollCurrentPage);
    m_bApplied = false;
}

void CInsertPageCommand::Redo() {
    CLayoutCommand::Redo();
    if (!m_defaultCopy) return;
    Renumber(m_nPage, +1);
    PutRecord();
    ExchangeObjects();
    Exchange(m_nPage);
    m_bApplied = true;
}

}  // namespace quillane
