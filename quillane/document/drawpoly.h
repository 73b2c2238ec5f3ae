#pragma once
// Closed polygon page objects. They come only from layout files; their points
// live in window space and their window rectangle is the points' bounding box.

#include "quillane/document/drawobj.h"

#include <vector>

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
    bool Intersects(const CRect& rect, CRect page, IPageWindow* wnd) override;
    void MoveHandleTo(int nHandle, CPoint point, IPageWindow* wnd) override;
    std::unique_ptr<CDrawObj> Clone() override;
    virtual void DrawPolygon(QPainter* dc);

    // Appends a point (a repeat of the last point is ignored); the array
    // grows by 10 when full. Returns false when the array is at its maximum.
    bool AddPoint(const CPoint& point, IPageWindow* wnd);
    // Makes the window rectangle the points' bounding box; true when it
    // changed.
    bool RecalcBounds(IPageWindow* wnd);

    int GetPointCount() const { return m_nPoints; }
    int GetAllocatedCount() const { return m_nAllocated; }
    const CPoint* GetPoints() const { return m_points.data(); }

    int m_nPoints = 0;
    int m_nAllocated = 0;
    std::vector<CPoint> m_points;  // m_nAllocated entries, the first m_nPoints in use
};

}  // namespace quillane
