#pragma once
// Watermark objects of the batch program: rectangles in picture pixels
// measured from one corner of the picture (the anchor), each offset in pixels
// or in percent of the picture's size, rotatable about their centre, with
// eight sizing handles and a rotate handle.

#include "ombrevane/core/designpage.h"
#include "platform/archive/archive.h"
#include "platform/geometry/gdirecords.h"
#include "platform/geometry/geometry.h"

#include <Qt>

#include <cstdint>
#include <memory>

class QPainter;
class QPointF;

namespace ombrevane {

// Anchor corners.
enum Anchor : int32_t { AnchorTopLeft = 0, AnchorTopRight = 1, AnchorBottomLeft = 2, AnchorBottomRight = 3 };
// Offset units.
enum OffsetUnit : int32_t { UnitPercent = 0, UnitPixels = 1 };

// Distances in picture pixels from the anchor corner's edges (float32 as the
// objects keep them). Right anchors have left > right, bottom anchors
// top > bottom.
struct AnchoredRect {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const AnchoredRect&) const = default;
};

// Degrees <-> radians as the object geometry uses them.
constexpr double kDegPerRad = 57.295780490442965;
constexpr double kRadPerDeg = 0.017453292222222222;

// Direction of (x, y) seen from (cx, cy) in degrees: 0 right, 90 down.
double PolarAngle(int x, int y, int cx, int cy);

// Canvas rectangle of an anchored rectangle: `origin` is the picture's
// rectangle on the canvas, `zoom` its scale, `pictureSize` its size in
// pixels. Percent units place the near edge by the percentage; the stored
// rectangle then only gives the size.
CRect CanvasRectFromAnchored(const AnchoredRect& ar, int32_t anchor, int32_t hUnit, int32_t vUnit, float hPercent,
                             float vPercent, const CRect& origin, float zoom, const CSize& pictureSize);

class CDrawObj : public CObject {
    DECLARE_SERIAL(CDrawObj)

public:
    CDrawObj();
    // Anchor 0, percent units, angle 0, black inside-frame pen, grey brush;
    // the anchored rectangle from the canvas rectangle as MoveTo computes it
    // for anchor 0 (percentages untouched). The position is not written.
    CDrawObj(const CRect& canvasRect, const IDesignPage* page);
    ~CDrawObj() override = default;

    virtual std::unique_ptr<CDrawObj> Clone() const { return std::make_unique<CDrawObj>(*this); }

    void Serialize(CArchive& ar) override;

    // ---- handles
    virtual int GetHandleCount() const { return 9; }
    // Handle point on the unrotated position: 1 top-left, 2 top centre,
    // 3 top-right, 4 right middle, 5 bottom-right, 6 bottom centre,
    // 7 bottom-left, 8 left middle, 9 rotate handle 60 above the top centre.
    virtual CPoint GetHandle(int n) const;
    // The 6 x 6 square around a handle point.
    CRect GetHandleRect(int n) const;
    // Sizing cursor of a handle, turned with the object.
    virtual Qt::CursorShape GetHandleCursor(int n) const;

    virtual void Draw(QPainter* /*painter*/) {}
    // state 1 selected, 2 active: the eight sizing handles; 0 nothing.
    virtual void DrawTracker(QPainter* painter, int state) const;
    virtual void DrawRotateHandle(QPainter* painter) const;

    // With a page: the canvas rectangle becomes the anchored rectangle (and
    // the percentages and the panel's spins when the panel exists). Without
    // one it only stores the rectangle as the position.
    virtual void MoveTo(const CRect& canvasRect, const IDesignPage* page);
    // The two offsets typed in a property panel (percent or pixels by unit).
    virtual void SetOffsets(float x, float y, const IDesignPage* page);
    // Without handles: 1 when the point lies in the object (in its own
    // rotated frame), else 0. With handles: the handle number 1..9 under the
    // point, 0 for none.
    virtual int HitTest(CPoint pt, bool handles) const;
    virtual bool Intersects(const CRect& rect) const;
    // Rotation-aware resize by one handle; r0 is the position when the button
    // went down. dx/dy are not used.
    virtual void MoveHandleTo(int n, CPoint pt, int dx, int dy, const CRect& r0, const IDesignPage* page);

    // A canvas point rotated by minus the angle about (cx, cy).
    CPoint ToObjectFrame(CPoint pt, CPoint centre) const;
    CPoint ToObjectFrame(CPoint pt) const { return ToObjectFrame(pt, m_position.CenterPoint()); }

    // Anchor corner flags.
    bool IsRightAnchor() const { return m_nAnchor == AnchorTopRight || m_nAnchor == AnchorBottomRight; }
    bool IsBottomAnchor() const { return m_nAnchor == AnchorBottomLeft || m_nAnchor == AnchorBottomRight; }

    // The canvas rectangle of the anchored rectangle on the page (zoom, picture
    // rectangle and sample size of the page).
    CRect CanvasRect(const IDesignPage& page) const;

    // ---- fields
    CRect m_position;           // canvas coordinates, unrotated, derived
    float m_fAngle = 0.f;       // degrees, clockwise on screen
    AnchoredRect m_rcAnchored;  // picture pixels from the anchor corner
    int32_t m_nAnchor = AnchorTopLeft;
    int32_t m_nHUnit = UnitPercent;
    int32_t m_nVUnit = UnitPercent;
    float m_fHPercent = 0.f;
    float m_fVPercent = 0.f;
    int32_t m_bPen = 1;
    LOGPEN m_logpen{PS_SOLID, CPoint(1, 1), 0};
    int32_t m_bBrush = 1;
    LOGBRUSH m_logbrush;

protected:
    // Sets the painter up to draw in the object's own frame: origin at
    // `centre`, scaled by `scale`, turned by the angle, smoothed. It saves the
    // painter first and the caller restores it; false, with the painter
    // untouched, when the centre or the scale is not finite.
    bool BeginObjectFrame(QPainter& painter, const QPointF& centre, double scale) const;

private:
    // Anchored rectangle of a canvas rectangle for the current anchor.
    AnchoredRect AnchoredFromCanvas(const CRect& r, const IDesignPage& page) const;
};

}  // namespace ombrevane
