#include "quillane/document/docpropertiesdialog.h"

#include "platform/ui/installslot.h"

namespace quillane {

namespace {

class CNoDocPropertiesDialog final : public IDocPropertiesDialog {
public:
    bool Run(CDocPropertiesExchange&) override { return false; }
};

CInstallSlot<IDocPropertiesDialog, CNoDocPropertiesDialog> s_dialog;

}  // namespace

IDocPropertiesDialog& DocPropertiesDialog() { return s_dialog.Get(); }

IDocPropertiesDialog* InstallDocPropertiesDialog(IDocPropertiesDialog* dialog) { return s_dialog.Install(dialog); }

}  // namespace quillane
