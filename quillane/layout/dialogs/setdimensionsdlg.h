#pragma once
// The "Set Dimensions" dialog: the position and size of one page object in
// millimetres or inches, with spin buttons and a list of common print
// sizes. It only edits its four values, always kept in millimetres.

#include <QDialog>

class QComboBox;

namespace quillane {

class CLengthSpin;
class CPrintSizeCombo;

class CSetDimensionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSetDimensionsDlg(QWidget* parent = nullptr);

    // In millimetres: set before exec(), read after Accepted.
    float m_fLeft = 0, m_fTop = 0, m_fWidth = 0, m_fHeight = 0;

    CLengthSpin* LeftSpin() const { return m_pLeft; }
    CLengthSpin* WidthSpin() const { return m_pWidth; }
    CLengthSpin* HeightSpin() const { return m_pHeight; }
    CPrintSizeCombo* SizeCombo() const { return m_pSize; }
    QComboBox* UnitCombo() const { return m_pUnit; }

    int exec() override;
    void accept() override;

private:
    void OnInitDialog();
    void OnSizeChanged(int row);
    void OnUnitChanged();

    CLengthSpin* m_pLeft;
    CLengthSpin* m_pTop;
    CLengthSpin* m_pWidth;
    CLengthSpin* m_pHeight;
    CPrintSizeCombo* m_pSize;
    QComboBox* m_pUnit;
};

}  // namespace quillane
