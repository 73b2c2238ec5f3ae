#include "quillane/document/imagepropertiesdialog.h"

#include <atomic>

namespace quillane {

namespace {

class CNoImagePropertiesDialog final : public IImagePropertiesDialog {
public:
    bool Run(CImagePropertiesExchange&, IPageWindow*) override { return false; }
};

CNoImagePropertiesDialog s_noDialog;
std::atomic<IImagePropertiesDialog*> s_installed{nullptr};

}  // namespace

IImagePropertiesDialog& ImagePropertiesDialog() {
    IImagePropertiesDialog* dialog = s_installed.load();
    return dialog ? *dialog : s_noDialog;
}

IImagePropertiesDialog* InstallImagePropertiesDialog(IImagePropertiesDialog* dialog) {
    return s_installed.exchange(dialog);
}

}  // namespace quillane
