/*
 * Keeps each selected object's geometry, a copy of its picture for picture objects and its fit
 * modes for rectangles, so that the resizing done afterwards can be reversed. Do fills m_states in
 * m_objects order. Undo and Redo both call Exchange, which swaps the live values with the kept
 * ones, so each call reverses the one before.
 */
#include "quillane/document/commands/makesamesizecommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/rendermutex.h"

#include "platform/image/ximage.h"

#include <utility>

namespace quillane {

CMakeSameSizeCommand::CMakeSameSizeCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                                           unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_objects(selection) {}

CMakeSameSizeCommand::~CMakeSameSizeCommand() = default;

void CMakeSameSizeCommand::Do() {
    CUndoCommand::Do();
    // The render lock keeps background rendering from reading an object while its values are
    // copied.
    CRenderLock lock(g_renderMutex);
    for (CDrawObj* o : m_objects) {
        State s;
        s.geometry = CObjectGeometry::Of(*o);
        if (auto* picture = dynamic_cast<CDrawImage*>(o)) s.image = PictureCopy(picture->Picture());
        if (auto* rect = dynamic_cast<CDrawRect*>(o)) {
            s.chosenFitMode = rect->m_nChosenFitMode;
            s.fitMode = rect->m_nFitMode;
        }
        m_states.push_back(std::move(s));
    }
    Close();
}

void CMakeSameSizeCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
    InvalidateWindow();
}

void CMakeSameSizeCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
    InvalidateWindow();
}

void CMakeSameSizeCommand::Exchange() {
    CRenderLock lock(g_renderMutex);
    // Entry i of m_states belongs to m_objects[i]; the bound on both sizes stops the loop from
    // reading past m_states before Do has filled it.
    for (size_t i = 0; i < m_objects.size() && i < m_states.size(); ++i) {
        CDrawObj* o = m_objects[i];
        State& s = m_states[i];
        s.geometry.Exchange(*o);
        if (auto* picture = dynamic_cast<CDrawImage*>(o)) std::swap(picture->m_pImage, s.image);
        // The cached rendering matches the old size and picture, so it is dropped.
        DropRendering(o);
        if (auto* rect = dynamic_cast<CDrawRect*>(o)) {
            std::swap(rect->m_nFitMode, s.fitMode);
            std::swap(rect->m_nChosenFitMode, s.chosenFitMode);
        }
    }
}

}  // namespace quillane
