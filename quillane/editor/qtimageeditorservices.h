#pragma once
// The image editor and its Rotate and Flip dialogs as the program installs
// them for the page layout window, the page tools and the thumbnail list.

#include "quillane/document/imageeditorservices.h"

#include <functional>

class CxImage;

namespace quillane {

class IPageWindow;

class CQtImageEditorServices : public IImageEditorServices {
public:
    // How to find the main window's page layout window and thumbnail list
    // (either may answer null while there is none).
    CQtImageEditorServices(std::function<IPageWindow*()> pageWindow, std::function<IThumbList*()> thumbList);

    bool RunImageEditor(int source) override;
    std::optional<CRotateChoice> RunRotateDialog(int source) override;
    std::optional<CFlipChoice> RunFlipDialog(int source) override;
    IThumbList* GetMainThumbList() override;

    // The picture the Rotate and Flip dialogs preview for `source`; null
    // when there is none (no picture selected, no thumbnail made yet).
    CxImage* DialogSourceImage(int source);

private:
    std::function<IPageWindow*()> m_pageWindow;
    std::function<IThumbList*()> m_thumbList;
};

}  // namespace quillane
