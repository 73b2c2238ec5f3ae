/*
 * Keeps a closed polygon whose points live in window space, with the window rectangle kept as
 * their bounding box. Serialize stores only the used points, and reading checks both counts
 * against each other and against the bytes left. Editing through AddPoint and MoveHandleTo goes
 * through RecalcBounds, which updates the page-space rectangle by way of the base MoveTo. Draw and
 * PlaceOnPage rebuild the window rectangle from page space and carry the points into it through
 * PointsIn, which scales them.
 */
#include "quillane/document/drawpoly.h"

#include "quillane/document/pagewindow.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cstddef>

namespace quillane {

IMPLEMENT_SERIAL(CDrawPoly, CDrawObj, 0)

CDrawPoly::CDrawPoly() = default;

// New polygons are outlined and not filled.
CDrawPoly::CDrawPoly(const CRect& rcWindow) : CDrawObj(rcWindow) {
    m_bFill = 0;
    m_bOutline = 1;
}

CDrawPoly::~CDrawPoly() = default;

void CDrawPoly::Serialize(CArchive& ar) {
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        // Only the first m_nPoints points are written, 8 bytes each. The allocated count is
        // written even though the unused slots are not.
        ar << uint16_t(m_nPoints) << uint16_t(m_nAllocated);
        for (int i = 0; i < m_nPoints; ++i) ar << int32_t(m_points[size_t(i)].x) << int32_t(m_points[size_t(i)].y);
    } else {
        uint16_t nPoints, nAllocated;
        ar >> nPoints >> nAllocated;
        if (nPoints > nAllocated)
            throw CArchiveException(
                CArchiveException::genericException,
                QStringLiteral("polygon has %1 points but room for %2").arg(nPoints).arg(nAllocated));
        // The byte check comes before the allocation, so a damaged count fails quickly instead of
        // reading past the record.
        if (size_t(nPoints) * 8 > ar.BytesLeft())
            throw CArchiveException(CArchiveException::endOfFile,
                                    QStringLiteral("polygon points run past the end of the file"));
        std::vector<CPoint> points(nAllocated);
        for (size_t i = 0; i < nPoints; ++i) {
            int32_t x, y;
            ar >> x >> y;
            points[i] = CPoint(x, y);
        }
        // The point members are replaced only after every point has been read. Unused slots up to
        // nAllocated are default points.
        m_points = std::move(points);
        m_nPoints = nPoints;
        m_nAllocated = nAllocated;
    }
}

int CDrawPoly::GetHandleCount() { return m_nPoints; }

CPoint CDrawPoly::GetHandle(int nHandle) {
    if (nHandle >= 1 && nHandle <= m_nPoints) return m_points[size_t(nHandle - 1)];
    // A handle number out of range gives the top-left corner.
    return m_rcWindow.TopLeft();
}

Qt::CursorShape CDrawPoly::GetHandleCursor(int) { return Qt::ArrowCursor; }

bool CDrawPoly::AddPoint(const CPoint& point, IPageWindow* wnd) {
    if (m_nPoints == m_nAllocated) {
        // For example, at 65520 allocated points the array grows to 65530. At 65530, adding 10
        // exceeds kMaxPoints and the call fails.
        if (m_nAllocated + 10 > kMaxPoints) return false;
        m_nAllocated += 10;
        m_points.resize(size_t(m_nAllocated));
    }
    if (m_nPoints > 0 && m_points[size_t(m_nPoints - 1)] == point) return true;
    m_points[size_t(m_nPoints++)] = point;
    // When the bounds did not change, RecalcBounds has not invalidated anything, so the new point
    // is repainted here.
    if (!RecalcBounds(wnd) && wnd) wnd->InvalidateObj(this);
    SetModified();
    return true;
}

bool CDrawPoly::RecalcBounds(IPageWindow* wnd) {
    if (m_nPoints == 0) return false;
    // The box starts as the degenerate rectangle of the first point. Right and bottom are the
    // largest coordinates themselves, not one past them.
    CRect box(m_points[0].x, m_points[0].y, m_points[0].x, m_points[0].y);
    for (int i = 1; i < m_nPoints; ++i) {
        const CPoint& p = m_points[size_t(i)];
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    if (box == m_rcWindow) return false;
    if (wnd) {
        wnd->InvalidateObj(this);
        // The page-space rectangle follows, as for every object: drawing
        // places the polygon from it.
        CDrawObj::MoveTo(box, wnd);
        wnd->InvalidateObj(this);
    } else {
        // Without a window only the window rectangle changes, and the page-space rectangle stays
        // as it was.
        m_rcWindow = box;
    }
    return true;
}

void CDrawPoly::MoveTo(const CRect& position, IPageWindow* wnd) {
    if (position == m_rcWindow) return;
    // Only the top-left shift moves the points; a size change does not scale them. For example,
    // left going from 10 to 30 shifts every point by 20.
    const int dx = position.left - m_rcWindow.left, dy = position.top - m_rcWindow.top;
    for (int i = 0; i < m_nPoints; ++i) m_points[size_t(i)].Offset(dx, dy);
    // Invalidating before and after the move repaints both the old area and the new one.
    if (wnd) wnd->InvalidateObj(this);
    // The page-space rectangle follows, as for every object: drawing places
    // the polygon from it.
    CDrawObj::MoveTo(position, wnd);
    if (wnd) wnd->InvalidateObj(this);
}

void CDrawPoly::PlaceOnPage(int page, const CFloatRect& rect, const CRect& pageRect, float zoom) {
    const CRect from = m_rcWindow;
    CDrawObj::PlaceOnPage(page, rect, pageRect, zoom);
    // The points go where the window rectangle went.
    const CRect box = m_rcWindow;
    // PointsIn maps from m_rcWindow, so the old rectangle is put back briefly. For example, going
    // from 0,0,100,50 to 0,0,200,100 carries the point (50,25) to (100,50).
    m_rcWindow = from;
    const std::vector<CPoint> points = PointsIn(box);
    std::copy(points.begin(), points.end(), m_points.begin());
    m_rcWindow = box;
}

void CDrawPoly::MoveHandleTo(int nHandle, CPoint point, IPageWindow* wnd) {
    // The handle number is the point's 1-based index.
    if (nHandle < 1 || nHandle > m_nPoints) return;
    CPoint& p = m_points[size_t(nHandle - 1)];
    if (p == point) return;
    p = point;
    RecalcBounds(wnd);
    if (wnd) wnd->InvalidateObj(this);
    SetModified();
}

bool CDrawPoly::Intersects(const CRect& rect, CRect, IPageWindow*) {
    if (m_nPoints == 0) return false;
    const QPolygon poly = Polygon(m_points);
    CRect r = rect;
    r.NormalizeRect();
    // The odd-even rule matches how Paint fills, so a self-crossing polygon's holes do not count
    // as hits.
    return QRegion(poly, Qt::OddEvenFill).intersects(r.ToQRect());
}

std::unique_ptr<CDrawObj> CDrawPoly::Clone() {
    // The clone gets the drag-start rectangle, but the points are copied as they stand. This
    // object is left unchanged.
    auto clone = std::make_unique<CDrawPoly>(m_rcStart);
    CopyLookTo(*clone);
    clone->m_points = m_points;
    clone->m_nPoints = m_nPoints;
    clone->m_nAllocated = m_nAllocated;
    return clone;
}

QPolygon CDrawPoly::Polygon(const std::vector<CPoint>& points) const {
    QPolygon poly;
    // At most m_nPoints points are taken, and never more than the vector holds.
    const size_t n = std::min(points.size(), size_t(std::max(m_nPoints, 0)));
    for (size_t i = 0; i < n; ++i) poly << points[i].ToQPoint();
    return poly;
}

std::vector<CPoint> CDrawPoly::PointsIn(const CRect& box) const {
    std::vector<CPoint> out(m_points.begin(), m_points.begin() + std::min<std::ptrdiff_t>(m_nPoints, m_points.size()));
    const CRect from = m_rcWindow.Normalized();
    // A source width or height of 0 (all points on one line) keeps the scale at 1.0 instead of
    // dividing by zero.
    const double sx = from.Width() > 0 ? double(box.Width()) / from.Width() : 1.0;
    const double sy = from.Height() > 0 ? double(box.Height()) / from.Height() : 1.0;
    for (CPoint& p : out)
        p = CPoint(box.left + RoundHalfUp((p.x - from.left) * sx), box.top + RoundHalfUp((p.y - from.top) * sy));
    return out;
}

void CDrawPoly::Draw(QPainter* dc, IPageWindow* wnd, CRect page) {
    if (!dc || m_nPoints == 0) return;
    const bool printing = IsPrinting(dc);
    const CRect box = WindowRectFromPage(page, printing ? PrintZoom(dc) : (wnd ? wnd->EffectiveZoom() : 1.0f));
    const std::vector<CPoint> points = PointsIn(box);
    // Printing paints a temporary copy at the print zoom, so the stored screen points and
    // rectangle stay as they are.
    if (printing) {
        Paint(dc, points);
        return;
    }
    std::copy(points.begin(), points.end(), m_points.begin());
    m_rcWindow = box;
    DrawPolygon(dc);
}

void CDrawPoly::DrawPolygon(QPainter* dc) { Paint(dc, m_points); }

void CDrawPoly::Paint(QPainter* dc, const std::vector<CPoint>& points) const {
    if (!dc || m_nPoints == 0) return;
    dc->save();
    // When the outline pen cannot be made, nothing is drawn.
    if (SelectOutlineAndFill(dc)) dc->drawPolygon(Polygon(points), Qt::OddEvenFill);
    dc->restore();
}

}  // namespace quillane
