#pragma once
// Internal: colour at a fractional position. CxSampler serves the free
// rotation over true-colour rows; CxImage::GetPixelColorInterpolated (defined
// in sampler.cpp) serves single positions of any depth. Both fold positions
// and blend taps with the helpers below. Pixel centres sit at whole numbers,
// y is a library row (counted from the bottom). Interior positions read the
// rows directly; positions whose neighbourhood leaves the picture go through
// the overflow rule (background colour, or a folded position for wrap /
// repeat / mirror).

#include "platform/image/ximage.h"

#include <cmath>
#include <cstdint>

// Folds (x, y) into a w x h picture under the wrapping overflow methods
// (OM_WRAP, OM_REPEAT, OM_MIRROR). False for the other methods when the
// position is outside: it takes a background colour. Inside positions stay.
bool CxFoldPosition(int overflow, long w, long h, long& x, long& y);

// Integer part and 1/256 fraction of a coordinate, computed in the
// coordinate's own floating type.
template <class F>
inline void CxSplitPosition(F v, long& i, int& f) {
    const F fl = std::floor(v);
    i = long(fl);
    f = int((v - fl) * F(256) + F(0.5));
}

// Bilinear blend of the taps at (x0, y0), (x0 + 1, y0), (x0, y0 + 1) and
// (x0 + 1, y0 + 1) with the 1/256 fractions fx and fy.
inline uint8_t CxBilinearMix(int c00, int c10, int c01, int c11, int fx, int fy) {
    const int top = c00 * (256 - fx) + c10 * fx;
    const int bot = c01 * (256 - fx) + c11 * fx;
    return uint8_t((top * (256 - fy) + bot * fy + 32768) >> 16);
}

class CxSampler {
public:
    // src must be a 24-bit picture. background: blue, green, red, alpha of
    // positions outside under OM_COLOR / OM_BACKGROUND / OM_TRANSPARENT.
    CxSampler(const CxImage& src, int method, int overflow, const uint8_t background[4]);

    // out: blue, green, red, alpha (alpha 255 when the picture has no plane).
    void Sample(double x, double y, uint8_t* out) const {
        // Far outside, every tap is the background.
        if (m_background && (x < -2.5 || y < -2.5 || x > m_w + 1.5 || y > m_h + 1.5)) {
            out[0] = uint8_t(m_bg[0]);
            out[1] = uint8_t(m_bg[1]);
            out[2] = uint8_t(m_bg[2]);
            out[3] = uint8_t(m_bg[3]);
            return;
        }
        switch (m_method) {
        case IM_NEAREST: Nearest(x, y, out); break;
        case IM_BILINEAR: Bilinear(x, y, out); break;
        default: Bicubic(x, y, out); break;
        }
    }
    // Nearest method for a paletted or any picture: the integer position to
    // read, or false when the background applies.
    bool NearestPosition(double x, double y, long& ix, long& iy) const;

private:
    void Nearest(double x, double y, uint8_t* out) const;
    void Bilinear(double x, double y, uint8_t* out) const;
    void Bicubic(double x, double y, uint8_t* out) const;
    // b, g, r, a of the pixel at (x, y) or of its overflow replacement.
    void Tap(long x, long y, int* px) const;

    const uint8_t* m_bits;
    size_t m_stride;
    const uint8_t* m_alpha;
    long m_w, m_h;
    int m_method;
    int m_overflow;
    bool m_background;  // positions outside take the background colour
    int m_bg[4];
};
