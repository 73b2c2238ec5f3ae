#pragma once
// The scanner's own settings window, shown before a scan: one field for
// each option the scanner's driver offers (mode, resolution, source, scan
// area, ...), grouped as the driver groups them, with Scan and Cancel.
//
// The window is built from the option descriptions alone, so it serves any
// scanner. A change is set on the device at once and every option is read
// again, because one option can change others: options that do not apply
// now are hidden, ranges and choices follow, and a value the scanner
// rounded shows as it took it. Options the driver calls advanced show only
// with "Show advanced options".

#include "platform/scanner/scannermanager.h"
#include "platform/scanner/scanneroption.h"

#include <QDialog>

#include <vector>

class CScannerDevice;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class CScannerDlg : public QDialog {
    Q_OBJECT
public:
    CScannerDlg(CScannerDevice& device, const ScannerDeviceInfo& source, QWidget* parent = nullptr);
    ~CScannerDlg() override;

    // The field of an option (by its name), null when it has none.
    QWidget* Field(const QString& name) const;
    QPushButton* ScanButton() const { return m_pScan; }
    QCheckBox* AdvancedBox() const { return m_pAdvanced; }

private:
    struct Row {
        ScannerOption option;
        QGroupBox* group = nullptr;
        QLabel* label = nullptr;  // null for a check box, which carries its own title
        QWidget* field = nullptr;
    };

    // Reads every option again and shows them.
    void Reload();
    // Makes the fields for `options` (replacing any there were).
    void Build(const std::vector<ScannerOption>& options);
    QWidget* MakeField(const ScannerOption& option);
    // Shows the option's value, limits and state in its field.
    void Show(Row& row);
    // Sets a number or text option as the user changed it.
    void SetNumber(const QString& name, double value);
    void SetText(const QString& name, const QString& value);
    void AfterSet(bool ok, const QString& name);
    void SaveAdvanced(bool shown);
    void FitToContents();

    CScannerDevice& m_device;
    std::vector<Row> m_rows;
    std::vector<QGroupBox*> m_groups;
    QWidget* m_pPanel = nullptr;
    QVBoxLayout* m_pPanelLayout = nullptr;
    QScrollArea* m_pScroll = nullptr;
    QLabel* m_pEmpty = nullptr;
    QCheckBox* m_pAdvanced = nullptr;
    QPushButton* m_pScan = nullptr;
    bool m_bLoading = false;
};
