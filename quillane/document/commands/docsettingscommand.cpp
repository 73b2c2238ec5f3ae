/*
 * Keeps the document's background colour and, when the document has summary info, its summary
 * texts at construction. Do only closes the command. Undo and Redo both call Exchange, which swaps
 * kept and live values, so the same call restores one side and saves the other for the next step.
 */
#include "quillane/document/commands/docsettingscommand.h"

#include "quillane/document/quillanedoc.h"

#include <utility>

namespace quillane {

CDocSettingsCommand::CDocSettingsCommand(CQuillaneDoc* doc, IPageWindow* wnd, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_crBackground(doc->m_crBackground) {
    if (doc->m_pSummInfo) m_texts = doc->m_pSummInfo->Texts();
}

CDocSettingsCommand::~CDocSettingsCommand() = default;

void CDocSettingsCommand::Do() {
    CUndoCommand::Do();
    Close();
}

void CDocSettingsCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
}

void CDocSettingsCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
}

void CDocSettingsCommand::Exchange() {
    std::swap(m_pDoc->m_crBackground, m_crBackground);
    // With no summary info, only the colour trades and m_texts keeps its kept value.
    if (CDocSummaryInfo* summary = m_pDoc->m_pSummInfo.get()) {
        CSummaryTexts live = summary->Texts();
        summary->SetTexts(m_texts);
        m_texts = std::move(live);
    }
    InvalidateWindow();
}

}  // namespace quillane
