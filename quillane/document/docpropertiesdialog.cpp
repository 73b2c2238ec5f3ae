/*
 * Holds the installed Document Properties sheet in a slot whose default Run always returns false;
 * DocPropertiesDialog gives the current sheet, and installing returns the previous one.
 */
#include "quillane/document/docpropertiesdialog.h"

#include "platform/ui/installslot.h"

namespace quillane {

namespace {

class CNoDocPropertiesDialog final : public IDocPropertiesDialog {
public:
    bool Run(CDocPropertiesExchange&) override { return false; }
};

CInstallSlot<IDocPropertiesDialog, CNoDocPropertiesDialog> s_docPropertiesDialog;

}  // namespace

IDocPropertiesDialog& DocPropertiesDialog() { return s_docPropertiesDialog.Get(); }

IDocPropertiesDialog* InstallDocPropertiesDialog(IDocPropertiesDialog* dialog) {
    return s_docPropertiesDialog.Install(dialog);
}

}  // namespace quillane
