/*
 * Keeps, per selected object, its geometry, outline and fill, the fit modes of a CDrawRect and the
 * picture settings of a CDrawImage, plus the selection and the window's scroll image mode.
 * SetScrollOffsets lets the creator overwrite the kept pan offsets after construction. Undo and
 * Redo run Exchange, which swaps every kept value with the object's under the render lock and
 * drops each cached rendering. It then trades the selection, scrolls, recomputes and repaints.
 */
#include "quillane/document/commands/imagepropertiescommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/rendermutex.h"

#include "platform/image/ximage.h"

#include <utility>

namespace quillane {

CImagePropertiesCommand::CImagePropertiesCommand(CQuillaneDoc* doc, IPageWindow* wnd,
                                                 const std::vector<CDrawObj*>& selection, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_objects(selection) {
    // The render lock covers these reads, including the frame picture copy.
    CRenderLock lock(g_renderMutex);
    for (CDrawObj* o : selection) {
        State s;
        s.geometry = CObjectGeometry::Of(*o);
        s.outline = o->m_bOutline;
        s.outlinePen = o->m_outlinePen;
        s.fill = o->m_bFill;
        s.fillBrush = o->m_fillBrush;
        if (auto* rect = dynamic_cast<CDrawRect*>(o)) {
            s.fitMode = rect->m_nFitMode;
            s.chosenFitMode = rect->m_nChosenFitMode;
            // Pan offsets are read here for any CDrawRect; Exchange trades them only inside its
            // CDrawImage branch.
            s.panX = rect->m_fPanX;
            s.panY = rect->m_fPanY;
        }
        if (auto* p = dynamic_cast<CDrawImage*>(o)) {
            s.useAlpha = p->m_bUseAlpha;
            s.captionHeight = p->m_fCaptionHeight;
            s.borderSides = p->m_nBorderSides;
            s.caption = p->m_bHasCaption;
            s.framePath = p->m_strFramePath;
            s.frameImage = PictureCopy(p->m_pFrameImage.get());
        }
        m_states.push_back(std::move(s));
    }
    m_selection = WindowSelection();
    // With no window the mode is kept as 0, and Exchange leaves the mode alone because it checks
    // m_pWnd first.
    m_nScrollMode = wnd ? wnd->GetScrollImageMode() : 0;
}

CImagePropertiesCommand::~CImagePropertiesCommand() = default;

// Sets the same offsets in every state, whatever the object's type. For example, passing 12.5 and
// -3 makes Undo put 12.5 and -3 back on each picture.
void CImagePropertiesCommand::SetScrollOffsets(float x, float y) {
    for (State& s : m_states) {
        s.panX = x;
        s.panY = y;
    }
}

void CImagePropertiesCommand::Do() {
    CUndoCommand::Do();
    Close();
}

void CImagePropertiesCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
}

void CImagePropertiesCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
}

void CImagePropertiesCommand::Exchange() {
    if (m_pWnd) {
        const int live = m_pWnd->GetScrollImageMode();
        m_pWnd->SetScrollImageMode(m_nScrollMode);
        m_nScrollMode = live;
    }
    {
        CRenderLock lock(g_renderMutex);
        for (size_t i = 0; i < m_objects.size(); ++i) {
            CDrawObj* o = m_objects[i];
            State& s = m_states[i];
            s.geometry.Exchange(*o);
            std::swap(o->m_bOutline, s.outline);
            std::swap(o->m_outlinePen, s.outlinePen);
            std::swap(o->m_bFill, s.fill);
            std::swap(o->m_fillBrush, s.fillBrush);
            if (auto* rect = dynamic_cast<CDrawRect*>(o)) {
                std::swap(rect->m_nFitMode, s.fitMode);
                std::swap(rect->m_nChosenFitMode, s.chosenFitMode);
            }
            if (auto* p = dynamic_cast<CDrawImage*>(o)) {
                std::swap(p->m_bUseAlpha, s.useAlpha);
                std::swap(p->m_fCaptionHeight, s.captionHeight);
                std::swap(p->m_nBorderSides, s.borderSides);
                std::swap(p->m_fPanX, s.panX);
                std::swap(p->m_fPanY, s.panY);
                std::swap(p->m_bHasCaption, s.caption);
                std::swap(p->m_strFramePath, s.framePath);
                // Swapping the unique_ptr moves ownership of the frame picture between the object
                // and the state without a copy.
                std::swap(p->m_pFrameImage, s.frameImage);
            }
            // The cached rendering is dropped for each object, so the traded values show on the
            // next draw.
            DropRendering(o);
        }
    }
    ExchangeSelection(m_selection);
    ScrollToSelection(false);
    RecalcView();
    InvalidateWindow();
}

}  // namespace quillane
