/*
 * Holds the process-wide source chooser in a function-local install slot. The default chooser
 * keeps the current device when it is still listed, otherwise takes the first one, and inherits
 * ShowSource, which reports that there is no window.
 */
#include "common/acquire/sourcechooser.h"

#include "platform/ui/installslot.h"

SourceAnswer ISourceChooser::ShowSource(CScannerDevice&, const ScannerDeviceInfo&) { return SourceAnswer::NoWindow; }

namespace {

class CDefaultSourceChooser : public ISourceChooser {
public:
    // Example: devices A and B with current "C" give A. An empty list gives nothing, which
    // SelectSource treats like a cancel.
    std::optional<QString> Choose(const std::vector<ScannerDeviceInfo>& devices, const QString& current) override {
        for (const ScannerDeviceInfo& d : devices)
            if (d.name == current) return current;
        if (devices.empty()) return std::nullopt;
        return devices.front().name;
    }
};

CInstallSlot<ISourceChooser, CDefaultSourceChooser>& Slot() {
    static CInstallSlot<ISourceChooser, CDefaultSourceChooser> slot;
    return slot;
}

}  // namespace

ISourceChooser& SourceChooser() { return Slot().Get(); }

ISourceChooser* InstallSourceChooser(ISourceChooser* chooser) { return Slot().Install(chooser); }
