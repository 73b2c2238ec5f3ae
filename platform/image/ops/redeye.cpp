// Red-eye removal over a rectangle, and the colour tests of the region
// variant (redeyeregion.cpp).

#include "platform/image/ops/redeye.h"

#include "platform/image/ximage.h"

#include <algorithm>
#include <cmath>

namespace {

// Blue, green, red of a pixel of any depth (paletted pictures through their
// colour table) and the write-back (paletted: nearest entry).
struct PixelRef {
    CxImage& img;
    bool trueColor;
    RGBQUAD Get(uint8_t* row, long x, long y) const {
        if (trueColor) {
            const uint8_t* p = row + size_t(x) * 3;
            return MakeRGBQuad(p[2], p[1], p[0]);
        }
        return img.BlindGetPixelColor(x, y, false);
    }
    void Set(uint8_t* row, long x, long y, const RGBQUAD& c) const {
        if (trueColor) {
            uint8_t* p = row + size_t(x) * 3;
            p[0] = c.rgbBlue;
            p[1] = c.rgbGreen;
            p[2] = c.rgbRed;
        } else {
            img.BlindSetPixelColor(x, y, c, false);
        }
    }
};

}  // namespace

namespace ximage {

void FixRedEyes(CxImage& img, CRect r) {
    if (!img.IsValid()) return;
    if (r.left > r.right || r.top > r.bottom) return;
    const long W = long(img.GetWidth()), H = long(img.GetHeight());
    // Both edges belong to the rectangle; rows count from the top. Clip to
    // the picture before touching anything.
    const long x0 = std::max<long>(r.left, 0), x1 = std::min<long>(r.right, W - 1);
    const long t0 = std::max<long>(r.top, 0), t1 = std::min<long>(r.bottom, H - 1);
    if (x0 > x1 || t0 > t1) return;
    const PixelRef px{img, img.GetBpp() == 24};
    const long rows = t1 - t0 + 1;
    for (long t = t0; t <= t1; ++t) {
        const long y = H - 1 - t;  // library row
        uint8_t* row = img.GetBits(uint32_t(y));
        for (long x = x0; x <= x1; ++x) {
            RGBQUAD c = px.Get(row, x, y);
            const int g = c.rgbGreen, b = c.rgbBlue, red = c.rgbRed;
            if (g + b < 2 * red) {
                c.rgbRed = uint8_t((g + b) / 2);
                px.Set(row, x, y, c);
            }
        }
        img.ReportProgress(t - t0 + 1, rows);
    }
}

bool ColorIsRed(int r, int g, int b, int tolerance) {
    if (g >= r || b >= r) return false;
    const long long t = tolerance;
    if (b < g) return r - g > t - 10;
    if (g < b) return r - b > t + 10;
    return false;
}

bool CheckColorIsRed(const CxImage& img, int x, int y, int tolerance) {
    if (!img.IsValid() || !img.IsInside(x, y)) return false;
    const RGBQUAD c = img.BlindGetPixelColor(x, y, false);
    return ColorIsRed(c.rgbRed, c.rgbGreen, c.rgbBlue, tolerance);
}

int TwoPointLen(int x1, int y1, int x2, int y2) {
    const double dx = double(x2) - double(x1), dy = double(y2) - double(y1);
    return int(std::min(std::sqrt(dx * dx + dy * dy), 2147483647.0));
}

}  // namespace ximage
