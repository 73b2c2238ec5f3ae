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
    // The page the object lies on, in millimetres (0: none is known). OK
    // refuses, in words, an object that would start beyond it.
    float m_fPageWidth = 0, m_fPageHeight = 0;
    // The smallest width and height OK takes: one page unit.
    static constexpr float kMinSizeMm = 0.254f;

    CLengthSpin* LeftSpin() const { return m_pLeft; }
    CLengthSpin* TopSpin() const { return m_pTop; }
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
    // A length as the fields show it, with its unit; rounded down or up to
    // what they show.
    QString LengthText(float mm, bool roundUp) const;
    // Tells why a field's value is refused and puts the cursor in it.
    void Refuse(CLengthSpin* field, const QString& why);

    CLengthSpin* m_pLeft;
    CLengthSpin* m_pTop;
    CLengthSpin* m_pWidth;
    CLengthSpin* m_pHeight;
    CPrintSizeCombo* m_pSize;
    QComboBox* m_pUnit;
};

}  // namespace quillane
