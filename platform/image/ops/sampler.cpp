/*
 * Reads a picture at fractional positions. CxSampler takes the 24-bit rows, alpha plane, size and
 * overflow rule of its source once at construction; Sample hands each position to Nearest,
 * Bilinear or Bicubic. Those read the rows directly when every tap lies inside, and otherwise ask
 * Tap, which folds the position through CxFoldPosition or gives the background. The bicubic
 * weights come from a table built once. GetPixelColorInterpolated works per call through
 * BlindGetPixelColor and has only nearest and bilinear.
 */
#include "platform/image/ops/sampler.h"

#include "platform/image/ops/pixelops.h"

#include <algorithm>
#include <array>

namespace {

// Cubic convolution weights (a = -0.5) for fractions 0/256 .. 256/256, fixed
// point with 10 fraction bits; each row sums to exactly 1024.
constexpr int kCubicShift = 10;

// Row f holds the weights of the taps at x0 - 1, x0, x0 + 1 and x0 + 2 for the fraction f/256,
// each weighed by the kernel at its distance t - (i - 1). For f = 0 the row is {0, 1024, 0, 0};
// for f = 128 the kernel gives -0.0625, 0.5625, 0.5625, -0.0625, that is {-64, 576, 576, -64}.
struct CubicTable {
    std::array<std::array<int, 4>, 257> w{};
    CubicTable() {
        auto k = [](double t) {
            t = std::fabs(t);
            const double a = -0.5;
            if (t <= 1.0) return (a + 2.0) * t * t * t - (a + 3.0) * t * t + 1.0;
            if (t < 2.0) return a * t * t * t - 5.0 * a * t * t + 8.0 * a * t - 4.0 * a;
            return 0.0;
        };
        for (int f = 0; f <= 256; ++f) {
            const double t = f / 256.0;
            int sum = 0;
            for (int i = 0; i < 4; ++i) {
                w[f][i] = int(std::lround(k(t - (i - 1)) * (1 << kCubicShift)));
                sum += w[f][i];
            }
            // Put the rounding remainder on the largest tap.
            const int big = (f < 128) ? 1 : 2;
            // Tap 1 below half and tap 2 from half up are the taps nearer the sample; at f = 128
            // they are equal. With each row summing to 1024, a flat area comes back unchanged
            // after the final shift.
            w[f][big] += (1 << kCubicShift) - sum;
        }
    }
};

const CubicTable& Cubic() {
    static const CubicTable t;
    return t;
}

// Integer part and 1/256 fraction of a coordinate, the fraction below 256.
inline void Split(double v, long& i, int& f) {
    CxSplitPosition(v, i, f);
    // The rounding in CxSplitPosition can reach 256: v = 2.999 has floor 2 and 0.999 * 256 + 0.5 =
    // 256.2, so the carry gives i = 3, f = 0.
    if (f >= 256) {
        ++i;
        f = 0;
    }
}

}  // namespace

// Only 24-bit rows are read, three bytes a pixel. Any method other than IM_NEAREST and IM_BILINEAR
// becomes IM_BICUBIC. m_background is set exactly for the overflow methods under which
// CxFoldPosition returns false outside, which lets Sample skip far positions. Cubic() is called so
// the table exists before the first sample.
CxSampler::CxSampler(const CxImage& src, int method, int overflow, const uint8_t background[4])
    : m_bits(src.GetBits(0)),
      m_stride(src.GetEffWidth()),
      m_alpha(src.AlphaGetPointer(0, 0)),
      m_w(long(src.GetWidth())),
      m_h(long(src.GetHeight())),
      m_method(method == IM_NEAREST || method == IM_BILINEAR ? method : IM_BICUBIC),
      m_overflow(overflow),
      m_background(overflow != OM_WRAP && overflow != OM_REPEAT && overflow != OM_MIRROR) {
    for (int i = 0; i < 4; ++i) m_bg[i] = background[i];
    (void)Cubic();
}

// Wrap adds the size to negative remainders, since % keeps the dividend's sign: w = 5, x = -1
// gives 4. Repeat clamps to the edge. Mirror reflects with period 2n and repeats the edge pixel: n
// = 4 maps -1 to 0, 4 to 3 and 8 to 0. Any other method leaves x and y as they were and returns
// false.
bool CxFoldPosition(int overflow, long w, long h, long& x, long& y) {
    if (x >= 0 && y >= 0 && x < w && y < h) return true;
    switch (overflow) {
    case OM_WRAP:
        x %= w;
        if (x < 0) x += w;
        y %= h;
        if (y < 0) y += h;
        return true;
    case OM_REPEAT:
        x = std::clamp(x, 0L, w - 1);
        y = std::clamp(y, 0L, h - 1);
        return true;
    case OM_MIRROR: {
        auto mirror = [](long v, long n) {
            const long p = 2 * n;
            v %= p;
            if (v < 0) v += p;
            return v < n ? v : p - 1 - v;
        };
        x = mirror(x, w);
        y = mirror(y, h);
        return true;
    }
    default: return false;
    }
}

// The alpha plane has no padding, m_w bytes a row, unlike the pixel rows that are m_stride apart;
// without a plane alpha is 255.
void CxSampler::Tap(long x, long y, int* px) const {
    if (!CxFoldPosition(m_overflow, m_w, m_h, x, y)) {
        px[0] = m_bg[0];
        px[1] = m_bg[1];
        px[2] = m_bg[2];
        px[3] = m_bg[3];
        return;
    }
    const uint8_t* p = m_bits + size_t(y) * m_stride + size_t(x) * 3;
    px[0] = p[0];
    px[1] = p[1];
    px[2] = p[2];
    px[3] = m_alpha ? m_alpha[size_t(y) * size_t(m_w) + size_t(x)] : 255;
}

bool CxSampler::NearestPosition(double x, double y, long& ix, long& iy) const {
    ix = long(std::floor(x + 0.5));
    iy = long(std::floor(y + 0.5));
    return CxFoldPosition(m_overflow, m_w, m_h, ix, iy);
}

void CxSampler::Nearest(double x, double y, uint8_t* out) const {
    int px[4];
    Tap(long(std::floor(x + 0.5)), long(std::floor(y + 0.5)), px);
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(px[i]);
}

void CxSampler::Bilinear(double x, double y, uint8_t* out) const {
    long x0, y0;
    int fx, fy;
    Split(x, x0, fx);
    Split(y, y0, fy);
    int c00[4], c10[4], c01[4], c11[4];
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < m_w && y0 + 1 < m_h) {
        const uint8_t* r0 = m_bits + size_t(y0) * m_stride + size_t(x0) * 3;
        const uint8_t* r1 = r0 + m_stride;
        for (int i = 0; i < 3; ++i) {
            c00[i] = r0[i];
            c10[i] = r0[3 + i];
            c01[i] = r1[i];
            c11[i] = r1[3 + i];
        }
        if (m_alpha) {
            const uint8_t* a0 = m_alpha + size_t(y0) * size_t(m_w) + size_t(x0);
            c00[3] = a0[0];
            c10[3] = a0[1];
            c01[3] = a0[m_w];
            c11[3] = a0[m_w + 1];
        } else {
            c00[3] = c10[3] = c01[3] = c11[3] = 255;
        }
    } else {
        Tap(x0, y0, c00);
        Tap(x0 + 1, y0, c10);
        Tap(x0, y0 + 1, c01);
        Tap(x0 + 1, y0 + 1, c11);
    }
    for (int i = 0; i < 4; ++i) out[i] = CxBilinearMix(c00[i], c10[i], c01[i], c11[i], fx, fy);
}

void CxSampler::Bicubic(double x, double y, uint8_t* out) const {
    long x0, y0;
    int fx, fy;
    Split(x, x0, fx);
    Split(y, y0, fy);
    const auto& wx = Cubic().w[size_t(fx)];
    const auto& wy = Cubic().w[size_t(fy)];
    int acc[4] = {0, 0, 0, 0};
    // The 4 x 4 taps run from x0 - 1 to x0 + 2 and y0 - 1 to y0 + 2; only when all of them lie
    // inside are the rows read directly.
    const bool inside = x0 - 1 >= 0 && y0 - 1 >= 0 && x0 + 2 < m_w && y0 + 2 < m_h;
    for (int j = 0; j < 4; ++j) {
        int row[4] = {0, 0, 0, 0};
        const long yy = y0 - 1 + j;
        if (inside) {
            const uint8_t* p = m_bits + size_t(yy) * m_stride + size_t(x0 - 1) * 3;
            const uint8_t* a = m_alpha ? m_alpha + size_t(yy) * size_t(m_w) + size_t(x0 - 1) : nullptr;
            for (int i = 0; i < 4; ++i) {
                row[0] += p[3 * i] * wx[i];
                row[1] += p[3 * i + 1] * wx[i];
                row[2] += p[3 * i + 2] * wx[i];
            }
            if (a) {
                for (int i = 0; i < 4; ++i) row[3] += a[i] * wx[i];
            } else {
                // No plane: 255 times the weight sum of the row, 1024.
                row[3] = 255 << kCubicShift;
            }
        } else {
            for (int i = 0; i < 4; ++i) {
                int px[4];
                Tap(x0 - 1 + i, yy, px);
                for (int c = 0; c < 4; ++c) row[c] += px[c] * wx[i];
            }
        }
        for (int c = 0; c < 4; ++c) acc[c] += row[c] * wy[j];
    }
    constexpr int shift = 2 * kCubicShift;
    // Horizontal sums carry 10 fraction bits and the vertical pass 10 more; adding 2^19 before the
    // 20-bit shift rounds to nearest. Negative weights can take the value outside 0..255 before
    // IntToByte.
    for (int c = 0; c < 4; ++c) out[c] = ximage::IntToByte((acc[c] + (1 << (shift - 1))) >> shift);
}

RGBQUAD CxImage::GetPixelColorInterpolated(float fx, float fy, int method, int overflow, const RGBQUAD* bkgnd) const {
    const RGBQUAD white = MakeRGBQuad(255, 255, 255, 0);
    if (!m_dib) return bkgnd ? *bkgnd : white;
    const long w = long(GetWidth()), h = long(GetHeight());

    // Colour at an integer position, following the overflow method.
    auto at = [&](long x, long y) -> RGBQUAD {
        // Not folded: OM_TRANSPARENT gives the transparent colour when the picture has a
        // transparent index, else the background or white, with alpha 0; OM_BACKGROUND gives the
        // transparent colour only with an index and otherwise, like OM_COLOR and any other method,
        // the background or white.
        if (CxFoldPosition(overflow, w, h, x, y)) return BlindGetPixelColor(x, y, true);
        switch (overflow) {
        case OM_TRANSPARENT: {
            RGBQUAD t = m_transIndex >= 0 ? GetTransColor() : (bkgnd ? *bkgnd : white);
            t.rgbReserved = 0;
            return t;
        }
        case OM_BACKGROUND:
            if (m_transIndex >= 0) {
                RGBQUAD t = GetTransColor();
                t.rgbReserved = 0;
                return t;
            }
            [[fallthrough]];
        case OM_COLOR:
        default: return bkgnd ? *bkgnd : white;
        }
    };

    if (method == IM_NEAREST) return at(long(std::floor(fx + 0.5f)), long(std::floor(fy + 0.5f)));

    // Bilinear (the other methods use it too until they exist).
    long x0, y0;
    int ax, ay;
    // No carry here: the fraction may reach 256, which gives the right or upper taps the full
    // weight and so the same colour a carry would.
    CxSplitPosition(fx, x0, ax);
    CxSplitPosition(fy, y0, ay);
    const RGBQUAD c00 = at(x0, y0), c10 = at(x0 + 1, y0), c01 = at(x0, y0 + 1), c11 = at(x0 + 1, y0 + 1);
    // Alpha is blended when the picture has a plane, or when OM_TRANSPARENT brings alpha 0 from
    // outside; otherwise the first tap's alpha is kept.
    const bool hasAlpha = m_alpha != nullptr || overflow == OM_TRANSPARENT;
    RGBQUAD r;
    r.rgbBlue = CxBilinearMix(c00.rgbBlue, c10.rgbBlue, c01.rgbBlue, c11.rgbBlue, ax, ay);
    r.rgbGreen = CxBilinearMix(c00.rgbGreen, c10.rgbGreen, c01.rgbGreen, c11.rgbGreen, ax, ay);
    r.rgbRed = CxBilinearMix(c00.rgbRed, c10.rgbRed, c01.rgbRed, c11.rgbRed, ax, ay);
    r.rgbReserved = hasAlpha ? CxBilinearMix(c00.rgbReserved, c10.rgbReserved, c01.rgbReserved, c11.rgbReserved, ax, ay)
                             : c00.rgbReserved;
    return r;
}
