#include "quillane/document/imagepropertiesdialog.h"

#include "platform/ui/installslot.h"

namespace quillane {

namespace {

class CNoImagePropertiesDialog final : public IImagePropertiesDialog {
public:
    bool Run(CImagePropertiesExchange&, IPageWindow*) override { return false; }
};

CInstallSlot<IImagePropertiesDialog, CNoImagePropertiesDialog> s_dialog;

}  // namespace

IImagePropertiesDialog& ImagePropertiesDialog() { return s_dialog.Get(); }

IImagePropertiesDialog* InstallImagePropertiesDialog(IImagePropertiesDialog* dialog) {
    return s_dialog.Install(dialog);
}

}  // namespace quillane
