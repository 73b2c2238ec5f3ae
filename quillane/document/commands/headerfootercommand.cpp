/*
 * Copies the document's header and footer blocks with their offsets and heights at construction;
 * Do only closes the command. Undo and Redo both swap these six values with the document's through
 * Exchange, so each call reverses the one before, and the window is then repainted.
 */
#include "quillane/document/commands/headerfootercommand.h"

#include "quillane/document/quillanedoc.h"

#include <utility>

namespace quillane {

CHeaderFooterCommand::CHeaderFooterCommand(CQuillaneDoc* doc, IPageWindow* wnd, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId) {
    CopyBlock(true);
    CopyBlock(false);
}

CHeaderFooterCommand::~CHeaderFooterCommand() = default;

// A true `header` copies the header block, offset and height, and a false one copies the footer's;
// the constructor calls both.
void CHeaderFooterCommand::CopyBlock(bool header) {
    if (header) {
        m_header = m_pDoc->m_header;
        m_fHeaderOffset = m_pDoc->m_fHeaderOffset;
        m_fHeaderHeight = m_pDoc->m_fHeaderHeight;
    } else {
        m_footer = m_pDoc->m_footer;
        m_fFooterOffset = m_pDoc->m_fFooterOffset;
        m_fFooterHeight = m_pDoc->m_fFooterHeight;
    }
}

void CHeaderFooterCommand::Do() {
    CUndoCommand::Do();
    Close();
}

void CHeaderFooterCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange(true);
    Exchange(false);
    InvalidateWindow();
}

void CHeaderFooterCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange(true);
    Exchange(false);
    InvalidateWindow();
}

// Swapping, not copying, leaves the replaced values in the command for the next call.
void CHeaderFooterCommand::Exchange(bool header) {
    CQuillaneDoc& doc = *m_pDoc;
    if (header) {
        std::swap(doc.m_header, m_header);
        std::swap(doc.m_fHeaderOffset, m_fHeaderOffset);
        std::swap(doc.m_fHeaderHeight, m_fHeaderHeight);
    } else {
        std::swap(doc.m_footer, m_footer);
        std::swap(doc.m_fFooterOffset, m_fFooterOffset);
        std::swap(doc.m_fFooterHeight, m_fFooterHeight);
    }
}

}  // namespace quillane
