/*
 * Gives the crop selection its geometry. PixelRect truncates the stored floating rectangle toward
 * zero. The static helpers work on the selection's screen rectangle, with eight handles numbered
 * clockwise from the top-left. Handle computes each handle's point, and HitHandle and Draw both
 * use a 9 x 9 box centred on it. HandleCursor picks a resize cursor per handle, and MoveHandle
 * moves the edges that a handle controls.
 */
#include "quillane/editor/croprect.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace quillane {

namespace {
const QColor kFrameColor(0x77, 0x98, 0xEA);  // COLORREF 0xEA9877
}

CRect CCropRect::PixelRect() const {
    return CRect(long(std::trunc(m_rect.left())), long(std::trunc(m_rect.top())), long(std::trunc(m_rect.right())),
                 long(std::trunc(m_rect.bottom())));
}

QPoint CCropRect::Handle(const QRect& r, int n) {
    // Right and bottom are left + width and top + height, one past QRect's inclusive right() and
    // bottom(); for example, QRect(10, 10, 20, 20) puts handle 5 at (30, 30).
    const int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    const int cx = l + (rr - l) / 2, cy = t + (b - t) / 2;
    switch (n) {
    case 1: return {l, t};
    case 2: return {cx, t};
    case 3: return {rr, t};
    case 4: return {rr, cy};
    case 5: return {rr, b};
    case 6: return {cx, b};
    case 7: return {l, b};
    case 8: return {l, cy};
    default: return {};
    }
}

int CCropRect::HitHandle(const QRect& screen, const QPoint& pt) {
    // Where boxes overlap, as on a very small rectangle, the lowest-numbered handle wins.
    for (int n = 1; n <= kHandleCount; ++n) {
        const QPoint h = Handle(screen, n);
        if (pt.x() >= h.x() - 4 && pt.x() < h.x() + 5 && pt.y() >= h.y() - 4 && pt.y() < h.y() + 5) return n;
    }
    return 0;
}

Qt::CursorShape CCropRect::HandleCursor(int n) {
    switch (n) {
    case 1:
    case 5: return Qt::SizeFDiagCursor;
    case 2:
    case 6: return Qt::SizeVerCursor;
    case 3:
    case 7: return Qt::SizeBDiagCursor;
    default: return Qt::SizeHorCursor;
    }
}

QRect CCropRect::MoveHandle(QRect r, int n, const QPoint& pt) {
    // Edges as the window system counts them (right and bottom exclusive).
    int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
    switch (n) {
    case 1: l = pt.x(), t = pt.y(); break;
    case 2: t = pt.y(); break;
    case 3: rr = pt.x(), t = pt.y(); break;
    case 4: rr = pt.x(); break;
    case 5: rr = pt.x(), b = pt.y(); break;
    case 6: b = pt.y(); break;
    case 7: l = pt.x(), b = pt.y(); break;
    case 8: l = pt.x(); break;
    default: break;
    }
    // QRect(QPoint, QPoint) takes inclusive corners, hence the - 1; for example, moving handle 5
    // of QRect(10, 10, 20, 20) to (40, 35) gives width 30 and height 25.
    return QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
}

void CCropRect::Draw(QPainter& p, const QRect& screen) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kFrameColor, 2, Qt::DotLine));
    p.drawRect(screen);
    p.setPen(QPen(kFrameColor, 2));
    p.setBrush(Qt::white);
    for (int n = 1; n <= kHandleCount; ++n) {
        const QPoint h = Handle(screen, n);
        p.drawRect(QRect(h.x() - 4, h.y() - 4, 9, 9));
    }
    p.restore();
}

}  // namespace quillane
