/*
 * Builds the Set Dimensions form: four length spins, the print-size list and a unit list, with OK
 * and Cancel below. The caller fills the millimetre members, and exec() loads them into the fields
 * and picks the matching print size. accept() checks the fields against the page and the minimum
 * size before writing them back. Choosing a print size overwrites width and height; choosing a
 * unit only changes how the spins show their values.
 */
#include "quillane/layout/dialogs/setdimensionsdlg.h"

#include "quillane/layout/dialogs/lengthspin.h"
#include "quillane/layout/dialogs/printsizecombo.h"

#include "common/widgets/xpbutton.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace quillane {

namespace {
// Spin arrows stop at 500.0 mm (50.00 in); typed values reach 1000.0 mm.
constexpr int kStepLimit = 5000;
}  // namespace

// Each spin gets the arrow limit and a typed limit of 10000. Both count in the tenths of a
// millimetre that the comment above uses, so 10000 is 1000.0 mm.
CSetDimensionsDlg::CSetDimensionsDlg(QWidget* parent)
    : QDialog(parent),
      m_pLeft(new CLengthSpin(kStepLimit, 10000, this)),
      m_pTop(new CLengthSpin(kStepLimit, 10000, this)),
      m_pWidth(new CLengthSpin(kStepLimit, 10000, this)),
      m_pHeight(new CLengthSpin(kStepLimit, 10000, this)),
      m_pSize(new CPrintSizeCombo(this)),
      m_pUnit(new QComboBox(this)) {
    setObjectName(QStringLiteral("SetDimensionsDlg"));
    setWindowTitle(tr("Set Dimensions"));
    m_pUnit->addItem(tr("Inches"));
    m_pUnit->addItem(tr("Millimeters"));
    // One table of spin and untranslated label drives both the form rows and the accessible names,
    // so the two always agree in order.
    const std::pair<CLengthSpin*, const char*> fields[] = {{m_pLeft, QT_TR_NOOP("Left:")},
                                                           {m_pTop, QT_TR_NOOP("Top:")},
                                                           {m_pWidth, QT_TR_NOOP("Width:")},
                                                           {m_pHeight, QT_TR_NOOP("Height:")}};
    auto* form = new QFormLayout;
    for (const auto& [spin, label] : fields) {
        // The accessible name is the translated label without its last character, the colon:
        // "Width:" gives "Width".
        spin->setAccessibleName(tr(label).chopped(1));
        form->addRow(tr(label), spin);
    }
    m_pSize->setAccessibleName(tr("Size"));
    m_pUnit->setAccessibleName(tr("Unit"));
    form->addRow(tr("Size:"), m_pSize);
    form->addRow(tr("Unit:"), m_pUnit);

    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    // Wide enough for its title beside the title bar's icon and buttons
    // (measured bold, as title bars mostly set it).
    QFont title = font();
    title.setBold(true);
    // 140 pixels are added to the bold title's width. For example, a 90-pixel title makes the
    // dialog at least 230 pixels wide.
    setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + 140);

    // Connected after the combos are filled, so adding items fires no handler. The setCurrentIndex
    // calls in OnInitDialog do fire them.
    connect(m_pSize, &QComboBox::currentIndexChanged, this, &CSetDimensionsDlg::OnSizeChanged);
    connect(m_pUnit, &QComboBox::currentIndexChanged, this, &CSetDimensionsDlg::OnUnitChanged);
}

// The fields are reloaded on every exec, so member values set after construction reach the spins.
int CSetDimensionsDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

// The spins are filled in millimetres before the unit is set. If the unit list was on Inches, the
// change handler then switches all four spins to millimetres. When FindRow finds a standard row,
// OnSizeChanged runs and sets width and height to that row's exact size.
void CSetDimensionsDlg::OnInitDialog() {
    m_pLeft->SetMillimeters(m_fLeft);
    m_pTop->SetMillimeters(m_fTop);
    m_pWidth->SetMillimeters(m_fWidth);
    m_pHeight->SetMillimeters(m_fHeight);
    m_pUnit->setCurrentIndex(1);
    m_pSize->setCurrentIndex(CPrintSizeCombo::FindRow(m_fWidth, m_fHeight));
}

void CSetDimensionsDlg::OnSizeChanged(int row) {
    // Row 0 ("Free") and -1 leave the fields as they are.
    if (row <= 0) return;
    m_pWidth->SetMillimeters(CPrintSizeCombo::WidthMm(row));
    m_pHeight->SetMillimeters(CPrintSizeCombo::HeightMm(row));
}

void CSetDimensionsDlg::OnUnitChanged() {
    // Index 0 is Inches, the first item the constructor adds.
    const bool inches = m_pUnit->currentIndex() == 0;
    for (CLengthSpin* spin : {m_pLeft, m_pTop, m_pWidth, m_pHeight}) spin->SetInches(inches);
}

QString CSetDimensionsDlg::LengthText(float mm, bool roundUp) const {
    const bool inches = m_pUnit->currentIndex() == 0;
    const double scale = inches ? 100.0 : 10.0;
    const double shown = (inches ? mm / 25.4 : mm) * scale;
    const double value = (roundUp ? std::ceil(shown - 1e-6) : std::floor(shown + 1e-6)) / scale;
    return inches ? tr("%1 in").arg(value, 0, 'f', 2) : tr("%1 mm").arg(value, 0, 'f', 1);
}

void CSetDimensionsDlg::Refuse(CLengthSpin* field, const QString& why) {
    // The message is modal. Afterwards the field gets focus and its text is selected, so the user
    // can type over the refused value; accept() then returns without closing.
    AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void CSetDimensionsDlg::accept() {
    // The object keeps some size and starts on its page (the page's edge
    // then ends it): an object of no size, or one beyond the page, is no
    // longer seen, nor can it be clicked to be set right.
    const float left = m_pLeft->Millimeters(), top = m_pTop->Millimeters();
    const float width = m_pWidth->Millimeters(), height = m_pHeight->Millimeters();
    // kSlack lets a value that equals a limit after float rounding pass. A page size of 0 turns
    // off the Left and Top checks.
    constexpr float kSlack = 1e-4f;
    // Example: on a 210 mm page, Left may be at most 209.746 mm. A value of 209.8 is refused, and
    // the message shows 209.7 mm, rounded down.
    if (m_fPageWidth > 0 && left > m_fPageWidth - kMinSizeMm + kSlack) {
        Refuse(m_pLeft, tr("Left can't be more than %1!").arg(LengthText(m_fPageWidth - kMinSizeMm, false)));
        return;
    }
    if (m_fPageHeight > 0 && top > m_fPageHeight - kMinSizeMm + kSlack) {
        Refuse(m_pTop, tr("Top can't be more than %1!").arg(LengthText(m_fPageHeight - kMinSizeMm, false)));
        return;
    }
    // Width and Height are checked against kMinSizeMm whether or not the page is known.
    if (width < kMinSizeMm - kSlack) {
        Refuse(m_pWidth, tr("Width can't be less than %1!").arg(LengthText(kMinSizeMm, true)));
        return;
    }
    if (height < kMinSizeMm - kSlack) {
        Refuse(m_pHeight, tr("Height can't be less than %1!").arg(LengthText(kMinSizeMm, true)));
        return;
    }
    // Only accepted values reach the members, so a refused or cancelled dialog leaves them as the
    // caller set them.
    m_fLeft = left;
    m_fTop = top;
    m_fWidth = width;
    m_fHeight = height;
    QDialog::accept();
}

}  // namespace quillane
