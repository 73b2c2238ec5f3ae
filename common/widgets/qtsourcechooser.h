#pragma once
// The scanner chooser the programs install at start-up
// (InstallSourceChooser): runs the "Select Source" window modally.

#include "common/sourcechooser.h"

class CQtSourceChooser : public ISourceChooser {
public:
    std::optional<QString> Choose(const std::vector<ScannerDeviceInfo>& devices, const QString& current) override;
};
