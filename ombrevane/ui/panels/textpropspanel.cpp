/*
 * Builds the text-watermark panel on the shared base: the text field, the font and back-colour
 * buttons, the emboss, gradient and shadow groups with their check boxes, the text transparency
 * and the alignment, all on the scrolled content widget. User changes are written to the selected
 * text objects, then ObjectsEdited is emitted. The text, the font, the alignment and the colours a
 * button reports as chosen go to the first selected text only, while the sliders, the emboss spins
 * and the effect toggles act on every selected text. LoadFromObject fills the fields under a
 * LoadGuard, and EnableControls sets the effect boxes from the last selected text. LayOut places
 * everything from the bottom up and grows the display area when the text field would be squeezed.
 */
#include "ombrevane/ui/panels/textpropspanel.h"

#include "common/textfont.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/tools/canvashost.h"
#include "platform/widgets/colorbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace ombrevane {

namespace {

QSlider* MakeSlider(QWidget* parent, int lo, int hi, int value, int tick) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setTickInterval(tick);
    // A page step of one tick makes a click in the groove move by one tick.
    s->setPageStep(tick);
    s->resize(262, 18);
    return s;
}

QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->resize(l->sizeHint());
    return l;
}

// A check box that sits on a group's top edge and hides the line behind it.
QCheckBox* MakeEdgeCheck(const QString& text, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    // The filled background covers the group's frame line behind the box's text.
    c->setAutoFillBackground(true);
    c->resize(c->sizeHint());
    return c;
}

int TruncShort(double v) {
    if (!std::isfinite(v)) return 0;
    // Clamps to the 16-bit range before truncating toward zero: 359.9 gives 359, 1e6 gives 32767
    // and NaN gives 0. The slider then clamps to its own range, so an angle of 32767 shows as 360.
    return int(int16_t(int(std::clamp(v, -32768.0, 32767.0))));
}

}  // namespace

CTextPropsPanel::CTextPropsPanel(const ICanvasHost* canvas, QWidget* parent) : CPropsPanel(canvas, parent) {
    QWidget* c = m_content;
    m_fontButton = new QPushButton(tr("Font"), c);
    m_fontButton->resize(80, 24);
    m_back = new CColorButton(tr("Back Color"), c);
    m_back->SetDefaultText(tr("None"));
    m_back->SetColor(CLR_NONE_COLOR);
    m_back->resize(110, 24);
    m_text = new QPlainTextEdit(c);
    m_text->setAccessibleName(tr("Watermark text"));
    m_text->resize(292, 40);
    // Only the height changes later: LayOutFrom keeps this top.
    m_text->move(3, 32);

    m_embossGroup = new QGroupBox(c);
    m_embossGroup->resize(286, 97);
    m_embossCheck = MakeEdgeCheck(tr("Emboss"), c);
    m_embossWidthLabel = MakeLabel(tr("Width:"), c);
    m_embossWidth = new QDoubleSpinBox(c);
    m_embossOffsetLabel = MakeLabel(tr("Offset:"), c);
    m_embossOffset = new QDoubleSpinBox(c);
    for (QDoubleSpinBox* s : {m_embossWidth, m_embossOffset}) {
        // Fractional widths and offsets stay as they are.
        s->setDecimals(1);
        s->setRange(1, 10);
        s->setSingleStep(1);
        // Both start at 2; LoadFromObject replaces this with the object's value.
        s->setValue(2);
        s->resize(62, 22);
    }
    m_darkLabel = MakeLabel(tr("Dark Color:"), c);
    m_dark = new CColorButton(QString(), c);
    m_dark->SetColor(0);
    m_dark->resize(48, 22);
    m_embossOpacityLabel = MakeLabel(tr("Transparency:"), c);
    m_embossOpacity = new QSpinBox(c);
    // 0 to 255 fits the uint8_t the write-back casts to.
    m_embossOpacity->setRange(0, 255);
    m_embossOpacity->setValue(60);
    m_embossOpacity->resize(62, 22);

    m_gradientGroup = new QGroupBox(c);
    m_gradientGroup->resize(286, 40);
    m_gradientCheck = MakeEdgeCheck(tr("Gradient"), c);
    m_fromLabel = MakeLabel(tr("From"), c);
    m_from = new CColorButton(QString(), c);
    m_from->resize(48, 22);
    m_toLabel = MakeLabel(tr("To"), c);
    m_to = new CColorButton(QString(), c);
    m_to->resize(48, 22);

    m_shadowGroup = new QGroupBox(c);
    m_shadowGroup->resize(286, 145);
    m_shadowCheck = MakeEdgeCheck(tr("Shadow"), c);
    m_shadowAngleLabel = MakeLabel(tr("Angle"), c);
    m_shadowAngle = MakeSlider(c, 0, 360, 60, 20);
    m_shadowDistanceLabel = MakeLabel(tr("Distance"), c);
    m_shadowDistance = MakeSlider(c, 0, 100, 1, 10);
    m_shadowRadiusLabel = MakeLabel(tr("Radius:"), c);
    m_shadowRadius = MakeSlider(c, 1, 5, 5, 1);
    m_shadowOpacityLabel = MakeLabel(tr("Transparency:"), c);
    m_shadowOpacity = MakeSlider(c, 0, 255, 100, 10);

    m_opacityLabel = MakeLabel(tr("Transparency:"), c);
    m_opacity = MakeSlider(c, 0, 255, 100, 20);
    m_alignLabel = MakeLabel(tr("Text Align:"), c);
    m_align = new QComboBox(c);
    m_align->addItems({tr("Left"), tr("Middle"), tr("Right")});
    // Index 1 is Middle. The index is the object's alignment value, kept within 0 to 2 on both
    // read and write.
    m_align->setCurrentIndex(1);
    m_align->resize(140, 22);

    // Layering: the edge check boxes lie over their groups.
    for (QWidget* w : {static_cast<QWidget*>(m_embossCheck), static_cast<QWidget*>(m_gradientCheck),
                       static_cast<QWidget*>(m_shadowCheck)})
        w->raise();

    // ---- changes written back
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText in LoadFromObject raises textChanged; the guard makes that change nothing.
        if (Loading()) return;
        // Only the first selected object, and only when it is text; ObjectsEdited is emitted
        // either way.
        if (CDrawText* t = FirstText()) t->m_strText = m_text->toPlainText();
        emit ObjectsEdited();
    });
    connect(m_fontButton, &QPushButton::clicked, this, &CTextPropsPanel::OnFont);
    // Binds a colour button to one CDrawText field through a member pointer, so the four buttons
    // share one handler that writes to the first selected text.
    auto colourTo = [this](CColorButton* b, COLORREF CDrawText::*field) {
        connect(b, &CColorButton::ColorChosen, this, [this, field](COLORREF colour) {
            if (CDrawText* t = FirstText()) t->*field = colour;
            emit ObjectsEdited();
        });
    };
    colourTo(m_back, &CDrawText::m_crBack);
    colourTo(m_from, &CDrawText::m_crGradientFrom);
    colourTo(m_to, &CDrawText::m_crGradientTo);
    colourTo(m_dark, &CDrawText::m_crEmbossDark);
    // On the dark button's Pressed signal, its current colour goes to every selected text, not
    // only the first.
    connect(m_dark, &CColorButton::Pressed, this, [this] {
        for (CDrawText* t : SelectedTexts()) t->m_crEmbossDark = m_dark->GetColor();
        emit ObjectsEdited();
    });
    // The effect boxes act on every change of their state (a click, the
    // space bar, an assistive tool's toggle), not on what the panel shows
    // of the selection itself.
    for (auto [check, which] :
         {std::pair{m_embossCheck, 0}, std::pair{m_gradientCheck, 1}, std::pair{m_shadowCheck, 2}})
        connect(check, &QCheckBox::toggled, this, [this, which = which] {
            // The init-capture copies the structured binding, which a lambda cannot capture by
            // name before C++20. 0 is emboss, 1 gradient and 2 shadow, as OnToggle reads it.
            // EnableControls sets the boxes under a guard, so its setChecked calls flip no object.
            if (!Loading()) OnToggle(which);
        });

    // Turns a setter for one object into a slot that skips loading, applies the setter to every
    // selected text and emits ObjectsEdited.
    auto allTexts = [this](auto apply) {
        return [this, apply] {
            if (Loading()) return;
            for (CDrawText* t : SelectedTexts()) apply(*t);
            emit ObjectsEdited();
        };
    };
    connect(m_embossOffset, &QDoubleSpinBox::valueChanged, this,
            allTexts([this](CDrawText& t) { t.m_fEmbossOffset = float(m_embossOffset->value()); }));
    connect(m_embossWidth, &QDoubleSpinBox::valueChanged, this,
            allTexts([this](CDrawText& t) { t.m_fEmbossWidth = float(m_embossWidth->value()); }));
    connect(m_embossOpacity, &QSpinBox::valueChanged, this,
            allTexts([this](CDrawText& t) { t.m_nEmbossOpacity = uint8_t(m_embossOpacity->value()); }));
    connect(m_opacity, &QSlider::valueChanged, this,
            allTexts([this](CDrawText& t) { t.m_nOpacity = m_opacity->value(); }));
    connect(m_shadowAngle, &QSlider::valueChanged, this,
            allTexts([this](CDrawText& t) { t.m_dShadowAngle = m_shadowAngle->value(); }));
    connect(m_shadowDistance, &QSlider::valueChanged, this,
            allTexts([this](CDrawText& t) { t.m_fShadowDistance = float(m_shadowDistance->value()); }));
    connect(m_shadowOpacity, &QSlider::valueChanged, this,
            allTexts([this](CDrawText& t) { t.m_nShadowOpacity = uint8_t(m_shadowOpacity->value()); }));
    connect(m_shadowRadius, &QSlider::valueChanged, this,
            allTexts([this](CDrawText& t) { t.m_nShadowRadius = m_shadowRadius->value(); }));
    connect(m_align, &QComboBox::activated, this, [this](int index) {
        // An index outside 0 to 2 changes nothing, but ObjectsEdited is still emitted.
        if (CDrawText* t = FirstText(); t && index >= 0 && index <= 2) t->m_nAlign = index;
        emit ObjectsEdited();
    });

    // The fields start disabled, with the effect boxes set from the current selection. Wheel
    // guarding needs every field to exist, and LayOut gives the fields their first places.
    EnableControls(false);
    GuardWheelFields();
    LayOut();
}

bool CTextPropsPanel::Edits(const CDrawObj* obj) const { return dynamic_cast<const CDrawText*>(obj) != nullptr; }

std::vector<CDrawText*> CTextPropsPanel::SelectedTexts() const {
    std::vector<CDrawText*> out;
    // The static_cast relies on SelectedOfKind having kept only objects whose cast to CDrawText in
    // Edits succeeded.
    for (CDrawObj* o : SelectedOfKind()) out.push_back(static_cast<CDrawText*>(o));
    return out;
}

CDrawText* CTextPropsPanel::FirstText() const { return static_cast<CDrawText*>(FirstOfKind()); }

void CTextPropsPanel::LoadFromObject(const CDrawObj* obj) {
    const auto* t = dynamic_cast<const CDrawText*>(obj);
    // Objects of other kinds leave the fields as they are.
    if (!t) return;
    // The guard is a counter, so the nested guard in LoadAnchorGroup ending does not end loading
    // here.
    LoadGuard guard(this);
    m_text->setPlainText(t->m_strText);
    m_back->SetColor(t->m_crBack);
    m_opacity->setValue(t->m_nOpacity);
    // A non-finite width or offset shows as 1; other values are clamped by the spin to 1 to 10.
    m_embossWidth->setValue(std::isfinite(t->m_fEmbossWidth) ? double(t->m_fEmbossWidth) : 1.0);
    m_embossOffset->setValue(std::isfinite(t->m_fEmbossOffset) ? double(t->m_fEmbossOffset) : 1.0);
    m_dark->SetColor(t->m_crEmbossDark);
    m_embossOpacity->setValue(t->m_nEmbossOpacity);
    m_from->SetColor(t->m_crGradientFrom);
    m_to->SetColor(t->m_crGradientTo);
    // Slider values pass through TruncShort; each slider then clamps them to its own range.
    m_shadowAngle->setValue(TruncShort(t->m_dShadowAngle));
    m_shadowDistance->setValue(TruncShort(t->m_fShadowDistance));
    m_shadowRadius->setValue(t->m_nShadowRadius);
    m_shadowOpacity->setValue(t->m_nShadowOpacity);
    // An alignment outside 0 to 2 shows as Left.
    m_align->setCurrentIndex(t->m_nAlign >= 0 && t->m_nAlign <= 2 ? t->m_nAlign : 0);
    LoadAnchorGroup(*t);
}

void CTextPropsPanel::EnableControls(bool enable) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_fontButton, m_back, m_text, m_align, m_alignLabel, m_opacityLabel, m_opacity,
                                         m_shadowCheck, m_gradientCheck, m_embossCheck})
        w->setEnabled(enable);
    EnableAnchorGroup(enable);
    // The effect groups follow the last selected text object's flags.
    const CDrawText* last = nullptr;
    // Each text found overwrites the last, so the last text in selection order wins. With no text
    // selected, every box is unchecked and its group disabled.
    for (CDrawObj* o : m_canvas->Selection())
        if (auto* t = dynamic_cast<CDrawText*>(o)) last = t;
    // Setting the boxes under the guard keeps their toggled handlers from flipping any object.
    LoadGuard guard(this);
    m_shadowCheck->setChecked(last && last->m_bShadow);
    EnableShadow(last && last->m_bShadow);
    m_gradientCheck->setChecked(last && last->m_bGradient);
    EnableGradient(last && last->m_bGradient);
    m_embossCheck->setChecked(last && last->m_bEmboss);
    EnableEmboss(last && last->m_bEmboss);
}

void CTextPropsPanel::EnableEmboss(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_embossWidthLabel, m_embossWidth, m_embossOffsetLabel, m_embossOffset,
                                         m_darkLabel, m_dark, m_embossOpacityLabel, m_embossOpacity})
        w->setEnabled(on);
}

void CTextPropsPanel::EnableGradient(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_fromLabel, m_from, m_toLabel, m_to}) w->setEnabled(on);
}

void CTextPropsPanel::EnableShadow(bool on) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_shadowAngleLabel, m_shadowAngle, m_shadowDistanceLabel, m_shadowDistance,
                                         m_shadowRadiusLabel, m_shadowRadius, m_shadowOpacityLabel, m_shadowOpacity})
        w->setEnabled(on);
}

void CTextPropsPanel::OnToggle(int which) {
    bool on = false;
    bool any = false;
    for (CDrawText* t : SelectedTexts()) {
        // which picks the flag: 0 emboss, 1 gradient, 2 shadow.
        int32_t& flag = which == 0 ? t->m_bEmboss : which == 1 ? t->m_bGradient : t->m_bShadow;
        // Each object's flag flips on its own, so mixed flags stay mixed: texts with shadow off
        // and on become on and off. on ends as the last one's new state, which the group then
        // follows.
        flag = flag ? 0 : 1;
        on = flag != 0;
        any = true;
    }
    // With no text selected, the group's enabled state is left as it was.
    if (any) {
        if (which == 0) EnableEmboss(on);
        if (which == 1) EnableGradient(on);
        if (which == 2) EnableShadow(on);
    }
    emit ObjectsEdited();
}

void CTextPropsPanel::OnFont() {
    // Uses the first selected object. When it is not text nothing changes, but ObjectsEdited is
    // still emitted.
    CDrawObj* first = FirstSelected();
    if (!first) return;
    auto* t = dynamic_cast<CDrawText*>(first);
    if (t) {
        CTextFont font;
        font.SetLogFont(t->m_font.GetLogFont());
        // With emboss on, the dialog shows and returns the emboss light colour instead of the text
        // colour.
        font.SetTextColor(t->m_bEmboss ? t->m_crEmbossLight : t->m_crText);
        if (font.ChooseFont(nullptr, nullptr, window())) {
            t->m_font.SetLogFont(font.GetLogFont());
            (t->m_bEmboss ? t->m_crEmbossLight : t->m_crText) = font.GetTextColor();
            // A bigger font is not cut to the box it had.
            t->GrowToHoldText();
        }
    }
    emit ObjectsEdited();
}

void CTextPropsPanel::LayOut() {
    // The text field keeps three lines of its own.
    const int kMinTextHeight = 3 * m_text->fontMetrics().lineSpacing() + 2 * m_text->frameWidth() + 8;
    // The display area is never below 542 and, once grown, does not shrink on later layouts.
    if (m_displayHeight < kPanelDisplayHeight) m_displayHeight = kPanelDisplayHeight;
    // Controls are placed from the bottom of the taller of the display area and the panel.
    LayOutFrom(std::max(m_displayHeight, height()));
    // A taller font (Chinese) stacks the groups higher, over the text field:
    // the display area grows instead, and the panel scrolls.
    const int room = m_embossCheck->y() - 4 - m_text->y();
    if (room < kMinTextHeight) {
        // Example: room 40 against a minimum of 60 grows the display by 20. When the grown display
        // is taller than the panel, the second pass places every control 20 px lower, and the text
        // field gets its 60.
        m_displayHeight += kMinTextHeight - room;
        // The scroller takes the new height, so the bar can appear and reach the lowered controls.
        Scroller().SetDisplayHeight(m_displayHeight);
        LayOutFrom(std::max(m_displayHeight, height()));
    }
}

void CTextPropsPanel::LayOutFrom(int B) {
    auto at = [](QWidget* w, int x, int y) { w->move(x, y); };
    auto bottomAt = [](QWidget* w, int x, int bottom) { w->move(x, bottom - w->height()); };

    // Top line.
    at(m_fontButton, 9, 4);
    at(m_back, m_fontButton->x() + m_fontButton->width() + 6, 4);

    // "Base On Image:" group, from the bottom up.
    // The fields of both rows start after the longer of their labels, which
    // start 5 apart (labels of one length, as in Chinese, would else run
    // under the width field).
    m_vLabel->resize(m_vLabel->sizeHint());
    m_hLabel->resize(m_hLabel->sizeHint());
    // The labels sit at x 6 and 11. Widths of 40 and 38 give max(46, 49) + 1, so both fields start
    // at 50.
    const int fieldX = std::max(6 + m_vLabel->width(), 11 + m_hLabel->width()) + 1;
    bottomAt(m_vLabel, 6, B - 10 - 3);
    bottomAt(m_vOffset, fieldX, B - 10);
    bottomAt(m_vUnit, m_vOffset->x() + m_vOffset->width() + 3, B - 10);
    // The width row sits 2 px above the height row, and each label's bottom is 3 px above its
    // field's.
    const int widthRowBottom = m_vOffset->y() - 2;
    bottomAt(m_hLabel, 11, widthRowBottom - 3);
    bottomAt(m_hOffset, m_vOffset->x(), widthRowBottom);
    bottomAt(m_hUnit, m_hOffset->x() + m_hOffset->width() + 3, widthRowBottom);
    bottomAt(m_anchor, 23, m_hOffset->y() - 5);
    const int groupTop = m_anchor->y() - 16;
    // At least 165 wide, or wide enough to hold the height row's unit combo with a margin.
    const int groupW = std::max(165, m_vUnit->x() + m_vUnit->width() + 8 - 2);
    // The group reaches from 16 px above the anchor combo to 4 px above the bottom.
    m_baseGroup->setGeometry(2, groupTop, groupW, B - 4 - groupTop);

    // Alignment and text opacity above it.
    bottomAt(m_align, 23, groupTop - 8);
    bottomAt(m_alignLabel, 10, m_align->y() - 3);
    // The transparency slider sits just above the alignment label, and its own label's bottom is
    // 21 px above that label's top.
    bottomAt(m_opacity, 15, m_alignLabel->y() - 2);
    bottomAt(m_opacityLabel, 10, m_alignLabel->y() - 21);

    // Shadow group and its four sliders, from the bottom up.
    const int shadowBottom = m_opacityLabel->y() - 5;
    m_shadowGroup->move(8, shadowBottom - m_shadowGroup->height());
    // From the bottom: each slider, then its label directly above it, then the next pair above
    // that label.
    int y = shadowBottom - 5;
    for (auto [slider, label] : {std::pair<QWidget*, QWidget*>{m_shadowOpacity, m_shadowOpacityLabel},
                                 {m_shadowRadius, m_shadowRadiusLabel},
                                 {m_shadowDistance, m_shadowDistanceLabel},
                                 {m_shadowAngle, m_shadowAngleLabel}}) {
        bottomAt(slider, 15, y);
        bottomAt(label, 15, slider->y());
        y = label->y() - 1;
    }
    // Centres the check box vertically on the group's top edge.
    auto edge = [](QCheckBox* check, QWidget* group) { check->move(15, group->y() - check->height() / 2); };
    // The group's top edge, where its check box sits, stays above its top
    // label, however tall the labels' font.
    const int shadowTop = std::min(m_shadowGroup->y(), y - 1 - (m_shadowCheck->height() + 1) / 2);
    m_shadowGroup->setGeometry(8, shadowTop, m_shadowGroup->width(), shadowBottom - shadowTop);
    edge(m_shadowCheck, m_shadowGroup);

    // Gradient group, 42 px above the shadow group.
    m_gradientGroup->move(8, m_shadowGroup->y() - 42);
    edge(m_gradientCheck, m_gradientGroup);
    {
        // The row is centred in the group's height, then lowered 3 px. Each item is centred on the
        // colour buttons' height and placed 5 px right of the previous one, starting at x 20.
        const int rowY = m_gradientGroup->y() + (m_gradientGroup->height() - m_from->height()) / 2 + 3;
        int x = 20;
        for (QWidget* w : {static_cast<QWidget*>(m_fromLabel), static_cast<QWidget*>(m_from),
                           static_cast<QWidget*>(m_toLabel), static_cast<QWidget*>(m_to)}) {
            at(w, x, rowY + (m_from->height() - w->height()) / 2);
            x += w->width() + 5;
        }
    }

    // Emboss group, 102 px above the gradient group: width and offset on
    // one row, dark colour and opacity on the next.
    m_embossGroup->move(8, m_gradientGroup->y() - 102);
    edge(m_embossCheck, m_embossGroup);
    {
        const int top = m_embossGroup->y();
        // Rows 16 and 56 px below the group's top.
        const int row1 = top + 16, row2 = top + 56;
        auto row = [&](QWidget* label, QWidget* field, int x, int rowY, int fieldX) {
            at(label, x, rowY + (field->height() - label->height()) / 2);
            // A wider font must not push the label under its field.
            at(field, std::max(fieldX, x + label->width() + 4), rowY);
        };
        row(m_embossWidthLabel, m_embossWidth, 18, row1, 72);
        row(m_embossOffsetLabel, m_embossOffset, 148, row1, 210);
        row(m_darkLabel, m_dark, 18, row2, 90);
        row(m_embossOpacityLabel, m_embossOpacity, 148, row2, 228);
    }
    // The transparency spin stretches to x 290 and is never narrower than 50.
    m_embossOpacity->resize(std::max(50, 290 - m_embossOpacity->x()), m_embossOpacity->height());

    // The text fills what is left above, ending 330 px above the alignment label.
    m_text->setGeometry(3, m_text->y(), 292,
                        std::max(20, std::min(m_alignLabel->y() - 330, m_embossCheck->y() - 4) - m_text->y()));
}

}  // namespace ombrevane
