#pragma once
// The "Select Source" window: the attached scanners, the current one
// preselected; OK takes the highlighted one.

#include "platform/scanner/scannermanager.h"

#include <QDialog>

#include <vector>

class QListWidget;

class CSourceChooserDlg : public QDialog {
    Q_OBJECT
public:
    CSourceChooserDlg(const std::vector<ScannerDeviceInfo>& devices, const QString& current, QWidget* parent = nullptr);
    // The device name chosen (empty when none is highlighted).
    QString Chosen() const;
    QListWidget* List() const { return m_pList; }

private:
    QListWidget* m_pList;
};
