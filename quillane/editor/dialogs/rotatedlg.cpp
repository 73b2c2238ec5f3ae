/*
 * Lets the user choose a rotation angle and a back colour, and previews the rotation on a fitted
 * copy of the picture. m_pBase keeps that copy unrotated. Each preview update copies it into
 * m_pWorking and rotates from scratch, so repeated changes never add up. The spin box holds the
 * true angle with two decimals and the slider follows it in whole degrees. The turn buttons step
 * the angle by 90 or 180 degrees and wrap it back into 0..360. On OK the angle is encoded for the
 * edit record, and the back colour is kept only while its button is enabled.
 */
#include "quillane/editor/dialogs/rotatedlg.h"

#include "common/imageeditop.h"
#include "common/widgets/xpbutton.h"
#include "platform/image/ops/transform.h"
#include "platform/image/ximage.h"
#include "platform/widgets/colorbutton.h"
#include "quillane/editor/dialogs/imagepreview.h"
#include "quillane/editor/editoricons.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace quillane {

CRotateDlg::CRotateDlg(CxImage* source, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Rotate"));
    setObjectName(QStringLiteral("RotateDialog"));

    auto* group = new QGroupBox(tr("Rotate"), this);
    m_pAngle = new QDoubleSpinBox(group);
    m_pAngle->setDecimals(2);
    m_pAngle->setRange(0.0, 360.0);
    m_pAngle->setSingleStep(1.0);
    m_pAngle->setAccessibleName(tr("Angle:"));
    m_pSlider = new QSlider(Qt::Horizontal, group);
    m_pSlider->setRange(0, 360);
    m_pSlider->setTickInterval(20);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setAccessibleName(tr("Angle"));
    auto* left = new QPushButton(EditorIcon(EditorIconKind::TurnLeft), tr("Turn Left"), group);
    auto* down = new QPushButton(EditorIcon(EditorIconKind::TurnDown), tr("Turn Down"), group);
    auto* right = new QPushButton(EditorIcon(EditorIconKind::TurnRight), tr("Turn Right"), group);
    m_pColor = new CColorButton(QString(), group);
    m_pColor->setAccessibleName(tr("Backcolor:"));
    auto* angleLabel = new QLabel(tr("Angle:"), group);
    angleLabel->setBuddy(m_pAngle);
    auto* colorLabel = new QLabel(tr("Backcolor:"), group);
    colorLabel->setBuddy(m_pColor);
    auto* gl = new QGridLayout(group);
    gl->addWidget(angleLabel, 0, 0);
    gl->addWidget(m_pAngle, 1, 0);
    gl->addWidget(colorLabel, 0, 1);
    gl->addWidget(m_pColor, 1, 1);
    gl->addWidget(m_pSlider, 2, 0, 1, 2);
    auto* turns = new QHBoxLayout;
    turns->addWidget(left);
    turns->addWidget(down);
    turns->addWidget(right);
    gl->addLayout(turns, 3, 0, 1, 2);

    auto* preview = new QGroupBox(tr("Preview"), this);
    m_pPreview = new CImagePreview(preview);
    m_pPreview->setAccessibleName(tr("Preview"));
    (new QVBoxLayout(preview))->addWidget(m_pPreview);

    auto* ok = new CXPButton(tr("OK"), this);
    auto* cancel = new CXPButton(tr("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CRotateDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* main = new QHBoxLayout(this);
    main->addWidget(group);
    main->addWidget(preview);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    m_pWorking = CImagePreview::FittedCopy(source);
    // An unrotated reference; every preview update overwrites m_pWorking from it.
    m_pBase = std::make_unique<CxImage>(*m_pWorking);
    m_pPreview->SetImage(m_pWorking.get());
    // A corner colour of its own only where the rotation would use it: a
    // true-colour picture without transparency or alpha.
    const bool plain = m_pBase->IsValid() && m_pBase->GetBpp() == 24 && m_pBase->GetTransIndex() < 0 &&
                       !m_pBase->AlphaIsValid();
    m_pColor->setEnabled(plain);
    m_pColor->SetColor(0);

    connect(m_pAngle, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        // Blocked so the slider's own signal cannot write its whole number back into the spin box;
        // otherwise 12.5 would snap to 12.
        QSignalBlocker block(m_pSlider);
        m_pSlider->setValue(int(v));
        UpdatePreview();
    });
    // Setting the spin box runs the handler above, which redraws the preview; a value equal to the
    // one shown does nothing.
    connect(m_pSlider, &QSlider::valueChanged, this, [this](int v) { m_pAngle->setValue(v); });
    connect(m_pColor, &CColorButton::ColorChosen, this, [this](COLORREF c) {
        m_crBackColor = c;
        UpdatePreview();
    });
    connect(left, &QPushButton::clicked, this, &CRotateDlg::TurnLeft);
    connect(down, &QPushButton::clicked, this, &CRotateDlg::TurnDown);
    connect(right, &QPushButton::clicked, this, &CRotateDlg::TurnRight);
}

CRotateDlg::~CRotateDlg() = default;

double CRotateDlg::Angle() const { return m_pAngle->value(); }

void CRotateDlg::SetAngle(double degrees) { m_pAngle->setValue(degrees); }

void CRotateDlg::TurnLeft() {
    // For example, 30 gives -60, shown as 300, and 0 gives 270.
    const double a = Angle() - 90.0;
    SetAngle(a < 0.0 ? a + 360.0 : a);
}

void CRotateDlg::TurnDown() {
    const double a = Angle() + 180.0;
    // For example, 270 gives 450, shown as 90.
    SetAngle(a >= 360.0 ? a - 360.0 : a);
}

void CRotateDlg::TurnRight() {
    const double a = Angle() + 90.0;
    // For example, 300 gives 390, shown as 30.
    SetAngle(a >= 360.0 ? a - 360.0 : a);
}

int CRotateDlg::EncodeAngle(double degrees) {
    // The fraction shown in the preview is kept (rounded to a thousandth).
    return ImageEditOp::EncodeFreeRotation(int32_t(std::lround(degrees * 1000.0)));
}

void CRotateDlg::UpdatePreview() {
    // Without a picture there is nothing to rotate, and the preview keeps showing the empty copy.
    if (!m_pBase || !m_pBase->IsValid()) return;
    m_pWorking->Copy(*m_pBase);
    const RGBQUAD corner = MakeRGBQuad(GetRValue(m_crBackColor), GetGValue(m_crBackColor), GetBValue(m_crBackColor), 0);
    // Rotates by the angle shown, with the back colour passed as the corner fill, then repaints.
    ximage::Rotate2(*m_pWorking, float(Angle()), nullptr, IM_BILINEAR, OM_BACKGROUND, &corner, true, false);
    m_pPreview->update();
}

void CRotateDlg::accept() {
    m_nAngle = EncodeAngle(Angle());
    // A disabled button means the rotation would not use the colour, so 0 is recorded.
    m_crBackColor = m_pColor->isEnabled() ? m_pColor->GetColor() : 0;
    QDialog::accept();
}

}  // namespace quillane
