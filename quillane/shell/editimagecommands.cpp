#include "quillane/shell/editimagecommands.h"

#include "platform/ui/messagebox.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/imageeditorservices.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/shell/thumblist.h"

#include <QCoreApplication>

namespace quillane {

namespace {
QString Tr(const char* s) { return QCoreApplication::translate("CMainFrame", s); }
}  // namespace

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

void EditSelectedImage(CThumbList* list, CPageLayoutWnd* wnd, const CQuillaneDoc& doc) {
    if (list && list->hasFocus()) {
        if (list->GetSelectedRows().size() != 1) {
            AfxMessageBox(Tr("Please select one image to edit in image list or preview pane!"),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        list->EditSelected();
        return;
    }
    if (wnd && wnd->hasFocus()) {
        if (wnd->GetSelection().size() != 1 || !CanEditPagePicture(wnd)) {
            AfxMessageBox(doc.GetObjects().empty()
                              ? Tr("Please add one or more images to preview pane from image list at first!\r\n"
                                   "To add images to preview,you should click Add images to page button in extend "
                                   "toolbar.")
                              : Tr("Please select one image to edit in preview pane!"),
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        EditPagePicture(wnd);
    }
}

}  // namespace quillane
