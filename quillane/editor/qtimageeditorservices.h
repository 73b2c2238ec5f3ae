#pragma once
// The image editor and its Rotate and Flip dialogs as the program installs
// them for the page layout window, the page tools and the thumbnail list.

#include "quillane/document/editsource.h"
#include "quillane/document/imageeditorservices.h"

#include <functional>

class CxImage;

namespace quillane {

class IPageWindow;
class IBrowserList;

class CQtImageEditorServices : public IImageEditorServices {
public:
    // How to find the main window's page layout window and thumbnail list
    // (either may answer null while there is none), and how to make the
    // source of a page window's selected picture (the page window's own
    // code, handed over by the program).
    CQtImageEditorServices(std::function<IPageWindow*()> pageWindow, std::function<IBrowserList*()> thumbList,
                           PagePictureSourceFactory pagePictureSource);

    bool RunImageEditor(int source) override;
    std::optional<CRotateChoice> RunRotateDialog(int source) override;
    std::optional<CFlipChoice> RunFlipDialog(int source) override;
    // The thumbnail list of the main window, null while there is none.
    IBrowserList* GetMainThumbList();

    // The picture the Rotate and Flip dialogs preview for `source`; null
    // when there is none (no picture selected, no thumbnail made yet).
    CxImage* DialogSourceImage(int source);

private:
    std::function<IPageWindow*()> m_pageWindow;
    std::function<IBrowserList*()> m_thumbList;
    PagePictureSourceFactory m_pagePictureSource;
};

}  // namespace quillane
