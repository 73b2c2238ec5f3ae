#pragma once
// The "Quality" dialog: JPEG quality and the horizontal and vertical
// resolution of a picture about to be saved. The caller sets the three
// fields, runs the dialog and reads them back after Accepted; a Cancel
// leaves them as they were.

#include <QDialog>

class QSlider;
class QSpinBox;

class CQualityDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQualityDlg(QWidget* parent = nullptr);

    int exec() override;

    unsigned m_nQuality = 0;      // 0 to 100
    unsigned m_nYResolution = 0;  // 0 to 1000
    unsigned m_nXResolution = 0;  // 0 to 1000

    // The controls, for those who drive the dialog (tests, accessibility).
    QSpinBox* QualityEdit() const { return m_quality; }
    QSlider* QualitySlider() const { return m_slider; }
    QSpinBox* XResolutionEdit() const { return m_xres; }
    QSpinBox* YResolutionEdit() const { return m_yres; }

public slots:
    void accept() override;

private:
    void OnSliderMoved(int value);
    void OnQualityChanged(int value);

    QSpinBox* m_quality = nullptr;
    QSlider* m_slider = nullptr;
    QSpinBox* m_xres = nullptr;
    QSpinBox* m_yres = nullptr;
};
