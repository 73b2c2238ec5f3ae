/*
 * Edits an image object's outline, background, transparency, frame picture, caption, fit mode and
 * crop offset, and shows each change at once in a scaled preview. The constructor copies the given
 * values twice: m_given stays as passed, and m_values is what the controls change; COutlineButtons
 * writes line style and sides straight into m_values through pointers. Each handler updates
 * m_values and calls UpdatePreview, which copies the look into the preview. Handlers that change
 * the picture area also call LayOutSliders. Crop offsets are kept in object units in m_values and
 * in preview pixels in the look, converted by PanRatio.
 */
#include "quillane/layout/dialogs/imagepropertiesdlg.h"

#include "common/widgets/xpbutton.h"
#include "platform/image/ximage.h"
#include "platform/widgets/colorbutton.h"
#include "quillane/layout/dialogs/framedlg.h"
#include "quillane/layout/dialogs/helptopic.h"
#include "quillane/layout/dialogs/linesample.h"
#include "quillane/layout/dialogs/outlinebuttons.h"
#include "quillane/layout/dialogs/picturepreview.h"
#include "quillane/layout/dialogs/previewfit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace quillane {

namespace {

// A sunken horizontal rule between the frame and caption rows of the Background/Text box.
QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

CImagePropertiesDlg::CImagePropertiesDlg(const CImagePropertiesExchange& values, QWidget* parent)
    : QDialog(parent), m_given(values), m_values(values) {
    setObjectName(QStringLiteral("ImagePropertiesDlg"));
    setWindowTitle(tr("Image Properties"));

    // ------------------------------------------------------------ outline
    auto* outline = new QGroupBox(tr("Outline"), this);
    auto* outlineLayout = new QGridLayout(outline);
    // The buttons write style and sides directly into m_values, so their changed signal only needs
    // to refresh the preview.
    m_outline = new COutlineButtons(&m_values.lineStyle, &m_values.lineSides, outline);
    connect(m_outline, &COutlineButtons::changed, this, &CImagePropertiesDlg::UpdatePreview);
    auto* styles = new QVBoxLayout;
    styles->setSpacing(0);
    for (QAbstractButton* button : m_outline->StyleButtons()) styles->addWidget(button);
    outlineLayout->addLayout(styles, 0, 0, 1, 2);
    outlineLayout->addWidget(new QLabel(tr("Weight:"), outline), 1, 0);
    m_weight = new QSpinBox(outline);
    m_weight->setRange(1, 10);
    // Shown through m_kept and read back later with m_kept.Value rather than value(), the same way
    // as the caption height.
    m_kept.Show(m_weight, m_values.lineWeight);
    m_weight->setAccessibleName(tr("Weight:"));
    outlineLayout->addWidget(m_weight, 1, 1);
    outlineLayout->addWidget(new QLabel(tr("Color:"), outline), 2, 0);
    m_lineColor = new CColorButton(QString(), outline);
    m_lineColor->SetDefaultText(tr("None"));
    m_lineColor->SetColor(m_values.lineColor);
    m_lineColor->setAccessibleName(tr("Outline color"));
    outlineLayout->addWidget(m_lineColor, 2, 1);

    // ------------------------------------------------------------ background, frame, caption
    auto* back = new QGroupBox(tr("Background/Text"), this);
    auto* backLayout = new QGridLayout(back);
    backLayout->addWidget(new QLabel(tr("BackColor:"), back), 0, 0);
    m_backColor = new CColorButton(QString(), back);
    m_backColor->SetDefaultText(tr("None"));
    m_backColor->SetColor(m_values.backColor);
    m_backColor->setAccessibleName(tr("BackColor:"));
    backLayout->addWidget(m_backColor, 0, 1, 1, 2);
    m_transparent = new QCheckBox(tr("Transparent/Alpha"), back);
    m_transparent->setChecked(m_values.transparencySwitch != 0);
    backLayout->addWidget(m_transparent, 1, 0, 1, 3);
    backLayout->addWidget(Separator(back), 2, 0, 1, 3);
    backLayout->addWidget(new QLabel(tr("Frame"), back), 3, 0);
    auto* setFrame = new QPushButton(tr("Set Frame"), back);
    m_removeFrame = new QPushButton(tr("Remove"), back);
    backLayout->addWidget(setFrame, 3, 1);
    backLayout->addWidget(m_removeFrame, 3, 2);
    backLayout->addWidget(Separator(back), 4, 0, 1, 3);
    m_hasCaption = new QCheckBox(tr("Has Caption"), back);
    m_hasCaption->setChecked(m_values.hasCaption != 0);
    backLayout->addWidget(m_hasCaption, 5, 0, 1, 3);
    backLayout->addWidget(new QLabel(tr("Height:"), back), 6, 0);
    m_captionHeight = new QDoubleSpinBox(back);
    m_captionHeight->setDecimals(1);
    m_captionHeight->setSingleStep(0.1);
    // The caption may not be higher than the object.
    m_captionHeight->setRange(0.0, std::abs(m_values.object.Height()) * 25.4 / 100.0);
    m_kept.Show(m_captionHeight, m_values.captionHeight.toDouble());
    m_captionHeight->setAccessibleName(tr("Caption height"));
    // Disabled while there is no caption; the Has Caption handler below switches it along with the
    // check box.
    m_captionHeight->setEnabled(m_values.hasCaption != 0);
    backLayout->addWidget(m_captionHeight, 6, 1);
    backLayout->addWidget(new QLabel(tr("mm"), back), 6, 2);

    auto* left = new QVBoxLayout;
    left->addWidget(outline);
    left->addWidget(back);
    left->addStretch(1);

    // ------------------------------------------------------------ preview
    auto* previewBox = new QGroupBox(tr("Preview"), this);
    auto* grid = new QGridLayout(previewBox);
    m_preview = new CPicturePreview(previewBox);
    // Its size, unless the screen leaves too little room for the dialog:
    // then the preview gives way rather than the rows around it, which
    // would otherwise be drawn over it (the crop slider over the caption).
    m_preview->resize(m_preview->sizeHint());
    m_preview->SetObject(m_values.object);
    CPicturePreview::Look& look = m_preview->GetLook();
    // The picture is loaded with its edits applied, and the frame from its own path; either may be
    // null, which the code below allows for.
    look.image = LoadPreviewPicture(m_values.imagePath, m_values.imageEdits);
    look.frame = LoadPreviewPicture(m_values.framePath);
    // The side buttons sit around the preview, each by its side (the grid
    // takes them over from the outline box).
    static constexpr std::pair<int, int> kSideCells[] = {{1, 0}, {0, 1}, {1, 3}, {3, 1}};
    for (size_t i = 0; i < std::size(kSideCells); ++i)
        grid->addWidget(m_outline->SideButtons()[i], kSideCells[i].first, kSideCells[i].second, Qt::AlignCenter);
    grid->addWidget(m_outline->AllSidesButton(), 2, 0, Qt::AlignCenter);
    grid->addWidget(m_preview, 1, 1);
    m_hSlider = new QSlider(Qt::Horizontal, previewBox);
    m_hSlider->setAccessibleName(tr("Horizontal crop offset"));
    m_vSlider = new QSlider(Qt::Vertical, previewBox);
    m_vSlider->setAccessibleName(tr("Vertical crop offset"));
    // Inverted so that the vertical slider's values grow downward, like screen y, matching the
    // horizontal slider's left-to-right growth.
    m_vSlider->setInvertedAppearance(true);
    grid->addWidget(m_hSlider, 2, 1);
    grid->addWidget(m_vSlider, 1, 2);

    auto* fitBox = new QGroupBox(tr("Image Fit Mode"), this);
    auto* fitLayout = new QGridLayout(fitBox);
    m_fitModes = new QButtonGroup(this);
    static const char* const kFitNames[] = {QT_TR_NOOP("Crop to fit"), QT_TR_NOOP("Shrink to fit"),
                                            QT_TR_NOOP("Actual size"), QT_TR_NOOP("Fit to Image"),
                                            QT_TR_NOOP("Stretch")};
    for (int mode = 0; mode < 5; ++mode) {
        auto* radio = new QRadioButton(tr(kFitNames[mode]), fitBox);
        m_fitModes->addButton(radio, mode);
        // Three per row: modes 0 to 2 fill row 0, and modes 3 and 4 fill row 1.
        fitLayout->addWidget(radio, mode / 3, mode % 3);
    }
    // A fitMode outside 0 to 4 has no button, so no radio starts checked.
    if (QAbstractButton* chosen = m_fitModes->button(m_values.fitMode)) chosen->setChecked(true);
    // Fit to Image (id 3) is disabled unless allowed, though it still shows checked when the given
    // fitMode is 3.
    m_fitModes->button(3)->setEnabled(m_values.allowFitToImage != 0);
    // The checked radio, also one a screen reader toggles without a click.
    connect(m_fitModes, &QButtonGroup::idToggled, this, [this](int mode, bool on) {
        if (on) OnFitMode(mode);
    });

    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    // Help, from its button and from F1 anywhere in the dialog.
    auto* help = new CXPButton(tr("Help"), this);
    buttons->addWidget(help);
    const auto showHelp = [] { CHelpTopic::Show(QStringLiteral("imageproperties")); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

    auto* right = new QVBoxLayout;
    right->addWidget(previewBox);
    right->addWidget(fitBox);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);

    // ------------------------------------------------------------ reactions
    connect(m_weight, &QSpinBox::valueChanged, this, [this] {
        m_values.lineWeight = int(m_kept.Value(m_weight));
        UpdatePreview();
    });
    connect(m_lineColor, &CColorButton::ColorChosen, this, [this](COLORREF c) {
        m_values.lineColor = c;
        UpdatePreview();
    });
    connect(m_backColor, &CColorButton::ColorChosen, this, [this](COLORREF c) {
        m_values.backColor = c;
        UpdatePreview();
    });
    connect(m_transparent, &QCheckBox::toggled, this, [this](bool on) {
        m_values.transparencySwitch = on ? 1 : 0;
        UpdatePreview();
    });
    connect(m_hasCaption, &QCheckBox::toggled, this, [this](bool on) {
        m_values.hasCaption = on ? 1 : 0;
        m_captionHeight->setEnabled(on);
        OnCaptionChanged();
    });
    connect(m_captionHeight, &QDoubleSpinBox::valueChanged, this, &CImagePropertiesDlg::OnCaptionChanged);
    connect(setFrame, &QPushButton::clicked, this, &CImagePropertiesDlg::OnSetFrame);
    connect(m_removeFrame, &QPushButton::clicked, this, &CImagePropertiesDlg::OnRemoveFrame);
    connect(m_hSlider, &QSlider::valueChanged, this, &CImagePropertiesDlg::OnSliderMoved);
    connect(m_vSlider, &QSlider::valueChanged, this, &CImagePropertiesDlg::OnSliderMoved);
    // A new preview size changes Scale() and the picture area, so the line width and the slider
    // ranges are recomputed, with the stored offsets converted again.
    connect(m_preview, &CPicturePreview::resized, this, [this] {
        UpdatePreview();
        LayOutSliders(true);
    });

    UpdatePreview();
    LayOutSliders(true);
}

CImagePropertiesDlg::~CImagePropertiesDlg() = default;

// Zero without a caption, so PictureArea and PanRatio then use the object's whole height.
double CImagePropertiesDlg::CaptionMm() const { return m_values.hasCaption ? m_kept.Value(m_captionHeight) : 0.0; }

void CImagePropertiesDlg::UpdatePreview() {
    CPicturePreview::Look& look = m_preview->GetLook();
    look.backColor = m_values.backColor;
    look.lineColor = m_values.lineColor;
    // The weight is scaled to the preview but kept at least one pixel: weight 3 at scale 0.4 gives
    // lround(1.2) = 1, and weight 1 at scale 0.2 gives 0, which becomes 1.
    look.lineWeight = std::max(1, int(std::lround(m_values.lineWeight * m_preview->Scale())));
    look.lineStyle = m_values.lineStyle;
    look.lineSides = m_values.lineSides;
    look.captionMm = CaptionMm();
    look.transparent = m_values.transparencySwitch != 0;
    look.fitMode = m_values.fitMode;
    // Remove is enabled only while a frame path is set; SetFrame clears the path along with the
    // image.
    m_removeFrame->setEnabled(!m_values.framePath.isEmpty());
    m_preview->update();
}

// The ratio of the picture's fitted width in the preview to its fitted width in the object, both
// with the caption taken off. E.g. 150 against 600 gives 0.25, so a stored panX of 40 shows as 10
// preview pixels. It is 0 with no image or a zero object width.
double CImagePropertiesDlg::PanRatio() const {
    const CxImage* image = m_preview->GetLook().image.get();
    if (!image) return 0.0;
    const int w = int(image->GetWidth()), h = int(image->GetHeight());
    const double c = CaptionMm();
    const CRect r3 = CalcPreviewFitRect(w, h, m_preview->PictureArea(c), 0);
    CRect objectArea = m_values.object;
    objectArea.NormalizeRect();
    // The caption's height in page units is taken off the bottom, but the bottom never moves above
    // the top.
    objectArea.bottom = std::max(objectArea.top, objectArea.bottom - int(c * kPageUnitsPerMm));
    const CRect r4 = CalcPreviewFitRect(w, h, objectArea, 0);
    return r4.Width() > 0 ? double(r3.Width()) / r4.Width() : 0.0;
}

void CImagePropertiesDlg::LayOutSliders(bool fromPan) {
    CPicturePreview::Look& look = m_preview->GetLook();
    const CxImage* image = look.image.get();
    // The sliders exist only for Crop to fit (mode 0) with a loaded picture; every other mode
    // hides both.
    const bool crop = m_values.fitMode == 0 && image;
    if (!crop) {
        m_hSlider->hide();
        m_vSlider->hide();
        return;
    }
    const double ratio = PanRatio();
    // When true, the look's offsets are derived anew from the stored object-unit offsets; when
    // false, the preview's current pixel offsets are kept.
    if (fromPan) {
        look.panX = int(ratio * m_values.panX);
        look.panY = int(ratio * m_values.panY);
    }
    const CRect area = m_preview->PictureArea(CaptionMm());
    // The offsets are passed by pointer, so the slider values set below are those left after this
    // call.
    const CRect r3 = CalcPreviewFitRect(int(image->GetWidth()), int(image->GetHeight()), area, 0, true, &look.panX,
                                        &look.panY);
    // The blockers stop setRange and setValue from firing OnSliderMoved, which would write rounded
    // values back into m_values.
    const QSignalBlocker h(m_hSlider), v(m_vSlider);
    // The overhang on each side: a picture 300 wide in a 200-wide area gives overX 50 and a range
    // of -50 to 50; with no overhang the slider is hidden.
    const int overX = (r3.Width() - area.Width()) / 2, overY = (r3.Height() - area.Height()) / 2;
    m_hSlider->setVisible(overX != 0);
    m_hSlider->setRange(-overX, overX);
    m_hSlider->setValue(-look.panX);
    m_vSlider->setVisible(overY != 0);
    m_vSlider->setRange(-overY, overY);
    m_vSlider->setValue(-look.panY);
}

// Both look offsets are read from the sliders, but only the slider that sent the signal updates
// its stored value, so the other keeps its unrounded object-unit value. With a ratio of 0, nothing
// is stored.
void CImagePropertiesDlg::OnSliderMoved() {
    CPicturePreview::Look& look = m_preview->GetLook();
    look.panX = -m_hSlider->value();
    look.panY = -m_vSlider->value();
    const double ratio = PanRatio();
    if (ratio > 0) {
        if (sender() == m_hSlider) m_values.panX = float(look.panX / ratio);
        if (sender() == m_vSlider) m_values.panY = float(look.panY / ratio);
    }
    m_preview->update();
}

void CImagePropertiesDlg::OnCaptionChanged() {
    // Stored as text with one decimal, e.g. 12.5 mm becomes "12.5", the same form accept() writes.
    m_values.captionHeight = QString::asprintf("%.1f", m_kept.Value(m_captionHeight));
    UpdatePreview();
    LayOutSliders(true);
}

void CImagePropertiesDlg::OnFitMode(int mode) {
    m_values.fitMode = mode;
    UpdatePreview();
    LayOutSliders(true);
}

void CImagePropertiesDlg::OnSetFrame() {
    // The frame dialog is given the current values, which include any unsaved changes.
    CFrameDlg frame(m_values, this);
    if (frame.exec() != QDialog::Accepted) return;
    SetFrame(frame.FramePath(), frame.FrameImage());
}

void CImagePropertiesDlg::SetFrame(const QString& path, std::shared_ptr<CxImage> image) {
    // A frame is its file: without a path there is no frame to keep.
    m_values.framePath = image ? path : QString();
    // The frame image is dropped whenever the path is empty, so the look and m_values never keep a
    // frame without a file.
    m_preview->GetLook().frame = m_values.framePath.isEmpty() ? nullptr : std::move(image);
    // m_values shares the same image pointer as the preview's look.
    m_values.frameImage = m_preview->GetLook().frame;
    UpdatePreview();
}

void CImagePropertiesDlg::OnRemoveFrame() { SetFrame(QString(), nullptr); }

void CImagePropertiesDlg::accept() {
    // The spin values are read again through m_kept, so values the user left alone come back as
    // they were given.
    m_values.lineWeight = int(m_kept.Value(m_weight));
    m_values.captionHeight = QString::asprintf("%.1f", m_kept.Value(m_captionHeight));
    // The older property edit's two values, from what is shown once the
    // user changed what they follow.
    if (m_values.backColor != m_given.backColor) m_values.transparentBackground = IsNoColor(m_values.backColor) ? 1 : 0;
    if (m_values.lineStyle != m_given.lineStyle || m_values.lineColor != m_given.lineColor ||
        m_values.lineWeight != m_given.lineWeight)
        m_values.outlineWeight = m_values.lineStyle != 5 && !IsNoColor(m_values.lineColor) ? m_values.lineWeight : 0;
    // The frame image handed back is the one the preview shows, null after Remove.
    m_values.frameImage = m_preview->GetLook().frame;
    QDialog::accept();
}

}  // namespace quillane
