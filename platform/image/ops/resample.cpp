// Resampling: separable fixed-point filters (area average, bilinear, cubic)
// over whole rows, and a nearest-pixel path that keeps the bit depth.

#include "platform/image/ops/resample.h"

#include "platform/image/bandresampler.h"
#include "platform/image/bytes.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

// Filter taps of one axis: for output i, `count[i]` weights starting at
// source index `start[i]`, stored at weights[i * maxTaps].
struct Taps {
    std::vector<int> start, count, weights;
    int maxTaps = 0;
};

enum class Kernel { Box, Linear, Cubic };

double CubicWeight(double x) {
    // Catmull-Rom (a = -0.5).
    x = std::fabs(x);
    if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
    if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
    return 0;
}

Taps MakeTaps(int srcN, int dstN, Kernel kernel) {
    Taps t;
    const double scale = double(srcN) / dstN;
    // Area average for reductions beyond 2:1 keeps the result free of
    // aliasing; interpolation would skip most source pixels.
    if (kernel != Kernel::Box && scale > 2.0) kernel = Kernel::Box;
    if (kernel == Kernel::Box && scale <= 1.0) kernel = Kernel::Linear;
    t.maxTaps = kernel == Kernel::Box ? int(std::ceil(scale)) + 2 : kernel == Kernel::Linear ? 2 : 4;
    t.start.resize(size_t(dstN));
    t.count.resize(size_t(dstN));
    t.weights.assign(size_t(dstN) * size_t(t.maxTaps), 0);
    std::vector<double> w(static_cast<size_t>(t.maxTaps));
    std::vector<int> idx(static_cast<size_t>(t.maxTaps));
    for (int i = 0; i < dstN; ++i) {
        int n = 0;
        if (kernel == Kernel::Box) {
            const double a = i * scale, b = (i + 1) * scale;
            const int j0 = int(std::floor(a));
            const int j1 = std::min(srcN, int(std::ceil(b)));
            for (int j = j0; j < j1 && n < t.maxTaps; ++j) {
                const double cover = std::min(b, double(j + 1)) - std::max(a, double(j));
                if (cover <= 0) continue;
                idx[size_t(n)] = j;
                w[size_t(n)] = cover / scale;
                ++n;
            }
        } else {
            const double s = (i + 0.5) * scale - 0.5;
            const int j0 = int(std::floor(s));
            const double f = s - j0;
            if (kernel == Kernel::Linear) {
                idx[0] = j0;
                w[0] = 1 - f;
                idx[1] = j0 + 1;
                w[1] = f;
                n = 2;
            } else {
                for (int k = -1; k <= 2; ++k) {
                    idx[size_t(n)] = j0 + k;
                    w[size_t(n)] = CubicWeight(k - f);
                    ++n;
                }
            }
            for (int k = 0; k < n; ++k) idx[size_t(k)] = std::clamp(idx[size_t(k)], 0, srcN - 1);
        }
        // Taps are contiguous in source order after clamping; fold them into
        // a run from the first index.
        const int first = *std::min_element(idx.begin(), idx.begin() + n);
        const int last = *std::max_element(idx.begin(), idx.begin() + n);
        const int run = last - first + 1;
        std::vector<double> folded(size_t(run), 0.0);
        for (int k = 0; k < n; ++k) folded[size_t(idx[size_t(k)] - first)] += w[size_t(k)];
        int sum = 0, big = 0;
        int* out = &t.weights[size_t(i) * size_t(t.maxTaps)];
        for (int k = 0; k < run; ++k) {
            out[k] = int(std::lround(folded[size_t(k)] * kOne));
            sum += out[k];
            if (out[k] > out[big]) big = k;
        }
        out[big] += kOne - sum;  // exact unity gain
        t.start[size_t(i)] = first;
        t.count[size_t(i)] = run;
    }
    return t;
}

// One blue-green-red pixel from n taps starting at p with weights w.
inline void FilterPixel3(const uint8_t* p, const int* w, int n, uint8_t* d) {
    int b = kOne / 2, g = kOne / 2, r = kOne / 2;
    for (int k = 0; k < n; ++k, p += 3) {
        b += w[k] * p[0];
        g += w[k] * p[1];
        r += w[k] * p[2];
    }
    d[0] = ximage::IntToByte(b >> kShift);
    d[1] = ximage::IntToByte(g >> kShift);
    d[2] = ximage::IntToByte(r >> kShift);
}

// Horizontal filter of one row of sw*ch bytes into dw*ch bytes. Sums are
// exact integers, so the order of the taps does not change the result.
template <int Ch>
void HorizontalRow(const uint8_t* s, uint8_t* d, int dw, const Taps& t) {
    const int* weights = t.weights.data();
    const int* starts = t.start.data();
    const int* counts = t.count.data();
    const size_t stride = size_t(t.maxTaps);
    for (int x = 0; x < dw; ++x, d += Ch) {
        const int* w = weights + size_t(x) * stride;
        const uint8_t* p = s + size_t(starts[x]) * Ch;
        const int n = counts[x];
        if constexpr (Ch == 3) {
            FilterPixel3(p, w, n, d);
        } else {
            int v = kOne / 2;
            for (int k = 0; k < n; ++k) v += w[k] * p[k];
            d[0] = ximage::IntToByte(v >> kShift);
        }
    }
}

#if defined(__SSE2__)
// Three-channel horizontal filter taking two taps per multiply-add: the
// bytes of two neighbouring pixels are interleaved as b0 b1 g0 g1 r0 r1 and
// multiplied with w0 w1 w0 w1 w0 w1 as 16-bit pairs summed into 32 bits.
// The products and sums are the same integers as in HorizontalRow<3>.
class PairedTaps3 {
public:
    // Usable when every weight fits in 16 bits.
    static bool Fits(const Taps& t) {
        for (int w : t.weights)
            if (w < -32768 || w > 32767) return false;
        return true;
    }

    PairedTaps3(const Taps& t, int sw) : m_taps(t), m_pairs((t.maxTaps + 1) / 2), m_sw(sw) {
        const int dw = int(t.start.size());
        m_w.resize(size_t(dw) * size_t(m_pairs));
        for (int x = 0; x < dw; ++x) {
            const int* w = &t.weights[size_t(x) * size_t(t.maxTaps)];
            const int n = t.count[size_t(x)];
            for (int k = 0; k < m_pairs; ++k) {
                const int16_t w0 = int16_t(2 * k < n ? w[2 * k] : 0);
                const int16_t w1 = int16_t(2 * k + 1 < n ? w[2 * k + 1] : 0);
                m_w[size_t(x) * size_t(m_pairs) + size_t(k)] = Pair{{w0, w1, w0, w1, w0, w1, 0, 0}};
            }
        }
    }

    void Row(const uint8_t* s, uint8_t* d, int dw) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_setr_epi32(kOne / 2, kOne / 2, kOne / 2, 0);
        for (int x = 0; x < dw; ++x, d += 3) {
            const int start = m_taps.start[size_t(x)];
            const int n = m_taps.count[size_t(x)];
            // Each pixel is read as four bytes; the byte after the last
            // pixel of the row may lie outside the picture.
            if (start + n + (n & 1) >= m_sw) {
                HorizontalPixel(s, d, x);
                continue;
            }
            const uint8_t* p = s + size_t(start) * 3;
            const Pair* w = &m_w[size_t(x) * size_t(m_pairs)];
            __m128i acc = half;
            for (int k = 0; k < n; k += 2, p += 6, ++w) {
                const __m128i a = Load4(p), b = Load4(p + 3);
                const __m128i ab = _mm_unpacklo_epi8(_mm_unpacklo_epi8(a, b), zero);
                acc = _mm_add_epi32(acc, _mm_madd_epi16(ab, _mm_load_si128(reinterpret_cast<const __m128i*>(w->w))));
            }
            acc = _mm_srai_epi32(acc, kShift);
            const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(acc, zero), zero);
            const uint32_t v = uint32_t(_mm_cvtsi128_si32(packed));
            d[0] = uint8_t(v);
            d[1] = uint8_t(v >> 8);
            d[2] = uint8_t(v >> 16);
        }
    }

private:
    static __m128i Load4(const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_cvtsi32_si128(v);
    }

    void HorizontalPixel(const uint8_t* s, uint8_t* d, int x) const {
        FilterPixel3(s + size_t(m_taps.start[size_t(x)]) * 3, &m_taps.weights[size_t(x) * size_t(m_taps.maxTaps)],
                     m_taps.count[size_t(x)], d);
    }

    const Taps& m_taps;
    const int m_pairs;
    const int m_sw;
    struct alignas(16) Pair {
        int16_t w[8];
    };
    std::vector<Pair> m_w;
};
#endif

// Resamples a plane of `ch` bytes per pixel: each output row mixes the
// horizontally filtered source rows of its taps. Filtered rows are made on
// demand and kept in a small ring (taps of neighbouring output rows overlap),
// so the whole plane is never filtered into one big intermediate buffer.
// Output rows may be made in any order; each comes out the same.
class PlaneResampler {
public:
    PlaneResampler(const uint8_t* src, size_t srcStride, int sw, int sh, uint8_t* dst, size_t dstStride, int dw, int dh,
                   int ch, Kernel kernel)
        : m_src(src),
          m_srcStride(srcStride),
          m_dst(dst),
          m_dstStride(dstStride),
          m_dw(dw),
          m_ch(ch),
          m_tx(MakeTaps(sw, dw, kernel)),
          m_ty(MakeTaps(sh, dh, kernel)),
          m_bytes(size_t(dw) * size_t(ch)),
          m_ringRows(size_t(std::max(m_ty.maxTaps, 1))),
          m_ring(new uint8_t[m_bytes * m_ringRows]),
          m_tag(m_ringRows, -1),
          m_acc(new int[m_bytes]) {
#if defined(__SSE2__)
        if (ch == 3 && PairedTaps3::Fits(m_tx)) m_paired.emplace(m_tx, sw);
#endif
    }

    // The source's first row moved (its rows keep their stride).
    void SetSource(const uint8_t* src) { m_src = src; }

    // The source rows [SourceStart, SourceEnd) that output row y mixes.
    int SourceStart(int y) const { return m_ty.start[size_t(y)]; }
    int SourceEnd(int y) const { return m_ty.start[size_t(y)] + m_ty.count[size_t(y)]; }

    void Row(int y) {
        const int* w = &m_ty.weights[size_t(y) * size_t(m_ty.maxTaps)];
        const int n = m_ty.count[size_t(y)];
        const int first = m_ty.start[size_t(y)];
        uint8_t* d = m_dst + size_t(y) * m_dstStride;
        const size_t bytes = m_bytes;
        if (n == 1) {
            std::memcpy(d, Filtered(first), bytes);
            return;
        }
        int* a = m_acc.get();
        {
            const uint8_t* s = Filtered(first);
            const int wk = w[0];
            for (size_t i = 0; i < bytes; ++i) a[i] = kOne / 2 + wk * s[i];
        }
        for (int k = 1; k < n; ++k) {
            const uint8_t* s = Filtered(first + k);
            const int wk = w[k];
            for (size_t i = 0; i < bytes; ++i) a[i] += wk * s[i];
        }
        for (size_t i = 0; i < bytes; ++i) d[i] = ximage::IntToByte(a[i] >> kShift);
    }

private:
    // Source row sy filtered horizontally (every ring row is written before
    // it is read).
    const uint8_t* Filtered(int sy) {
        const size_t slot = size_t(sy) % m_ringRows;
        uint8_t* row = m_ring.get() + slot * m_bytes;
        if (m_tag[slot] != sy) {
            const uint8_t* s = m_src + size_t(sy) * m_srcStride;
#if defined(__SSE2__)
            if (m_paired)
                m_paired->Row(s, row, m_dw);
            else
#endif
                if (m_ch == 3)
                HorizontalRow<3>(s, row, m_dw, m_tx);
            else
                HorizontalRow<1>(s, row, m_dw, m_tx);
            m_tag[slot] = sy;
        }
        return row;
    }

    const uint8_t* m_src;
    size_t m_srcStride;
    uint8_t* m_dst;
    size_t m_dstStride;
    int m_dw, m_ch;
    Taps m_tx, m_ty;
    size_t m_bytes, m_ringRows;
    std::unique_ptr<uint8_t[]> m_ring;
    std::vector<int> m_tag;  // source row held by each slot
    std::unique_ptr<int[]> m_acc;
#if defined(__SSE2__)
    std::optional<PairedTaps3> m_paired;
#endif
};

// The whole plane, bottom row first. Returns false when cancelled.
bool ResamplePlane(const uint8_t* src, size_t srcStride, int sw, int sh, uint8_t* dst, size_t dstStride, int dw, int dh,
                   int ch, Kernel kernel, CxImage& progress) {
    PlaneResampler plane(src, srcStride, sw, sh, dst, dstStride, dw, dh, ch, kernel);
    for (int y = 0; y < dh; ++y) {
        plane.Row(y);
        if ((y & 31) == 0) {
            progress.ReportProgress(y, dh);
            if (progress.Cancelled()) return false;
        }
    }
    return true;
}

Kernel KernelOfMode(int mode) {
    return mode == RS_BOX ? Kernel::Box : mode == RS_BICUBIC ? Kernel::Cubic : Kernel::Linear;
}

// The end of a resample: tmp's pixels with img's info block go to iDst, or
// to img without it; a transparent index of a picture that became true
// colour stays on as the same colour.
void TakeResampled(CxImage& img, CxImage& tmp, CxImage* iDst) {
    const long transIndex = img.GetTransIndex();
    const RGBQUAD transColor = img.GetTransColor();
    CxPixelOps::ReportTo(tmp, nullptr);
    CxImage* target = iDst ? iDst : &img;
    const BITMAPINFOHEADER orig = img.GetOrignHeader();
    CxPixelOps::CopyInfo(tmp, img);
    if (transIndex >= 0 && !tmp.IsIndexed()) {
        CxPixelOps::SetInfoTransColor(tmp, transColor);
        tmp.SetTransIndex(transIndex);
    }
    target->Transfer(tmp);
    if (iDst) iDst->SetOrignHeader(orig);
}

}  // namespace

namespace ximage {

bool Resample(CxImage& img, long newx, long newy, int mode, CxImage* iDst) {
    if (!img.IsValid()) {
        img.SetLastError(QStringLiteral("Resample: the image is empty"));
        return false;
    }
    if (newx <= 0 || newy <= 0) {
        img.SetLastError(QStringLiteral("Resample: invalid size %1 x %2").arg(newx).arg(newy));
        return false;
    }
    const int sw = int(img.GetWidth()), sh = int(img.GetHeight());
    if (newx == sw && newy == sh) return CxPixelOps::FinishUnchanged(img, iDst);
    const uint8_t* salpha = img.AlphaGetPointer(0, 0);
    if (!img.CheckLimits(uint64_t(newx), uint64_t(newy), 24, salpha != nullptr)) return false;
    const int dw = int(newx), dh = int(newy);
    const uint32_t bpp = img.GetBpp();
    const RGBQUAD* palette = img.GetPalette();
    CxImage tmp;
    CxPixelOps::TakeResolution(tmp, img);
    CxPixelOps::ReportTo(tmp, &img);

    if (mode == RS_NEAREST) {
        if (!tmp.Create(uint32_t(dw), uint32_t(dh), bpp)) {
            img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
            return false;
        }
        if (palette) tmp.SetPalette(palette, img.GetNumColors());
        std::vector<int> xs(static_cast<size_t>(dw));
        for (int x = 0; x < dw; ++x) xs[size_t(x)] = int((int64_t(x) * sw) / dw);
        if (salpha && !tmp.AlphaCreate()) {
            img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
            return false;
        }
        uint8_t* dalpha = tmp.AlphaGetPointer(0, 0);
        for (int y = 0; y < dh; ++y) {
            const int sy = int((int64_t(y) * sh) / dh);
            const uint8_t* s = img.GetBits(uint32_t(sy));
            uint8_t* d = tmp.GetBits(uint32_t(y));
            if (bpp == 24) {
                for (int x = 0; x < dw; ++x, d += 3) std::memcpy(d, s + size_t(xs[size_t(x)]) * 3, 3);
            } else if (bpp == 8) {
                for (int x = 0; x < dw; ++x) d[x] = s[xs[size_t(x)]];
            } else {
                for (int x = 0; x < dw; ++x) tmp.BlindSetPixelIndex(x, y, img.BlindGetPixelIndex(xs[size_t(x)], sy));
            }
            if (salpha) {
                const uint8_t* sa = salpha + size_t(sy) * size_t(sw);
                uint8_t* da = dalpha + size_t(y) * size_t(dw);
                for (int x = 0; x < dw; ++x) da[x] = sa[xs[size_t(x)]];
            }
            if ((y & 63) == 0) {
                img.ReportProgress(y, dh);
                if (img.Cancelled()) {
                    img.SetLastError(QStringLiteral("Cancelled"));
                    return false;
                }
            }
        }
    } else {
        const Kernel kernel = KernelOfMode(mode);
        // Grey ramps interpolate their indexes; other colour tables go
        // through 24 bits.
        const bool grey8 = bpp == 8 && img.IsGrayScale() && [&] {
            for (int i = 0; i < 256; ++i)
                if (palette[i].rgbRed != i) return false;
            return true;
        }();
        const CxImage* src = &img;
        CxImage widened;
        if (!grey8 && bpp != 24) {
            if (!widened.Create(uint32_t(sw), uint32_t(sh), 24)) {
                img.SetLastError(widened.GetLastError(), widened.GetLastErrorKind());
                return false;
            }
            for (int y = 0; y < sh; ++y) RowToBGR(img, uint32_t(y), widened.GetBits(uint32_t(y)));
            src = &widened;
        }
        const uint32_t outBpp = grey8 ? 8 : 24;
        if (!tmp.Create(uint32_t(dw), uint32_t(dh), outBpp)) {
            img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
            return false;
        }
        const int ch = grey8 ? 1 : 3;
        if (!ResamplePlane(src->GetBits(), src->GetEffWidth(), sw, sh, tmp.GetBits(), tmp.GetEffWidth(), dw, dh, ch,
                           kernel, tmp)) {
            img.SetLastError(QStringLiteral("Cancelled"));
            return false;
        }
        if (salpha) {
            if (!tmp.AlphaCreate() || !ResamplePlane(salpha, size_t(sw), sw, sh, tmp.AlphaGetPointer(0, 0), size_t(dw),
                                                     dw, dh, 1, kernel, tmp)) {
                if (tmp.GetLastError().isEmpty())
                    img.SetLastError(QStringLiteral("Cancelled"));
                else
                    img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
                return false;
            }
        }
    }
    img.ReportProgress(1, 1);
    TakeResampled(img, tmp, iDst);
    return true;
}

}  // namespace ximage

// ------------------------------------------------------------------ CxBandResampler

struct CxBandResampler::Plane : PlaneResampler {
    using PlaneResampler::PlaneResampler;
};

// Every mode goes band by band.
bool CxBandResampler::Fits(uint32_t width, uint32_t height, uint32_t bpp, long newx, long newy, int /*mode*/) {
    return width > 0 && height > 0 && bpp == 24 && newx > 0 && newy > 0 &&
           (newx != long(width) || newy != long(height)) &&
           CxImage::CheckDimensions(uint64_t(newx), uint64_t(newy), 24, false, nullptr);
}

bool CxBandResampler::Fits(const CxImage& src, long newx, long newy, int mode) {
    return src.IsValid() && !src.AlphaIsValid() &&
           Fits(src.GetWidth(), src.GetHeight(), src.GetBpp(), newx, newy, mode);
}

int CxBandResampler::SourceRowsPerResultRow(uint32_t height, long newy) {
    // Area averaging spans ceil(scale) + 2 rows, interpolation at most 4.
    return newy > 0 ? int((uint64_t(height) + uint64_t(newy) - 1) / uint64_t(newy)) + 4 : 4;
}

CxBandResampler::CxBandResampler(const CxImage& src, long newx, long newy, int mode)
    : m_srcStride(src.GetEffWidth()), m_sh(int(src.GetHeight())), m_next(int(newy) - 1) {
    if (!Fits(src, newx, newy, mode)) return;
    if (!m_result.Create(uint32_t(newx), uint32_t(newy), 24)) return;
    if (mode == RS_NEAREST) {
        // The rows and columns Resample picks, one source row a result row.
        const int sw = int(src.GetWidth());
        m_newHeight = int(newy);
        m_nearestColumns.resize(size_t(newx));
        for (int x = 0; x < int(newx); ++x) m_nearestColumns[size_t(x)] = int((int64_t(x) * sw) / newx);
        return;
    }
    m_plane = std::make_unique<Plane>(src.GetBits(), src.GetEffWidth(), int(src.GetWidth()), m_sh, m_result.GetBits(),
                                      m_result.GetEffWidth(), int(newx), int(newy), 3, KernelOfMode(mode));
}

CxBandResampler::~CxBandResampler() = default;

uint32_t CxBandResampler::Advance(const CxImage& src, uint32_t rowsFromTop) {
    if (!m_nearestColumns.empty()) {
        const uint32_t lowest = uint32_t(m_sh) - std::min<uint32_t>(rowsFromTop, uint32_t(m_sh));
        for (; m_next >= 0 && NearestRow(m_next) >= lowest; --m_next) {
            const uint8_t* s = src.GetBits(NearestRow(m_next));
            uint8_t* d = m_result.GetBits(uint32_t(m_next));
            for (const int x : m_nearestColumns) {
                std::memcpy(d, s + size_t(x) * 3, 3);
                d += 3;
            }
        }
        // The rows above the one the next result row takes are done with;
        // the rows still to come are not.
        const uint32_t done = m_next >= 0 ? uint32_t(m_sh) - NearestRow(m_next) - 1 : uint32_t(m_sh);
        return std::min(done, std::min<uint32_t>(rowsFromTop, uint32_t(m_sh)));
    }
    if (!m_plane) return 0;
    m_plane->SetSource(src.GetBits());
    // The result is made from its top row down, as the source arrives.
    const int lowest = m_sh - int(std::min<uint32_t>(rowsFromTop, uint32_t(m_sh)));
    for (; m_next >= 0 && m_plane->SourceStart(m_next) >= lowest; --m_next) m_plane->Row(m_next);
    return uint32_t(m_next >= 0 ? m_sh - m_plane->SourceEnd(m_next) : m_sh);
}

bool CxBandResampler::Finish(CxImage& src) {
    if (!IsValid() || int(src.GetHeight()) != m_sh || src.GetEffWidth() != m_srcStride) {
        src.SetLastError(QStringLiteral("Resample: the picture changed while it was resampled"));
        return false;
    }
    Advance(src, uint32_t(m_sh));
    m_plane.reset();
    m_nearestColumns.clear();
    // The result's header carries the resolution the source has now.
    m_result.SetXDPI(src.GetXDPI());
    m_result.SetYDPI(src.GetYDPI());
    TakeResampled(src, m_result, nullptr);
    return true;
}
