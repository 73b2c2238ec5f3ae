#pragma once
// Small value types with the Windows rectangle semantics that layout code
// computes with: right and bottom are exclusive, width = right - left, a rect
// is empty when width or height <= 0, and NormalizeRect swaps inverted edges.
// Do not mix with QRect::right()/bottom(), which are inclusive.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <cstdint>

using COLORREF = uint32_t;  // 0x00BBGGRR

// "No colour" in layouts and watermark objects.
constexpr COLORREF CLR_NONE_COLOR = 0xff000000u;

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(uint8_t(r)) | (COLORREF(uint8_t(g)) << 8) | (COLORREF(uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xff); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xff); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xff); }
constexpr bool IsNoColor(COLORREF c) { return c == CLR_NONE_COLOR; }
inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

struct CSize {
    int cx = 0, cy = 0;
    constexpr CSize() = default;
    constexpr CSize(int x, int y) : cx(x), cy(y) {}
    constexpr bool operator==(const CSize&) const = default;
    constexpr CSize operator+(const CSize& s) const { return {cx + s.cx, cy + s.cy}; }
    constexpr CSize operator-(const CSize& s) const { return {cx - s.cx, cy - s.cy}; }
    constexpr CSize operator-() const { return {-cx, -cy}; }
};

struct CPoint {
    int x = 0, y = 0;
    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const CPoint&) const = default;
    constexpr CPoint operator+(const CSize& s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(const CSize& s) const { return {x - s.cx, y - s.cy}; }
    constexpr CSize operator-(const CPoint& p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator+(const CPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr CPoint& operator+=(const CSize& s) {
        x += s.cx;
        y += s.cy;
        return *this;
    }
    constexpr CPoint& operator-=(const CSize& s) {
        x -= s.cx;
        y -= s.cy;
        return *this;
    }
    constexpr void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    QPoint ToQPoint() const { return QPoint(x, y); }
};

struct CRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr CRect(const CPoint& tl, const CPoint& br) : left(tl.x), top(tl.y), right(br.x), bottom(br.y) {}
    constexpr CRect(const CPoint& tl, const CSize& s)
        : left(tl.x), top(tl.y), right(tl.x + s.cx), bottom(tl.y + s.cy) {}
    constexpr bool operator==(const CRect&) const = default;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }

    constexpr void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    constexpr void InflateRect(int dx, int dy) {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    constexpr void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void OffsetRect(const CPoint& p) { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(const CSize& s) { OffsetRect(s.cx, s.cy); }
    constexpr CRect Normalized() const {
        CRect r = *this;
        r.NormalizeRect();
        return r;
    }
    // Windows PtInRect: left/top inclusive, right/bottom exclusive.
    constexpr bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // Windows CRect operators: + and - offset the rect, & and | are
    // IntersectRect and UnionRect.
    constexpr CRect operator+(const CPoint& p) const {
        CRect r = *this;
        r.OffsetRect(p);
        return r;
    }
    constexpr CRect operator-(const CPoint& p) const {
        CRect r = *this;
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    // IntersectRect: false (and an empty rect) when they do not overlap.
    constexpr bool IntersectRect(const CRect& a, const CRect& b) {
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    // UnionRect ignores empty operands, like Windows.
    constexpr bool UnionRect(const CRect& a, const CRect& b) {
        if (a.IsRectEmpty()) {
            *this = b;
        } else if (b.IsRectEmpty()) {
            *this = a;
        } else
            *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                          std::max(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }

    constexpr CRect operator&(const CRect& b) const {
        CRect r;
        r.IntersectRect(*this, b);
        return r;
    }
    constexpr CRect operator|(const CRect& b) const {
        CRect r;
        r.UnionRect(*this, b);
        return r;
    }

    // Conversions: QRect keeps the same area (QRect's right() = right - 1).
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    QRectF ToQRectF() const { return QRectF(left, top, Width(), Height()); }
    static CRect FromQRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
};

// Truncation toward zero into the int range (NaN gives 0): big layouts at
// high zooms stay exact far beyond the 16-bit extents of old drawing
// systems, and a value past the range is pinned rather than undefined.
inline int TruncToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return int(v);
}

// Rounding used throughout the layouts: value + 0.5, truncated toward zero.
// It is the stored layouts' own definition (negatives and the last bit
// included), so std::lround would move objects by a unit.
inline int RoundHalfUp(double v) { return int(v + 0.5); }  // NOLINT(bugprone-incorrect-roundings)

// Page units (1/100 inch) and millimetres.
constexpr double kMmPerPageUnit = 0.254;
constexpr double kPageUnitsPerMm = 3.937007874015748;

// A length stored in page units that a dialog showed in millimetres
// (float(units * kMmPerPageUnit)) and gave back as `mm`: the stored length
// itself when it came back as it went out, else `mm` in page units. The way
// through millimetres and back would move an untouched length by a float's
// last bits.
inline float UnitsFromShownMm(float storedUnits, float mm) {
    return float(double(storedUnits) * kMmPerPageUnit) == mm ? storedUnits : float(double(mm) * kPageUnitsPerMm);
}
