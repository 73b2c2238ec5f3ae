/*
 * Edits an image quality and an X and Y resolution held in the dialog's public fields. exec copies
 * the fields into the spin boxes, clamped to their ranges, and only accept copies the boxes back,
 * so a cancelled dialog leaves the fields as the caller set them. The quality slider and spin box
 * mirror each other through two small slots.
 */
#include "common/widgets/qualitydlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Upper limits shared by the spin boxes, the slider and exec's clamping of the incoming fields;
// the lower limit of each is 0.
constexpr int kMaxQuality = 100;
constexpr int kMaxResolution = 1000;

}  // namespace

CQualityDlg::CQualityDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Quality"));

    // Each value is an edit with its spin arrows; the spin box keeps the
    // value in range as it is typed, so OK never meets a value it refuses.
    auto* quality = new QGroupBox(tr("Image quality"), this);
    m_quality = new QSpinBox(quality);
    m_quality->setRange(0, kMaxQuality);
    m_slider = new QSlider(Qt::Horizontal, quality);
    m_slider->setRange(0, kMaxQuality);
    m_slider->setTickInterval(10);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setMinimumWidth(180);
    auto* left = new QLabel(tr("Best") + u'\n' + tr("Compression"), quality);
    auto* right = new QLabel(tr("Best") + u'\n' + tr("Quality"), quality);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* ql = new QGridLayout(quality);
    ql->addWidget(m_quality, 0, 0, 1, 3, Qt::AlignLeft);
    ql->addWidget(left, 1, 0);
    ql->addWidget(m_slider, 1, 1);
    ql->addWidget(right, 1, 2);

    auto* resolution = new QGroupBox(tr("Resolution"), this);
    m_xres = new QSpinBox(resolution);
    m_xres->setRange(0, kMaxResolution);
    m_yres = new QSpinBox(resolution);
    m_yres->setRange(0, kMaxResolution);
    auto* rl = new QGridLayout(resolution);
    auto* xl = new QLabel(tr("X Resolution:"), resolution);
    xl->setBuddy(m_xres);
    auto* yl = new QLabel(tr("Y Resolution:"), resolution);
    yl->setBuddy(m_yres);
    rl->addWidget(xl, 0, 0);
    rl->addWidget(m_xres, 0, 1);
    rl->addWidget(yl, 1, 0);
    rl->addWidget(m_yres, 1, 1);
    rl->setColumnStretch(2, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CQualityDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CQualityDlg::reject);

    auto* main = new QVBoxLayout(this);
    main->addWidget(quality);
    main->addWidget(resolution);
    main->addWidget(buttons);
    // A fixed-size layout keeps the dialog at its laid-out size, so the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Each slot sets the other widget only when its value differs, so a change goes round once and
    // stops. For example, moving the slider to 40 sets the spin box to 40, whose signal then finds
    // the slider already at 40.
    connect(m_slider, &QSlider::valueChanged, this, &CQualityDlg::OnSliderMoved);
    connect(m_quality, &QSpinBox::valueChanged, this, &CQualityDlg::OnQualityChanged);
}

int CQualityDlg::exec() {
    // The fields as the caller set them; values beyond the ranges show as
    // the nearest limit.
    m_quality->setValue(int(std::min<unsigned>(m_nQuality, kMaxQuality)));
    // Taken from the spin box, not the field, so the slider shows the same clamped value.
    m_slider->setValue(m_quality->value());
    m_xres->setValue(int(std::min<unsigned>(m_nXResolution, kMaxResolution)));
    m_yres->setValue(int(std::min<unsigned>(m_nYResolution, kMaxResolution)));
    return QDialog::exec();
}

void CQualityDlg::accept() {
    // A value still being typed counts.
    m_quality->interpretText();
    m_xres->interpretText();
    m_yres->interpretText();
    // The only place the fields are written, after the typed text has been read in.
    m_nQuality = unsigned(m_quality->value());
    m_nXResolution = unsigned(m_xres->value());
    m_nYResolution = unsigned(m_yres->value());
    QDialog::accept();
}

void CQualityDlg::OnSliderMoved(int value) {
    if (m_quality->value() != value) m_quality->setValue(value);
}

void CQualityDlg::OnQualityChanged(int value) {
    if (m_slider->value() != value) m_slider->setValue(value);
}
