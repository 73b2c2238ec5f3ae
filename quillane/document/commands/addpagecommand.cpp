/*
 * Adds a page at the end from a record built by the window. Do puts the record into the document,
 * then arranges only the new page, which makes the caption text boxes. Undo and Redo take the
 * record out or put it back, exchange the page's objects and trade the document values through the
 * CPageCommand helpers.
 */
#include "quillane/document/commands/addpagecommand.h"

#include "quillane/document/arrange.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

namespace quillane {

CAddPageCommand::CAddPageCommand(CQuillaneDoc* doc, IPageWindow* wnd, std::unique_ptr<CPageLayout> record,
                                 unsigned nameId)
    : CPageCommand(doc, wnd, nameId, record.get(), std::move(record)) {}

CAddPageCommand::~CAddPageCommand() = default;

void CAddPageCommand::Do() {
    CUndoCommand::Do();
    // Without a record, or when KeepDocumentValues fails, Do returns without changing the
    // document.
    if (!m_pRecord || !KeepDocumentValues()) return;
    CQuillaneDoc& doc = *m_pDoc;
    KeepGridAsDefault();
    // The default layout takes the new record's saving mode along with the grid.
    doc.GetDefaultLayout()->m_nSavingMode = m_pRecord->m_nSavingMode;
    PutRecord();
    m_bApplied = true;
    // The arrange range is narrowed to the single page one past the page count, so the arrangement
    // below touches only that page.
    doc.m_nArrangeFirstPage = doc.m_nArrangeLastPage = doc.m_nPageCount + 1;
    doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, &m_createdTextBoxes);
    Close();
}

void CAddPageCommand::Undo() {
    CLayoutCommand::Undo();
    if (!m_defaultCopy) return;
    TakeRecord();
    ExchangeObjects();  // the page's text boxes leave with it
    // Undo scrolls to the current page, and Redo scrolls to the last page, where the added page
    // is.
    Exchange(kScrollCurrentPage);
    m_bApplied = false;
}

void CAddPageCommand::Redo() {
    CLayoutCommand::Redo();
    if (!m_defaultCopy) return;
    PutRecord();
    ExchangeObjects();
    Exchange(kScrollLastPage);
    m_bApplied = true;
}

}  // namespace quillane
