#include "platform/widgets/keptvalues.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>
#include <limits>

namespace {

// The range widened to `low` or `high` when `value` lies outside it, so
// that setting the value does not clamp it.
template <class Spin, class T>
void Widen(Spin* spin, double value, T low, T high) {
    if (value < spin->minimum()) spin->setMinimum(low);
    if (value > spin->maximum()) spin->setMaximum(high);
}

}  // namespace

void CKeptValues::Show(QDoubleSpinBox* spin, double stored) {
    if (std::isfinite(stored)) {
        // The spin rounds its limits to its decimals: a lower limit goes
        // down and an upper one up, so that the value shown lies inside.
        const double scale = std::pow(10.0, spin->decimals());
        Widen(spin, stored, std::floor(stored * scale) / scale, std::ceil(stored * scale) / scale);
        spin->setValue(stored);
    }
    Remember(spin, stored, spin->value());
}

void CKeptValues::Show(QSpinBox* spin, double stored) {
    if (std::isfinite(stored) && std::abs(stored) < double(std::numeric_limits<int>::max())) {
        const int shown = int(std::trunc(stored));
        Widen(spin, double(shown), shown, shown);
        spin->setValue(shown);
    }
    Remember(spin, stored, spin->value());
}

void CKeptValues::Show(QLineEdit* edit, const QString& stored) {
    if (stored.size() > edit->maxLength()) edit->setMaxLength(int(stored.size()));
    edit->setText(stored);
    Remember(edit, stored, edit->text());
}

void CKeptValues::Show(QPlainTextEdit* edit, const QString& stored) {
    edit->setPlainText(stored);
    Remember(edit, stored, edit->toPlainText());
}

double CKeptValues::Value(const QDoubleSpinBox* spin) const { return Kept(spin, spin->value()).toDouble(); }

double CKeptValues::Value(const QSpinBox* spin) const { return Kept(spin, spin->value()).toDouble(); }

QString CKeptValues::Text(const QLineEdit* edit) const { return Kept(edit, edit->text()).toString(); }

QString CKeptValues::Text(const QPlainTextEdit* edit) const { return Kept(edit, edit->toPlainText()).toString(); }

void CKeptValues::Remember(const QObject* control, const QVariant& stored, const QVariant& shown) {
    m_entries[control] = Entry{stored, shown};
}

QVariant CKeptValues::Kept(const QObject* control, const QVariant& now) const {
    const auto it = m_entries.find(control);
    if (it == m_entries.end() || now != it->second.shown) return now;
    return it->second.stored;
}
