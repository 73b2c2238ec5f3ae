#include "common/widgets/qtsourcechooser.h"

#include "common/widgets/sourcechooserdlg.h"

#include <QApplication>

std::optional<QString> CQtSourceChooser::Choose(const std::vector<ScannerDeviceInfo>& devices, const QString& current) {
    CSourceChooserDlg dlg(devices, current, QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted || dlg.Chosen().isEmpty()) return std::nullopt;
    return dlg.Chosen();
}
