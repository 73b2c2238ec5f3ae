/*
 * Keeps the picture, path, text, name, pan, field tokens and edit operations of each picture
 * object in the list, along with the window selection and the current page, so that replacing
 * pictures can be undone. The constructor skips objects that are not pictures and Do takes the
 * snapshot. Undo and Redo both call Exchange, which swaps the snapshot with the live values.
 */
#include "quillane/document/commands/replaceimagescommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"

#include "platform/image/ximage.h"

#include <utility>

namespace quillane {

CReplaceImagesCommand::CReplaceImagesCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& objects,
                                             unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId) {
    for (CDrawObj* o : objects)
        if (auto* picture = dynamic_cast<CDrawImage*>(o)) m_pictures.push_back(picture);
    m_selection = WindowSelection();
    m_nCurrentPage = doc->m_nCurrentPage;
}

CReplaceImagesCommand::~CReplaceImagesCommand() = default;

void CReplaceImagesCommand::Do() {
    CUndoCommand::Do();
    CRenderLock lock(g_renderMutex);
    for (CDrawImage* p : m_pictures) {
        PictureState s;
        s.image = PictureCopy(p->Picture());
        s.path = p->m_strPath;
        s.renderedRtf = p->m_strRenderedRtf;
        s.rtf = p->m_strRtf;
        s.name = p->m_strName;
        s.rendered = p->m_bRendered;
        s.panX = p->m_fPanX;
        s.panY = p->m_fPanY;
        s.fields = p->m_fieldTokens;
        s.ops = CopyEditOps(p->m_editOps);
        m_states.push_back(std::move(s));
    }
}

void CReplaceImagesCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
}

void CReplaceImagesCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
}

void CReplaceImagesCommand::Exchange() {
    {
        CRenderLock lock(g_renderMutex);
        // m_states[i] belongs to m_pictures[i], in the order Do filled them; the bound on both
        // sizes keeps the loop inside m_states.
        for (size_t i = 0; i < m_pictures.size() && i < m_states.size(); ++i) {
            CDrawImage* p = m_pictures[i];
            PictureState& s = m_states[i];
            ExchangePictures(p->m_pImage, s.image);
            std::swap(p->m_fPanX, s.panX);
            std::swap(p->m_fPanY, s.panY);
            std::swap(p->m_strRtf, s.rtf);
            std::swap(p->m_strPath, s.path);
            std::swap(p->m_strRenderedRtf, s.renderedRtf);
            std::swap(p->m_strName, s.name);
            std::swap(p->m_fieldTokens, s.fields);
            std::swap(p->m_editOps, s.ops);
            // The rendered flag is swapped last, after DropRendering, so the value left on the
            // object is the one that was kept.
            DropRendering(p);
            std::swap(p->m_bRendered, s.rendered);
        }
    }
    // The current page and the selection are traded too, so the view returns to the page and
    // objects that were in use when the state was kept.
    std::swap(m_pDoc->m_nCurrentPage, m_nCurrentPage);
    ExchangeSelection(m_selection);
    ScrollToSelection(true);
    RecalcView();
    InvalidateWindow();
}

}  // namespace quillane
