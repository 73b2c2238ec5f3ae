#pragma once
// The panel beside the image canvas while a crop or red-eye selection is
// edited: the selection's position and size in picture pixels, print-size
// ratios in portrait or landscape (crop only), and OK / Cancel / Help.

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QSpinBox;

namespace quillane {

class CImageEditWnd;

class CSelectionPanelDlg : public QWidget {
    Q_OBJECT
public:
    // The ratio list: "Free" and twenty print sizes.
    static constexpr int kRatioCount = 21;
    static QString RatioText(int index);
    // The integer ratio of an entry (tenths of the sizes), width first in
    // portrait; (0, 0) for "Free".
    static void RatioOf(int index, bool landscape, int* w, int* h);

    CSelectionPanelDlg(CImageEditWnd* canvas, QWidget* parent = nullptr);

    // The canvas wrote the selection (picture pixels) of a picture
    // pictureWidth x pictureHeight; the position and ratio controls show in
    // crop mode only.
    void SetFields(int left, int top, int width, int height, bool cropMode, int pictureWidth, int pictureHeight);
    int Field(int index) const;

    QSpinBox* Spin(int index) const { return m_spins[index]; }
    QComboBox* RatioList() const { return m_pRatio; }
    void SetLandscape(bool landscape);

signals:
    void HelpRequested(bool redEye);

private:
    void OnSpin();
    void OnRatio();
    void OnOK();
    void OnCancel();

    CImageEditWnd* m_pCanvas;
    QSpinBox* m_spins[4] = {};
    QComboBox* m_pRatio = nullptr;
    QButtonGroup* m_pOrientation = nullptr;
    QGroupBox* m_pPosition = nullptr;
    QGroupBox* m_pRatioGroup = nullptr;
    bool m_bCrop = true;
    bool m_bUpdating = false;
};

}  // namespace quillane
