#include "platform/image/ops/sampler.h"

#include <algorithm>
#include <array>

namespace {

// Cubic convolution weights (a = -0.5) for fractions 0/256 .. 256/256, fixed
// point with 10 fraction bits; each row sums to exactly 1024.
constexpr int kCubicShift = 10;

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
            w[f][big] += (1 << kCubicShift) - sum;
        }
    }
};

const CubicTable& Cubic() {
    static const CubicTable t;
    return t;
}

inline uint8_t Clamp255(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Integer part and 1/256 fraction of a coordinate.
inline void Split(double v, long& i, int& f) {
    const double fl = std::floor(v);
    i = long(fl);
    f = int((v - fl) * 256.0 + 0.5);
    if (f >= 256) {
        ++i;
        f = 0;
    }
}

}  // namespace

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

bool CxSampler::Fold(long& x, long& y) const {
    if (x >= 0 && y >= 0 && x < m_w && y < m_h) return true;
    switch (m_overflow) {
    case OM_WRAP:
        x %= m_w;
        if (x < 0) x += m_w;
        y %= m_h;
        if (y < 0) y += m_h;
        return true;
    case OM_REPEAT:
        x = std::clamp(x, 0L, m_w - 1);
        y = std::clamp(y, 0L, m_h - 1);
        return true;
    case OM_MIRROR: {
        auto mirror = [](long v, long n) {
            const long p = 2 * n;
            v %= p;
            if (v < 0) v += p;
            return v < n ? v : p - 1 - v;
        };
        x = mirror(x, m_w);
        y = mirror(y, m_h);
        return true;
    }
    default: return false;
    }
}

void CxSampler::Tap(long x, long y, int* px) const {
    if (!Fold(x, y)) {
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
    return Fold(ix, iy);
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
    for (int i = 0; i < 4; ++i) {
        const int top = c00[i] * (256 - fx) + c10[i] * fx;
        const int bot = c01[i] * (256 - fx) + c11[i] * fx;
        out[i] = uint8_t((top * (256 - fy) + bot * fy + 32768) >> 16);
    }
}

void CxSampler::Bicubic(double x, double y, uint8_t* out) const {
    long x0, y0;
    int fx, fy;
    Split(x, x0, fx);
    Split(y, y0, fy);
    const auto& wx = Cubic().w[size_t(fx)];
    const auto& wy = Cubic().w[size_t(fy)];
    int acc[4] = {0, 0, 0, 0};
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
    for (int c = 0; c < 4; ++c) out[c] = Clamp255((acc[c] + (1 << (shift - 1))) >> shift);
}
