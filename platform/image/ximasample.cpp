// Resampling: separable fixed-point filters (area average, bilinear, cubic)
// over whole rows, and a nearest-pixel path that keeps the bit depth.

#include "platform/image/ximage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Weights are fixed point with 14 fraction bits, so kOne (16384) is a weight of 1.0. Every
// accumulator starts at kOne / 2, which makes the final shift by kShift round to nearest instead
// of truncating.
constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

// Filter taps of one axis: for output i, `count[i]` weights starting at
// source index `start[i]`, stored at weights[i * maxTaps].
struct Taps {
    // Weights are stored flat with a stride of maxTaps. Only the first count[i] entries of each
    // block are filled; the rest stay 0.
    std::vector<int> start, count, weights;
    int maxTaps = 0;
};

// Box is area averaging, Linear is two-tap interpolation and Cubic is four-tap Catmull-Rom.
enum class Kernel { Box, Linear, Cubic };

// At fraction f, the distances k - f for k = -1..2 give four weights that sum to 1. At f = 0 they
// are 0, 1, 0, 0, so an output that lands exactly on a source pixel reproduces that pixel.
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
    // A box span of length scale can touch ceil(scale) + 1 pixels. The extra slot is headroom, and
    // the tap loop stops at maxTaps anyway.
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
            // The output centre is mapped to source coordinates. Example: scale 0.5 and i = 0 give
            // s = -0.25, so j0 = -1 and f = 0.75. The taps are index -1 with weight 0.25 and index
            // 0 with weight 0.75. Clamping then turns index -1 into 0, and folding merges both
            // taps into one weight of 1.0.
            const double s = (i + 0.5) * scale - 0.5;
            const int j0 = int(std::floor(s));
            const double f = s - j0;
            if (kernel == Kernel::Linear) {
                idx[0] = j0; w[0] = 1 - f;
                idx[1] = j0 + 1; w[1] = f;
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
        // Clamping can send several taps to the same index, so their weights are summed per index.
        // Because run <= n <= maxTaps, the run fits in this output's block of weights.
        std::vector<double> folded(size_t(run), 0.0);
        for (int k = 0; k < n; ++k) folded[size_t(idx[size_t(k)] - first)] += w[size_t(k)];
        // Rounding each weight separately can miss kOne. Example: three weights of 1/3 each round
        // to 5461, which sum to 16383. The missing 1 goes to the largest weight; on ties that is
        // the earliest, here the first.
        int sum = 0, big = 0;
        int* out = &t.weights[size_t(i) * size_t(t.maxTaps)];
        for (int k = 0; k < run; ++k) {
            out[k] = int(std::lround(folded[size_t(k)] * kOne));
            sum += out[k];
            if (out[k] > out[big]) big = k;
        }
        out[big] += kOne - sum;   // exact unity gain
        t.start[size_t(i)] = first;
        t.count[size_t(i)] = run;
    }
    return t;
}

// Cubic weights include negative lobes, so a sum can fall below 0 or above 255 and must be
// clamped.
inline uint8_t Clamp8(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// Horizontal pass: srcRows rows of sw*ch bytes (stride srcStride) into
// rows of dw*ch bytes (stride dstStride).
void HorizontalPass(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int rows, int dw, int ch,
                    const Taps& t) {
    // Each output pixel reads count[x] consecutive source pixels starting at start[x]. The 3-byte
    // branch keeps the channels apart. The other branch treats one byte as one pixel, which
    // matches the grey and alpha planes passed with ch 1.
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = src + size_t(y) * srcStride;
        uint8_t* d = dst + size_t(y) * dstStride;
        for (int x = 0; x < dw; ++x) {
            const int* w = &t.weights[size_t(x) * size_t(t.maxTaps)];
            const uint8_t* p = s + size_t(t.start[size_t(x)]) * size_t(ch);
            const int n = t.count[size_t(x)];
            if (ch == 3) {
                int b = kOne / 2, g = kOne / 2, r = kOne / 2;
                for (int k = 0; k < n; ++k, p += 3) {
                    b += w[k] * p[0];
                    g += w[k] * p[1];
                    r += w[k] * p[2];
                }
                d[0] = Clamp8(b >> kShift);
                d[1] = Clamp8(g >> kShift);
                d[2] = Clamp8(r >> kShift);
                d += 3;
            } else {
                int v = kOne / 2;
                for (int k = 0; k < n; ++k) v += w[k] * p[k];
                *d++ = Clamp8(v >> kShift);
            }
        }
    }
}

// Vertical pass over rows of `bytes` bytes: output row i mixes source rows
// of the taps. Returns false when cancelled.
bool VerticalPass(const uint8_t* src, size_t srcStride, uint8_t* dst, size_t dstStride, int dh, size_t bytes,
                  const Taps& t, CxImage& progress) {
    // One int accumulator per byte of a row, reused for every output row.
    std::vector<int> acc(bytes);
    for (int y = 0; y < dh; ++y) {
        const int* w = &t.weights[size_t(y) * size_t(t.maxTaps)];
        const int n = t.count[size_t(y)];
        const uint8_t* s = src + size_t(t.start[size_t(y)]) * srcStride;
        uint8_t* d = dst + size_t(y) * dstStride;
        // A single folded tap has weight exactly kOne after the unity-gain fix. The source row can
        // then be copied instead of mixed.
        if (n == 1) {
            std::memcpy(d, s, bytes);
        } else {
            std::fill(acc.begin(), acc.end(), kOne / 2);
            for (int k = 0; k < n; ++k, s += srcStride) {
                const int wk = w[k];
                int* a = acc.data();
                for (size_t i = 0; i < bytes; ++i) a[i] += wk * s[i];
            }
            for (size_t i = 0; i < bytes; ++i) d[i] = Clamp8(acc[i] >> kShift);
        }
        // Progress is reported and cancellation checked at rows 0, 32, 64 and so on.
        if ((y & 31) == 0) {
            progress.ReportProgress(y, dh);
            if (progress.Cancelled()) return false;
        }
    }
    return true;
}

// Resamples a plane of `ch` bytes per pixel.
bool ResamplePlane(const uint8_t* src, size_t srcStride, int sw, int sh, uint8_t* dst, size_t dstStride, int dw,
                   int dh, int ch, Kernel kernel, CxImage& progress) {
    // The horizontal pass runs first over all sh source rows into a packed buffer of dw * ch bytes
    // per row. The vertical pass then mixes those rows into dst. Cancellation is only checked
    // during the vertical pass.
    const Taps tx = MakeTaps(sw, dw, kernel);
    const Taps ty = MakeTaps(sh, dh, kernel);
    const size_t midStride = size_t(dw) * size_t(ch);
    std::vector<uint8_t> mid(midStride * size_t(sh));
    HorizontalPass(src, srcStride, mid.data(), midStride, sh, dw, ch, tx);
    return VerticalPass(mid.data(), midStride, dst, dstStride, dh, midStride, ty, progress);
}

}  // namespace

bool CxImage::Resample(long newx, long newy, int mode, CxImage* iDst) {
    if (!IsValid()) {
        m_lastError = QStringLiteral("Resample: the image is empty");
        return false;
    }
    if (newx <= 0 || newy <= 0) {
        m_lastError = QStringLiteral("Resample: invalid size %1 x %2").arg(newx).arg(newy);
        return false;
    }
    const int sw = int(GetWidth()), sh = int(GetHeight());
    // When the size already matches, no filtering is done. The picture is either left as it is or
    // copied into iDst, and the copy is given the source's m_orig.
    if (newx == sw && newy == sh) {
        if (iDst && iDst != this) {
            const BITMAPINFOHEADER orig = m_orig;
            iDst->Copy(*this);
            iDst->m_orig = orig;
        }
        return true;
    }
    QString err;
    // The limit is checked for 24 bits, the deepest output either path can make.
    if (!CheckDimensions(uint64_t(newx), uint64_t(newy), 24, AlphaIsValid(), &err)) {
        m_lastError = err;
        return false;
    }
    const int dw = int(newx), dh = int(newy);
    CxImage tmp;
    tmp.m_xdpi = m_xdpi;
    tmp.m_ydpi = m_ydpi;
    // tmp carries the progress reports. The link back to this picture is cleared before tmp is
    // handed over.
    tmp.m_progressOwner = this;

    if (mode == RS_NEAREST) {
        if (!tmp.Create(uint32_t(dw), uint32_t(dh), GetBpp())) {
            m_lastError = tmp.GetLastError();
            return false;
        }
        if (m_palette) tmp.SetPalette(m_palette, GetNumColors());
        std::vector<int> xs(static_cast<size_t>(dw));
        // Each output column maps to floor(x * sw / dw), computed in 64 bits. Example: sw 3 and dw
        // 5 give source columns 0, 0, 1, 1, 2.
        for (int x = 0; x < dw; ++x) xs[size_t(x)] = int((int64_t(x) * sw) / dw);
        if (m_alpha && !tmp.AlphaCreate()) {
            m_lastError = tmp.GetLastError();
            return false;
        }
        for (int y = 0; y < dh; ++y) {
            const int sy = int((int64_t(y) * sh) / dh);
            const uint8_t* s = GetBits(uint32_t(sy));
            uint8_t* d = tmp.GetBits(uint32_t(y));
            // 24- and 8-bit rows are copied as bytes. Other depths go pixel by pixel through the
            // index accessors, so packed 1- and 4-bit rows keep their depth.
            if (GetBpp() == 24) {
                for (int x = 0; x < dw; ++x, d += 3) std::memcpy(d, s + size_t(xs[size_t(x)]) * 3, 3);
            } else if (GetBpp() == 8) {
                for (int x = 0; x < dw; ++x) d[x] = s[xs[size_t(x)]];
            } else {
                for (int x = 0; x < dw; ++x) tmp.BlindSetPixelIndex(x, y, BlindGetPixelIndex(xs[size_t(x)], sy));
            }
            if (m_alpha) {
                const uint8_t* sa = m_alpha + size_t(sy) * size_t(sw);
                uint8_t* da = tmp.m_alpha + size_t(y) * size_t(dw);
                for (int x = 0; x < dw; ++x) da[x] = sa[xs[size_t(x)]];
            }
            if ((y & 63) == 0) {
                ReportProgress(y, dh);
                if (Cancelled()) {
                    m_lastError = QStringLiteral("Cancelled");
                    return false;
                }
            }
        }
    } else {
        // Any mode other than RS_BOX or RS_BICUBIC filters bilinearly.
        const Kernel kernel = mode == RS_BOX ? Kernel::Box : mode == RS_BICUBIC ? Kernel::Cubic : Kernel::Linear;
        // Grey ramps interpolate their indexes; other colour tables go
        // through 24 bits.
        const bool grey8 = GetBpp() == 8 && IsGrayScale() && [&] {
            for (int i = 0; i < 256; ++i)
                if (m_palette[i].rgbRed != i) return false;
            return true;
        }();
        const CxImage* src = this;
        CxImage widened;
        // Every other depth and colour table is expanded pixel by pixel into a 24-bit BGR copy.
        // The result is therefore true colour.
        if (!grey8 && GetBpp() != 24) {
            if (!widened.Create(uint32_t(sw), uint32_t(sh), 24)) {
                m_lastError = widened.GetLastError();
                return false;
            }
            for (int y = 0; y < sh; ++y) {
                uint8_t* d = widened.GetBits(uint32_t(y));
                for (int x = 0; x < sw; ++x, d += 3) {
                    const RGBQUAD c = BlindGetPixelColor(x, y, false);
                    d[0] = c.rgbBlue; d[1] = c.rgbGreen; d[2] = c.rgbRed;
                }
            }
            src = &widened;
        }
        const uint32_t outBpp = grey8 ? 8 : 24;
        if (!tmp.Create(uint32_t(dw), uint32_t(dh), outBpp)) {
            m_lastError = tmp.GetLastError();
            return false;
        }
        const int ch = grey8 ? 1 : 3;
        if (!ResamplePlane(src->GetBits(), src->GetEffWidth(), sw, sh, tmp.GetBits(), tmp.GetEffWidth(), dw, dh, ch,
                           kernel, tmp)) {
            m_lastError = QStringLiteral("Cancelled");
            return false;
        }
        // Alpha is its own plane of one byte per pixel with stride equal to the width. It is
        // filtered with the same kernel as the colours.
        if (m_alpha) {
            if (!tmp.AlphaCreate() ||
                !ResamplePlane(m_alpha, size_t(sw), sw, sh, tmp.m_alpha, size_t(dw), dw, dh, 1, kernel, tmp)) {
                // An empty error text on tmp means AlphaCreate succeeded, so the failure was a
                // cancellation.
                m_lastError = tmp.GetLastError().isEmpty() ? QStringLiteral("Cancelled") : tmp.GetLastError();
                return false;
            }
        }
    }
    ReportProgress(1, 1);

    // Carry the info block; a transparent index of a picture that became
    // true colour stays on as the same colour.
    const long transIndex = m_transIndex;
    const RGBQUAD transColor = GetTransColor();
    tmp.m_progressOwner = nullptr;
    CxImage* target = iDst ? iDst : this;
    const BITMAPINFOHEADER orig = m_orig;
    const ImageFormat format = m_format;
    {
        // CopyInfoFrom copies the source's whole info, header included. tmp's own header, which
        // has the new size and depth, is put back over it.
        BITMAPINFOHEADER h = tmp.m_head;
        tmp.CopyInfoFrom(*this);
        tmp.m_head = h;
    }
    tmp.m_format = format;
    if (transIndex >= 0 && !tmp.IsIndexed()) {
        tmp.m_transColor = transColor;
        tmp.m_transIndex = transIndex;
    }
    // With no iDst, the result replaces this picture. Otherwise iDst receives it and also the
    // source's m_orig.
    target->Transfer(tmp);
    if (iDst) iDst->m_orig = orig;
    return true;
}
