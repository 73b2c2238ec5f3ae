#pragma once
// Closed polygon page objects. They come only from layout files; their points
// live in window space and their window rectangle is the points' bounding box.

#include "quillane/document/drawobj.h"

#include <vector>

class QPolygon;

namespace quillane {

class CDrawPoly : public CDrawObj {
    DECLARE_SERIAL(CDrawPoly)
public:
    // The stored counts are 16-bit; the point array never grows past this.
    static constexpr int kMaxPoints = 65530;

    CDrawPoly();  // for loading
    explicit CDrawPoly(const CRect& rcWindow);
    ~CDrawPoly() override;

    // Reading refuses a point count above the allocated count (or more
    // points than the record holds) as a damaged file.
    void Serialize(CArchive& ar) override;
    int GetHandleCount() override;
    CPoint GetHandle(int nHandle) override;
    Qt::CursorShape GetHandleCursor(int nHandle) override;
    void MoveTo(const CRect& position, IPageWindow* wnd) override;
    void PlaceOnPage(int page, const CFloatRect& rect, const CRect& pageRect, float zoom) override;
    bool Intersects(const CRect& rect, CRect page, IPageWindow* wnd) override;
    void MoveHandleTo(int nHandle, CPoint point, IPageWindow* wnd) override;
    std::unique_ptr<CDrawObj> Clone() override;
    // The polygon on its page: its points, kept in window space relative to
    // the window rectangle, are carried to the window rectangle of its
    // page-space rectangle at the window's zoom (1.0 while printing); on
    // screen the points and window rectangle follow, so hit tests and
    // handles match what is shown.
    void Draw(QPainter* dc, IPageWindow* wnd, CRect page) override;
    // The points as they stand, with the outline pen and fill brush that
    // are wanted.
    virtual void DrawPolygon(QPainter* dc);

    // Appends a point (a repeat of the last point is ignored); the array
    // grows by 10 when full. Returns false when the array is at its maximum.
    bool AddPoint(const CPoint& point, IPageWindow* wnd);
    // Makes the window rectangle the points' bounding box; true when it
    // changed. With a window the page-space rectangle follows.
    bool RecalcBounds(IPageWindow* wnd);

    int GetPointCount() const { return m_nPoints; }
    int GetAllocatedCount() const { return m_nAllocated; }
    const CPoint* GetPoints() const { return m_points.data(); }

    int m_nPoints = 0;
    int m_nAllocated = 0;
    std::vector<CPoint> m_points;  // m_nAllocated entries, the first m_nPoints in use

private:
    // The points carried from the window rectangle to `box` (scaled when
    // the sizes differ).
    std::vector<CPoint> PointsIn(const CRect& box) const;
    QPolygon Polygon(const std::vector<CPoint>& points) const;
    void Paint(QPainter* dc, const std::vector<CPoint>& points) const;
};

}  // namespace quillane
