#pragma once
// The "Image Properties" dialog of a picture object: outline (style,
// weight, colour, sides), back colour, transparency, fit mode with the crop
// offsets of "Crop to fit" (two sliders), caption and its height, and the
// photo frame (Set Frame opens the Frame dialog, Remove drops it), all in a
// live preview. It changes no object: the caller reads Values() after OK.

#include "quillane/document/imagepropertiesdialog.h"

#include "platform/widgets/keptvalues.h"

#include <QDialog>

#include <array>

class CColorButton;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QSlider;
class QSpinBox;

namespace quillane {

class COutlineButtons;
class CPicturePreview;

class CImagePropertiesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImagePropertiesDlg(const CImagePropertiesExchange& values, QWidget* parent = nullptr);
    ~CImagePropertiesDlg() override;

    // The values shown; after OK, what the user chose.
    const CImagePropertiesExchange& Values() const { return m_values; }

    CPicturePreview* Preview() const { return m_preview; }
    QSlider* HorizontalSlider() const { return m_hSlider; }
    QSlider* VerticalSlider() const { return m_vSlider; }
    // The Frame dialog's result, as Set Frame takes it.
    void SetFrame(const QString& path, std::shared_ptr<CxImage> frame);

    void accept() override;

private:
    void OnSetFrame();
    void OnRemoveFrame();
    void OnFitMode(int mode);
    void OnCaptionChanged();
    void OnSliderMoved();
    // Shows the crop slider of the direction in which the covering picture
    // overflows (crop to fit only) and takes the pan offsets into the preview.
    void LayOutSliders(bool fromPan);
    // Preview picture width per object picture width (0 without sizes).
    double PanRatio() const;
    double CaptionMm() const;
    void UpdatePreview();

    const CImagePropertiesExchange m_given;
    CImagePropertiesExchange m_values;
    CPicturePreview* m_preview = nullptr;
    QSlider* m_hSlider = nullptr;
    QSlider* m_vSlider = nullptr;
    COutlineButtons* m_outline = nullptr;
    QSpinBox* m_weight = nullptr;
    CColorButton* m_lineColor = nullptr;
    CColorButton* m_backColor = nullptr;
    QCheckBox* m_transparent = nullptr;
    QCheckBox* m_hasCaption = nullptr;
    QDoubleSpinBox* m_captionHeight = nullptr;
    CKeptValues m_kept;
    QButtonGroup* m_fitModes = nullptr;
    QAbstractButton* m_removeFrame = nullptr;
};

}  // namespace quillane
