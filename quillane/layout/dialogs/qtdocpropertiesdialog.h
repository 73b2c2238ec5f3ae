#pragma once
// The Document Properties seam's real implementation: runs the
// CDocPropertiesSheet over the active window.

#include "quillane/document/docpropertiesdialog.h"

namespace quillane {

class CQtDocPropertiesDialog final : public IDocPropertiesDialog {
public:
    bool Run(CDocPropertiesExchange& values) override;
};

}  // namespace quillane
