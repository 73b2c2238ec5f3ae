/*
 * Adds a page as an undoable command. Do copies the record's layout settings into the document's
 * default layout, puts the record into the document and arranges the page one past the document's
 * page count, collecting the caption text boxes that arranging creates. Undo takes the record back
 * out and exchanges the page's objects away; Redo puts both back. m_bApplied follows whether the
 * page is in the document.
 */
#include "quillane/document/addpagecommand.h"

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
    // With no record, or when KeepDocumentValues() is false, only the base command's Do runs and
    // nothing is arranged.
    if (!m_pRecord || !KeepDocumentValues()) return;
    CQuillaneDoc& doc = *m_pDoc;
    CPageLayout& def = *doc.GetDefaultLayout();
    const CPageLayout& rec = *m_pRecord;
    def.m_nPage = rec.m_nPage;
    def.m_nRows = rec.m_nRows;
    def.m_nCols = rec.m_nCols;
    def.m_cells = rec.m_cells;
    def.m_nArrangeMode = rec.m_nArrangeMode;
    def.m_fRowSpacing = rec.m_fRowSpacing;
    def.m_fColSpacing = rec.m_fColSpacing;
    def.m_nSavingMode = rec.m_nSavingMode;
    PutRecord();
    m_bApplied = true;
    // First and last arrange page are both set to one past the current count, so range-mode
    // ArrangeObjects lays out that page alone; m_createdTextBoxes receives the text boxes made for
    // its caption cells.
    doc.m_nArrangeFirstPage = doc.m_nArrangeLastPage = doc.m_nPageCount + 1;
    doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, &m_createdTextBoxes);
    Close();
}

void CAddPageCommand::Undo() {
    CLayoutCommand::Undo();
    // Without m_defaultCopy only the layout base's undo runs and the page stays.
    if (!m_defaultCopy) return;
    TakeRecord();
    ExchangeObjects();  // the page's text boxes leave with it
    // Undo scrolls to the current page, while Redo scrolls to the last page, where the re-added
    // page shows.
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
