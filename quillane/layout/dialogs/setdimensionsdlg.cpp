#include "quillane/layout/dialogs/setdimensionsdlg.h"

#include "quillane/layout/dialogs/lengthspin.h"
#include "quillane/layout/dialogs/printsizecombo.h"

#include "common/widgets/xpbutton.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillane {

namespace {
// Spin arrows stop at 500.0 mm (50.00 in); typed values reach 1000.0 mm.
constexpr int kStepLimit = 5000;
}  // namespace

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
    const std::pair<CLengthSpin*, const char*> fields[] = {{m_pLeft, QT_TR_NOOP("Left:")},
                                                           {m_pTop, QT_TR_NOOP("Top:")},
                                                           {m_pWidth, QT_TR_NOOP("Width:")},
                                                           {m_pHeight, QT_TR_NOOP("Height:")}};
    auto* form = new QFormLayout;
    for (const auto& [spin, label] : fields) {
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
    setMinimumWidth(QFontMetrics(title).horizontalAdvance(windowTitle()) + 140);

    connect(m_pSize, &QComboBox::currentIndexChanged, this, &CSetDimensionsDlg::OnSizeChanged);
    connect(m_pUnit, &QComboBox::currentIndexChanged, this, &CSetDimensionsDlg::OnUnitChanged);
}

int CSetDimensionsDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CSetDimensionsDlg::OnInitDialog() {
    m_pLeft->SetMillimeters(m_fLeft);
    m_pTop->SetMillimeters(m_fTop);
    m_pWidth->SetMillimeters(m_fWidth);
    m_pHeight->SetMillimeters(m_fHeight);
    m_pUnit->setCurrentIndex(1);
    m_pSize->setCurrentIndex(CPrintSizeCombo::FindRow(m_fWidth, m_fHeight));
}

void CSetDimensionsDlg::OnSizeChanged(int row) {
    if (row <= 0) return;
    m_pWidth->SetMillimeters(CPrintSizeCombo::WidthMm(row));
    m_pHeight->SetMillimeters(CPrintSizeCombo::HeightMm(row));
}

void CSetDimensionsDlg::OnUnitChanged() {
    const bool inches = m_pUnit->currentIndex() == 0;
    for (CLengthSpin* spin : {m_pLeft, m_pTop, m_pWidth, m_pHeight}) spin->SetInches(inches);
}

void CSetDimensionsDlg::accept() {
    m_fLeft = m_pLeft->Millimeters();
    m_fTop = m_pTop->Millimeters();
    m_fWidth = m_pWidth->Millimeters();
    m_fHeight = m_pHeight->Millimeters();
    QDialog::accept();
}

}  // namespace quillane
