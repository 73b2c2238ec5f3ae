/*
 * Keeps one object's geometry and, for a picture, a copy of its picture. It trades both with the
 * live object on every Undo and Redo, so each call reverses the one before.
 */
#include "quillane/document/commands/resizeobjectcommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/rendermutex.h"

#include "platform/image/ximage.h"

#include <utility>

namespace quillane {

CResizeObjectCommand::CResizeObjectCommand(CQuillaneDoc* doc, IPageWindow* wnd, CDrawObj* obj, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_geometry(CObjectGeometry::Of(*obj)), m_pObject(obj) {
    if (auto* picture = dynamic_cast<CDrawImage*>(obj)) {
        CRenderLock lock(g_renderMutex);
        m_pImage = PictureCopy(picture->Picture());
    }
}

CResizeObjectCommand::~CResizeObjectCommand() = default;

void CResizeObjectCommand::Do() {
    CUndoCommand::Do();
    Close();
}

void CResizeObjectCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
}

void CResizeObjectCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
}

void CResizeObjectCommand::Exchange() {
    InvalidateWindow();
    {
        CRenderLock lock(g_renderMutex);
        m_geometry.Exchange(*m_pObject);
        if (auto* picture = dynamic_cast<CDrawImage*>(m_pObject)) std::swap(picture->m_pImage, m_pImage);
        // The cached rendering belongs to the old size and picture, so it is dropped while the
        // lock is still held.
        DropRendering(m_pObject);
    }
    // After each exchange the traded object is selected in the window.
    if (m_pWnd) m_pWnd->Select(m_pObject, false);
    InvalidateWindow();
}

}  // namespace quillane
