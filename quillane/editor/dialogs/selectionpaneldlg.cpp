/*
 * Keeps the image canvas's crop or red-eye selection and four spin boxes in step, in both
 * directions. The canvas pushes its rectangle in through SetFields, which raises m_bUpdating so
 * the spins' valueChanged signals are not sent back. When the user changes a spin, all four fields
 * go to the canvas through SetSelectionRect. The ratio list and the portrait/landscape pair turn a
 * kRatios row into an integer ratio for SetCropRatio, or resend the typed rectangle for "Free". OK
 * and Cancel reach the canvas only while it is in crop or red-eye mode.
 */
#include "quillane/editor/dialogs/selectionpaneldlg.h"

#include "common/widgets/xpbutton.h"
#include "quillane/editor/imageeditwnd.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace quillane {

namespace {

// Print sizes, shorter side first in every row; row 0 is "Free" with zero sizes. The array has
// exactly kRatioCount rows, so the combo box built from it and RatioOf's range check agree.
const struct {
    const char* text;
    float first, second;
} kRatios[CSelectionPanelDlg::kRatioCount] = {
    {"Free", 0, 0},
    {"1 x 1.5", 1, 1.5f},
    {"2 x 2", 2, 2},
    {"2 x 2.5", 2, 2.5f},
    {"2 x 3", 2, 3},
    {"2 x 3.5", 2, 3.5f},
    {"3 x 3", 3, 3},
    {"3 x 4", 3, 4},
    {"3.5 x 3.5", 3.5f, 3.5f},
    {"3 x 5", 3, 5},
    {"3.5 x 4.5", 3.5f, 4.5f},
    {"3.5 x 5", 3.5f, 5},
    {"4 x 5", 4, 5},
    {"4 x 6", 4, 6},
    {"4.5 x 7", 4.5f, 7},
    {"4.8 x 4.8", 4.8f, 4.8f},
    {"5 x 7", 5, 7},
    {"8 x 10", 8, 10},
    {"8.5 x 11", 8.5f, 11},
    {"8.5 x 14", 8.5f, 14},
    {"11 x 14", 11, 14},
};

}  // namespace

QString CSelectionPanelDlg::RatioText(int index) {
    return index >= 0 && index < kRatioCount ? QString::fromLatin1(kRatios[index].text) : QString();
}

void CSelectionPanelDlg::RatioOf(int index, bool landscape, int* w, int* h) {
    *w = *h = 0;
    if (index <= 0 || index >= kRatioCount) return;
    // Sizes become integers in tenths, truncated. For "3.5 x 4.5", a = 35 and b = 45, so portrait
    // gives w = 35, h = 45 and landscape swaps them to w = 45, h = 35; "Free" and any index
    // outside the table keep the (0, 0) set above.
    const int a = int(std::trunc(kRatios[index].first * 10.0f)), b = int(std::trunc(kRatios[index].second * 10.0f));
    *w = landscape ? b : a;
    *h = landscape ? a : b;
}

CSelectionPanelDlg::CSelectionPanelDlg(CImageEditWnd* canvas, QWidget* parent) : QWidget(parent), m_pCanvas(canvas) {
    setObjectName(QStringLiteral("SelectionPanel"));
    setAutoFillBackground(true);

    m_pPosition = new QGroupBox(tr("Position"), this);
    auto* form = new QFormLayout(m_pPosition);
    const char* labels[4] = {QT_TR_NOOP("Left:"), QT_TR_NOOP("Top:"), QT_TR_NOOP("Width:"), QT_TR_NOOP("Height:")};
    for (int i = 0; i < 4; ++i) {
        m_spins[i] = new QSpinBox(m_pPosition);
        // A range of 0..0 pins each spin at 0 until SetFields supplies the picture's size.
        m_spins[i]->setRange(0, 0);
        m_spins[i]->setAccessibleName(tr(labels[i]));
        form->addRow(tr(labels[i]), m_spins[i]);
        connect(m_spins[i], &QSpinBox::valueChanged, this, &CSelectionPanelDlg::OnSpin);
    }

    m_pRatioGroup = new QGroupBox(tr("Ratio"), this);
    m_pRatio = new QComboBox(m_pRatioGroup);
    for (int i = 0; i < kRatioCount; ++i) m_pRatio->addItem(i == 0 ? tr("Free") : RatioText(i));
    m_pRatio->setAccessibleName(tr("Ratio:"));
    auto* portrait = new QRadioButton(tr("Portrait"), m_pRatioGroup);
    auto* landscape = new QRadioButton(tr("Landscape"), m_pRatioGroup);
    // Portrait is the default; ids 0 and 1 are what OnRatio's checkedId() == 1 test reads as
    // landscape.
    portrait->setChecked(true);
    m_pOrientation = new QButtonGroup(this);
    m_pOrientation->addButton(portrait, 0);
    m_pOrientation->addButton(landscape, 1);
    auto* rl = new QFormLayout(m_pRatioGroup);
    rl->addRow(tr("Ratio:"), m_pRatio);
    rl->addRow(portrait);
    rl->addRow(landscape);
    connect(m_pRatio, &QComboBox::currentIndexChanged, this, &CSelectionPanelDlg::OnRatio);
    // idClicked comes only from a user click, not from setChecked, so SetLandscape has to call
    // OnRatio itself.
    connect(m_pOrientation, &QButtonGroup::idClicked, this, &CSelectionPanelDlg::OnRatio);

    auto* ok = new CXPButton(tr("OK"), this);
    auto* cancel = new CXPButton(tr("Cancel"), this);
    auto* help = new CXPButton(tr("Help"), this);
    connect(ok, &QPushButton::clicked, this, &CSelectionPanelDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &CSelectionPanelDlg::OnCancel);
    // Sends true when the panel is not in crop mode, the case the signal's parameter names redEye.
    connect(help, &QPushButton::clicked, this, [this] { emit HelpRequested(!m_bCrop); });

    auto* main = new QVBoxLayout(this);
    main->addWidget(m_pPosition);
    main->addWidget(m_pRatioGroup);
    main->addWidget(ok);
    main->addWidget(cancel);
    main->addWidget(help);
    main->addStretch();
}

void CSelectionPanelDlg::SetFields(int left, int top, int width, int height, bool cropMode, int pictureWidth,
                                   int pictureHeight) {
    m_bCrop = cropMode;
    m_pPosition->setVisible(cropMode);
    m_pRatioGroup->setVisible(cropMode);
    // While this is set, OnSpin and OnRatio return at once, so neither setRange clamping nor
    // setValue below writes back to the canvas.
    m_bUpdating = true;
    // Each spin runs within the picture, so that a typed value can grow the
    // selection as well as shrink it.
    const int values[4] = {left, top, width, height};
    const int limits[4] = {pictureWidth, pictureHeight, pictureWidth, pictureHeight};
    for (int i = 0; i < 4; ++i) {
        // The range is set before the value so the value is not clamped to the previous picture's
        // limits; a 640 x 480 picture gives maxima 640, 480, 640, 480, and a negative size gives
        // 0..0.
        m_spins[i]->setRange(0, std::max(0, limits[i]));
        m_spins[i]->setToolTip(tr("From 0 to %1").arg(m_spins[i]->maximum()));
        m_spins[i]->setValue(values[i]);
    }
    m_bUpdating = false;
}

int CSelectionPanelDlg::Field(int index) const { return m_spins[index]->value(); }

void CSelectionPanelDlg::SetLandscape(bool landscape) {
    // setChecked raises no idClicked, so the ratio is applied here.
    m_pOrientation->button(landscape ? 1 : 0)->setChecked(true);
    OnRatio();
}

void CSelectionPanelDlg::OnSpin() {
    if (m_bUpdating) return;
    m_pCanvas->SetSelectionRect(Field(0), Field(1), Field(2), Field(3));
}

void CSelectionPanelDlg::OnRatio() {
    if (m_bUpdating) return;
    int w = 0, h = 0;
    RatioOf(m_pRatio->currentIndex(), m_pOrientation->checkedId() == 1, &w, &h);
    // "Free" (0, 0) resends the spins' rectangle; a size row sends its tenths, so "4 x 6" in
    // landscape calls SetCropRatio(60, 40).
    if (w <= 0 || h <= 0)
        m_pCanvas->SetSelectionRect(Field(0), Field(1), Field(2), Field(3));
    else
        m_pCanvas->SetCropRatio(w, h);
}

// OK and Cancel act only in crop or red-eye mode; in any other mode they leave the canvas alone.
void CSelectionPanelDlg::OnOK() {
    const int mode = m_pCanvas->GetMode();
    if (mode == CImageEditWnd::kModeCrop || mode == CImageEditWnd::kModeRedEye) m_pCanvas->ApplySelection();
}

void CSelectionPanelDlg::OnCancel() {
    const int mode = m_pCanvas->GetMode();
    if (mode == CImageEditWnd::kModeCrop || mode == CImageEditWnd::kModeRedEye) m_pCanvas->EndSelectionMode();
}

}  // namespace quillane
