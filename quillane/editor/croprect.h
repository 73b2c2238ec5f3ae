#pragma once
// The crop or red-eye selection of the image canvas: a rectangle in picture
// pixels, kept exact in floating point and used truncated, drawn as a dotted
// frame with eight handles over the picture.

#include "platform/geometry/geometry.h"

#include <QCursor>
#include <QRect>
#include <QRectF>

class QPainter;

namespace quillane {

class CCropRect {
public:
    // Handles: 1 top-left, 2 top centre, 3 top-right, 4 right middle,
    // 5 bottom-right, 6 bottom centre, 7 bottom-left, 8 left middle.
    static constexpr int kHandleCount = 8;

    explicit CCropRect(const QRectF& picture = {}) : m_rect(picture) {}

    // The selection in picture pixels (exact) and truncated.
    QRectF FloatRect() const { return m_rect; }
    void SetFloatRect(const QRectF& r) { m_rect = r.normalized(); }
    CRect PixelRect() const;

    static QPoint Handle(const QRect& screen, int n);
    // The handle of `screen` under `pt` (a 9 x 9 box), else 0.
    static int HitHandle(const QRect& screen, const QPoint& pt);
    static Qt::CursorShape HandleCursor(int n);
    // `r` with handle n moved to `pt`.
    static QRect MoveHandle(QRect r, int n, const QPoint& pt);

    // The dotted frame and its handles over `screen`.
    static void Draw(QPainter& p, const QRect& screen);

private:
    QRectF m_rect;
};

}  // namespace quillane
