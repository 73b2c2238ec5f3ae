/*
 * Lets the page layout window's first selected object, when it is a picture, be opened in the
 * image editor, and repaints the window only when the editor reports its edits applied.
 */
#include "quillane/shell/editimagecommands.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/imageeditorservices.h"
#include "quillane/layout/pagelayoutwnd.h"

namespace quillane {

bool CanEditPagePicture(const CPageLayoutWnd* wnd) {
    if (!wnd) return false;
    const std::vector<CDrawObj*> selection = wnd->GetSelection();
    return !selection.empty() && dynamic_cast<const CDrawImage*>(selection.front()) != nullptr;
}

void EditPagePicture(CPageLayoutWnd* wnd) {
    if (!CanEditPagePicture(wnd)) return;
    if (ImageEditorServices().RunImageEditor(EDITOR_SOURCE_PAGE_PICTURE)) wnd->InvalidateAll();
    wnd->SetFocus();
}

}  // namespace quillane
