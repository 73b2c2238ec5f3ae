#include "quillane/document/imageeditorservices.h"

#include <atomic>

namespace quillane {

namespace {

// Without an editor every request is cancelled.
class CNoImageEditor final : public IImageEditorServices {
public:
    bool RunImageEditor(int) override { return false; }
    std::optional<CRotateChoice> RunRotateDialog(int) override { return std::nullopt; }
    std::optional<CFlipChoice> RunFlipDialog(int) override { return std::nullopt; }
    IThumbList* GetMainThumbList() override { return nullptr; }
};

CNoImageEditor s_noEditor;
std::atomic<IImageEditorServices*> s_installed{nullptr};

}  // namespace

IImageEditorServices& ImageEditorServices() {
    IImageEditorServices* s = s_installed.load();
    return s ? *s : s_noEditor;
}

IImageEditorServices* InstallImageEditorServices(IImageEditorServices* services) {
    return s_installed.exchange(services);
}

}  // namespace quillane
