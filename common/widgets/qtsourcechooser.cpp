/*
 * Runs the two scanner windows modally over the active window; Choose gives nothing on Cancel or
 * an empty choice, and ShowSource turns OK into Scan and anything else into Cancel.
 */
#include "common/widgets/qtsourcechooser.h"

#include "common/widgets/scannerdlg.h"
#include "common/widgets/sourcechooserdlg.h"

#include <QApplication>

std::optional<QString> CQtSourceChooser::Choose(const std::vector<ScannerDeviceInfo>& devices, const QString& current) {
    CSourceChooserDlg dlg(devices, current, QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted || dlg.Chosen().isEmpty()) return std::nullopt;
    return dlg.Chosen();
}

SourceAnswer CQtSourceChooser::ShowSource(CScannerDevice& device, const ScannerDeviceInfo& source) {
    CScannerDlg dlg(device, source, QApplication::activeWindow());
    return dlg.exec() == QDialog::Accepted ? SourceAnswer::Scan : SourceAnswer::Cancel;
}
