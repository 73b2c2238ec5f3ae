/*
 * Lets the user pick the picture's overall opacity and previews it on a fitted copy. The slider
 * and the spin box mirror each other. Only the spin box's changes drive the preview, by setting
 * the copy's alpha maximum. The level is read into m_nLevel on OK.
 */
#include "quillane/editor/dialogs/opacitydlg.h"

#include "common/widgets/xpbutton.h"
#include "platform/image/ximage.h"
#include "quillane/editor/dialogs/imagepreview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quillane {

COpacityDlg::COpacityDlg(CxImage* source, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Opacity"));
    setObjectName(QStringLiteral("OpacityDialog"));

    auto* level = new QGroupBox(tr("Level"), this);
    m_pSlider = new QSlider(Qt::Vertical, level);
    m_pSlider->setRange(0, 255);
    m_pSlider->setTickInterval(15);
    m_pSlider->setTickPosition(QSlider::TicksBothSides);
    m_pSlider->setMinimumHeight(150);
    m_pSlider->setAccessibleName(tr("Level"));
    m_pEdit = new QSpinBox(level);
    m_pEdit->setRange(0, 255);
    m_pEdit->setAccessibleName(tr("Level"));
    auto* ll = new QVBoxLayout(level);
    ll->addWidget(m_pSlider, 0, Qt::AlignHCenter);
    ll->addWidget(m_pEdit);

    auto* preview = new QGroupBox(tr("Preview"), this);
    m_pPreview = new CImagePreview(preview);
    m_pPreview->setAccessibleName(tr("Preview"));
    (new QVBoxLayout(preview))->addWidget(m_pPreview);

    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    auto* top = new QHBoxLayout;
    top->addWidget(level);
    top->addWidget(preview);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    m_pPreviewImage = CImagePreview::FittedCopy(source);
    if (source && source->AlphaIsValid() && m_pPreviewImage->IsValid() && !m_pPreviewImage->AlphaIsValid()) {
        // The fitted copy keeps the alpha plane where the resampler does;
        // make sure the preview has one to scale.
        m_pPreviewImage->AlphaCreate();
        m_pPreviewImage->AlphaSet(uint8_t(255));
    }
    m_pPreview->SetImage(m_pPreviewImage.get());
    // Starts from the source's own alpha maximum, or from fully opaque when there is no source.
    const int start = source ? source->AlphaGetMax() : 255;
    m_nLevel = unsigned(start);
    // These run before the connections are made, so the preview first shows the alpha maximum that
    // FittedCopy took from the source.
    m_pSlider->setValue(start);
    m_pEdit->setValue(start);
    connect(m_pSlider, &QSlider::valueChanged, m_pEdit, &QSpinBox::setValue);
    // The pair does not loop, because Qt's setValue emits valueChanged only when the value
    // actually changes.
    connect(m_pEdit, &QSpinBox::valueChanged, m_pSlider, &QSlider::setValue);
    connect(m_pEdit, &QSpinBox::valueChanged, this, &COpacityDlg::SetLevel);
}

COpacityDlg::~COpacityDlg() = default;

void COpacityDlg::SetLevel(int level) {
    if (!m_pPreviewImage->IsValid()) return;
    // A picture without alpha gets an opaque plane on the first change, so that AlphaSetMax has
    // something to scale.
    if (!m_pPreviewImage->AlphaIsValid()) {
        m_pPreviewImage->AlphaCreate();
        m_pPreviewImage->AlphaSet(uint8_t(255));
    }
    m_pPreviewImage->AlphaSetMax(uint8_t(level & 0xff));
    m_pPreview->update();
}

void COpacityDlg::accept() {
    // On Cancel, m_nLevel keeps the starting level set in the constructor.
    m_nLevel = unsigned(m_pEdit->value());
    QDialog::accept();
}

}  // namespace quillane
