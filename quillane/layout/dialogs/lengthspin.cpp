#include "quillane/layout/dialogs/lengthspin.h"

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {
constexpr double kMmPerInch = 25.4;
}

CLengthSpin::CLengthSpin(int stepLimit, int typeLimit, QWidget* parent)
    : QDoubleSpinBox(parent), m_nStepLimit(stepLimit), m_nTypeLimit(typeLimit) {
    setKeyboardTracking(true);
    setAccelerated(true);
    Show();
    connect(this, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_bShowing) return;
        m_fMm = float(m_bInches ? v * kMmPerInch : v);
        emit millimetersChanged(m_fMm);
    });
}

void CLengthSpin::SetMillimeters(float mm) {
    m_fMm = mm;
    Show();
}

void CLengthSpin::SetInches(bool inches) {
    if (inches == m_bInches) return;
    m_bInches = inches;
    Show();
}

void CLengthSpin::SetTypeLimit(int positions) {
    m_nTypeLimit = positions;
    Show();
}

int CLengthSpin::Position() const { return int(std::lround(value() * Scale())); }

void CLengthSpin::Show() {
    m_bShowing = true;
    setDecimals(m_bInches ? 2 : 1);
    setSingleStep(m_bInches ? 0.01 : 0.1);
    // A length beyond the limits is shown as it is, the range widened for it.
    const double shown = m_bInches ? m_fMm / kMmPerInch : m_fMm;
    setRange(std::min(0.0, std::floor(shown * Scale()) / Scale()),
             std::max(m_nTypeLimit / Scale(), std::ceil(shown * Scale()) / Scale()));
    setValue(shown);
    m_bShowing = false;
}

void CLengthSpin::stepBy(int steps) {
    // The arrows move by whole positions and stop at the step limit; the
    // value is what the new text says.
    const int position = std::clamp(Position() + steps, 0, std::max(m_nStepLimit, Position()));
    setValue(position / Scale());
}

}  // namespace quillane
