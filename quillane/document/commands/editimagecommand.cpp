#include "quillane/document/commands/editimagecommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/rendermutex.h"

#include "platform/image/ximage.h"

#include <utility>

namespace quillane {

CEditImageCommand::PictureState CEditImageCommand::PictureState::Of(const CDrawImage& picture) {
    PictureState s;
    s.ops = CopyEditOps(picture.m_editOps);
    s.image = PictureCopy(picture.Picture());
    s.standIn = picture.GetStandIn();
    return s;
}

void CEditImageCommand::PictureState::Exchange(CDrawImage& picture) {
    std::swap(picture.m_editOps, ops);
    ExchangePictures(picture.m_pImage, image);
    CDrawImage::StandIn kept = picture.GetStandIn();
    picture.SetStandIn(std::move(standIn));
    standIn = std::move(kept);
}

CEditImageCommand::CEditImageCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& selection,
                                     unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId) {
    CRenderLock lock(g_renderMutex);
    // Objects that are not CDrawImage are skipped, so m_objects and m_states stay the same length
    // and are index-aligned.
    for (CDrawObj* o : selection)
        if (auto* picture = dynamic_cast<CDrawImage*>(o)) {
            m_objects.push_back(picture);
            m_states.push_back(PictureState::Of(*picture));
        }
}

CEditImageCommand::~CEditImageCommand() = default;

void CEditImageCommand::Do() {
    CUndoCommand::Do();
    Close();
}

void CEditImageCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
    InvalidateWindow();
}

void CEditImageCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
    InvalidateWindow();
}

void CEditImageCommand::Exchange() {
    CRenderLock lock(g_renderMutex);
    for (size_t i = 0; i < m_objects.size(); ++i) m_states[i].Exchange(*m_objects[i]);
}

}  // namespace quillane
