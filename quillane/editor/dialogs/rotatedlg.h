#pragma once
// The Rotate dialog: an angle (typed with two decimals, stepped by the spin
// arrows and the slider, or turned by quarter turns), the colour of the
// corners a free rotation uncovers, and a preview of the turned picture.
// The image editor, the page layout window and the thumbnail list open it,
// each on its own picture.

#include "platform/geometry/geometry.h"

#include <QDialog>

#include <memory>

class CColorButton;
class CxImage;
class QDoubleSpinBox;
class QPushButton;
class QSlider;

namespace quillane {

class CImagePreview;

class CRotateDlg : public QDialog {
    Q_OBJECT
public:
    // source: the picture to preview (read once; may be null).
    explicit CRotateDlg(CxImage* source, QWidget* parent = nullptr);
    ~CRotateDlg() override;

    // Results after OK: the angle as an op-2 value (thousandths of a degree,
    // rounded; angles that would read as quarter-turn codes in their
    // collision-free form) and the corner colour.
    int m_nAngle = 0;
    COLORREF m_crBackColor = 0;

    // The angle shown, in degrees.
    double Angle() const;
    void SetAngle(double degrees);
    void TurnLeft();
    void TurnDown();
    void TurnRight();

    QDoubleSpinBox* AngleEdit() const { return m_pAngle; }
    QSlider* Slider() const { return m_pSlider; }
    CColorButton* ColorPicker() const { return m_pColor; }
    const CxImage* PreviewImage() const { return m_pWorking.get(); }

    // The op-2 value for an angle in degrees.
    static int EncodeAngle(double degrees);

public slots:
    void accept() override;

private:
    void UpdatePreview();

    std::unique_ptr<CxImage> m_pBase, m_pWorking;
    QDoubleSpinBox* m_pAngle = nullptr;
    QSlider* m_pSlider = nullptr;
    CColorButton* m_pColor = nullptr;
    CImagePreview* m_pPreview = nullptr;
};

}  // namespace quillane
