/*
 * Keeps one text block per selected object and the window's selection, then trades both with the
 * live values on undo and redo. m_states gets one slot per selection entry, so indices match
 * m_objects even for objects that are not CDrawRect; those slots stay default and are skipped in
 * Exchange.
 */
#include "quillane/document/commands/edittextcommand.h"

#include "quillane/document/drawrect.h"
#include "quillane/document/rendermutex.h"

#include <utility>

namespace quillane {

CEditTextCommand::CEditTextCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                                   unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_objects(selection) {
    m_states.resize(selection.size());
    for (size_t i = 0; i < selection.size(); ++i)
        if (auto* rect = dynamic_cast<CDrawRect*>(selection[i])) rect->GetTextBlock(m_states[i]);
    m_selection = WindowSelection();
}

CEditTextCommand::~CEditTextCommand() = default;

void CEditTextCommand::Do() {
    CUndoCommand::Do();
    Close();
}

void CEditTextCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
}

void CEditTextCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
}

void CEditTextCommand::Exchange() {
    {
        CRenderLock lock(g_renderMutex);
        for (size_t i = 0; i < m_objects.size(); ++i) {
            auto* rect = dynamic_cast<CDrawRect*>(m_objects[i]);
            if (!rect) continue;
            CHeaderFooterText live;
            rect->GetTextBlock(live);
            rect->SetTextBlock(m_states[i]);  // drops the rendering
            m_states[i] = std::move(live);
        }
    }
    // The selection trades after the lock is released. The view then scrolls to it without falling
    // back to the page, is recomputed and is repainted.
    ExchangeSelection(m_selection);
    ScrollToSelection(false);
    RecalcView();
    InvalidateWindow();
}

}  // namespace quillane
