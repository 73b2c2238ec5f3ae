#pragma once
// Watermark objects with a shape of their own (rectangle, round rectangle,
// ellipse, line); the text and picture watermarks build on it.

#include "ombrevane/core/drawobj.h"

#include <cstdint>
#include <memory>

namespace ombrevane {

// Adds a GDI shape kind; text and picture objects are always rectangles.
class CDrawRect : public CDrawObj {
    DECLARE_SERIAL(CDrawRect)

public:
    enum Shape : int32_t { rectangle = 0, roundRectangle = 1, ellipse = 2, line = 3 };

    CDrawRect();
    CDrawRect(const CRect& canvasRect, const IDesignPage* page);

    std::unique_ptr<CDrawObj> Clone() const override { return std::make_unique<CDrawRect>(*this); }
    void Serialize(CArchive& ar) override;

    int GetHandleCount() const override;
    CPoint GetHandle(int n) const override;
    Qt::CursorShape GetHandleCursor(int n) const override;
    void Draw(QPainter* painter) override;
    bool Intersects(const CRect& rect) const override;

    int32_t m_nShape = rectangle;
    CPoint m_roundness{16, 16};
};

}  // namespace ombrevane
