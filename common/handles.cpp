/*
 * Maps handle numbers to points, dragged edges, hit squares and cursors on a rectangle; each
 * function treats numbers outside 2..8 as handle 1.
 */
#include "common/handles.h"

CPoint HandleMidPoint(const CRect& r) {
    return CPoint(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
}

CPoint HandlePoint(const CRect& r, int n, CPoint mid) {
    switch (n) {
    case 2: return {mid.x, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, mid.y};
    case 5: return {r.right, r.bottom};
    case 6: return {mid.x, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, mid.y};
    default: return {r.left, r.top};
    }
}

HandleEdges HandleEdgesOf(int n) {
    if (n < 2 || n > 8) n = 1;
    HandleEdges e;
    // Corner handles move two edges and middle handles one: handle 1 moves left and top, handle 4
    // only right.
    e.left = n == 1 || n == 7 || n == 8;
    e.top = n == 1 || n == 2 || n == 3;
    e.right = n == 3 || n == 4 || n == 5;
    e.bottom = n == 5 || n == 6 || n == 7;
    return e;
}

CRect HandleRect(CPoint pt) { return CRect(pt.x - 3, pt.y - 3, pt.x + 3, pt.y + 3); }

Qt::CursorShape HandleCursor(int n, long eighthTurns) {
    // Opposite handles share a cursor; each eighth turn moves a handle on to
    // its clockwise neighbour's cursor.
    static constexpr Qt::CursorShape kCycle[4] = {Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                  Qt::SizeFDiagCursor};
    int base;
    switch (n) {
    case 2:
    case 6: base = 0; break;
    case 3:
    case 7: base = 1; break;
    case 4:
    case 8: base = 2; break;
    default: base = 3; break;
    }
    // The added 4 and second modulo keep a negative turn count in 0..3: handle 2 (base 0) with
    // eighthTurns = -1 gives ((0 - 1) % 4 + 4) % 4 = 3, the cursor of handles 1 and 5.
    return kCycle[((long(base) + eighthTurns % 4) % 4 + 4) % 4];
}
