/*
 * Builds the header/footer editing page and keeps m_values in step with it. The editor with its
 * format bar and field menu, the layout and frame controls, and the size spin boxes write their
 * parts of m_values as the user changes them. A hand-painted preview is redrawn after each change.
 * Load fills the widgets under m_bLoading so the change handlers ignore that filling. Store reads
 * the rest back through m_kept, which keeps the stored rich text until the user edits it.
 */
#include "quillane/layout/dialogs/headerfooterpage.h"

#include "quillane/document/drawrect.h"
#include "quillane/layout/dialogs/fieldmenu.h"
#include "quillane/layout/widgets/flatbutton.h"
#include "quillane/layout/widgets/richtextctrl.h"
#include "quillane/layout/widgets/textformatbar.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quillane {

// The field codes in menu order, matched index by index with kFieldNames. The first kPictureFields
// of them are enabled only when m_nPictureContext is non-zero.
const char* const CHeaderFooterPage::kFieldCodes[10] = {"#fn", "#ft", "#fs", "#iw", "#ih",
                                                        "#ic", "#dt", "#tm", "#pn", "#tp"};

namespace {

const char* const kFieldNames[10] = {
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "File Name(#fn)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "File Time(#ft)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "File Size(#fs)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Image Width(#iw)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Image Height(#ih)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Image Colors(#ic)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Date...(#dt)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Time...(#tm)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Page Number(#pn)"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Total Pages(#tp)"),
};

// Frame styles by number (0 solid .. 4 dash-dot-dot, 5 none).
const char* const kStyleNames[6] = {
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Solid line"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Dash line"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Dot line"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "DashDot line"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "DashDotDot line"),
    QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "No line"),
};
// Indexed by frame style number, in the order of kStyleNames; index 5 is no pen.
constexpr Qt::PenStyle kPenStyles[6] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
const char* const kSideNames[4] = {QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Left line"),
                                   QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Top line"),
                                   QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Right line"),
                                   QT_TRANSLATE_NOOP("quillane::CHeaderFooterPage", "Bottom line")};
constexpr int kSideBits[4] = {FRAME_SIDE_LEFT, FRAME_SIDE_TOP, FRAME_SIDE_RIGHT, FRAME_SIDE_BOTTOM};
constexpr double kMaxBoxMm = 55.8;

// The icon of a frame style button. style must be 0 to 5 because it indexes kPenStyles; 5 draws a
// grey empty box instead of a line.
QIcon StyleIcon(int style) {
    QPixmap pm(28, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (style == 5) {
        p.setPen(QPen(Qt::gray, 1));
        p.drawRect(1, 1, 25, 9);
    } else {
        p.setPen(QPen(Qt::black, 2, kPenStyles[style]));
        p.drawLine(2, 6, 26, 6);
    }
    return QIcon(pm);
}

// A square with the named sides drawn strong.
QIcon SidesIcon(int sides) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    // The full square is drawn as a dotted guide from 2 to 13, so sides that are left out still
    // show where they would be.
    p.drawRect(2, 2, 11, 11);
    p.setPen(QPen(Qt::black, 2));
    if (sides & FRAME_SIDE_LEFT) p.drawLine(2, 2, 2, 13);
    if (sides & FRAME_SIDE_TOP) p.drawLine(2, 2, 13, 2);
    if (sides & FRAME_SIDE_RIGHT) p.drawLine(13, 2, 13, 13);
    if (sides & FRAME_SIDE_BOTTOM) p.drawLine(2, 13, 13, 13);
    return QIcon(pm);
}

// A colour chooser with a "None" entry (no colour).
QToolButton* ColourButton(QWidget* parent, const QString& name, COLORREF* colour,
                          const std::function<void()>& changed) {
    // The button writes straight into *colour, so the pointed-to value must outlive the button.
    // This page passes fields of its own m_values, and changed only redraws the preview.
    auto* button = new QToolButton(parent);
    button->setText(name);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    QObject::connect(menu->addAction(CHeaderFooterPage::tr("None")), &QAction::triggered, button, [=] {
        *colour = CLR_NONE_COLOR;
        changed();
    });
    QObject::connect(menu->addAction(CHeaderFooterPage::tr("More Colors...")), &QAction::triggered, button, [=] {
        // The dialog starts from white when no colour is set. A cancelled dialog returns an
        // invalid colour and leaves *colour as it was.
        const QColor c = QColorDialog::getColor(*colour == CLR_NONE_COLOR ? QColor(Qt::white) : ToQColor(*colour),
                                                button->window(), name);
        if (!c.isValid()) return;
        *colour = RGB(c.red(), c.green(), c.blue());
        changed();
    });
    button->setMenu(menu);
    // The menu's arrow sits in the corner: room for it beside the text.
    button->setMinimumWidth(button->sizeHint().width() +
                            2 * button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button));
    return button;
}

}  // namespace

// A latching button whose fixed size is the icon's first size plus 4 pixels each way: a 28 by 12
// style icon gives 36 by 20, and a 16 by 16 sides icon gives 24 by 24.
CFlatButton* CHeaderFooterPage::FlatButton(const QString& tip, const QIcon& icon) {
    auto* b = new CFlatButton(this);
    b->SetLatching();
    b->m_icon = icon;
    b->setFixedSize(icon.availableSizes().value(0) + QSize(8, 8));
    b->SetTooltipText(&tip);
    b->setAccessibleName(tip);
    return b;
}

CHeaderFooterPage::CHeaderFooterPage(QWidget* parent) : QWidget(parent) {
    auto* top = new QVBoxLayout(this);

    // The text and the format of its selection.
    m_pEdit = new CRichTextCtrl(this);
    m_pEdit->setAccessibleName(tr("Text"));
    m_pEdit->setMinimumHeight(80);
    m_pFormat = new CTextFormatBar(m_pEdit, tr("Font name"), tr("Font size"), this);
    auto* textColour = new QToolButton(this);
    textColour->setText(tr("Text Color"));
    textColour->setAccessibleName(tr("Text Color"));
    // The colour dialog starts from the colour the editor reports and applies the result through
    // SetColor; cancelling changes nothing.
    connect(textColour, &QToolButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(ToQColor(m_pEdit->GetColor()), window(), tr("Text Color"));
        if (c.isValid()) m_pEdit->SetColor(RGB(c.red(), c.green(), c.blue()));
    });
    m_pFormat->AddWidget(textColour);
    top->addWidget(m_pFormat);
    top->addWidget(m_pEdit);

    auto* buttonsRow = new QHBoxLayout;
    auto* font = new QPushButton(tr("&Font"), this);
    connect(font, &QPushButton::clicked, this, [this] {
        // The font dialog works on the block's own font. Only when it is accepted is its text
        // colour copied to m_crText and the preview redrawn.
        if (m_values.block.m_font.ChooseFont(nullptr, nullptr, window())) {
            m_values.block.m_crText = m_values.block.m_font.GetTextColor();
            m_pPreview->update();
        }
    });
    auto* insert = new QPushButton(tr("Insert..."), this);
    auto* fields = new QMenu(insert);
    fields->setTitle(tr("Quillane %1").arg(QStringLiteral("2.10")));
    for (int i = 0; i < 10; ++i) {
        QAction* a = fields->addAction(tr(kFieldNames[i]));
        // Each field goes in as its plain code at the caret, for example "#pn" for Page Number.
        connect(a, &QAction::triggered, this,
                [this, i] { m_pEdit->insertPlainText(QString::fromLatin1(kFieldCodes[i])); });
    }
    // Evaluated each time the menu opens, so the picture fields follow m_nPictureContext as it is
    // at that moment. The bound on actions.size() keeps a short menu from being indexed past its
    // end.
    connect(fields, &QMenu::aboutToShow, this, [this, fields] {
        const QList<QAction*> actions = fields->actions();
        for (int i = 0; i < kPictureFields && i < actions.size(); ++i) actions[i]->setEnabled(m_nPictureContext != 0);
    });
    insert->setMenu(fields);
    FocusTextAfterPick(fields, m_pEdit);
    buttonsRow->addWidget(font);
    buttonsRow->addWidget(insert);
    buttonsRow->addStretch(1);
    top->addLayout(buttonsRow);

    auto* middle = new QHBoxLayout;
    auto* layoutBox = new QGroupBox(tr("Layout"), this);
    auto* layoutForm = new QFormLayout(layoutBox);
    m_pHAlign = new QComboBox(layoutBox);
    m_pHAlign->addItems({tr("Left"), tr("Center"), tr("Right")});
    m_pVAlign = new QComboBox(layoutBox);
    m_pVAlign->addItems({tr("Top"), tr("Middle"), tr("Bottom")});
    m_pHAlign->setAccessibleName(tr("Horizontal alignment"));
    m_pVAlign->setAccessibleName(tr("Vertical alignment"));
    layoutForm->addRow(tr("Horizontal:"), m_pHAlign);
    layoutForm->addRow(tr("Vertical:"), m_pVAlign);
    // Packs the two combos into m_nAlign as the horizontal index OR the vertical flag: Center with
    // Bottom gives 1 | TEXT_ALIGN_BOTTOM, and Left with Top gives 0. Skipped while Load fills the
    // combos and while the horizontal combo has no current item.
    auto alignChanged = [this] {
        if (m_bLoading || m_pHAlign->currentIndex() < 0) return;
        static constexpr int kV[] = {0, TEXT_ALIGN_VCENTER, TEXT_ALIGN_BOTTOM};
        m_values.block.m_nAlign = m_pHAlign->currentIndex() | kV[std::max(m_pVAlign->currentIndex(), 0)];
        m_pPreview->update();
    };
    connect(m_pHAlign, &QComboBox::currentIndexChanged, this, alignChanged);
    connect(m_pVAlign, &QComboBox::currentIndexChanged, this, alignChanged);
    auto* rotationRow = new QHBoxLayout;
    m_pRotationSlider = new QSlider(Qt::Horizontal, layoutBox);
    m_pRotationSlider->setRange(0, 360);
    m_pRotationSlider->setTickInterval(10);
    m_pRotationSlider->setAccessibleName(tr("Rotation"));
    m_pRotation = new QSpinBox(layoutBox);
    m_pRotation->setRange(0, 360);
    m_pRotation->setAccessibleName(tr("Angle"));
    rotationRow->addWidget(m_pRotationSlider, 1);
    rotationRow->addWidget(m_pRotation);
    layoutForm->addRow(tr("Rotation:"), rotationRow);
    auto* quarterRow = new QHBoxLayout;
    // Each quick button sets the spin box, which then moves the slider and stores the angle just
    // like a typed value.
    for (int angle : {0, 90, 180, 270}) {
        auto* b = new QPushButton(QString::number(angle), layoutBox);
        connect(b, &QPushButton::clicked, this, [this, angle] { m_pRotation->setValue(angle); });
        quarterRow->addWidget(b);
    }
    layoutForm->addRow(QString(), quarterRow);
    // The slider and the spin box set each other. A setValue to the value already held emits
    // nothing, so the pair settles after one round.
    connect(m_pRotationSlider, &QSlider::valueChanged, m_pRotation, &QSpinBox::setValue);
    // The slider moves even while loading so it matches the shown angle; only the stored rotation
    // waits until m_bLoading is cleared.
    connect(m_pRotation, &QSpinBox::valueChanged, this, [this](int v) {
        m_pRotationSlider->setValue(v);
        if (m_bLoading) return;
        m_values.block.m_fRotation = float(m_kept.Value(m_pRotation));
        m_pPreview->update();
    });
    m_pBreakline = new QCheckBox(tr("Auto Breakline"), layoutBox);
    layoutForm->addRow(m_pBreakline);
    // The option follows the box only once it is clicked.
    connect(m_pBreakline, &QCheckBox::clicked, this, [this](bool on) { m_values.block.m_nFrameOption = on ? 0 : 1; });
    // Choosing "None" stores CLR_NONE_COLOR, which the preview paints as the plain button colour.
    auto* background = ColourButton(layoutBox, tr("Background"), &m_values.block.m_crBack,
                                    [this] { m_pPreview->update(); });
    layoutForm->addRow(tr("Background:"), background);
    middle->addWidget(layoutBox);

    auto* frameBox = new QGroupBox(tr("Frame"), this);
    auto* frameGrid = new QGridLayout(frameBox);
    // "No line" is placed first, but each button is stored in m_pStyles under its style number so
    // SetFrameStyle can index it directly. At three per row the buttons fill grid rows 0 and 1.
    const int styleOrder[] = {5, 0, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        const int style = styleOrder[i];
        m_pStyles[style] = FlatButton(tr(kStyleNames[style]), StyleIcon(style));
        frameGrid->addWidget(m_pStyles[style], i / 3, i % 3);
        connect(m_pStyles[style], &QAbstractButton::clicked, this, [this, style] { SetFrameStyle(style); });
    }
    auto* frameColour = ColourButton(frameBox, tr("Frame Color"), &m_values.block.m_crFrame,
                                     [this] { m_pPreview->update(); });
    frameGrid->addWidget(frameColour, 2, 0, 1, 3);
    m_pFrameWidth = new QSpinBox(frameBox);
    m_pFrameWidth->setRange(1, 10);
    m_pFrameWidth->setAccessibleName(tr("Frame width"));
    frameGrid->addWidget(m_pFrameWidth, 3, 0, 1, 3);
    connect(m_pFrameWidth, &QSpinBox::valueChanged, this, [this] {
        if (m_bLoading) return;
        m_values.block.m_nFrameWidth = int(m_kept.Value(m_pFrameWidth));
        m_pPreview->update();
    });
    m_pAllSides = FlatButton(tr("All line"), SidesIcon(15));
    frameGrid->addWidget(m_pAllSides, 4, 0);
    // Pressed down it sets all four bits (15); released it clears them. SetSides then brings each
    // single-side button in line.
    connect(m_pAllSides, &QAbstractButton::clicked, this, [this](bool on) { SetSides(on ? 15 : 0); });
    for (int i = 0; i < 4; ++i) {
        m_pSides[i] = FlatButton(tr(kSideNames[i]), SidesIcon(kSideBits[i]));
        // After the all-sides button at (4,0) come left at (4,1), top at (4,2), right at (5,0) and
        // bottom at (5,1).
        frameGrid->addWidget(m_pSides[i], 4 + (i + 1) / 3, (i + 1) % 3);
        // Flips only this side's bit, so the other sides stay as they were.
        connect(m_pSides[i], &QAbstractButton::clicked, this,
                [this, i] { SetSides(m_values.block.m_nFrameSides ^ kSideBits[i]); });
    }
    middle->addWidget(frameBox);
    top->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    auto* sizeForm = new QFormLayout;
    m_pHeight = new QDoubleSpinBox(this);
    m_pDistance = new QDoubleSpinBox(this);
    for (QDoubleSpinBox* s : {m_pHeight, m_pDistance}) {
        s->setRange(0.0, kMaxBoxMm);
        s->setDecimals(1);
        s->setSingleStep(0.1);
        s->setSuffix(QStringLiteral("mm"));
    }
    m_pHeight->setAccessibleName(tr("Height"));
    m_pDistance->setAccessibleName(tr("From the border"));
    sizeForm->addRow(tr("Height:"), m_pHeight);
    sizeForm->addRow(tr("From the border:"), m_pDistance);
    bottom->addLayout(sizeForm);
    m_pPreview = new QWidget(this);
    m_pPreview->setObjectName(QStringLiteral("Preview"));
    m_pPreview->setMinimumSize(220, 90);
    m_pPreview->installEventFilter(this);
    bottom->addWidget(m_pPreview, 1);
    top->addLayout(bottom);
}

// The flag keeps the change handlers from writing intermediate widget values back while the
// widgets are filled. SetFrameStyle and SetSides run after the flag is cleared because they write
// their normalised values to the block and redraw the preview in any case.
void CHeaderFooterPage::Load() {
    m_bLoading = true;
    CHeaderFooterText& b = m_values.block;
    m_pFormat->FillFontList(b.m_font.GetFaceName());
    m_pEdit->SetRtf(b.m_strRtf, b.TextDefaults(1.0f));
    // The editor writes its own rich text: the stored text stays until the
    // user edits it.
    m_kept.Remember(m_pEdit, b.m_strRtf, m_pEdit->GetRtf());
    // The low two bits are the horizontal index; a stray 3 is shown as Right.
    m_pHAlign->setCurrentIndex(std::clamp(b.m_nAlign & 3, 0, 2));
    m_pVAlign->setCurrentIndex((b.m_nAlign & TEXT_ALIGN_BOTTOM) ? 2 : (b.m_nAlign & TEXT_ALIGN_VCENTER) ? 1 : 0);
    // The slider follows the angle, also one outside a turn.
    const int angle = std::isfinite(b.m_fRotation) ? int(std::clamp(b.m_fRotation, -36000.0f, 36000.0f)) : 0;
    // NaN or infinite angles count as 0, and huge ones are clamped to ±36000 before conversion.
    // The slider range then widens to take in the angle: -90 gives -90 to 360, and 720 gives 0 to
    // 720.
    m_pRotationSlider->setRange(std::min(angle, 0), std::max(angle, 360));
    m_kept.Show(m_pRotation, double(b.m_fRotation));
    // The box starts unchecked whatever m_nFrameOption holds; the option is rewritten only when
    // the user clicks the box.
    m_pBreakline->setChecked(false);
    m_kept.Show(m_pFrameWidth, b.m_nFrameWidth);
    m_kept.Show(m_pHeight, double(m_values.heightMm));
    m_kept.Show(m_pDistance, double(m_values.distanceMm));
    m_bLoading = false;
    SetFrameStyle(std::clamp(b.m_nFrameStyle, 0, 5));
    SetSides(b.m_nFrameSides);
    ShowFormat();
}

// Copies rotation, frame width, the rich text and the two sizes into m_values through m_kept. The
// other settings were already written by their handlers as they changed.
void CHeaderFooterPage::Store() {
    CHeaderFooterText& b = m_values.block;
    b.m_fRotation = float(m_kept.Value(m_pRotation));
    b.m_nFrameWidth = int(m_kept.Value(m_pFrameWidth));
    // GetRtf replaces the stored text only when m_kept finds it changed from what the editor
    // produced at Load.
    b.m_strRtf = m_kept.Kept(m_pEdit, m_pEdit->GetRtf()).toString();
    m_values.heightMm = float(m_kept.Value(m_pHeight));
    m_values.distanceMm = float(m_kept.Value(m_pDistance));
}

void CHeaderFooterPage::ShowFormat() { m_pFormat->Follow(); }

void CHeaderFooterPage::SetSides(int sides) {
    // Only the low four bits are kept, so 0x13 becomes 3; the all-sides button is down only for
    // 15.
    m_values.block.m_nFrameSides = sides & 15;
    for (int i = 0; i < 4; ++i) m_pSides[i]->setChecked((sides & kSideBits[i]) != 0);
    m_pAllSides->setChecked((sides & 15) == 15);
    m_pPreview->update();
}

void CHeaderFooterPage::SetFrameStyle(int style) {
    m_values.block.m_nFrameStyle = style;
    for (int i = 0; i < 6; ++i) m_pStyles[i]->setChecked(i == style);
    m_pPreview->update();
}

// The preview's paint events are swallowed after it is painted here, so the widget's own painting
// does not run. Other events pass on.
bool CHeaderFooterPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pPreview && event->type() == QEvent::Paint) {
        PaintPreview();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CHeaderFooterPage::PaintPreview() {
    const CHeaderFooterText& b = m_values.block;
    QPainter p(m_pPreview);
    // Insets inside the widget: 1 pixel, a dark border, 5 pixels of button colour with the
    // background inside, then 1 more pixel to the text area. A 220 by 90 widget leaves a 206 by 76
    // text area.
    QRect area = m_pPreview->rect().adjusted(1, 1, -1, -1);
    p.fillRect(area, palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(area.adjusted(0, 0, -1, -1));
    const QRect inner = area.adjusted(5, 5, -5, -5);
    p.fillRect(inner, b.m_crBack == CLR_NONE_COLOR ? palette().color(QPalette::Button) : ToQColor(b.m_crBack));
    const QRect text = inner.adjusted(1, 1, -1, -1);

    QFont font = CTextFont::MakeFont(b.m_font.GetLogFont());
    font.setPixelSize(48);
    p.save();
    p.setClipRect(text);
    p.setFont(font);
    p.setPen(ToQColor(b.m_font.GetTextColor()));
    const double angle = b.m_fRotation;
    // The chosen alignment is shown only for whole quarter turns; any other angle draws from the
    // top left of the turned box.
    const bool quarter = std::fmod(angle, 90.0) == 0.0;
    const int h = b.m_nAlign & 3;
    const int v = (b.m_nAlign & TEXT_ALIGN_BOTTOM) ? 2 : (b.m_nAlign & TEXT_ALIGN_VCENTER) ? 1 : 0;
    Qt::Alignment align = quarter ? (h == 0   ? Qt::AlignLeft
                                     : h == 1 ? Qt::AlignHCenter
                                              : Qt::AlignRight) |
                                        (v == 0   ? Qt::AlignTop
                                         : v == 1 ? Qt::AlignVCenter
                                                  : Qt::AlignBottom)
                                  : Qt::AlignLeft | Qt::AlignTop;
    // The text turns about the centre; the alignment holds in the turned box.
    p.translate(text.center());
    // Qt turns clockwise on screen, so the negated angle turns the sample counterclockwise by
    // m_fRotation degrees.
    p.rotate(-angle);
    // At 90 or 270 degrees the box lies on its side, so width and height swap: a 206 by 76 text
    // area becomes 76 by 206.
    const bool across = quarter && (int(angle) / 90) % 2 == 1;
    const QSize box = across ? text.size().transposed() : text.size();
    // A font with charset 134 gets the other sample string; any other charset shows "ABCD".
    const QString sample = b.m_font.GetCharSet() == 134 ? QStringLiteral("中文字体") : QStringLiteral("ABCD");
    p.drawText(QRect(QPoint(-box.width() / 2, -box.height() / 2), box), int(align) | Qt::TextSingleLine, sample);
    p.restore();

    // A frame is drawn on the text area's edge only when a colour is set and the style is 0 to 4,
    // and then only on the sides in m_nFrameSides.
    if (b.m_crFrame != CLR_NONE_COLOR && b.m_nFrameStyle >= 0 && b.m_nFrameStyle < 5) {
        p.setPen(QPen(ToQColor(b.m_crFrame), b.m_nFrameWidth, kPenStyles[b.m_nFrameStyle]));
        CDrawRect::DrawFrameSides(&p, CRect::FromQRect(text), b.m_nFrameSides);
    }
}

}  // namespace quillane
