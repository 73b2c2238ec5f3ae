#pragma once
// The eight sizing handles of an object's rectangle, as both programs number
// them: clockwise from the top-left corner, 1 top-left, 2 top centre,
// 3 top-right, 4 right middle, 5 bottom-right, 6 bottom centre,
// 7 bottom-left, 8 left middle.

#include "platform/geometry/geometry.h"

#include <Qt>

// The column of handles 2 and 6 and the row of handles 4 and 8:
// left + (right - left) / 2 and top + (bottom - top) / 2, truncated toward
// zero (which is not always CenterPoint's value).
CPoint HandleMidPoint(const CRect& r);

// The point of handle n on r's edges, with `mid` giving the middle column
// and row; numbers outside 2..8 give the top-left corner.
CPoint HandlePoint(const CRect& r, int n, CPoint mid);
inline CPoint HandlePoint(const CRect& r, int n) { return HandlePoint(r, n, HandleMidPoint(r)); }

// The edges of the rectangle that dragging handle n moves (numbers outside
// 2..8 as handle 1).
struct HandleEdges {
    bool left = false, top = false, right = false, bottom = false;
};
HandleEdges HandleEdgesOf(int n);

// A handle's hit square: 3 pixels each way of its point (right and bottom
// exclusive).
CRect HandleRect(CPoint pt);

// The sizing cursor of handle n (numbers outside 2..8 as handle 1), turned
// by `eighthTurns` steps of 45 degrees clockwise.
Qt::CursorShape HandleCursor(int n, long eighthTurns = 0);
