/*
 * Builds an effect dialog from its kind's parameter table: one vertical slider with a linked edit
 * box per value, plus Before and After previews. The sliders hold the values; Value, SetValue and
 * Record read or write them, and the edit boxes mirror them, gamma boxes on a 0.02 scale. The
 * constructor makes a fitted copy of the source as Before and a second copy as After, and
 * Recompute rebuilds After from the current record on each change. A filter whose result depends
 * on scale is replayed on a full-size copy of the source instead, and then fitted.
 */
#include "quillane/editor/dialogs/effectdlg.h"

#include "common/widgets/xpbutton.h"
#include "platform/image/ximage.h"
#include "quillane/editor/dialogs/imagepreview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace quillane {

namespace {
QString Tr(const char* s) { return QCoreApplication::translate("CEffectDlg", s); }
// Gamma sliders hold integers, and the shown gamma is the slider value times this step; for
// example, slider 50 is gamma 1.00.
constexpr double kGammaStep = 0.02;
}  // namespace

CEffectDlg::CEffectDlg(EffectKind kind, CxImage* source, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_params(GetEffectParams(kind)) {
    setWindowTitle(Tr(m_params.caption));
    setObjectName(QStringLiteral("EffectDialog"));

    auto* values = new QGroupBox(Tr(m_params.group), this);
    auto* grid = new QGridLayout(values);
    for (int i = 0; i < m_params.valueCount; ++i) {
        const EffectValue& v = m_params.values[i];
        auto* slider = new QSlider(Qt::Vertical, values);
        slider->setRange(v.minimum, v.maximum);
        slider->setTickInterval(v.tickInterval);
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->setMinimumHeight(160);
        // The default is set before any connection exists, so it emits to nothing.
        slider->setValue(v.defaultValue);
        slider->setAccessibleName(Tr(v.label));
        // A filter's After runs on the whole picture: it follows the slider
        // when the drag ends, not at every step of it.
        slider->setTracking(!ImageEditOp(m_params.op).DependsOnScale());
        m_sliders[i] = slider;
        if (v.gamma) {
            auto* edit = new QDoubleSpinBox(values);
            edit->setDecimals(2);
            edit->setRange(v.minimum * kGammaStep, v.maximum * kGammaStep);
            edit->setSingleStep(kGammaStep);
            edit->setValue(v.defaultValue * kGammaStep);
            connect(edit, &QDoubleSpinBox::valueChanged, this, [this, slider](double g) {
                {
                    // The blocker stops the slider from echoing back into this box, so a typed
                    // value stays as typed and Recompute runs once for it.
                    QSignalBlocker block(slider);
                    // Rounds to the nearest step; for example, 1.234 becomes slider 62, which is
                    // 1.24.
                    slider->setValue(int(std::lround(g / kGammaStep)));
                }
                Recompute();
            });
            // A slider move sets the box, whose valueChanged then runs Recompute, so the gamma
            // slider needs no direct connection.
            connect(slider, &QSlider::valueChanged, edit, [edit](int pos) { edit->setValue(pos * kGammaStep); });
            // A typed gamma is applied on the slider's step: the box then
            // shows that value, not the one typed.
            connect(edit, &QDoubleSpinBox::editingFinished, slider,
                    [edit, slider] { edit->setValue(slider->value() * kGammaStep); });
            m_edits[i] = edit;
        } else {
            auto* edit = new QSpinBox(values);
            edit->setRange(v.minimum, v.maximum);
            edit->setValue(v.defaultValue);
            // Box and slider set each other, and setValue with an unchanged value emits nothing,
            // so the loop stops after one round.
            connect(edit, &QSpinBox::valueChanged, slider, &QSlider::setValue);
            connect(slider, &QSlider::valueChanged, edit, &QSpinBox::setValue);
            connect(slider, &QSlider::valueChanged, this, &CEffectDlg::Recompute);
            m_edits[i] = edit;
        }
        m_edits[i]->setAccessibleName(Tr(v.label));
        auto* label = new QLabel(Tr(v.label), values);
        label->setAlignment(Qt::AlignHCenter);
        label->setBuddy(m_edits[i]);
        grid->addWidget(m_edits[i], 0, i, Qt::AlignHCenter);
        grid->addWidget(slider, 1, i, Qt::AlignHCenter);
        grid->addWidget(label, 2, i, Qt::AlignHCenter);
    }

    auto* preview = new QGroupBox(tr("Preview"), this);
    m_pBeforeView = new CImagePreview(preview);
    m_pAfterView = new CImagePreview(preview);
    m_pBeforeView->setAccessibleName(tr("Before"));
    m_pAfterView->setAccessibleName(tr("After"));
    auto* pl = new QVBoxLayout(preview);
    pl->addWidget(m_pBeforeView, 0, Qt::AlignHCenter);
    pl->addWidget(new QLabel(tr("Before"), preview), 0, Qt::AlignHCenter);
    pl->addWidget(m_pAfterView, 0, Qt::AlignHCenter);
    pl->addWidget(new QLabel(tr("After"), preview), 0, Qt::AlignHCenter);

    auto* ok = new CXPButton(tr("&OK"), this);
    auto* cancel = new CXPButton(tr("&Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* right = new QVBoxLayout;
    right->addWidget(preview);
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addWidget(values);
    main->addLayout(right);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The previews: the picture fitted to the frame once; every change
    // recomputes After (from the unchanged Before, or for a filter from the
    // picture itself).
    m_pSource = source;
    m_pBefore = CImagePreview::FittedCopy(source, m_params.smoothPreview);
    m_pAfter = std::make_unique<CxImage>(*m_pBefore);
    m_pBeforeView->SetImage(m_pBefore.get());
    m_pAfterView->SetImage(m_pAfter.get());
    // Runs once so that After shows the default values before any change.
    Recompute();
}

CEffectDlg::~CEffectDlg() = default;

// Indices past the kind's value count read as 0, so Record always passes three values.
int CEffectDlg::Value(int index) const { return index < m_params.valueCount ? m_sliders[index]->value() : 0; }

void CEffectDlg::SetValue(int index, int value) {
    if (index < m_params.valueCount) m_sliders[index]->setValue(value);
}

ImageEditOp CEffectDlg::Record() const {
    const int v[3] = {Value(0), Value(1), Value(2)};
    return EffectRecord(m_kind, v);
}

void CEffectDlg::Recompute() {
    // Without a valid Before there is nothing to replay onto.
    if (!m_pAfter || !m_pBefore || !m_pBefore->IsValid()) return;
    const ImageEditOp record = Record();
    // The full-size path is taken only when the fitted copy differs in size from the source; when
    // they match, the replay below already runs at full scale.
    if (record.DependsOnScale() && m_pSource &&
        (m_pSource->GetWidth() != m_pBefore->GetWidth() || m_pSource->GetHeight() != m_pBefore->GetHeight())) {
        // A filter works on neighbouring pixels: on the small copy one pass
        // reaches much further across the picture than on the picture
        // itself. It runs at the picture's own scale, as the editor will run
        // it, and only its result is shrunk to the frame.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CxImage full(*m_pSource);
        record.Replay(full, 1.0f, ImageEditOp::kRenderExact);
        // After is replaced rather than refilled, so the view must be handed the new image.
        m_pAfter = CImagePreview::FittedCopy(&full, m_params.smoothPreview);
        QApplication::restoreOverrideCursor();
        m_pAfterView->SetImage(m_pAfter.get());
        return;
    }
    // Otherwise After is refilled from the unchanged Before, so effects never pile up across
    // changes, and the view only repaints.
    m_pAfter->Copy(*m_pBefore);
    record.Replay(*m_pAfter, 1.0f, ImageEditOp::kRenderExact);
    m_pAfterView->update();
}

}  // namespace quillane
