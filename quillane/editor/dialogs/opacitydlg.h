#pragma once
// The Opacity dialog: the picture's overall opacity 0..255 (a vertical
// slider and an edit with spin arrows) and a preview of the picture drawn
// with it over the dialog's face.

#include <QDialog>

#include <memory>

class CxImage;
class QSlider;
class QSpinBox;

namespace quillane {

class CImagePreview;

class COpacityDlg : public QDialog {
    Q_OBJECT
public:
    explicit COpacityDlg(CxImage* source, QWidget* parent = nullptr);
    ~COpacityDlg() override;

    // The level after OK.
    unsigned m_nLevel = 0;

    QSlider* Slider() const { return m_pSlider; }
    QSpinBox* Edit() const { return m_pEdit; }
    const CxImage* PreviewImage() const { return m_pPreviewImage.get(); }

public slots:
    void accept() override;

private:
    void SetLevel(int level);

    std::unique_ptr<CxImage> m_pPreviewImage;
    CImagePreview* m_pPreview = nullptr;
    QSlider* m_pSlider = nullptr;
    QSpinBox* m_pEdit = nullptr;
};

}  // namespace quillane
