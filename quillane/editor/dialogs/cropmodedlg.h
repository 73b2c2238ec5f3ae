#pragma once
// "Customize Crop Mode": a crop of a fixed size in pixels, or a fixed ratio
// of width to height (each side 1 to 20).

#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace quillane {

class CCropModeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxRatio = 20;

    // Fields as the caller sets them before exec() and reads them after OK:
    // mode 0 size, 1 ratio.
    CCropModeDlg(int mode, int width, int height, int ratioWidth, int ratioHeight, QWidget* parent = nullptr);

    int Mode() const;
    int PixelWidth() const;
    int PixelHeight() const;
    int RatioWidth() const;
    int RatioHeight() const;

    QRadioButton* RatioButton() const { return m_pRatio; }
    QSpinBox* Field(int index) const { return m_fields[index]; }
    // The width a window needs for its caption with the title bar's icon
    // and buttons beside it.
    static int CaptionRoom(const QWidget* dlg);

private:
    void UpdateEnabled();

    QRadioButton* m_pSize = nullptr;
    QRadioButton* m_pRatio = nullptr;
    QSpinBox* m_fields[4] = {};  // width, height, ratio width, ratio height
};

}  // namespace quillane
