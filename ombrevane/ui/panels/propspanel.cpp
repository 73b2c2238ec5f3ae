/*
 * Provides the shared base of the property panels: it builds the scroll bar, the content widget
 * and the anchor group (corner combo, two offset spins, two unit combos), and writes the user's
 * changes to that group back to the selected objects, emitting ObjectsEdited after acting on them.
 * Subclasses supply Edits, which decides which selected objects count, and LayOut, which runs on
 * each resize after the scroller has taken the new size. While a LoadGuard is alive the panel is
 * setting its own controls, and the offset handler then changes nothing.
 */
#include "ombrevane/ui/panels/propspanel.h"

#include "ombrevane/core/drawobj.h"
#include "ombrevane/ui/tools/canvashost.h"
#include "platform/widgets/wheelguard.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ombrevane {

namespace {

// Spin ranges by unit.
constexpr int kPercentMax = 100;
constexpr int kPixelMax = 10000;

// Truncates toward zero after clamping into a range an int can hold, so 12.9 gives 12 and a
// non-finite value gives 0.
int TruncToInt(float v) {
    if (!std::isfinite(v)) return 0;
    return int(std::clamp(v, -2.0e9f, 2.0e9f));
}

// The object's offset along one axis in its own unit: the near edge's
// distance in pixels, or its percentage.
float CurrentOffset(const CDrawObj& o, bool horizontal) {
    if (horizontal) {
        // In pixels the offset is the rectangle's right (or bottom) edge when anchored on that
        // side, else its left (or top) edge; in percent it is the stored percentage.
        if (o.m_nHUnit == UnitPixels) return o.IsRightAnchor() ? o.m_rcAnchored.right : o.m_rcAnchored.left;
        return o.m_fHPercent;
    }
    if (o.m_nVUnit == UnitPixels) return o.IsBottomAnchor() ? o.m_rcAnchored.bottom : o.m_rcAnchored.top;
    return o.m_fVPercent;
}

}  // namespace

CPropsPanel::CPropsPanel(const ICanvasHost* canvas, QWidget* parent) : QWidget(parent), m_canvas(canvas) {
    m_content = new QWidget(this);
    m_bar = new QScrollBar(Qt::Vertical, this);
    m_bar->hide();
    m_scroller.Attach(this, m_bar, m_content);
    m_scroller.SetDisplayHeight(kPanelDisplayHeight);
    // Maps each bar action to the scroller's code. actionTriggered comes before the slider takes
    // its new value, and the last line puts the thumb at the scroller's clamped position.
    connect(m_bar, &QScrollBar::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: m_scroller.OnVScroll(SB_LINEUP); break;
        case QAbstractSlider::SliderSingleStepAdd: m_scroller.OnVScroll(SB_LINEDOWN); break;
        case QAbstractSlider::SliderPageStepSub: m_scroller.OnVScroll(SB_PAGEUP); break;
        case QAbstractSlider::SliderPageStepAdd: m_scroller.OnVScroll(SB_PAGEDOWN); break;
        case QAbstractSlider::SliderMove: m_scroller.OnVScroll(SB_THUMBTRACK, m_bar->sliderPosition()); break;
        case QAbstractSlider::SliderToMinimum: m_scroller.OnVScroll(SB_THUMBPOSITION, 0); break;
        case QAbstractSlider::SliderToMaximum: m_scroller.OnVScroll(SB_THUMBPOSITION, m_bar->maximum()); break;
        default: break;
        }
        m_bar->setSliderPosition(m_scroller.Position());
    });

    m_baseGroup = new QGroupBox(tr("Base On Image:"), m_content);
    m_anchor = new QComboBox(m_content);
    // The entries' order matters: an entry's index is stored as the object's anchor and is read
    // back clamped to 0 to 3.
    m_anchor->addItems(
        {tr("Top left corner"), tr("Top right corner"), tr("Down left corner"), tr("Down right corner")});
    m_hLabel = new QLabel(tr("Width:"), m_content);
    m_vLabel = new QLabel(tr("Height:"), m_content);
    m_hUnitLabel = new QLabel(tr("Unit:"), m_content);
    m_vUnitLabel = new QLabel(tr("Unit:"), m_content);
    m_hUnitLabel->hide();
    m_vUnitLabel->hide();
    // Both start at 1 to kPixelMax; LoadAnchorGroup later sets them to start at 0 and end by unit.
    for (QSpinBox** spin : {&m_hOffset, &m_vOffset}) {
        *spin = new QSpinBox(m_content);
        (*spin)->setRange(1, kPixelMax);
        (*spin)->setGroupSeparatorShown(false);
        (*spin)->setFixedSize(70, 22);
    }
    // Index 0 is percent and 1 is pixels, which OnUnitChosen and LoadAnchorGroup both rely on.
    for (QComboBox** unit : {&m_hUnit, &m_vUnit}) {
        *unit = new QComboBox(m_content);
        (*unit)->addItems({tr("Percent"), tr("Pixel")});  // sorted
        (*unit)->setFixedSize(72, 22);
    }
    m_anchor->setFixedSize(140, 22);

    // Qt raises activated only for the user's choice, so setting the combos never calls these.
    // valueChanged on the spins is raised by setValue too, hence the Loading check in
    // OnOffsetEdited.
    connect(m_anchor, &QComboBox::activated, this, &CPropsPanel::OnAnchorChosen);
    connect(m_hUnit, &QComboBox::activated, this, [this](int i) { OnUnitChosen(true, i); });
    connect(m_vUnit, &QComboBox::activated, this, [this](int i) { OnUnitChosen(false, i); });
    connect(m_hOffset, &QSpinBox::valueChanged, this, [this] { OnOffsetEdited(true); });
    connect(m_vOffset, &QSpinBox::valueChanged, this, [this] { OnOffsetEdited(false); });
}

// Clears the scroller's pointers, so any call reaching it afterwards returns early.
CPropsPanel::~CPropsPanel() { m_scroller.Detach(); }

void CPropsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The scroller takes the new size first, so LayOut sees the final page and content geometry.
    m_scroller.OnSize();
    LayOut();
}

void CPropsPanel::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A zero vertical delta, or a panel that fits without scrolling, leaves the event ignored so
    // it passes to the parent.
    if (delta != 0 && m_scroller.OnMouseWheel(delta, QApplication::wheelScrollLines()))
        event->accept();
    else
        event->ignore();
}

void CPropsPanel::GuardWheelFields() {
    SetWheelScroller(this);
    GuardWheelsAndSlidersIn(m_content);
}

void CPropsPanel::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // Clicking the panel's background takes the focus from a field, so the guarded wheel scrolls
    // the panel again.
    setFocus(Qt::MouseFocusReason);
}

std::vector<CDrawObj*> CPropsPanel::SelectedOfKind() const {
    std::vector<CDrawObj*> out;
    // Keeps the selection's order, so the front of the result is the first matching selected
    // object.
    for (CDrawObj* o : m_canvas->Selection())
        if (Edits(o)) out.push_back(o);
    return out;
}

CDrawObj* CPropsPanel::FirstSelected() const {
    const auto& sel = m_canvas->Selection();
    return sel.empty() ? nullptr : sel.front();
}

CDrawObj* CPropsPanel::FirstOfKind() const {
    CDrawObj* o = FirstSelected();
    // Null when the first selected object is of another kind, even if later ones match.
    return o && Edits(o) ? o : nullptr;
}

void CPropsPanel::SetOffsetSpins(int x, int y) {
    // The guard stops the spins' valueChanged from moving the object to whole-number offsets.
    LoadGuard guard(this);
    m_hOffset->setValue(x);
    m_vOffset->setValue(y);
}

void CPropsPanel::LoadAnchorGroup(const CDrawObj& obj) {
    LoadGuard guard(this);
    m_anchor->setCurrentIndex(std::clamp(int(obj.m_nAnchor), 0, 3));
    // Ranges come before values: a pixel offset of 500 set under a percent range of 0 to 100 would
    // be clamped to 100.
    m_hOffset->setRange(0, obj.m_nHUnit == UnitPixels ? kPixelMax : kPercentMax);
    m_vOffset->setRange(0, obj.m_nVUnit == UnitPixels ? kPixelMax : kPercentMax);
    m_hOffset->setValue(TruncToInt(CurrentOffset(obj, true)));
    m_vOffset->setValue(TruncToInt(CurrentOffset(obj, false)));
    m_hUnit->setCurrentIndex(obj.m_nHUnit == UnitPixels ? 1 : 0);
    m_vUnit->setCurrentIndex(obj.m_nVUnit == UnitPixels ? 1 : 0);
}

void CPropsPanel::EnableAnchorGroup(bool enable) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_baseGroup, m_anchor, m_hLabel, m_hOffset, m_hUnitLabel, m_hUnit,
                                                      m_vLabel, m_vOffset, m_vUnitLabel, m_vUnit})
        w->setEnabled(enable);
}

void CPropsPanel::RecomputePercentages(CDrawObj& o) const {
    // In the sample's own pixels, as the drawing places percentages.
    const CSize size = m_canvas->DesignPage()->GetSampleSize();
    const float picW = float(size.cx);
    const float picH = float(size.cy);
    // Example: a left-anchored object whose left edge is 200 on an 800-wide sample gives 25
    // percent. A zero-sized sample gives 0 rather than a division by zero.
    const float nearX = o.IsRightAnchor() ? o.m_rcAnchored.right : o.m_rcAnchored.left;
    const float nearY = o.IsBottomAnchor() ? o.m_rcAnchored.bottom : o.m_rcAnchored.top;
    o.m_fHPercent = picW != 0.f ? nearX * 100.f / picW : 0.f;
    o.m_fVPercent = picH != 0.f ? nearY * 100.f / picH : 0.f;
}

void CPropsPanel::OnAnchorChosen(int index) {
    if (index < 0 || index > 3) return;
    const std::vector<CDrawObj*> objs = SelectedOfKind();
    if (objs.empty()) return;
    if (!m_canvas->DesignPage()->HasSample()) {
        // The conversion needs the picture's size: without a sample the
        // objects keep their corner.
        LoadGuard guard(this);
        // Puts the combo back on the first object's corner under a guard.
        m_anchor->setCurrentIndex(std::clamp(int(objs.front()->m_nAnchor), 0, 3));
        return;
    }
    const CSize size = m_canvas->DesignPage()->GetSampleSize();
    const float wp = float(size.cx), hp = float(size.cy);
    const bool toRight = index == AnchorTopRight || index == AnchorBottomRight;
    const bool toBottom = index == AnchorBottomLeft || index == AnchorBottomRight;
    for (CDrawObj* o : objs) {
        AnchoredRect r = o->m_rcAnchored;
        // To top-left measure, then from the new corner.
        if (o->IsRightAnchor()) {
            r.left = wp - r.left;
            r.right = wp - r.right;
        }
        if (o->IsBottomAnchor()) {
            r.top = hp - r.top;
            r.bottom = hp - r.bottom;
        }
        if (toRight) {
            r.left = wp - r.left;
            r.right = wp - r.right;
        }
        if (toBottom) {
            r.top = hp - r.top;
            r.bottom = hp - r.bottom;
        }
        o->m_rcAnchored = r;
        o->m_nAnchor = index;
        // The rectangle now counts from the new corner, so the percentages are taken again from
        // it.
        RecomputePercentages(*o);
    }
    // The offsets now count from the new corner.
    if (CDrawObj* first = FirstOfKind()) LoadAnchorGroup(*first);
    emit ObjectsEdited();
}

void CPropsPanel::OnUnitChosen(bool horizontal, int index) {
    // Any index but 0 means pixels.
    const int unit = index != 0 ? UnitPixels : UnitPercent;
    QSpinBox* spin = horizontal ? m_hOffset : m_vOffset;
    {
        // setRange can clamp the spin's value and raise valueChanged; the guard keeps that from
        // moving the first object.
        LoadGuard guard(this);
        spin->setRange(0, unit == UnitPixels ? kPixelMax : kPercentMax);
    }
    for (CDrawObj* o : SelectedOfKind()) {
        (horizontal ? o->m_nHUnit : o->m_nVUnit) = unit;
        // The anchored rectangle does not depend on the unit: only the
        // percentages and the shown offsets follow, and the object stays
        // exactly where it is.
        RecomputePercentages(*o);
    }
    // The spins then show the first object's offsets in the new unit, without writing them back.
    if (CDrawObj* first = FirstOfKind())
        SetOffsetSpins(TruncToInt(CurrentOffset(*first, true)), TruncToInt(CurrentOffset(*first, false)));
    emit ObjectsEdited();
}

void CPropsPanel::OnOffsetEdited(bool horizontal) {
    if (Loading()) return;
    // Acts on the first selected object whatever its kind, not on every selected one.
    CDrawObj* o = FirstSelected();
    if (!o) return;
    // Only the edited axis moves: the other keeps its exact distance and
    // size rather than the whole numbers its spin shows.
    const AnchoredRect before = o->m_rcAnchored;
    const float hPercent = o->m_fHPercent, vPercent = o->m_fVPercent;
    // The untouched axis passes its exact stored offset rather than its spin's whole number.
    const float x = horizontal ? float(m_hOffset->value()) : CurrentOffset(*o, true);
    const float y = horizontal ? CurrentOffset(*o, false) : float(m_vOffset->value());
    o->SetOffsets(x, y, m_canvas->DesignPage());
    if (horizontal) {
        // Copies back the other axis's saved edges and percentage, discarding whatever SetOffsets
        // computed for that axis.
        o->m_rcAnchored.top = before.top;
        o->m_rcAnchored.bottom = before.bottom;
        o->m_fVPercent = vPercent;
    } else {
        o->m_rcAnchored.left = before.left;
        o->m_rcAnchored.right = before.right;
        o->m_fHPercent = hPercent;
    }
    emit ObjectsEdited();
}

}  // namespace ombrevane
