/*
 * Keeps the picture state of each selected picture and the rotation of each selected text box, and
 * lets Undo and Redo swap these with the live objects through Exchange. Objects of other kinds get
 * a State with neither part set, and they are left alone.
 */
#include "quillane/document/commands/rotateimagecommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/rendermutex.h"

#include "platform/image/ximage.h"

#include <utility>

namespace quillane {

CRotateImageCommand::CRotateImageCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                                         unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId) {
    CRenderLock lock(g_renderMutex);
    for (CDrawObj* o : selection) {
        State s;
        s.obj = o;
        // The kind of each object is decided once here, and Exchange relies on it later.
        if (auto* picture = dynamic_cast<CDrawImage*>(o))
            s.picture = CEditImageCommand::PictureState::Of(*picture);
        else if (auto* text = dynamic_cast<CDrawText*>(o))
            s.rotation = text->m_fRotation;
        m_states.push_back(std::move(s));
    }
}

CRotateImageCommand::~CRotateImageCommand() = default;

void CRotateImageCommand::Do() {
    CUndoCommand::Do();
    Close();
}

void CRotateImageCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
}

void CRotateImageCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
}

void CRotateImageCommand::Exchange() {
    {
        CRenderLock lock(g_renderMutex);
        for (State& s : m_states) {
            // picture is set only for a CDrawImage and rotation only for a CDrawText, so each
            // static_cast below matches the object's real type.
            if (s.picture) {
                s.picture->Exchange(*static_cast<CDrawImage*>(s.obj));
            } else if (s.rotation) {
                auto* text = static_cast<CDrawText*>(s.obj);
                std::swap(text->m_fRotation, *s.rotation);
                // The text is rendered again with its traded rotation.
                DropRendering(text);
            }
        }
    }
    ScrollToSelection(false);
    RecalcView();
    InvalidateWindow();
}

}  // namespace quillane
