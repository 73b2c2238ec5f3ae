// Noise and neighbourhood filters of a picture. They work on
// blue-green-red rows; paletted rows are expanded and packed back through an
// exact nearest-colour lookup, so a paletted picture keeps its depth and
// colour table.

#include "platform/image/ops/filters.h"

#include "platform/image/bytes.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ximage.h"
#include "platform/sync/cpus.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Runs fn(bgrRow, y) over every row of a picture of any depth into a new
// bitmap of the same depth and takes it over; paletted rows are expanded
// and packed back to the nearest entries of the colour table.
template <class Fn>
bool RgbRowPass(CxImage& img, Fn&& fn) {
    if (!img.IsValid()) return false;
    if (img.GetBpp() == 24) {
        return CxPixelOps::MapRows(img, [&](const uint8_t* s, uint8_t* d, uint32_t y) {
            std::memcpy(d, s, size_t(img.GetWidth()) * 3);
            fn(d, y);
        });
    }
    CxNearestColor nearest(img.GetPalette(), img.GetNumColors());
    std::vector<uint8_t> buf(size_t(img.GetWidth()) * 3);
    CxImage tmp(img, false, false, false);
    if (!tmp.IsValid()) return false;
    const uint32_t h = img.GetHeight();
    for (uint32_t y = 0; y < h; ++y) {
        if (img.Cancelled()) return false;
        ximage::RowToBGR(img, y, buf.data());
        fn(buf.data(), y);
        CxPixelOps::PackRow(tmp, y, buf.data(), &nearest);
        img.ReportProgress(y + 1, h);
    }
    // Only the rows change; nothing can stop the operation any more.
    std::memcpy(img.GetBits(0), tmp.GetBits(0), size_t(img.GetEffWidth()) * h);
    return true;
}

}  // namespace

namespace ximage {

bool Noise(CxImage& img, long level, uint32_t seed) {
    if (!img.IsValid()) return false;
    if (level <= 0) return true;
    level = std::min(level, 255L);
    const uint32_t span = uint32_t(2 * level + 1);
    const uint32_t w = img.GetWidth();
    return RgbRowPass(img, [&](uint8_t* row, uint32_t y) {
        // One generator per row, seeded from the seed and the row, so the
        // result does not depend on the order rows are visited.
        uint64_t state = (uint64_t(seed) << 32) ^ (uint64_t(y) * 0x9E3779B97F4A7C15ull) ^ 0xD1B54A32D192ED03ull;
        auto next = [&state]() {
            state += 0x9E3779B97F4A7C15ull;
            uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return uint32_t((z ^ (z >> 31)) >> 32);
        };
        for (uint32_t x = 0; x < w; ++x, row += 3) {
            const long n = long(next() % span) - level;
            row[0] = IntToByte(row[0] + n);
            row[1] = IntToByte(row[1] + n);
            row[2] = IntToByte(row[2] + n);
        }
    });
}

}  // namespace ximage

// ------------------------------------------------------------------- neighbourhood filters

namespace {

// Runs fn(rows, out, width) for every row: rows[0..k-1] are the k window rows
// from the top, each padded so that rows[j] + 3 * x is the first pixel of
// the window of column x (edges repeat the border pixels); out receives the
// blue-green-red row. A large true-colour picture is cut into bands of rows
// that run side by side, one per usable processor, each reading the picture
// and writing its own rows of the result, so the result does not depend on
// the number of bands; fn is then called from several threads at once and
// keeps no state but its own thread's. The calling thread's band looks
// for the picture's stop and reports progress for all.
template <class Fn>
bool WindowPass(CxImage& img, long ksize, Fn&& fn) {
    if (!img.IsValid()) return false;
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const long k = ksize, half = k / 2;
    const size_t padded = (size_t(w) + size_t(k) - 1) * 3;

    const bool indexed = img.IsIndexed();
    CxImage tmp(img, false, false, false);
    if (!tmp.IsValid()) return false;
    std::unique_ptr<CxNearestColor> nearest;
    if (indexed) nearest = std::make_unique<CxNearestColor>(img.GetPalette(), img.GetNumColors());
    std::atomic<bool> stop{false};

    // Display rows [first, last) into tmp.
    auto band = [&](uint32_t first, uint32_t last, bool lead) {
        // Ring of expanded rows: slot (row mod k) holds library row `row`.
        std::vector<uint8_t> ring(padded * size_t(k));
        std::vector<long> held(static_cast<size_t>(k), -1L);
        auto rowPtr = [&](long libRow) -> const uint8_t* {
            libRow = std::clamp(libRow, 0L, long(h) - 1);
            const size_t slot = size_t(libRow % k);
            uint8_t* p = ring.data() + slot * padded;
            if (held[slot] != libRow) {
                uint8_t* body = p + size_t(half) * 3;
                ximage::RowToBGR(img, uint32_t(libRow), body);
                for (long i = 0; i < half; ++i) std::memcpy(p + size_t(i) * 3, body, 3);
                const uint8_t* last = body + (size_t(w) - 1) * 3;
                for (long i = 0; i < k - 1 - half; ++i) std::memcpy(body + (size_t(w) + size_t(i)) * 3, last, 3);
                held[slot] = libRow;
            }
            return p;
        };
        std::vector<uint8_t> out(indexed ? size_t(w) * 3 : 0);
        std::vector<const uint8_t*> rows(static_cast<size_t>(k));
        const uint64_t span = last - first;
        for (uint32_t i = first; i < last; ++i) {
            if (lead ? img.Cancelled() : stop.load(std::memory_order_relaxed)) {
                stop = true;
                return false;
            }
            const long y = long(h) - 1 - long(i);  // display row i
            // Window rows from the top: display rows i - half .. i - half + k - 1.
            for (long j = 0; j < k; ++j) rows[size_t(j)] = rowPtr(y + half - j);
            uint8_t* dst = indexed ? out.data() : tmp.GetBits(uint32_t(y));
            fn(rows.data(), dst, w);
            if (indexed) CxPixelOps::PackRow(tmp, uint32_t(y), out.data(), nearest.get());
            if (lead) img.ReportProgress(int64_t((i - first + 1) * uint64_t(h) / span), h);
        }
        return true;
    };

    // Bands of at least 256 rows, and only for true colour (the colour
    // lookup of paletted rows is the calling thread's own).
    constexpr uint32_t kMinBandRows = 256;
    const uint32_t bands = indexed || img.GetBpp() != 24
                               ? 1u
                               : std::clamp(std::min(uint32_t(UsableCpuCount()), h / kMinBandRows), 1u, 16u);
    std::vector<std::thread> helpers;
    helpers.reserve(bands - 1);
    for (uint32_t b = 1; b < bands; ++b)
        helpers.emplace_back(
            [&, b] { band(uint32_t(uint64_t(h) * b / bands), uint32_t(uint64_t(h) * (b + 1) / bands), false); });
    const bool ok = band(0, uint32_t(uint64_t(h) / bands), true);
    if (!ok) stop = true;
    for (std::thread& t : helpers) t.join();
    if (!ok || stop) return false;
    std::memcpy(img.GetBits(0), tmp.GetBits(0), size_t(img.GetEffWidth()) * h);
    return true;
}

// Sorts a pair without branches (min / max become conditional moves).
inline void Sort2(uint8_t& a, uint8_t& b) {
    const uint8_t lo = std::min(a, b);
    b = std::max(a, b);
    a = lo;
}

// Median of nine values (exchange network).
inline uint8_t Median9(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t p5, uint8_t p6, uint8_t p7,
                       uint8_t p8) {
    Sort2(p1, p2);
    Sort2(p4, p5);
    Sort2(p7, p8);
    Sort2(p0, p1);
    Sort2(p3, p4);
    Sort2(p6, p7);
    Sort2(p1, p2);
    Sort2(p4, p5);
    Sort2(p7, p8);
    Sort2(p0, p3);
    Sort2(p5, p8);
    Sort2(p4, p7);
    Sort2(p3, p6);
    Sort2(p1, p4);
    Sort2(p2, p5);
    Sort2(p4, p7);
    Sort2(p4, p2);
    Sort2(p6, p4);
    Sort2(p4, p2);
    return p4;
}

long ClampWindow(long ksize) { return std::min(ksize, ximage::kMaxFilterSize); }

// The window callbacks below see each row as a flat run of 3 * width bytes:
// channel c of column x is byte 3x + c, and the window element (j, i) of that
// byte is rows[j][3x + c + 3i].

template <bool Max>
bool MinMaxFilter(CxImage& img, long ksize) {
    if (!img.IsValid()) return false;
    if (ksize <= 1) return true;
    const long k = ClampWindow(ksize);
    return WindowPass(img, k, [k](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
        const size_t n = size_t(w) * 3;
        std::memcpy(out, rows[0], n);
        for (long j = 0; j < k; ++j)
            for (long i = 0; i < k; ++i) {
                const uint8_t* r = rows[j] + 3 * size_t(i);
                for (size_t f = 0; f < n; ++f) out[f] = Max ? std::max(out[f], r[f]) : std::min(out[f], r[f]);
            }
    });
}

}  // namespace

namespace ximage {

bool Median(CxImage& img, long ksize) {
    if (!img.IsValid()) return false;
    if (ksize <= 1) return true;
    const long k = ClampWindow(ksize);
    if (k == 3) {
        return WindowPass(img, 3, [](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
            const uint8_t *a = rows[0], *b = rows[1], *c = rows[2];
            const size_t n = size_t(w) * 3;
            for (size_t f = 0; f < n; ++f)
                out[f] = Median9(a[f], a[f + 3], a[f + 6], b[f], b[f + 3], b[f + 6], c[f], c[f + 3], c[f + 6]);
        });
    }
    const size_t count = size_t(k * k);
    return WindowPass(img, k, [k, count](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
        uint8_t v[kMaxFilterSize * kMaxFilterSize];
        const size_t n = size_t(w) * 3;
        for (size_t f = 0; f < n; ++f) {
            size_t m = 0;
            for (long j = 0; j < k; ++j)
                for (long i = 0; i < k; ++i) v[m++] = rows[j][f + 3 * size_t(i)];
            std::nth_element(v, v + count / 2, v + count);
            out[f] = v[count / 2];
        }
    });
}

bool Erode(CxImage& img, long ksize) { return MinMaxFilter<false>(img, ksize); }
bool Dilate(CxImage& img, long ksize) { return MinMaxFilter<true>(img, ksize); }

bool Filter(CxImage& img, const long* kernel, long ksize, long divisor, long offset) {
    if (!img.IsValid()) return false;
    if (!kernel || ksize < 1 || ksize > kMaxFilterSize || ksize % 2 == 0) {
        img.SetLastError(QStringLiteral("Filter: unsupported kernel size %1").arg(ksize));
        return false;
    }
    const long k = ksize;
    const long long div = divisor == 0 ? 1 : divisor;
    const long long off = std::clamp<long long>(offset, -(1ll << 40), 1ll << 40);
    long long maxAbs = 0;
    for (long i = 0; i < k * k; ++i) {
        if (kernel[i] > (1l << 24) || kernel[i] < -(1l << 24)) {
            img.SetLastError(QStringLiteral("Filter: kernel weight out of range"));
            return false;
        }
        maxAbs = std::max(maxAbs, (long long)std::abs(kernel[i]));
    }
    // 32-bit sums for any kernel a user can type; 64 bits for the rest.
    if (maxAbs * 255 * k * k < (1ll << 31) && div >= INT32_MIN && div <= INT32_MAX && off >= INT32_MIN + 256 &&
        off <= INT32_MAX - 256) {
        std::vector<int32_t> kv(kernel, kernel + k * k);
        const int32_t d = int32_t(div), o = int32_t(off);
        return WindowPass(img, k, [&](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
            const size_t n = size_t(w) * 3;
            // The sums of a row, one buffer per thread (rows run in bands).
            thread_local std::vector<int32_t> acc;
            acc.assign(n, 0);
            int32_t* a = acc.data();
            for (long j = 0; j < k; ++j)
                for (long i = 0; i < k; ++i) {
                    const int32_t kw = kv[size_t(j * k + i)];
                    if (kw == 0) continue;
                    const uint8_t* r = rows[j] + 3 * size_t(i);
                    for (size_t f = 0; f < n; ++f) a[f] += kw * r[f];
                }
            if (d == 1) {
                for (size_t f = 0; f < n; ++f) {
                    out[f] = IntToByte(int64_t(a[f]) + o);
                }
            } else {
                // Double division of 32-bit values truncates exactly like the
                // integer one, and vectorizes.
                const double dd = d;
                for (size_t f = 0; f < n; ++f) {
                    const int32_t q = int32_t(double(a[f]) / dd);
                    out[f] = IntToByte(int64_t(q) + o);
                }
            }
        });
    }
    return WindowPass(img, k, [&](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
        const size_t n = size_t(w) * 3;
        for (size_t f = 0; f < n; ++f) {
            long long sum = 0;
            for (long j = 0; j < k; ++j)
                for (long i = 0; i < k; ++i) sum += (long long)kernel[j * k + i] * rows[j][f + 3 * size_t(i)];
            out[f] = IntToByte(sum / div + off);
        }
    });
}

}  // namespace ximage
