/*
 * Builds the margins form: four double spin boxes for left, top, right and bottom, a unit list,
 * and OK and Cancel. m_margins always stays in millimetres. ShowMargins writes it into the spins
 * in the chosen unit, and each spin's change writes back, converted to millimetres, unless
 * ShowMargins itself is filling the spins.
 */
#include "quillane/layout/dialogs/setupmarginsdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace quillane {

namespace {

// The two factors are inverses: shown inches are millimetres times kInchesPerMm, and typed inches
// go back to millimetres by kMmPerInch.
constexpr double kInchesPerMm = 0.0393700787;
constexpr double kMmPerInch = 25.4;

// Maps spin index 0 to 3 onto left, top, right and bottom. Any other index reaches bottom.
float& Side(CMarginsF& m, int i) {
    switch (i) {
    case 0: return m.left;
    case 1: return m.top;
    case 2: return m.right;
    default: return m.bottom;
    }
}

}  // namespace

CSetupMarginsDlg::CSetupMarginsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetupMarginsDlg"));
    setWindowTitle(tr("Setup Margins"));
    auto* form = new QFormLayout(this);
    const char* labels[] = {QT_TR_NOOP("Left:"), QT_TR_NOOP("Top:"), QT_TR_NOOP("Right:"), QT_TR_NOOP("Bottom:")};
    for (int i = 0; i < 4; ++i) {
        m_pEdits[i] = new QDoubleSpinBox(this);
        m_pEdits[i]->setAccessibleName(tr(labels[i]).chopped(1));
        form->addRow(tr(labels[i]), m_pEdits[i]);
        connect(m_pEdits[i], &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
            // m_bShowing keeps the range, decimal and value changes made by ShowMargins from
            // writing back. Without it, a stored 10 mm shown as 0.39 in would come back as 9.906
            // mm.
            if (m_bShowing) return;
            Side(m_margins, i) = float(IsInches() ? v * kMmPerInch : v);
        });
    }
    m_pUnits = new QComboBox(this);
    m_pUnits->setAccessibleName(tr("Units"));
    // Sorted, as the list always was: "Inches" first.
    m_pUnits->addItems({tr("Inches"), tr("Millimeters")});
    // Set before the connect below, so this first switch does not call ShowMargins.
    m_pUnits->setCurrentIndex(1);
    connect(m_pUnits, &QComboBox::currentIndexChanged, this, &CSetupMarginsDlg::ShowMargins);
    form->addRow(tr("Units:"), m_pUnits);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

bool CSetupMarginsDlg::IsInches() const { return m_pUnits->currentIndex() == 0; }

int CSetupMarginsDlg::exec() {
    // Each exec starts in millimetres. If the list was left on Inches, this change already calls
    // ShowMargins; the explicit call covers the case where it was already on Millimeters.
    m_pUnits->setCurrentIndex(1);
    ShowMargins();
    return QDialog::exec();
}

void CSetupMarginsDlg::ShowMargins() {
    m_bShowing = true;
    const bool inches = IsInches();
    for (int i = 0; i < 4; ++i) {
        QDoubleSpinBox* e = m_pEdits[i];
        // Never above 500.0 mm or 50.00 in, nor below 0.
        e->setDecimals(inches ? 2 : 1);
        e->setSingleStep(inches ? 0.01 : 0.1);
        // The range is set before the value, so a stored margin over 500 mm (50 in) is shown
        // clamped. m_margins keeps the stored value unless the user edits that field.
        e->setRange(0.0, inches ? 50.0 : 500.0);
        e->setSuffix(inches ? tr(" in") : tr(" mm"));
        const double mm = Side(m_margins, i);
        e->setValue(inches ? mm * kInchesPerMm : mm);
    }
    m_bShowing = false;
}

}  // namespace quillane
