#pragma once
// A length field with a spin button, kept in millimetres and shown in
// millimetres ("%.1f", steps of 0.1) or inches ("%.2f", steps of 0.01).
// Typed values may reach the type limit; the spin arrows stop at the step
// limit.

#include <QDoubleSpinBox>

namespace quillane {

class CLengthSpin : public QDoubleSpinBox {
    Q_OBJECT
public:
    // Limits in tenths of a millimetre or hundredths of an inch (spin
    // positions).
    explicit CLengthSpin(int stepLimit, int typeLimit = 10000, QWidget* parent = nullptr);

    float Millimeters() const { return m_fMm; }
    void SetMillimeters(float mm);
    bool IsInches() const { return m_bInches; }
    void SetInches(bool inches);
    // The spin position: the shown value times 10 (mm) or 100 (in).
    int Position() const;
    void SetTypeLimit(int positions);

    void stepBy(int steps) override;

signals:
    void millimetersChanged(float mm);

private:
    void Show();
    double Scale() const { return m_bInches ? 100.0 : 10.0; }

    int m_nStepLimit;
    int m_nTypeLimit;
    float m_fMm = 0;
    bool m_bInches = false;
    bool m_bShowing = false;
};

}  // namespace quillane
