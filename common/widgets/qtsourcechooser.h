#pragma once
// The scanner windows the programs install at start-up
// (InstallSourceChooser): the "Select Source" window, and the scanner's own
// settings window before a scan, both modal.

#include "common/acquire/sourcechooser.h"

class CQtSourceChooser : public ISourceChooser {
public:
    std::optional<QString> Choose(const std::vector<ScannerDeviceInfo>& devices, const QString& current) override;
    SourceAnswer ShowSource(CScannerDevice& device, const ScannerDeviceInfo& source) override;
};
