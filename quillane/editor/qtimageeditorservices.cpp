/*
 * Connects the image editor and its Rotate and Flip dialogs to two picture sources: the page
 * layout window's selected picture and the main thumbnail list's first selected thumbnail. The
 * three callbacks given at construction are asked again on each call, so a call made while the
 * window or list is absent gets null and declines. RunImageEditor builds an edit source and runs
 * the modal editor. The dialog runners first find a valid preview picture through
 * DialogSourceImage, and return a choice only when the dialog was accepted.
 */
#include "quillane/editor/qtimageeditorservices.h"

#include "common/thumbs/thumbobj.h"
#include "platform/image/ximage.h"
#include "quillane/document/browserlist.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagewindow.h"
#include "quillane/editor/dialogs/flipdlg.h"
#include "quillane/editor/dialogs/rotatedlg.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/thumbnailsource.h"

#include <QApplication>

namespace quillane {

CQtImageEditorServices::CQtImageEditorServices(std::function<IPageWindow*()> pageWindow,
                                               std::function<IBrowserList*()> thumbList,
                                               PagePictureSourceFactory pagePictureSource)
    : m_pageWindow(std::move(pageWindow)),
      m_thumbList(std::move(thumbList)),
      m_pagePictureSource(std::move(pagePictureSource)) {}

// An empty callback is treated the same as one that answers null.
IBrowserList* CQtImageEditorServices::GetMainThumbList() { return m_thumbList ? m_thumbList() : nullptr; }

bool CQtImageEditorServices::RunImageEditor(int source) {
    std::unique_ptr<IEditSource> edit;
    if (source == EDITOR_SOURCE_PAGE_PICTURE) {
        IPageWindow* wnd = m_pageWindow ? m_pageWindow() : nullptr;
        // Both the window and the factory are needed; a missing one leaves edit empty, so the
        // editor is not opened.
        if (wnd && m_pagePictureSource) edit = m_pagePictureSource(wnd);
    } else if (source == EDITOR_SOURCE_THUMBNAIL) {
        edit = MakeThumbnailSource(GetMainThumbList());
    }
    // Without a picture to edit the editor does not open.
    if (!edit) return false;
    CImageEditorDlg dlg(std::move(edit), QApplication::activeWindow());
    dlg.exec();
    // The result is the editor's Applied(), not exec()'s return value.
    return dlg.Applied();
}

CxImage* CQtImageEditorServices::DialogSourceImage(int source) {
    if (source == DIALOG_SOURCE_PAGE_PICTURE) {
        IPageWindow* wnd = m_pageWindow ? m_pageWindow() : nullptr;
        const std::vector<CDrawObj*> selection = wnd ? wnd->GetSelection() : std::vector<CDrawObj*>();
        // Only the first selected object is looked at; if it is not a picture the result is null
        // even when a later one is.
        auto* picture = selection.empty() ? nullptr : dynamic_cast<CDrawImage*>(selection.front());
        CxImage* held = picture ? picture->Picture() : nullptr;
        // A held picture that is not valid counts as none, so the page dialogs are not opened on
        // it.
        return held && held->IsValid() ? held : nullptr;
    }
    if (source == DIALOG_SOURCE_THUMBNAIL) {
        IBrowserList* list = GetMainThumbList();
        CThumbObj* obj = list ? list->FirstSelectedThumbObj() : nullptr;
        return obj ? obj->GetImage() : nullptr;
    }
    return nullptr;
}

std::optional<CRotateChoice> CQtImageEditorServices::RunRotateDialog(int source) {
    CxImage* image = DialogSourceImage(source);
    if (!image) return std::nullopt;
    CRotateDlg dlg(image, QApplication::activeWindow());
    // Any close other than Accepted, such as Cancel, yields no choice.
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return CRotateChoice{dlg.m_nAngle, dlg.m_crBackColor};
}

std::optional<CFlipChoice> CQtImageEditorServices::RunFlipDialog(int source) {
    CxImage* image = DialogSourceImage(source);
    if (!image) return std::nullopt;
    CFlipDlg dlg(image, QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    // The dialog's integer flags become bools by comparison with zero.
    return CFlipChoice{dlg.m_bFlip != 0, dlg.m_bMirror != 0};
}

}  // namespace quillane
