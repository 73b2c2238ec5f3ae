#pragma once
// First page of the Acquire wizard: pictures come from a digital camera
// (or its memory card) or from a scanner.

#include "common/widgets/wizpropertypage.h"

class QRadioButton;

class CWizAcquireDlg : public CWizPropertyPage {
    Q_OBJECT
public:
    static constexpr int kCamera = 0;
    static constexpr int kScanner = 1;

    explicit CWizAcquireDlg(int position = kMiddle, QWidget* parent = nullptr);

    // 0 digital camera, 1 scanner.
    int AcquireFrom() const;
    void SetAcquireFrom(int from);

    QRadioButton* CameraRadio() const { return m_pCamera; }
    QRadioButton* ScannerRadio() const { return m_pScanner; }

private:
    QRadioButton* m_pCamera;
    QRadioButton* m_pScanner;
};
