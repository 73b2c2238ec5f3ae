/*
 * Draws and hit-tests the shaped watermarks (rectangle, round rectangle, ellipse, line) on the
 * unrotated canvas position. ShapePath builds one path that Draw fills and strokes and Intersects
 * tests, so drawing and selection agree on the shape. Lines and round rectangles remap or add
 * handles on top of the base object's handles.
 */
#include "ombrevane/core/drawrect.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

namespace ombrevane {

IMPLEMENT_SERIAL(CDrawRect, CDrawObj, 0)

CDrawRect::CDrawRect() = default;

CDrawRect::CDrawRect(const CRect& canvasRect, const IDesignPage* page) : CDrawObj(canvasRect, page) {}

void CDrawRect::Serialize(CArchive& ar) {
    // The base fields come first, so loading reads them in the same order before the shape and
    // roundness.
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nShape << int32_t(m_roundness.x) << int32_t(m_roundness.y);
    } else {
        int32_t x, y;
        ar >> m_nShape >> x >> y;
        m_roundness = CPoint(x, y);
    }
}

int CDrawRect::GetHandleCount() const {
    // A line has only its two ends: handle 1 is the top-left corner and handle 2 the bottom-right.
    if (m_nShape == line) return 2;
    if (m_nShape == roundRectangle) return 10;
    return 9;
}

CPoint CDrawRect::GetHandle(int n) const {
    if (m_nShape == line && n == 2) return CDrawObj::GetHandle(5);
    if (m_nShape == roundRectangle && n == 9) {
        CRect r = m_position;
        r.NormalizeRect();
        // The roundness handle sits half the roundness in from the top-right corner, where the
        // corner arc's radii end: roundness (16, 16) puts it 8 left and 8 down.
        return CPoint(r.right - m_roundness.x / 2, r.top + m_roundness.y / 2);
    }
    return CDrawObj::GetHandle(n);
}

Qt::CursorShape CDrawRect::GetHandleCursor(int n) const {
    if (m_nShape == line && n == 2) return CDrawObj::GetHandleCursor(5);
    if (m_nShape == roundRectangle && n == 9) return Qt::SizeAllCursor;
    return CDrawObj::GetHandleCursor(n);
}

namespace {
QPainterPath ShapePath(int32_t shape, const CRect& pos, const CPoint& roundness) {
    QPainterPath path;
    CRect r = pos;
    r.NormalizeRect();
    const QRectF q = r.ToQRectF();
    switch (shape) {
    case CDrawRect::roundRectangle: path.addRoundedRect(q, roundness.x / 2.0, roundness.y / 2.0); break;
    case CDrawRect::ellipse: path.addEllipse(q); break;
    case CDrawRect::line:
        // A line uses the stored corners unnormalized, so it keeps whichever diagonal its corners
        // give.
        path.moveTo(pos.left, pos.top);
        path.lineTo(pos.right, pos.bottom);
        break;
    default: path.addRect(q); break;
    }
    return path;
}
}  // namespace

void CDrawRect::Draw(QPainter* painter) {
    if (!painter) return;
    painter->save();
    if (m_bPen && m_logpen.lopnStyle != PS_NULL) {
        QPen pen(ToQColor(m_logpen.lopnColor), std::max(1, m_logpen.lopnWidth.x));
        static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                   Qt::DashDotDotLine};
        // Pen styles 0..4 map to Qt styles; any larger value draws solid.
        pen.setStyle(m_logpen.lopnStyle < 5 ? kStyles[m_logpen.lopnStyle] : Qt::SolidLine);
        painter->setPen(pen);
    } else {
        painter->setPen(Qt::NoPen);
    }
    if (m_bBrush && m_logbrush.lbStyle != BS_NULL && m_nShape != line)
        painter->setBrush(ToQColor(m_logbrush.lbColor));
    else
        painter->setBrush(Qt::NoBrush);
    painter->drawPath(ShapePath(m_nShape, m_position, m_roundness));
    painter->restore();
}

bool CDrawRect::Intersects(const CRect& rect) const {
    CRect b = rect;
    b.NormalizeRect();
    const QRectF q = b.ToQRectF();
    QPainterPath path = ShapePath(m_nShape, m_position, m_roundness);
    if (m_nShape == line) {
        QPainterPathStroker stroker;
        // A line path has no area, so it is widened to the pen width, at least 1, before the test.
        stroker.setWidth(std::max(1, m_logpen.lopnWidth.x));
        path = stroker.createStroke(path);
    }
    return path.intersects(q);
}

}  // namespace ombrevane
