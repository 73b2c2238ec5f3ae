#pragma once
// The Flip dialog: two toggle buttons, upside down and left to right, and a
// preview of the picture as it will look.

#include <QDialog>

#include <memory>

class CxImage;
class QPushButton;

namespace quillane {

class CImagePreview;

class CFlipDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFlipDlg(CxImage* source, QWidget* parent = nullptr);
    ~CFlipDlg() override;

    // Results: 1 to turn the picture upside down / mirror it left to right.
    int m_bFlip = 0;
    int m_bMirror = 0;

    QPushButton* FlipButton() const { return m_pFlip; }
    QPushButton* MirrorButton() const { return m_pMirror; }
    const CxImage* PreviewImage() const { return m_pPreviewImage.get(); }

private:
    std::unique_ptr<CxImage> m_pPreviewImage;
    CImagePreview* m_pPreview = nullptr;
    QPushButton* m_pFlip = nullptr;
    QPushButton* m_pMirror = nullptr;
};

}  // namespace quillane
