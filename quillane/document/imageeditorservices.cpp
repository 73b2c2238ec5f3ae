/*
 * Holds the image editor services in one install slot: ImageEditorServices returns whatever is
 * installed, or else a default whose editor and dialogs answer every request as cancelled.
 */
#include "quillane/document/imageeditorservices.h"

#include "platform/ui/installslot.h"

namespace quillane {

namespace {

// Without an editor every request is cancelled.
class CNoImageEditor final : public IImageEditorServices {
public:
    // False means nothing was applied, so the source keeps its picture and records.
    bool RunImageEditor(int) override { return false; }
    std::optional<CRotateChoice> RunRotateDialog(int) override { return std::nullopt; }
    std::optional<CFlipChoice> RunFlipDialog(int) override { return std::nullopt; }
};

CInstallSlot<IImageEditorServices, CNoImageEditor> s_services;

}  // namespace

IImageEditorServices& ImageEditorServices() { return s_services.Get(); }

IImageEditorServices* InstallImageEditorServices(IImageEditorServices* services) {
    return s_services.Install(services);
}

}  // namespace quillane
