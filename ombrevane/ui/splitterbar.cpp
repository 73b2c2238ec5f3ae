/*
 * Draws a draggable divider bar and follows a left-button drag along one axis. A press takes the
 * bar's centre as the start, each move clamps the pointer to the owner's range and to the parent,
 * redrawing a thin rubber-band line there, and the release moves the bar so its centre lands on
 * the line and emits Moved with the distance. The owner must call SetRange after Create, which
 * leaves the range a single point.
 */
#include "ombrevane/ui/splitterbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

#include <algorithm>

namespace ombrevane {

namespace {

// Thickness across the bar: vertical bars are 10 pixels wide, horizontal ones 5 pixels high.
constexpr int kVerticalThickness = 10;
constexpr int kHorizontalThickness = 5;

}  // namespace

CSplitterBar::CSplitterBar(QWidget* parent) : QWidget(parent) {}

CSplitterBar::~CSplitterBar() = default;

void CSplitterBar::Create(const CRect& rect) {
    CRect r = rect;
    if (r.Width() < r.Height()) {
        m_nOrientation = Vertical;
        r.right = r.left + kVerticalThickness;
        setCursor(Qt::SplitHCursor);
    } else {
        m_nOrientation = Horizontal;
        r.bottom = r.top + kHorizontalThickness;
        setCursor(Qt::SplitVCursor);
    }
    setGeometry(r.ToQRect());
    show();
    // An empty range at the bar's centre: the drag line cannot leave the start until the owner
    // sets a real range.
    SetRange(0, 0, -1);
}

int CSplitterBar::CentreAlongAxis() const {
    const CRect r = CRect::FromQRect(geometry());
    return m_nOrientation == Vertical ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
}

void CSplitterBar::SetRange(int before, int after, int centre) {
    // For example centre 150, before 100 and after 200 give the range 50 to 350.
    if (centre < 0) centre = CentreAlongAxis();
    m_nMin = centre - before;
    m_nMax = centre + after;
}

void CSplitterBar::ChangeWidth(QWidget* w, int delta, int side) {
    if (!w) return;
    CRect r = CRect::FromQRect(w->geometry());
    if (side == KeepLeft)
        r.right += delta;
    else if (side == KeepRight)
        r.left -= delta;
    else
        return;
    // A shrink larger than the width would give a negative width; it stops at zero instead.
    w->setGeometry(r.left, r.top, std::max(0, r.Width()), r.Height());
}

void CSplitterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    // A raised frame, then the bar's face one pixel inside it.
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (inner.isEmpty()) return;
    p.setPen(QColor(200, 200, 200));
    p.setBrush(QColor(200, 220, 220));
    // A rectangle drawn with a pen covers one pixel more than its size, hence the extra shrink.
    p.drawRect(inner.adjusted(0, 0, -1, -1));
}

int CSplitterBar::Clamp(int value) const {
    // The limits may come in either order.
    int v = std::clamp(value, std::min(m_nMin, m_nMax), std::max(m_nMin, m_nMax));
    // The bar never leaves its parent: dropped outside, it could not be
    // reached again.
    if (QWidget* p = parentWidget()) {
        const int extent = m_nOrientation == Vertical ? p->width() : p->height();
        v = std::clamp(v, 0, std::max(0, extent - 1));
    }
    return v;
}

void CSplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_bDragging = true;
    // Starting from the bar's centre means a release without movement gives a delta of 0.
    m_nLinePos = CentreAlongAxis();
    m_nStart = m_nLinePos;
    DrawDragLine();
    event->accept();
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bDragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint inParent = mapToParent(event->position().toPoint());
    m_nLinePos = Clamp(m_nOrientation == Vertical ? inParent.x() : inParent.y());
    DrawDragLine();
    event->accept();
}

void CSplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_bDragging || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_bDragging = false;
    if (m_line) m_line->hide();
    const int delta = m_nLinePos - m_nStart;
    // The bar moves before Moved is emitted, so the owner's layout sees it at its new place.
    MoveBy(m_nLinePos);
    event->accept();
    emit Moved(delta);
}

void CSplitterBar::DrawDragLine() {
    // The drag line is a thin band over the parent where the bar will land.
    QWidget* p = parentWidget();
    if (!p) return;
    if (!m_line) m_line = new QRubberBand(QRubberBand::Line, p);
    const QRect g = geometry();
    // A 3-pixel band centred on the line position, as long as the bar.
    if (m_nOrientation == Vertical)
        m_line->setGeometry(m_nLinePos - 1, g.top(), 3, g.height());
    else
        m_line->setGeometry(g.left(), m_nLinePos - 1, g.width(), 3);
    m_line->show();
    // Raised so the band shows above sibling windows.
    m_line->raise();
}

void CSplitterBar::MoveBy(int linePos) {
    // For example centre 150 and a drop at 180 move the bar 30 pixels right or down.
    const int centre = CentreAlongAxis();
    if (m_nOrientation == Vertical)
        move(x() + linePos - centre, y());
    else
        move(x(), y() + linePos - centre);
}

}  // namespace ombrevane
