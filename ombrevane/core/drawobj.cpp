/*
 * Geometry, archiving and handles shared by the watermark objects. An object keeps its place as
 * AnchoredRect distances from an anchor corner of the sample picture, in unzoomed pixels, or as a
 * percentage offset plus an extent. CanvasRect turns these into canvas coordinates through the
 * page's picture rectangle and zoom. AnchoredFromCanvas and MoveTo go back the other way, MoveTo
 * also refreshing the percentages and the panel spins. m_position holds the canvas rectangle used
 * for drawing handles and hit tests, and ToObjectFrame unrotates points about its centre so the
 * tests work on the unturned rectangle.
 */
#include "ombrevane/core/drawobj.h"

#include "common/handles.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ombrevane {

IMPLEMENT_SERIAL(CDrawObj, CObject, 0)

namespace {

// One axis of the canvas rectangle: (near, far) canvas coordinates from the
// two stored distances a1 (near edge) and a2.
std::pair<int, int> CanvasAxis(float a1, float a2, int32_t unit, float percent, int lo, int hi, int size,
                               bool fromFarEdge, float z) {
    // Pixel units: each edge is its stored distance times the zoom from the near origin edge, or
    // back from the far one; lo = 10, z = 2, a1 = 5, a2 = 25 gives (20, 60).
    if (unit == UnitPixels) {
        if (!fromFarEdge) return {RoundHalfUp(float(lo) + z * a1), RoundHalfUp(float(lo) + z * a2)};
        return {RoundHalfUp(float(hi) - z * a1), RoundHalfUp(float(hi) - z * a2)};
    }
    // Percent units: the offset is a percentage of the unzoomed picture size, e.g. 25% of 400
    // gives 100, and the stored extent a2 - a1 is kept.
    const float o = float(size) * percent * 0.01f;
    if (!fromFarEdge) return {RoundHalfUp(float(lo) + z * o), RoundHalfUp(float(lo) + z * (o + a2 - a1))};
    // From the far edge the offset places the right or bottom edge, and the other edge lies a1 -
    // a2 further in.
    return {RoundHalfUp(float(hi) - z * (o + a1 - a2)), RoundHalfUp(float(hi) - z * o)};
}

// One axis of SetOffsets: the near edge (the far one of `lo`/`hi` for
// right and bottom anchors) goes to the typed offset, in pixels or in
// percent of `size` by the unit; the other keeps the truncated extent.
void PlaceAxis(float& lo, float& hi, bool fromFarEdge, int32_t unit, float typed, float& percent, int size) {
    // For right and bottom anchors lo holds the larger distance, so the extent is negative and lo
    // = o - extent lands beyond hi.
    const float extent = std::trunc(hi - lo);
    float o;
    if (unit == UnitPixels) {
        o = typed;
    } else {
        // Percent input also stores the percentage; pixel input leaves it as it was.
        percent = typed;
        // Without a sample the size is 0, so any percentage puts the edge at 0.
        o = float(size) * typed / 100.f;
    }
    if (fromFarEdge) {
        hi = o;
        lo = o - extent;
    } else {
        lo = o;
        hi = o + extent;
    }
}

const QColor kHandleLine(119, 152, 234, 200);
const QColor kHandleFill(255, 0, 0, 200);

// Moves the origin to the rectangle's centre and turns by the angle; handles are then drawn
// relative to the centre.
void SetupHandlePainter(QPainter& p, const CRect& pos, float angle) {
    p.setRenderHint(QPainter::Antialiasing, true);
    const CPoint c = pos.CenterPoint();
    p.translate(c.x, c.y);
    p.rotate(angle);
}

}  // namespace

double PolarAngle(int x, int y, int cx, int cy) {
    // Measured in y-down screen coordinates, so positive angles turn clockwise.
    const double dx = double(x - cx);
    const double dy = double(y - cy);
    return std::atan2(dy, dx) * kDegPerRad;
}

CRect CanvasRectFromAnchored(const AnchoredRect& ar, int32_t anchor, int32_t hUnit, int32_t vUnit, float hPercent,
                             float vPercent, const CRect& origin, float zoom, const CSize& pictureSize) {
    const float z = EffectiveZoom(zoom);
    // Right anchors measure across from origin.right and bottom anchors down from origin.bottom;
    // any other anchor value counts as top-left.
    const bool right = anchor == AnchorTopRight || anchor == AnchorBottomRight;
    const bool bottom = anchor == AnchorBottomLeft || anchor == AnchorBottomRight;
    const auto [l, r] = CanvasAxis(ar.left, ar.right, hUnit, hPercent, origin.left, origin.right, pictureSize.cx, right,
                                   z);
    const auto [t, b] = CanvasAxis(ar.top, ar.bottom, vUnit, vPercent, origin.top, origin.bottom, pictureSize.cy,
                                   bottom, z);
    return CRect(l, t, r, b);
}

// ------------------------------------------------------------------ CDrawObj

CDrawObj::CDrawObj() {
    m_logpen.lopnStyle = PS_INSIDEFRAME;
    m_logbrush.lbColor = RGB(192, 192, 192);
}

CDrawObj::CDrawObj(const CRect& canvasRect, const IDesignPage* page) : CDrawObj() {
    // Without a page the anchored rectangle keeps its default.
    if (page) m_rcAnchored = AnchoredFromCanvas(canvasRect, *page);
}

void CDrawObj::Serialize(CArchive& ar) {
    // Store and load must keep the same order and 32-bit widths: position, pen style, pen width x
    // and y, pen colour, pen flag, brush style, colour and hatch, brush flag.
    if (ar.IsStoring()) {
        ar << int32_t(m_position.left) << int32_t(m_position.top) << int32_t(m_position.right)
           << int32_t(m_position.bottom);
        ar << m_logpen.lopnStyle << int32_t(m_logpen.lopnWidth.x) << int32_t(m_logpen.lopnWidth.y)
           << m_logpen.lopnColor;
        ar << m_bPen;
        ar << m_logbrush.lbStyle << m_logbrush.lbColor << m_logbrush.lbHatch;
        ar << m_bBrush;
    } else {
        int32_t l, t, r, b, wx, wy;
        ar >> l >> t >> r >> b;
        m_position = CRect(l, t, r, b);
        ar >> m_logpen.lopnStyle >> wx >> wy >> m_logpen.lopnColor;
        m_logpen.lopnWidth = CPoint(wx, wy);
        ar >> m_bPen;
        ar >> m_logbrush.lbStyle >> m_logbrush.lbColor >> m_logbrush.lbHatch;
        ar >> m_bBrush;
    }
}

CPoint CDrawObj::GetHandle(int n) const {
    if (n == 9) {
        // Handle 9, the rotate handle, sits 60 pixels above handle 2, the point DrawRotateHandle's
        // circle is centred on.
        const CPoint top = HandlePoint(m_position, 2);
        return {top.x, top.y - 60};
    }
    return HandlePoint(m_position, n);
}

CRect CDrawObj::GetHandleRect(int n) const { return HandleRect(GetHandle(n)); }

Qt::CursorShape CDrawObj::GetHandleCursor(int n) const {
    // 45-degree sector of the angle: [-22.5 + 45k, 22.5 + 45k).
    const double a = std::isfinite(m_fAngle) ? double(m_fAngle) : 0.0;
    return HandleCursor(n, long(std::floor((a + 22.5) / 45.0)));
}

void CDrawObj::DrawTracker(QPainter* painter, int state) const {
    // Only states 1 and 2 draw the handles.
    if (!painter || (state != 1 && state != 2)) return;
    painter->save();
    SetupHandlePainter(*painter, m_position, m_fAngle);
    const CPoint c = m_position.CenterPoint();
    for (int n = 1; n <= 8; ++n) {
        const CPoint h = GetHandle(n);
        // Handle squares are 7x7 about each handle point, in the centred, rotated frame.
        const QRectF sq(h.x - c.x - 3, h.y - c.y - 3, 7, 7);
        painter->setPen(QPen(kHandleLine, 2.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(sq);
        painter->fillRect(sq, kHandleFill);
    }
    painter->restore();
}

void CDrawObj::DrawRotateHandle(QPainter* painter) const {
    if (!painter) return;
    painter->save();
    SetupHandlePainter(*painter, m_position, m_fAngle);
    // The half height finds the top edge in the centred frame: the dashed stem runs 3 to 52 pixels
    // above it and the radius-8 circle is centred 60 above, matching GetHandle(9).
    const int hh = (m_position.bottom - m_position.top) / 2;
    QPen dash(kHandleLine, 1.0);
    dash.setStyle(Qt::DashLine);
    painter->setPen(dash);
    painter->drawLine(QPointF(0, -3 - hh), QPointF(0, -52 - hh));
    painter->setPen(QPen(kHandleLine, 1.0));
    painter->setBrush(kHandleFill);
    painter->drawEllipse(QRectF(-8, -68 - hh, 16, 16));
    // The arc with arrow heads at both ends.
    const double radius = 8.0 * std::sqrt(2.0);
    const QRectF arcBox(-radius, -52 - hh - radius, 2 * radius, 2 * radius);
    painter->setBrush(Qt::NoBrush);
    QPainterPath arc;
    // Start -45 degrees, sweep -90 (clockwise on screen in y-down terms);
    // Qt's angles count counter-clockwise, so both signs flip.
    arc.arcMoveTo(arcBox, 45.0);
    arc.arcTo(arcBox, 45.0, 90.0);
    painter->drawPath(arc);
    // An arrow head at `deg` on the arc is a triangle reaching 4 back along the tangent and 2.5 to
    // each side; tangentSign turns the two heads away from each other.
    auto arrow = [&](double deg, double tangentSign) {
        const double rad = deg * kRadPerDeg;
        const QPointF tip(radius * std::cos(rad), -52 - hh - radius * std::sin(rad));
        const QPointF tangent(-std::sin(rad) * tangentSign, -std::cos(rad) * tangentSign);
        const QPointF normal(-tangent.y(), tangent.x());
        QPolygonF head;
        head << tip << tip - tangent * 4 + normal * 2.5 << tip - tangent * 4 - normal * 2.5;
        painter->setBrush(kHandleLine);
        painter->drawPolygon(head);
    };
    arrow(45.0, -1.0);
    arrow(135.0, 1.0);
    painter->restore();
}

bool CDrawObj::BeginObjectFrame(QPainter& p, const QPointF& centre, double scale) const {
    // Non-finite input returns false before save, so the caller must restore only after true.
    if (!std::isfinite(scale) || !std::isfinite(centre.x()) || !std::isfinite(centre.y())) return false;
    p.save();
    p.translate(centre);
    p.scale(scale, scale);
    p.rotate(std::isfinite(m_fAngle) ? double(m_fAngle) : 0.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    return true;
}

AnchoredRect CDrawObj::AnchoredFromCanvas(const CRect& r, const IDesignPage& page) const {
    const CRect pic = page.GetPictureRect();
    const float z = EffectiveZoom(page.GetZoom());
    float al, at, ar, ab;
    // Without a sample the distances are offsets from the canvas control's top-left, whatever the
    // anchor.
    if (!page.HasSample()) {
        const CRect canvas = page.GetCanvasRect();
        al = float(r.left - canvas.left);
        at = float(r.top - canvas.top);
        ar = float(r.right - canvas.left);
        ab = float(r.bottom - canvas.top);
    } else {
        const int L = pic.left, T = pic.top, R = pic.right, B = pic.bottom;
        // Right anchors measure from the picture's right edge and bottom anchors from its bottom,
        // so there the far edge has the smaller distance.
        switch (m_nAnchor) {
        case AnchorTopRight:
            al = float(R - r.left);
            at = float(r.top - T);
            ar = float(R - r.right);
            ab = float(r.bottom - T);
            break;
        case AnchorBottomLeft:
            al = float(r.left - L);
            at = float(B - r.top);
            ar = float(r.right - L);
            ab = float(B - r.bottom);
            break;
        case AnchorBottomRight:
            al = float(R - r.left);
            at = float(B - r.top);
            ar = float(R - r.right);
            ab = float(B - r.bottom);
            break;
        default:
            al = float(r.left - L);
            at = float(r.top - T);
            ar = float(r.right - L);
            ab = float(r.bottom - T);
            break;
        }
    }
    // A zero zoom would make every distance infinite; keep the pixels then.
    const float div = z == 0.f ? 1.f : z;
    return AnchoredRect{al / div, at / div, ar / div, ab / div};
}

void CDrawObj::MoveTo(const CRect& canvasRect, const IDesignPage* page) {
    if (!page) {
        m_position = canvasRect;
        return;
    }
    m_rcAnchored = AnchoredFromCanvas(canvasRect, *page);
    // Without the panel only the anchored rectangle changes; the percentages stay as they were.
    if (!page->HasPropsPanel(*this)) return;

    const CRect pic = page->GetPictureRect();
    float z = EffectiveZoom(page->GetZoom());
    if (z == 0.f) z = 1.f;
    // The panel shows the edge next to the anchor corner.
    const float nearX = IsRightAnchor() ? m_rcAnchored.right : m_rcAnchored.left;
    const float nearY = IsBottomAnchor() ? m_rcAnchored.bottom : m_rcAnchored.top;
    // Without a sample the picture rectangle has no width: the percentage is
    // 0 then rather than a division by zero.
    const float picW = float(pic.right - pic.left) / z;
    const float picH = float(pic.bottom - pic.top) / z;
    // Percentages of the unzoomed picture: 800 wide on screen at zoom 2 is 400, so a near distance
    // of 100 gives 25%.
    m_fHPercent = picW != 0.f ? nearX * 100.f / picW : 0.f;
    m_fVPercent = picH != 0.f ? nearY * 100.f / picH : 0.f;
    if (!std::isfinite(m_fHPercent)) m_fHPercent = 0.f;
    if (!std::isfinite(m_fVPercent)) m_fVPercent = 0.f;

    // Each spin shows pixels or the percentage by its axis's unit.
    const float sx = m_nHUnit == UnitPixels ? nearX : m_fHPercent;
    const float sy = m_nVUnit == UnitPixels ? nearY : m_fVPercent;
    auto clampInt = [](float v) {
        if (!std::isfinite(v)) return 0;
        // Clamped so the int conversion cannot overflow; non-finite values give 0.
        return int(std::clamp(v, -2.0e9f, 2.0e9f));
    };
    page->SetPanelOffsets(*this, clampInt(sx), clampInt(sy));
}

void CDrawObj::SetOffsets(float x, float y, const IDesignPage* page) {
    // Without a sample the size is 0 and percent offsets fall to 0.
    const CSize size = page && page->HasSample() ? page->GetSampleSize() : CSize();
    PlaceAxis(m_rcAnchored.left, m_rcAnchored.right, IsRightAnchor(), m_nHUnit, x, m_fHPercent, size.cx);
    PlaceAxis(m_rcAnchored.top, m_rcAnchored.bottom, IsBottomAnchor(), m_nVUnit, y, m_fVPercent, size.cy);
}

CPoint CDrawObj::ToObjectFrame(CPoint pt, CPoint centre) const {
    // Rotates pt about centre by minus the object's angle, keeping its distance; the coordinates
    // truncate toward zero.
    const int dx = pt.x - centre.x;
    const int dy = pt.y - centre.y;
    const float r = std::sqrt(float(dx) * float(dx) + float(dy) * float(dy));
    const double a = (PolarAngle(pt.x, pt.y, centre.x, centre.y) - double(m_fAngle)) * kRadPerDeg;
    return CPoint(centre.x + int(double(r) * std::cos(a)), centre.y + int(double(r) * std::sin(a)));
}

int CDrawObj::HitTest(CPoint pt, bool handles) const {
    const CPoint p = ToObjectFrame(pt);
    // Without handles: 1 when the unrotated point is inside m_position, else 0.
    if (!handles) return m_position.PtInRect(p) ? 1 : 0;
    const int count = GetHandleCount();
    // Handles are tested in order and the first hit wins; 0 means none.
    for (int n = 1; n <= count; ++n) {
        // Handle 9 also hits anywhere inside its radius-8 circle, besides its square.
        if (n == 9) {
            // The circle of radius 8 around the rotate handle.
            const CPoint h = GetHandle(9);
            const double ex = double(p.x - h.x) / 8.0;
            const double ey = double(p.y - h.y) / 8.0;
            if (ex * ex + ey * ey < 1.0) return 9;
        }
        if (GetHandleRect(n).PtInRect(p)) return n;
    }
    return 0;
}

bool CDrawObj::Intersects(const CRect& rect) const {
    CRect a = m_position;
    // Both are normalised so inverted rectangles still intersect.
    a.NormalizeRect();
    CRect b = rect;
    b.NormalizeRect();
    CRect out;
    return out.IntersectRect(a, b);
}

void CDrawObj::MoveHandleTo(int n, CPoint pt, int /*dx*/, int /*dy*/, const CRect& r0, const IDesignPage* page) {
    const CPoint c = r0.CenterPoint();
    // The pointer is unrotated about the starting rectangle's centre, so dragged edges move along
    // the object's own axes.
    const CPoint p = ToObjectFrame(pt, c);
    CRect r = r0;
    const double halfW0 = (r0.right - r0.left) * 0.5;
    const double halfH0 = (r0.bottom - r0.top) * 0.5;
    const double t = double(m_fAngle) * kRadPerDeg;
    const auto [left, top, right, bottom] = HandleEdgesOf(n);
    // Each dragged edge follows the pointer but stops at the opposite edge, so the rectangle never
    // inverts.
    if (top) r.top = std::min(p.y, r.bottom);
    if (bottom) r.bottom = std::max(p.y, r.top);
    if (right) r.right = std::max(p.x, r.left);
    if (left) r.left = std::min(p.x, r.right);

    // Keep the opposite side in place on screen.
    const double s = std::sin(t), co = std::cos(t);
    if (top) {
        const double g = (r.bottom - r.top) * 0.5 - halfH0;
        r.OffsetRect(int(g * s), int(g - g * co));
    }
    if (bottom) {
        const double g = (r.bottom - r.top) * 0.5 - halfH0;
        r.OffsetRect(int(-g * s), int(-(g - g * co)));
    }
    if (right) {
        const double g = (r.right - r.left) * 0.5 - halfW0;
        r.OffsetRect(int(-(g - g * co)), int(g * s));
    }
    if (left) {
        const double g = (r.right - r.left) * 0.5 - halfW0;
        r.OffsetRect(int(g - g * co), int(-g * s));
    }
    // MoveTo re-anchors the result and updates the panel.
    MoveTo(r, page);
}

CRect CDrawObj::CanvasRect(const IDesignPage& page) const {
    // The page gives the origin, zoom and sample size; the object gives its distances, anchor,
    // units and percentages.
    return CanvasRectFromAnchored(m_rcAnchored, m_nAnchor, m_nHUnit, m_nVUnit, m_fHPercent, m_fVPercent,
                                  page.GetPictureRect(), page.GetZoom(), page.GetSampleSize());
}

}  // namespace ombrevane
