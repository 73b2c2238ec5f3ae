/*
 * A Qt ruler along one edge of the page, spanning m_nPageStart to m_nPageEnd pixels at m_fZoom
 * pixels per page unit. It shows two margin markers, one measured from each end of the page, and
 * guides that the user places and that the ruler owns. Each paint and each press first recomputes
 * the marker rectangles from their positions. A left press in the band starts dragging a marker or
 * a guide, or creates a new guide; moves update positions and, for markers, the document's ruler
 * markers; release ends the drag and emits marginDropped. A right click records the marker or
 * guide that the context menu's clear and hide commands act on, and linesChanged follows each
 * change.
 */
#include "quillane/layout/pageruler.h"

#include "platform/geometry/geometry.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/syscolors.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace quillane {

// Any nonzero `horizontal` makes a horizontal ruler (orientation 1); the font is 12 pixels high on
// a horizontal ruler and 10 on a vertical one.
CPageRuler::CPageRuler(int horizontal, CQuillaneDoc* doc, QWidget* parent)
    : QWidget(parent), m_nOrientation(horizontal ? 1 : 0), m_pDoc(doc) {
    // paintEvent always covers the whole widget with an image that starts out filled with the
    // button face colour, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_font = QFont(QStringLiteral("Times New Roman"));
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setWeight(QFont::Normal);
    m_font.setPixelSize(IsHorizontal() ? 12 : 10);
    m_marker1.cursor = m_marker2.cursor = IsHorizontal() ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

CPageRuler::~CPageRuler() = default;

// ----------------------------------------------------------------- geometry

CRect CPageRuler::Band() const {
    // The band is 13 pixels across, centred on the widget's middle, and runs along the page; a
    // 24-pixel-high horizontal ruler gives the rows from 5 to 18.
    const int across = IsHorizontal() ? height() : width();
    if (IsHorizontal()) return CRect(m_nPageStart, across / 2 - 7, m_nPageEnd, across / 2 + 6);
    return CRect(across / 2 - 7, m_nPageStart, across / 2 + 6, m_nPageEnd);
}

void CPageRuler::LayoutMarkers() {
    const CRect band = Band();
    // Along/across rectangles made into window rectangles.
    auto make = [&](int a0, int a1) {
        return IsHorizontal() ? CRect(a0, band.top, a1, band.bottom) : CRect(band.left, a0, band.right, a1);
    };
    // Positions in page units become rounded pixel distances: 12.3 units at zoom 2 gives 24.6 +
    // 0.5, truncated to 25. Marker 1 is measured from the page start, marker 2 back from the page
    // end.
    const int d1 = TruncToInt(double(m_marker1.position) * m_fZoom + 0.5);
    const int end1 = TruncToInt(double(m_nPageStart) + d1);
    m_marker1.line = make(m_nPageStart, end1);
    // At distance zero the 2-pixel handle lies just inside the page edge; otherwise it straddles
    // the end of the margin line, from end1 - 1 to end1 + 1.
    m_marker1.handle = d1 == 0 ? make(m_nPageStart, m_nPageStart + 2) : make(end1 - 1, end1 + 1);
    const int d2 = TruncToInt(double(m_marker2.position) * m_fZoom + 0.5);
    const int start2 = TruncToInt(double(m_nPageEnd) - d2);
    m_marker2.line = make(start2, m_nPageEnd);
    m_marker2.handle = d2 == 0 ? make(m_nPageEnd - 2, m_nPageEnd) : make(start2, start2 + 2);
}

// A tick is ten page units apart. Every tenth tick is kind 3 (full band, labelled) and every fifth
// is kind 2 (5 pixels). The rest are kind 1 (3 pixels) only when ticks lie more than 3 pixels
// apart, else kind 0 and not drawn; at zoom 0.25 the step is 2.5 pixels, so they vanish.
int CPageRuler::TickKind(int i, float step) {
    if (i % 10 == 0) return 3;
    if (i % 5 == 0) return 2;
    return step > 3.0f ? 1 : 0;
}

// 1 and 2 name the dragged marker in marginDropped; 0 means no marker is being dragged.
int CPageRuler::DraggedMarkerIndex() const {
    if (m_pDragMarker == &m_marker1) return 1;
    if (m_pDragMarker == &m_marker2) return 2;
    return 0;
}

// The handle is 8 pixels along, centred on `at`; both distances are pixels divided by the zoom, so
// at page start + 50 with zoom 2 fromStart is 25 units.
void CPageRuler::PlaceGuide(RulerGuide& guide, int at) const {
    if (IsHorizontal()) {
        guide.handle.left = at - 4;
        guide.handle.right = at + 4;
    } else {
        guide.handle.top = at - 4;
        guide.handle.bottom = at + 4;
    }
    guide.fromStart = float((at - m_nPageStart) / double(m_fZoom));
    guide.toEnd = float((m_nPageEnd - at) / double(m_fZoom));
}

// ----------------------------------------------------------------- painting

void CPageRuler::paintEvent(QPaintEvent*) {
    // Everything is drawn into an off-screen image first, which is then copied onto the widget in
    // one step.
    QImage frame(size(), QImage::Format_RGB32);
    if (frame.isNull()) return;
    QPainter p(&frame);
    p.fillRect(frame.rect(), ToQColor(kColorBtnFace));
    const bool horizontal = IsHorizontal();
    // A vertical ruler with an empty page range shows only the background colour, with no band or
    // markers.
    if (!horizontal && m_nPageStart == m_nPageEnd) {
        p.end();
        QPainter(this).drawImage(0, 0, frame);
        return;
    }
    LayoutMarkers();
    const CRect band = Band();
    p.fillRect(band.ToQRect(), Qt::white);
    for (const RulerMarker* m : {&m_marker1, &m_marker2})
        if (!m->line.IsRectEmpty()) p.fillRect(m->line.ToQRect(), ToQColor(kColorBtnShadow));

    // Ticks and labels are left out while a guide is being dragged and when the page has zero
    // length.
    if (!m_pDragGuide && m_nPageStart != m_nPageEnd) {
        p.setFont(m_font);
        p.setPen(QPen(ToQColor(kColorBtnText), 0));
        // Tick i lies at page start + i * step pixels; a step of 0 or less never enters the loop.
        const float step = m_fZoom * 10.0f;
        const int bandEnd = horizontal ? band.bottom : band.right;  // ticks grow from here
        const int bandSize = horizontal ? band.Height() : band.Width();
        for (int i = 0; step > 0; ++i) {
            const double at = m_nPageStart + double(i) * step;
            if (at > m_nPageEnd) break;
            const int kind = TickKind(i, step);
            if (kind == 0) continue;
            const int len = kind == 1 ? 3 : kind == 2 ? 5 : bandSize;
            const int a = TruncToInt(at);
            if (horizontal)
                p.drawLine(a, bandEnd - 1, a, bandEnd - len);
            else
                p.drawLine(bandEnd - 1, a, bandEnd - len, a);
            // Every tenth tick except the one at the page start is labelled i / 10; horizontal
            // labels end just left of the tick, vertical ones are rotated to read upwards.
            if (kind == 3 && i > 0) {
                const QString label = QString::number(i / 10);
                if (horizontal) {
                    const QRect box(a - 40, band.top - 1, 40 - 1, bandSize + 2);
                    p.drawText(box, Qt::AlignRight | Qt::AlignTop, label);
                } else {
                    p.save();
                    p.translate(band.left - 1, a - 1);
                    p.rotate(-90);
                    p.drawText(QRect(0, 0, 40, bandSize + 2), Qt::AlignLeft | Qt::AlignBottom, label);
                    p.restore();
                }
            }
        }
    }
    // The handles are painted after the ticks, in the button face colour, so they stay visible
    // over the margin lines and ticks.
    for (const RulerMarker* m : {&m_marker1, &m_marker2}) p.fillRect(m->handle.ToQRect(), ToQColor(kColorBtnFace));

    // Guides: a small pointer drawn through the centre of the handle.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& g : m_guides) {
        // Each paint puts every guide back from its fromStart, so guides follow changes of zoom
        // and page position; `at` is the handle's leading edge, 4 pixels before its centre. The
        // position across the band is kept from when the guide was created.
        const int at = TruncToInt(double(g->fromStart) * m_fZoom + 0.5) + m_nPageStart - 4;
        if (horizontal) {
            g->handle.left = at;
            g->handle.right = at + 8;
            const QPolygon shape({QPoint(at, g->handle.top), QPoint(at + 8, g->handle.top),
                                  QPoint(at + 8, g->handle.top + 5), QPoint(at + 4, g->handle.top + 9),
                                  QPoint(at, g->handle.top + 5)});
            p.setPen(QPen(ToQColor(kColorBtnText), 0));
            // A hidden guide is drawn filled with white, a shown one with blue.
            p.setBrush(g->hidden ? QColor(Qt::white) : ToQColor(RGB(60, 90, 200)));
            p.drawPolygon(shape);
        } else {
            g->handle.top = at;
            g->handle.bottom = at + 8;
            const QPolygon shape({QPoint(g->handle.left, at), QPoint(g->handle.left + 5, at),
                                  QPoint(g->handle.left + 9, at + 4), QPoint(g->handle.left + 5, at + 8),
                                  QPoint(g->handle.left, at + 8)});
            p.setPen(QPen(ToQColor(kColorBtnText), 0));
            p.setBrush(g->hidden ? QColor(Qt::white) : ToQColor(RGB(60, 90, 200)));
            p.drawPolygon(shape);
        }
    }

    // Dimensions of what is being dragged.
    if (m_bDragging && m_pDragGuide) {
        // The handle's centre is recovered from its rectangle (left + 4, or bottom - 4 for the
        // 8-pixel vertical handle). A guide shows two distances in millimetres, to the page start
        // and to the page end.
        const int at = horizontal ? m_pDragGuide->handle.left + 4 : m_pDragGuide->handle.bottom - 4;
        DrawDimension(p, m_nPageStart, at, QString::asprintf("%.2fmm", m_pDragGuide->fromStart * kMmPerPageUnit));
        DrawDimension(p, at, m_nPageEnd, QString::asprintf("%.2fmm", m_pDragGuide->toEnd * kMmPerPageUnit));
    } else if (m_bDragging && m_pDragMarker) {
        const CRect& l = m_pDragMarker->line;
        // A dragged margin shows its own length, converted to millimetres.
        DrawDimension(p, horizontal ? l.left : l.top, horizontal ? l.right : l.bottom,
                      QString::asprintf("%.2fmm", m_pDragMarker->position * kMmPerPageUnit));
    }
    p.end();
    QPainter(this).drawImage(0, 0, frame);
}

// The dimension is a line across the band's middle with 3-pixel arrowheads at both ends and its
// label in a white box at the centre; the two ends are swapped when given in reverse.
void CPageRuler::DrawDimension(QPainter& p, int from, int to, const QString& label) const {
    if (to < from) std::swap(from, to);
    const CRect band = Band();
    const int mid = IsHorizontal() ? (band.top + band.bottom) / 2 : (band.left + band.right) / 2;
    auto pt = [&](int along, int across) { return IsHorizontal() ? QPoint(along, across) : QPoint(across, along); };
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::black);
    p.drawLine(pt(from, mid), pt(to, mid));
    p.drawPolygon(QPolygon({pt(from, mid), pt(from + 3, mid - 3), pt(from + 3, mid + 3)}));
    p.drawPolygon(QPolygon({pt(to, mid), pt(to - 3, mid - 3), pt(to - 3, mid + 3)}));
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    const int w = fm.horizontalAdvance(label) + 2, h = fm.height();
    const int centre = (from + to) / 2;
    if (IsHorizontal()) {
        const QRect box(centre - w / 2, mid - h / 2, w, h);
        p.fillRect(box, Qt::white);
        p.setPen(ToQColor(kColorBtnText));
        p.drawText(box, Qt::AlignCenter, label);
    } else {
        // On a vertical ruler the painter moves to the centre and turns by -90 degrees, so the
        // label reads from bottom to top.
        p.translate(mid, centre);
        p.rotate(-90);
        const QRect box(-w / 2, -h / 2, w, h);
        p.fillRect(box, Qt::white);
        p.setPen(ToQColor(kColorBtnText));
        p.drawText(box, Qt::AlignCenter, label);
    }
    p.restore();
}

// ----------------------------------------------------------------- mouse

bool CPageRuler::InBandAcross(const CPoint& pt) const {
    const CRect band = Band();
    // The band is half-open across: its top or left row counts, its bottom or right row does not.
    return IsHorizontal() ? pt.y >= band.top && pt.y < band.bottom : pt.x >= band.left && pt.x < band.right;
}

RulerGuide* CPageRuler::GuideAt(const CPoint& pt) const {
    for (const auto& g : m_guides)
        if (g->handle.PtInRect(pt)) return g.get();
    return nullptr;
}

RulerMarker* CPageRuler::MarkerAt(const CPoint& pt) {
    const bool in1 = m_marker1.handle.PtInRect(pt), in2 = m_marker2.handle.PtInRect(pt);
    // When the point lies in both handles, marker 2 wins if the two margin lines meet exactly, and
    // marker 1 wins otherwise.
    if (in1 && in2) {
        const int end1 = IsHorizontal() ? m_marker1.line.right : m_marker1.line.bottom;
        const int start2 = IsHorizontal() ? m_marker2.line.left : m_marker2.line.top;
        return end1 == start2 ? &m_marker2 : &m_marker1;
    }
    if (in1) return &m_marker1;
    if (in2) return &m_marker2;
    return nullptr;
}

// The drag and right-click pointers are cleared before the erase destroys the guide, so neither
// keeps pointing at it.
void CPageRuler::RemoveGuide(const RulerGuide* guide) {
    if (m_pDragGuide == guide) m_pDragGuide = nullptr;
    if (m_pRightGuide == guide) m_pRightGuide = nullptr;
    m_guides.erase(
        std::remove_if(m_guides.begin(), m_guides.end(), [guide](const auto& g) { return g.get() == guide; }),
        m_guides.end());
}

void CPageRuler::mousePressEvent(QMouseEvent* event) {
    const CPoint pt(event->position().toPoint().x(), event->position().toPoint().y());
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(pt);
    else if (event->button() == Qt::RightButton)
        SetRightClicked(pt);
    QWidget::mousePressEvent(event);
}

void CPageRuler::mouseMoveEvent(QMouseEvent* event) {
    const CPoint pt(event->position().toPoint().x(), event->position().toPoint().y());
    if (m_bDragging)
        OnMouseMove(pt);
    else {
        // Any move without a drag ends the menu state, so the cursor follows the mouse again.
        m_bMenuShown = 0;
        UpdateCursor(pt);
    }
}

void CPageRuler::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonUp();
}

// Guides take precedence over marker 2, and marker 2 over marker 1, when handles overlap.
void CPageRuler::UpdateCursor(const CPoint& pt) {
    if (m_bMenuShown) {
        setCursor(Qt::ArrowCursor);
    } else if (GuideAt(pt)) {
        setCursor(IsHorizontal() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    } else if (m_marker2.handle.PtInRect(pt)) {
        setCursor(m_marker2.cursor);
    } else if (m_marker1.handle.PtInRect(pt)) {
        setCursor(m_marker1.cursor);
    } else {
        unsetCursor();
    }
}

void CPageRuler::OnLButtonDown(const CPoint& pt) {
    // The marker rectangles are recomputed first, so hit tests use the current zoom and positions.
    LayoutMarkers();
    const CRect band = Band();
    if (band.PtInRect(pt)) {
        if (RulerMarker* m = MarkerAt(pt)) {
            m_pDragMarker = m;
            // The document's ruler markers as they were at the press; release passes them with
            // marginDropped.
            if (m_pDoc) m_markersAtPress = m_pDoc->m_rulerMarkers;
        } else if (RulerGuide* g = GuideAt(pt)) {
            m_pDragGuide = g;
        } else {
            // A press on the empty band creates a guide there with a handle 8 pixels along and 10
            // across, and at once makes it the dragged guide.
            auto guide = std::make_unique<RulerGuide>();
            const int at = Along(pt);
            guide->handle = IsHorizontal() ? CRect(at - 4, band.top + 2, at + 4, band.top + 12)
                                           : CRect(band.left + 2, at - 4, band.left + 12, at + 4);
            guide->fromStart = float((at - m_nPageStart) / double(m_fZoom));
            guide->toEnd = float((m_nPageEnd - at) / double(m_fZoom));
            m_pDragGuide = guide.get();
            m_guides.push_back(std::move(guide));
        }
        m_bDragging = 1;
        repaint();
    } else if (RulerGuide* g = GuideAt(pt)) {
        RemoveGuide(g);
        repaint();
    }
    // linesChanged is emitted on every press, even when nothing changed.
    emit linesChanged();
}

void CPageRuler::OnMouseMove(const CPoint& pt) {
    const int at = Along(pt);
    const bool across = InBandAcross(pt);
    const bool horizontal = IsHorizontal();
    const int end1 = horizontal ? m_marker1.line.right : m_marker1.line.bottom;
    const int start2 = horizontal ? m_marker2.line.left : m_marker2.line.top;
    if (m_pDragGuide) {
        // A guide over a margin line stays put. Beyond the page by more than 4 pixels, or outside
        // the band across, it is marked to be dropped outside. Between the margins (with 4 pixels
        // of slack) it follows the mouse; elsewhere neither the guide nor the drop flag changes.
        if (m_marker1.line.PtInRect(pt) || m_marker2.line.PtInRect(pt)) {
            // Over a margin the guide stays where it was.
        } else if (at < m_nPageStart - 4 || at > m_nPageEnd + 4 || !across) {
            m_bDropOutside = 1;
        } else if (at >= end1 - 4 && at <= start2 + 4) {
            PlaceGuide(*m_pDragGuide, at);
            m_bDropOutside = 0;
        }
    } else if (m_pDragMarker) {
        if (at < m_nPageStart || at > m_nPageEnd || !across) {
            m_bDropOutside = 1;
        } else {
            m_bDropOutside = 0;
            // The margin lines keep at least kMinMarginGap pixels apart.
            if (m_pDragMarker == &m_marker1) {
                // Marker 1 stops kMinMarginGap pixels before marker 2's line begins; when that
                // limit falls before the page start, marker 1 does not move.
                const int x = std::min(at, start2 - kMinMarginGap);
                if (x >= m_nPageStart) {
                    // The new margin goes straight into the document's left (horizontal) or top
                    // (vertical) value while the drag is still going on.
                    m_marker1.position = float((x - m_nPageStart) / double(m_fZoom));
                    if (m_pDoc)
                        (horizontal ? m_pDoc->m_rulerMarkers.left : m_pDoc->m_rulerMarkers.top) = m_marker1.position;
                }
            } else {
                // Marker 2 mirrors marker 1: it keeps kMinMarginGap pixels after marker 1's line
                // ends, and its position is measured back from the page end.
                const int x = std::max(at, end1 + kMinMarginGap);
                if (x <= m_nPageEnd) {
                    m_marker2.position = float((m_nPageEnd - x) / double(m_fZoom));
                    if (m_pDoc)
                        (horizontal ? m_pDoc->m_rulerMarkers.right
                                    : m_pDoc->m_rulerMarkers.bottom) = m_marker2.position;
                }
            }
            LayoutMarkers();
        }
    }
    emit linesChanged();
    repaint();
}

void CPageRuler::OnLButtonUp() {
    if (!m_bDragging) {
        repaint();
        return;
    }
    // marginDropped goes out for every marker drag, also one dropped outside, with the values the
    // document held at the press.
    if (m_pDragMarker) emit marginDropped(DraggedMarkerIndex(), m_markersAtPress);
    if (m_pDragGuide) {
        // A guide dropped outside the page or band is removed. Otherwise every other guide with
        // exactly the same handle rectangle is removed, so two guides never stay stacked.
        if (m_bDropOutside) {
            RemoveGuide(m_pDragGuide);
        } else {
            const CRect h = m_pDragGuide->handle;
            const RulerGuide* keep = m_pDragGuide;
            m_guides.erase(std::remove_if(m_guides.begin(), m_guides.end(),
                                          [&](const auto& g) { return g.get() != keep && g->handle == h; }),
                           m_guides.end());
            if (m_pRightGuide && !GuideAt(m_pRightGuide->handle.TopLeft())) m_pRightGuide = nullptr;
        }
    }
    m_bDragging = 0;
    m_pDragGuide = nullptr;
    m_pDragMarker = nullptr;
    m_bDropOutside = 0;
    emit linesChanged();
    repaint();
}

// ----------------------------------------------------------------- context menu

void CPageRuler::SetRightClicked(const CPoint& pt) {
    // Both targets are reset first, so a right click off the band leaves the menu with no target;
    // inside the band a marker takes precedence over a guide.
    m_pRightGuide = nullptr;
    m_pRightMarker = nullptr;
    LayoutMarkers();
    if (Band().PtInRect(pt)) {
        if (RulerMarker* m = MarkerAt(pt))
            m_pRightMarker = m;
        else
            m_pRightGuide = GuideAt(pt);
    }
}

// Clear needs a right-clicked guide, Clear All any guide, and Hide Line a right-clicked guide or
// marker; Hide All is always enabled.
bool CPageRuler::IsCommandEnabled(int id) const {
    switch (id) {
    case ID_RULER_CLEAR: return m_pRightGuide != nullptr;
    case ID_RULER_CLEAR_ALL: return !m_guides.empty();
    case ID_RULER_HIDE_LINE: return m_pRightGuide || m_pRightMarker;
    case ID_RULER_HIDE_ALL: return true;
    default: return false;
    }
}

bool CPageRuler::IsCommandChecked(int id) const {
    if (id == ID_RULER_HIDE_LINE) {
        if (m_pRightMarker) return m_pRightMarker->hidden != 0;
        return m_pRightGuide && m_pRightGuide->hidden;
    }
    if (id == ID_RULER_HIDE_ALL) return m_bAllHidden != 0;
    return false;
}

void CPageRuler::OnCommand(int id) {
    // The enabled rules are checked again here, so a command without a current target does
    // nothing.
    if (!IsCommandEnabled(id)) return;
    switch (id) {
    case ID_RULER_CLEAR:
        RemoveGuide(m_pRightGuide);
        repaint();
        break;
    case ID_RULER_CLEAR_ALL:
        m_guides.clear();
        m_pRightGuide = nullptr;
        repaint();
        break;
    case ID_RULER_HIDE_LINE:
        // SetRightClicked sets at most one of the two, so Hide Line toggles only the line the user
        // right-clicked.
        if (m_pRightMarker) m_pRightMarker->hidden = !m_pRightMarker->hidden;
        if (m_pRightGuide) m_pRightGuide->hidden = !m_pRightGuide->hidden;
        break;
    case ID_RULER_HIDE_ALL:
        // Hide All flips one flag and copies it to both markers and to every guide, overriding
        // what Hide Line set on each.
        m_bAllHidden = !m_bAllHidden;
        m_marker1.hidden = m_marker2.hidden = m_bAllHidden;
        for (const auto& g : m_guides) g->hidden = m_bAllHidden;
        break;
    default: return;
    }
    emit linesChanged();
    // update() schedules a repaint instead of painting at once.
    update();
}

void CPageRuler::contextMenuEvent(QContextMenuEvent* event) {
    // The flag keeps the arrow cursor until the next mouse move outside a drag.
    m_bMenuShown = 1;
    QMenu menu(this);
    // A null text marks a separator; each action carries its command id as data, and the chosen id
    // goes to OnCommand.
    struct Item {
        int id;
        const char* text;
        bool checkable;
    } items[] = {{ID_RULER_CLEAR, QT_TR_NOOP("Clear"), false},
                 {ID_RULER_CLEAR_ALL, QT_TR_NOOP("Clear All"), false},
                 {0, nullptr, false},
                 {ID_RULER_HIDE_LINE, QT_TR_NOOP("Hide Line"), true},
                 {ID_RULER_HIDE_ALL, QT_TR_NOOP("Hide All Line"), true}};
    for (const Item& item : items) {
        if (!item.text) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(tr(item.text));
        a->setData(item.id);
        a->setEnabled(IsCommandEnabled(item.id));
        if (item.checkable) {
            a->setCheckable(true);
            a->setChecked(IsCommandChecked(item.id));
        }
        if (item.id == ID_RULER_CLEAR) a->setStatusTip(tr("Clear current ruler selection"));
    }
    if (QAction* chosen = menu.exec(event->globalPos())) OnCommand(chosen->data().toInt());
}

}  // namespace quillane
