#pragma once
// The Image Properties seam's real implementation: runs the
// CImagePropertiesDlg over the active window.

#include "quillane/document/imagepropertiesdialog.h"

namespace quillane {

class CQtImagePropertiesDialog final : public IImagePropertiesDialog {
public:
    bool Run(CImagePropertiesExchange& values, IPageWindow* wnd) override;
};

}  // namespace quillane
