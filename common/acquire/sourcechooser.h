#pragma once
// The scanner windows headless code asks for: the one that lets the user
// pick the scanner to acquire from, and the scanner's own settings window
// shown before a scan. The widget layer installs the real ones, tests
// scripted ones.

#include "platform/scanner/scannermanager.h"

#include <QString>

#include <optional>
#include <vector>

class CScannerDevice;

// What the scanner's own window answered.
enum class SourceAnswer {
    // The user asked to scan: the scan runs under the progress window
    // until it ends or the user cancels it.
    Scan,
    // The user closed the window: nothing is scanned.
    Cancel,
    // There is no window (the default): the scan starts at once with the
    // settings as they are, and its pages arrive through the event loop.
    NoWindow,
};

class ISourceChooser {
public:
    virtual ~ISourceChooser() = default;
    // The device name the user chose from `devices` (`current` preselected,
    // may be empty), or nothing when the choice was cancelled.
    virtual std::optional<QString> Choose(const std::vector<ScannerDeviceInfo>& devices, const QString& current) = 0;
    // The settings window of the open scanner `device` (described by
    // `source`): what the user changes there is set on the device at once.
    virtual SourceAnswer ShowSource(CScannerDevice& device, const ScannerDeviceInfo& source);
};

// The installed chooser. Without one, the current device is kept, or the
// first one is taken, and no settings window is shown.
ISourceChooser& SourceChooser();
// Installs `chooser` (not owned; null puts the default back) and returns the
// one installed before (null for the default).
ISourceChooser* InstallSourceChooser(ISourceChooser* chooser);
