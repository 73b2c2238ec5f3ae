#pragma once
// The window that lets the user pick the scanner to acquire from. Headless
// code asks through this seam; the widget layer installs the real chooser,
// tests a scripted one.

#include "platform/scanner/scannermanager.h"

#include <QString>

#include <optional>
#include <vector>

class ISourceChooser {
public:
    virtual ~ISourceChooser() = default;
    // The device name the user chose from `devices` (`current` preselected,
    // may be empty), or nothing when the choice was cancelled.
    virtual std::optional<QString> Choose(const std::vector<ScannerDeviceInfo>& devices, const QString& current) = 0;
};

// The installed chooser. Without one, the current device is kept, or the
// first one is taken.
ISourceChooser& SourceChooser();
// Installs `chooser` (not owned; null puts the default back) and returns the
// one installed before (null for the default).
ISourceChooser* InstallSourceChooser(ISourceChooser* chooser);
