/*
 * Clears the recorded edits of the pictures in the selection, so they are rendered again, and undo
 * gives the edits back. The constructor keeps only the picture objects. Apply saves and clears
 * each picture's state under the render mutex, and Undo puts it back by the same index.
 */
#include "quillane/document/commands/clearactioncommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/rendermutex.h"

#include "platform/image/ximage.h"

#include <utility>

namespace quillane {

CClearActionCommand::CClearActionCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                                         unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId) {
    for (CDrawObj* o : selection)
        if (auto* p = dynamic_cast<CDrawImage*>(o)) m_pictures.push_back(p);
}

CClearActionCommand::~CClearActionCommand() = default;

void CClearActionCommand::Do() {
    CUndoCommand::Do();
    Apply();
    Close();
}

void CClearActionCommand::Apply() {
    // The edits, image and render flag change under the render mutex, so rendering never sees a
    // picture half changed.
    CRenderLock lock(g_renderMutex);
    // States are rebuilt on each Apply in m_pictures order, which Undo relies on when it pairs
    // them by index.
    m_states.clear();
    for (CDrawImage* p : m_pictures) {
        State s;
        // std::exchange leaves the picture with an empty edit list and keeps the old one.
        s.ops = std::exchange(p->m_editOps, ImageEditOpList());
        s.image = PictureCopy(p->Picture());
        s.rendered = p->m_bRendered;
        p->m_bRendered = 0;
        m_states.push_back(std::move(s));
    }
}

void CClearActionCommand::Undo() {
    CLayoutCommand::Undo();
    {
        CRenderLock lock(g_renderMutex);
        // The loop stops at the shorter of the two lists, so an Undo with no saved states changes
        // nothing.
        for (size_t i = 0; i < m_pictures.size() && i < m_states.size(); ++i) {
            CDrawImage* p = m_pictures[i];
            State& s = m_states[i];
            // The saved edits go after any the picture gained since Apply.
            p->m_editOps.insert(p->m_editOps.end(), s.ops.begin(), s.ops.end());
            // The picture it showed with its edits, rendered as it was.
            p->m_pImage = std::move(s.image);
            p->m_bRendered = s.rendered;
            // The cache is cleared so that the restored image is what shows.
            p->ClearRenderCache();
        }
        m_states.clear();
    }
    InvalidateWindow();
}

void CClearActionCommand::Redo() {
    CLayoutCommand::Redo();
    Apply();
    InvalidateWindow();
}

}  // namespace quillane
