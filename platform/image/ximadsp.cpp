// Colour operations, depth changes, neighbourhood filters and alpha
// operations of the raster class. Per-colour mappings run on the colour table
// of paletted pictures; everything else works on blue-green-red rows (paletted
// rows are expanded and packed back through an exact nearest-colour lookup,
// so a paletted picture keeps its depth and colour table).

#include "platform/image/ximage.h"
#include "platform/image/ximapixel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// ------------------------------------------------------------------- nearest colour

namespace {
// Lets AlphaSet keep its malloc'd plane in a unique_ptr, so std::free releases it on every early
// return.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
}  // namespace

// Keeps at most 256 entries. m_byIndex is addressed by palette index, and m_entries is sorted by
// green for Search. stable_sort leaves entries with equal green in index order.
CxNearestColor::CxNearestColor(const RGBQUAD* pal, uint32_t count) {
    count = std::min<uint32_t>(count, 256);
    m_entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        m_entries.push_back({pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue, uint8_t(i)});
        m_byIndex[i] = m_entries.back();
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.g < b.g; });
    // Tables of more than 16 colours use the cell cache in Find. It has 32 x 32 x 32 cells, and -1
    // marks a cell whose list is not built yet.
    if (count > 16) m_cellStart.assign(size_t(1) << 15, -1);
}

// Gives the exact nearest entry by squared RGB distance, and a tie goes to the lowest index. The
// search walks outwards from the colour's green position on both sides. A side stops once its
// green difference alone, squared, exceeds the best distance; for example, with best 25, an entry
// 6 greens away (36 > 25) and all beyond it are skipped.
uint8_t CxNearestColor::Search(int r, int g, int b) const {
    // An empty table gives index 0.
    if (m_entries.empty()) return 0;
    const size_t n = m_entries.size();
    // First entry with green >= g, then outwards in both directions.
    size_t hi = size_t(std::lower_bound(m_entries.begin(), m_entries.end(), g,
                                        [](const Entry& e, int v) { return e.g < v; }) -
                       m_entries.begin());
    long lo = long(hi) - 1;
    long best = 0x7fffffff;
    // Starting above every real index makes the first entry considered always win.
    int bestIndex = 256;
    auto consider = [&](const Entry& e) {
        const long dr = e.r - r, dg = e.g - g, db = e.b - b;
        const long d = dr * dr + dg * dg + db * db;
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    };
    while (hi < n || lo >= 0) {
        bool progressed = false;
        if (hi < n) {
            const long dg = m_entries[hi].g - g;
            if (dg * dg <= best) {
                consider(m_entries[hi]);
                ++hi;
                progressed = true;
            } else {
                hi = n;
            }
        }
        if (lo >= 0) {
            const long dg = g - m_entries[size_t(lo)].g;
            if (dg * dg <= best) {
                consider(m_entries[size_t(lo)]);
                --lo;
                progressed = true;
            } else {
                lo = -1;
            }
        }
        // Both sides stopped in the same pass, so nothing nearer remains.
        if (!progressed) break;
    }
    return uint8_t(bestIndex);
}

// Larger tables: colours are grouped in cells of 8 x 8 x 8. For each cell
// (on first use) the entries that can be nearest to some colour of the cell
// are listed: with D the distance from the cell's centre to its nearest
// entry and d the cell's half diagonal, only entries within D + 2d of the
// centre qualify. A colour then searches its cell's short list.
uint8_t CxNearestColor::Find(uint8_t r, uint8_t g, uint8_t b) {
    if (m_cellStart.empty()) return Search(r, g, b);
    // Takes 5 bits per channel. Example: r = 200, g = 10, b = 255 gives (25 << 10) | (1 << 5) | 31
    // = 25663.
    const size_t cell = (size_t(r >> 3) << 10) | (size_t(g >> 3) << 5) | size_t(b >> 3);
    if (m_cellStart[cell] < 0) {
        // A cell covers base .. base + 7 on each axis, so its real centre is base + 3.5. In
        // doubled units that is 2 * base + 7, which equals 2 * cr - 1.
        const int cr = (r & ~7) + 4, cg = (g & ~7) + 4, cb = (b & ~7) + 4;   // centre (x2 below)
        long nearest = 0x7fffffff;
        for (const Entry& e : m_entries) {
            const long dr = 2 * e.r - (2 * cr - 1), dg = 2 * e.g - (2 * cg - 1), db = 2 * e.b - (2 * cb - 1);
            nearest = std::min(nearest, dr * dr + dg * dg + db * db);
        }
        // In doubled units: half diagonal 2d = 7 * sqrt(3) < 12.2.
        const double limit = std::sqrt(double(nearest)) + 2.0 * 12.2;
        // The truncated square is raised by 1 so that the truncation can't drop an entry right at
        // the limit.
        const long limit2 = long(limit * limit) + 1;
        // Cell lists are appended to one shared pool. Only the start offset is kept, because the
        // pool can reallocate as more cells are built.
        m_cellStart[cell] = int32_t(m_pool.size());
        for (const Entry& e : m_entries) {
            const long dr = 2 * e.r - (2 * cr - 1), dg = 2 * e.g - (2 * cg - 1), db = 2 * e.b - (2 * cb - 1);
            if (dr * dr + dg * dg + db * db <= limit2) m_pool.push_back(e.index);
        }
        // A list holds at most 256 entries, so its length fits in uint16_t.
        m_cellCount[cell] = uint16_t(m_pool.size() - size_t(m_cellStart[cell]));
    }
    const uint8_t* list = m_pool.data() + m_cellStart[cell];
    const uint16_t n = m_cellCount[cell];
    long best = 0x7fffffff;
    int bestIndex = 256;
    // Uses the same distance and the same lowest-index tie rule as Search.
    for (uint16_t i = 0; i < n; ++i) {
        const Entry& e = m_byIndex[list[i]];
        const long dr = e.r - r, dg = e.g - g, db = e.b - b;
        const long d = dr * dr + dg * dg + db * db;
        if (d < best || (d == best && e.index < bestIndex)) {
            best = d;
            bestIndex = e.index;
        }
    }
    return uint8_t(bestIndex);
}

// ------------------------------------------------------------------- rows

void CxPixelOps::ExpandRow(const CxImage& img, uint32_t y, uint8_t* bgr) {
    // 24-bit rows are copied as they are. Paletted rows are widened through the palette into blue,
    // green, red bytes, 3 per pixel.
    const uint8_t* row = img.GetBits(y);
    const uint32_t w = img.GetWidth(), bpp = img.GetBpp();
    if (bpp == 24) {
        std::memcpy(bgr, row, size_t(w) * 3);
        return;
    }
    const RGBQUAD* pal = img.GetPalette();
    const uint32_t n = img.GetNumColors();
    for (uint32_t x = 0; x < w; ++x) {
        const uint8_t i = IndexAt(row, bpp, x);
        // An index at or past the colour count has no palette entry and becomes black.
        const RGBQUAD c = i < n ? pal[i] : RGBQUAD{};
        bgr[3 * size_t(x)] = c.rgbBlue;
        bgr[3 * size_t(x) + 1] = c.rgbGreen;
        bgr[3 * size_t(x) + 2] = c.rgbRed;
    }
}

// Writes blue, green, red bytes back into row y. 24-bit rows are copied, and paletted rows get the
// nearest palette index of each pixel.
void CxPixelOps::PackRow(CxImage& img, uint32_t y, const uint8_t* bgr, CxNearestColor* nearest) {
    uint8_t* row = img.GetBits(y);
    const uint32_t w = img.GetWidth(), bpp = img.GetBpp();
    if (bpp == 24) {
        std::memcpy(row, bgr, size_t(w) * 3);
        return;
    }
    for (uint32_t x = 0; x < w; ++x) {
        const uint8_t* p = bgr + 3 * size_t(x);
        // Find takes red, green, blue, which is the reverse of the row's byte order. Without a
        // lookup, every pixel gets index 0.
        SetIndexAt(row, bpp, x, nearest ? nearest->Find(p[2], p[1], p[0]) : 0);
    }
}

namespace {

inline uint8_t Clamp255(long v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }
// The integer weights add up to 1000, and the +500 rounds to the nearest value. Example: pure red
// (255, 0, 0) gives (76245 + 500) / 1000 = 76, and white gives 255.
inline uint8_t Luminance(int r, int g, int b) { return uint8_t((r * 299 + g * 587 + b * 114 + 500) / 1000); }

// Runs fn(bgrRow, y) over every row of a picture of any depth into a new
// bitmap of the same depth and takes it over; paletted rows are expanded
// and packed back to the nearest entries of the colour table.
template <class Fn>
bool RgbRowPass(CxImage& img, Fn&& fn) {
    if (!img.IsValid()) return false;
    // For 24 bits, MapRows hands over the source row and a destination row. The source is copied
    // into the destination, and fn then edits it in place.
    if (img.GetBpp() == 24) {
        return CxPixelOps::MapRows(img, [&](const uint8_t* s, uint8_t* d, uint32_t y) {
            std::memcpy(d, s, size_t(img.GetWidth()) * 3);
            fn(d, y);
        });
    }
    // Paletted rows are read from img and packed into tmp, so img is untouched until every row is
    // done. A cancel part way through leaves img unchanged.
    CxNearestColor nearest(img.GetPalette(), img.GetNumColors());
    std::vector<uint8_t> buf(size_t(img.GetWidth()) * 3);
    CxImage tmp(img, false, false, false);
    if (!tmp.IsValid()) return false;
    const uint32_t h = img.GetHeight();
    for (uint32_t y = 0; y < h; ++y) {
        if (img.Cancelled()) return false;
        CxPixelOps::ExpandRow(img, y, buf.data());
        fn(buf.data(), y);
        CxPixelOps::PackRow(tmp, y, buf.data(), &nearest);
        img.ReportProgress(y + 1, h);
    }
    // Only the rows change; nothing can stop the operation any more.
    std::memcpy(img.GetBits(0), tmp.GetBits(0), size_t(img.GetEffWidth()) * h);
    return true;
}

// Per-channel lookup tables over a picture: the colour table of paletted
// pictures, the rows of true-colour ones.
bool ApplyLuts(CxImage& img, const uint8_t* lr, const uint8_t* lg, const uint8_t* lb) {
    if (!img.IsValid()) return false;
    // For paletted pictures, only the colour table is remapped. Pixel indices and depth stay as
    // they are, and progress is reported as one step.
    if (img.IsIndexed()) {
        if (img.Cancelled()) return false;
        RGBQUAD* pal = img.GetPalette();
        for (uint32_t i = 0; i < img.GetNumColors(); ++i) {
            pal[i].rgbRed = lr[pal[i].rgbRed];
            pal[i].rgbGreen = lg[pal[i].rgbGreen];
            pal[i].rgbBlue = lb[pal[i].rgbBlue];
        }
        img.ReportProgress(1, 1);
        return true;
    }
    const uint32_t w = img.GetWidth();
    return CxPixelOps::MapRows(img, [&](const uint8_t* s, uint8_t* d, uint32_t) {
        for (uint32_t x = 0; x < w; ++x, s += 3, d += 3) {
            // Row bytes are blue, green, red, so each channel uses its own table.
            d[0] = lb[s[0]];
            d[1] = lg[s[1]];
            d[2] = lr[s[2]];
        }
    });
}

// Applies the same table to all three channels.
bool ApplyLut(CxImage& img, const uint8_t* lut) { return ApplyLuts(img, lut, lut, lut); }

}  // namespace

bool CxImage::ApplyPaletteMap(const uint8_t* lutR, const uint8_t* lutG, const uint8_t* lutB) {
    return ApplyLuts(*this, lutR, lutG, lutB);
}

// ------------------------------------------------------------------- colour

bool CxImage::Light(long brightness, long contrast) {
    if (!IsValid()) return false;
    // Contrast scales each value about 128 by c = (100 + contrast) / 100. Example: contrast 50 and
    // brightness 10 map 200 to 72 * 1.5 + 138 = 246, and 50 to -117 + 138 = 21. Contrast -100
    // gives c = 0, so every value becomes 128 + brightness.
    brightness = std::clamp(brightness, -255L, 255L);
    contrast = std::clamp(contrast, -100L, 1000L);
    // With both set to zero, the call succeeds at once and reports no progress.
    if (brightness == 0 && contrast == 0) return true;
    const double c = (100.0 + double(contrast)) / 100.0;
    uint8_t lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = Clamp255(std::lround((i - 128) * c + 128.0 + double(brightness)));
    return ApplyLut(*this, lut);
}

bool CxImage::Gamma(float gamma) {
    if (!IsValid()) return false;
    // NaN fails gamma > 0, so NaN, infinite, non-positive and exactly 1 all leave the picture as
    // it is and return true.
    if (!(gamma > 0.0f) || !std::isfinite(gamma) || gamma == 1.0f) return true;
    const double e = 1.0 / double(gamma);
    uint8_t lut[256];
    // Computes 255 * (i / 255)^(1 / gamma). Example: with gamma 2, i = 64 gives 255 * 0.501, which
    // rounds to 128.
    for (int i = 0; i < 256; ++i) lut[i] = Clamp255(std::lround(255.0 * std::pow(i / 255.0, e)));
    return ApplyLut(*this, lut);
}

bool CxImage::ShiftRGB(long r, long g, long b) {
    if (!IsValid()) return false;
    r = std::clamp(r, -255L, 255L);
    g = std::clamp(g, -255L, 255L);
    b = std::clamp(b, -255L, 255L);
    if (r == 0 && g == 0 && b == 0) return true;
    uint8_t lr[256], lg[256], lb[256];
    // Each channel gets its own table, clamped at both ends. With r = +50, red 230 becomes 255.
    for (int i = 0; i < 256; ++i) {
        lr[i] = Clamp255(i + r);
        lg[i] = Clamp255(i + g);
        lb[i] = Clamp255(i + b);
    }
    return ApplyLuts(*this, lr, lg, lb);
}

bool CxImage::Negative() {
    uint8_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = uint8_t(255 - i);
    return ApplyLut(*this, lut);
}

namespace {
// Converts one HSL hue into one channel value. h is wrapped once into 0..1, which is enough for
// the h - 1/3 .. h + 1/3 that Colorize passes.
double HueToRgb(double m1, double m2, double h) {
    if (h < 0) h += 1.0;
    if (h > 1) h -= 1.0;
    if (6.0 * h < 1.0) return m1 + (m2 - m1) * h * 6.0;
    if (2.0 * h < 1.0) return m2;
    if (3.0 * h < 2.0) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
    return m1;
}
}  // namespace

bool CxImage::Colorize(uint8_t hue, uint8_t sat, float blend) {
    if (!IsValid()) return false;
    if (!std::isfinite(blend)) blend = 1.0f;
    const double k = std::clamp(double(blend), 0.0, 1.0);
    // The new colour depends only on the lightness (max + min of a pixel's
    // channels, 0..510): one table for the whole picture.
    std::array<std::array<uint8_t, 3>, 511> table{};
    // Hue and saturation map 0..255 onto 0..1. With saturation 0, each table entry is the grey of
    // its lightness.
    const double h = hue / 255.0, s = sat / 255.0;
    for (int sum = 0; sum <= 510; ++sum) {
        const double l = sum / 510.0;
        double r = l, g = l, b = l;
        if (s > 0) {
            // m2 and m1 are the upper and lower channel bounds for lightness l and saturation s.
            const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
            const double m1 = 2.0 * l - m2;
            r = HueToRgb(m1, m2, h + 1.0 / 3.0);
            g = HueToRgb(m1, m2, h);
            b = HueToRgb(m1, m2, h - 1.0 / 3.0);
        }
        table[size_t(sum)] = {Clamp255(std::lround(b * 255.0)), Clamp255(std::lround(g * 255.0)),
                              Clamp255(std::lround(r * 255.0))};
    }
    // The blend weight is fixed point out of 256. Example: blend 0.5 gives kb = 128, and mix(100,
    // 200) = (12800 + 25600 + 128) >> 8 = 150.
    const int kb = int(std::lround(k * 256.0));
    auto mix = [kb](int o, int n) { return uint8_t((o * (256 - kb) + n * kb + 128) >> 8); };
    auto colorize = [&](uint8_t& b, uint8_t& g, uint8_t& r) {
        const int mx = std::max({b, g, r}), mn = std::min({b, g, r});
        // mx + mn lies in 0..510, which covers the whole table.
        const auto& t = table[size_t(mx + mn)];
        b = mix(b, t[0]);
        g = mix(g, t[1]);
        r = mix(r, t[2]);
    };
    if (IsIndexed()) {
        if (Cancelled()) return false;
        // Paletted pictures are coloured through their colour table, so depth and indices stay the
        // same.
        for (uint32_t i = 0; i < GetNumColors(); ++i) colorize(m_palette[i].rgbBlue, m_palette[i].rgbGreen, m_palette[i].rgbRed);
        ReportProgress(1, 1);
        return true;
    }
    const uint32_t w = GetWidth();
    return CxPixelOps::MapRows(*this, [&](const uint8_t* s, uint8_t* d, uint32_t) {
        std::memcpy(d, s, size_t(w) * 3);
        for (uint32_t x = 0; x < w; ++x, d += 3) colorize(d[0], d[1], d[2]);
    });
}

bool CxImage::GrayScale() {
    if (!IsValid()) return false;
    // Paletted pictures keep their depth; each palette entry becomes its own luminance grey.
    if (IsIndexed()) {
        if (Cancelled()) return false;
        for (uint32_t i = 0; i < GetNumColors(); ++i) {
            RGBQUAD& c = m_palette[i];
            const uint8_t v = Luminance(c.rgbRed, c.rgbGreen, c.rgbBlue);
            c.rgbRed = c.rgbGreen = c.rgbBlue = v;
        }
        ReportProgress(1, 1);
        return true;
    }
    CxImage tmp;
    // True colour becomes a new 8-bit picture. Each pixel's index is its luminance, read from 3
    // bytes per pixel in the source.
    if (!CreateLike(tmp, GetWidth(), GetHeight(), 8)) return false;   // grey ramp colour table
    tmp.SetGrayPalette();
    const uint32_t w = GetWidth(), h = GetHeight();
    for (uint32_t y = 0; y < h; ++y) {
        if (Cancelled()) return false;
        const uint8_t* s = GetBits(y);
        uint8_t* d = tmp.GetBits(y);
        for (uint32_t x = 0; x < w; ++x, s += 3) d[x] = Luminance(s[2], s[1], s[0]);
        ReportProgress(y + 1, h);
    }
    // A transparent colour becomes the index equal to its luminance.
    if (m_transIndex >= 0) {
        const RGBQUAD t = GetTransColor();
        tmp.m_transIndex = Luminance(t.rgbRed, t.rgbGreen, t.rgbBlue);
    }
    // The alpha plane moves into the new bitmap along with the pixels.
    std::swap(tmp.m_alpha, m_alpha);
    return FinishInto(tmp, nullptr);
}

// ------------------------------------------------------------------- depth

bool CxImage::IncreaseBpp(uint32_t nbit) {
    if (!IsValid()) return false;
    // Only 4, 8 and 24 are accepted. A target that is not above the current depth returns true and
    // leaves the picture unchanged; for example, 8 to 4 changes nothing.
    if (nbit != 4 && nbit != 8 && nbit != 24) {
        m_lastError = QStringLiteral("IncreaseBpp: unsupported depth %1").arg(nbit);
        return false;
    }
    const uint32_t bpp = GetBpp();
    if (nbit <= bpp) return true;
    CxImage tmp;
    if (!CreateLike(tmp, GetWidth(), GetHeight(), nbit)) return false;
    const uint32_t w = GetWidth(), h = GetHeight();
    if (nbit < 24) {
        // Paletted to paletted keeps the colour table and each pixel's index, repacked at the
        // wider depth.
        tmp.SetPalette(m_palette, GetNumColors());
        for (uint32_t y = 0; y < h; ++y) {
            if (Cancelled()) return false;
            const uint8_t* s = GetBits(y);
            uint8_t* d = tmp.GetBits(y);
            for (uint32_t x = 0; x < w; ++x) CxPixelOps::SetIndexAt(d, nbit, x, CxPixelOps::IndexAt(s, bpp, x));
            ReportProgress(y + 1, h);
        }
    } else {
        for (uint32_t y = 0; y < h; ++y) {
            if (Cancelled()) return false;
            // 24 bits widens each row through the palette.
            CxPixelOps::ExpandRow(*this, y, tmp.GetBits(y));
            ReportProgress(y + 1, h);
        }
        // A true-colour picture keeps its transparency as a colour.
        if (m_transIndex >= 0) tmp.m_transColor = GetTransColor();
    }
    std::swap(tmp.m_alpha, m_alpha);
    return FinishInto(tmp, nullptr);
}

namespace {

// The 16 standard colours (red, green, blue).
constexpr uint8_t kStd16[16][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// 1 bit gives black and white, and 4 bits gives the 16 colours above. 8 bits gives a 6 x 6 x 6
// cube in steps of 51 (216 entries) plus 40 greys, which makes 256.
void StandardPalette(uint32_t nbit, RGBQUAD* pal) {
    if (nbit == 1) {
        pal[0] = MakeRGBQuad(0, 0, 0);
        pal[1] = MakeRGBQuad(255, 255, 255);
    } else if (nbit == 4) {
        for (int i = 0; i < 16; ++i) pal[i] = MakeRGBQuad(kStd16[i][0], kStd16[i][1], kStd16[i][2]);
    } else {
        int n = 0;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) pal[n++] = MakeRGBQuad(r * 51, g * 51, b * 51);
        for (int i = 0; i < 40; ++i) {
            // The greys skip 0 and 255, which the cube already has. Example: i = 0 gives 6, and i
            // = 39 gives 10200 / 41 = 248.
            const int v = (i + 1) * 255 / 41;
            pal[n++] = MakeRGBQuad(v, v, v);
        }
    }
}

}  // namespace

bool CxImage::DecreaseBpp(uint32_t nbit, bool errorDiffusion, const RGBQUAD* ppal, uint32_t nColors) {
    if (!IsValid()) return false;
    if (nbit != 1 && nbit != 4 && nbit != 8) {
        m_lastError = QStringLiteral("DecreaseBpp: unsupported depth %1").arg(nbit);
        return false;
    }
    const uint32_t maxColors = 1u << nbit;
    RGBQUAD pal[256] = {};
    if (ppal) {
        // nColors 0 means a full table, and larger counts are capped at 2^nbit. Entries not copied
        // stay black and can still be matched. Example: 3 colours for 4 bits leaves entries 3..15
        // black.
        const uint32_t n = nColors == 0 ? maxColors : std::min(nColors, maxColors);
        std::memcpy(pal, ppal, size_t(n) * 4);
    } else {
        StandardPalette(nbit, pal);
    }
    // Only for a 1-bit target with no given palette and no diffusion, pixels are split by
    // luminance at 128 instead of by nearest colour.
    const bool lightnessThreshold = nbit == 1 && !ppal && !errorDiffusion;

    CxImage tmp;
    if (!CreateLike(tmp, GetWidth(), GetHeight(), nbit)) return false;
    tmp.SetPalette(pal, maxColors);
    CxNearestColor nearest(pal, maxColors);
    const uint32_t w = GetWidth(), h = GetHeight();
    std::vector<uint8_t> bgr(size_t(w) * 3);
    // Floyd-Steinberg: errors of the current and the next row, one pixel of
    // margin on each side.
    std::vector<int> errCur, errNext;
    if (errorDiffusion) {
        // Column x uses slot x + 1. The margins take the writes to the left of column 0 and to the
        // right of the last column.
        errCur.assign((size_t(w) + 2) * 3, 0);
        errNext.assign((size_t(w) + 2) * 3, 0);
    }
    // Rows from the top of the picture down.
    for (uint32_t i = 0; i < h; ++i) {
        if (Cancelled()) return false;
        // Rows go from the top of the picture down, so the error spreads downwards on screen.
        const uint32_t y = h - 1 - i;
        CxPixelOps::ExpandRow(*this, y, bgr.data());
        uint8_t* d = tmp.GetBits(y);
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = bgr.data() + 3 * size_t(x);
            uint8_t idx;
            if (lightnessThreshold) {
                idx = Luminance(p[2], p[1], p[0]) >= 128 ? 1 : 0;
            } else if (errorDiffusion) {
                int* e = errCur.data() + 3 * (size_t(x) + 1);
                // Errors are stored multiplied by 16, because the weights 7, 3, 5 and 1 add up to
                // 16. They are divided when used, and the integer division truncates toward zero.
                const int b = std::clamp(p[0] + e[0] / 16, 0, 255);
                const int g = std::clamp(p[1] + e[1] / 16, 0, 255);
                const int r = std::clamp(p[2] + e[2] / 16, 0, 255);
                idx = nearest.Find(uint8_t(r), uint8_t(g), uint8_t(b));
                // The error is the gap between the adjusted colour and the palette colour chosen.
                const int diff[3] = {b - pal[idx].rgbBlue, g - pal[idx].rgbGreen, r - pal[idx].rgbRed};
                int* en = errNext.data() + 3 * (size_t(x) + 1);
                for (int c = 0; c < 3; ++c) {
                    // Shares of the error: 7/16 to the right, 3/16 below left, 5/16 below and 1/16
                    // below right.
                    e[3 + c] += diff[c] * 7;
                    en[-3 + c] += diff[c] * 3;
                    en[c] += diff[c] * 5;
                    en[3 + c] += diff[c];
                }
            } else {
                idx = nearest.Find(p[2], p[1], p[0]);
            }
            CxPixelOps::SetIndexAt(d, nbit, x, idx);
        }
        if (errorDiffusion) {
            // The next row's errors become current, and the buffer left over is cleared for the
            // row after.
            std::swap(errCur, errNext);
            std::fill(errNext.begin(), errNext.end(), 0);
        }
        ReportProgress(i + 1, h);
    }
    if (m_transIndex >= 0) {
        const RGBQUAD t = GetTransColor();
        // The transparent colour is remapped by the same rule as the pixels.
        tmp.m_transIndex = lightnessThreshold ? (Luminance(t.rgbRed, t.rgbGreen, t.rgbBlue) >= 128 ? 1 : 0)
                                              : nearest.Find(t.rgbRed, t.rgbGreen, t.rgbBlue);
    }
    std::swap(tmp.m_alpha, m_alpha);
    return FinishInto(tmp, nullptr);
}

// ------------------------------------------------------------------- noise

bool CxImage::Noise(long level, uint32_t seed) {
    if (!IsValid()) return false;
    if (level <= 0) return true;
    level = std::min(level, 255L);
    // One offset in -level .. level is added to all three channels of a pixel. Example: level 10
    // gives span 21 and offsets next() % 21 - 10. Paletted pictures are packed back to their
    // nearest colours.
    const uint32_t span = uint32_t(2 * level + 1);
    const uint32_t w = GetWidth();
    return RgbRowPass(*this, [&](uint8_t* row, uint32_t y) {
        // One generator per row, seeded from the seed and the row, so the
        // result does not depend on the order rows are visited.
        uint64_t state = (uint64_t(seed) << 32) ^ (uint64_t(y) * 0x9E3779B97F4A7C15ull) ^ 0xD1B54A32D192ED03ull;
        // Each call advances the row's state and returns the upper 32 bits of the mixed value.
        auto next = [&state]() {
            state += 0x9E3779B97F4A7C15ull;
            uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return uint32_t((z ^ (z >> 31)) >> 32);
        };
        for (uint32_t x = 0; x < w; ++x, row += 3) {
            const long n = long(next() % span) - level;
            row[0] = Clamp255(row[0] + n);
            row[1] = Clamp255(row[1] + n);
            row[2] = Clamp255(row[2] + n);
        }
    });
}

// ------------------------------------------------------------------- neighbourhood filters

namespace {

// Runs fn(rows, out, width) for every row: rows[0..k-1] are the k window rows
// from the top, each padded so that rows[j] + 3 * x is the first pixel of
// the window of column x (edges repeat the border pixels); out receives the
// blue-green-red row.
template <class Fn>
bool WindowPass(CxImage& img, long ksize, Fn&& fn) {
    if (!img.IsValid()) return false;
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const long k = ksize, half = k / 2;
    // A padded row holds w + k - 1 pixels: half on the left and k - 1 - half on the right.
    // Example: k = 3 puts one pixel on each side, and k = 4 puts 2 on the left and 1 on the right.
    const size_t padded = (size_t(w) + size_t(k) - 1) * 3;
    // Ring of expanded rows: slot (row mod k) holds library row `row`.
    std::vector<uint8_t> ring(padded * size_t(k));
    std::vector<long> held(static_cast<size_t>(k), -1L);
    // Rows outside the picture are clamped to the nearest edge row. A row is expanded only when
    // its slot holds a different row, so the next output row reuses k - 1 of the rows already
    // held.
    auto rowPtr = [&](long libRow) -> const uint8_t* {
        libRow = std::clamp(libRow, 0L, long(h) - 1);
        // A window's k consecutive rows fall into distinct slots. Clamped duplicates share a slot,
        // but they hold the same row.
        const size_t slot = size_t(libRow % k);
        uint8_t* p = ring.data() + slot * padded;
        if (held[slot] != libRow) {
            uint8_t* body = p + size_t(half) * 3;
            CxPixelOps::ExpandRow(img, uint32_t(libRow), body);
            for (long i = 0; i < half; ++i) std::memcpy(p + size_t(i) * 3, body, 3);
            const uint8_t* last = body + (size_t(w) - 1) * 3;
            for (long i = 0; i < k - 1 - half; ++i) std::memcpy(body + (size_t(w) + size_t(i)) * 3, last, 3);
            held[slot] = libRow;
        }
        return p;
    };

    const bool indexed = img.IsIndexed();
    CxImage tmp(img, false, false, false);
    if (!tmp.IsValid()) return false;
    std::unique_ptr<CxNearestColor> nearest;
    if (indexed) nearest = std::make_unique<CxNearestColor>(img.GetPalette(), img.GetNumColors());
    std::vector<uint8_t> out(size_t(w) * 3);
    std::vector<const uint8_t*> rows(static_cast<size_t>(k));
    for (uint32_t i = 0; i < h; ++i) {
        if (img.Cancelled()) return false;
        // Stored row y is display row i, and the top window row is the higher stored row. Example:
        // k = 3 and i = 0 give stored rows h (clamped to h - 1), h - 1 and h - 2.
        const long y = long(h) - 1 - long(i);   // display row i
        // Window rows from the top: display rows i - half .. i - half + k - 1.
        for (long j = 0; j < k; ++j) rows[size_t(j)] = rowPtr(y + half - j);
        // True colour is written straight into tmp; paletted output goes through out and is packed
        // to the nearest entries.
        uint8_t* dst = indexed ? out.data() : tmp.GetBits(uint32_t(y));
        fn(rows.data(), dst, w);
        if (indexed) CxPixelOps::PackRow(tmp, uint32_t(y), out.data(), nearest.get());
        img.ReportProgress(i + 1, h);
    }
    // img changes only after every row is done, so a cancel leaves it as it was.
    std::memcpy(img.GetBits(0), tmp.GetBits(0), size_t(img.GetEffWidth()) * h);
    return true;
}

// Sorts a pair without branches (min / max become conditional moves).
inline void Sort2(uint8_t& a, uint8_t& b) {
    // Leaves the smaller value in a and the larger in b.
    const uint8_t lo = std::min(a, b);
    b = std::max(a, b);
    a = lo;
}

// Median of nine values (exchange network).
inline uint8_t Median9(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t p5, uint8_t p6, uint8_t p7,
                       uint8_t p8) {
    Sort2(p1, p2); Sort2(p4, p5); Sort2(p7, p8);
    Sort2(p0, p1); Sort2(p3, p4); Sort2(p6, p7);
    Sort2(p1, p2); Sort2(p4, p5); Sort2(p7, p8);
    Sort2(p0, p3); Sort2(p5, p8); Sort2(p4, p7);
    Sort2(p3, p6); Sort2(p1, p4); Sort2(p2, p5);
    Sort2(p4, p7); Sort2(p4, p2); Sort2(p6, p4);
    Sort2(p4, p2);
    return p4;
}

// Caps the window only at the upper end; callers return early for sizes of 1 or less.
long ClampWindow(long ksize) { return std::min(ksize, CxImage::kMaxFilterSize); }

}  // namespace

// The window callbacks below see each row as a flat run of 3 * width bytes:
// channel c of column x is byte 3x + c, and the window element (j, i) of that
// byte is rows[j][3x + c + 3i].

bool CxImage::Median(long ksize) {
    if (!IsValid()) return false;
    // Size 1 or less leaves the picture as it is. Size 3 uses the fixed network, and larger sizes
    // use nth_element on all k * k values.
    if (ksize <= 1) return true;
    const long k = ClampWindow(ksize);
    if (k == 3) {
        return WindowPass(*this, 3, [](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
            const uint8_t *a = rows[0], *b = rows[1], *c = rows[2];
            const size_t n = size_t(w) * 3;
            for (size_t f = 0; f < n; ++f)
                out[f] = Median9(a[f], a[f + 3], a[f + 6], b[f], b[f + 3], b[f + 6], c[f], c[f + 3], c[f + 6]);
        });
    }
    const size_t count = size_t(k * k);
    return WindowPass(*this, k, [k, count](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
        // Sized for the largest window allowed, so no allocation happens per row.
        uint8_t v[CxImage::kMaxFilterSize * CxImage::kMaxFilterSize];
        const size_t n = size_t(w) * 3;
        for (size_t f = 0; f < n; ++f) {
            size_t m = 0;
            for (long j = 0; j < k; ++j)
                for (long i = 0; i < k; ++i) v[m++] = rows[j][f + 3 * size_t(i)];
            // For an even k, the upper of the two middle values is taken. Example: k = 4 gives 16
            // values, and element 8 is the ninth smallest.
            std::nth_element(v, v + count / 2, v + count);
            out[f] = v[count / 2];
        }
    });
}

namespace {
// Max picks dilate over erode. Each channel is taken on its own, so one output pixel can take its
// channels from different pixels.
template <bool Max>
bool MinMaxFilter(CxImage& img, long ksize) {
    if (!img.IsValid()) return false;
    if (ksize <= 1) return true;
    const long k = ClampWindow(ksize);
    return WindowPass(img, k, [k](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
        const size_t n = size_t(w) * 3;
        // Starts from window element (0, 0) and folds in every element, that one included.
        std::memcpy(out, rows[0], n);
        for (long j = 0; j < k; ++j)
            for (long i = 0; i < k; ++i) {
                const uint8_t* r = rows[j] + 3 * size_t(i);
                for (size_t f = 0; f < n; ++f) out[f] = Max ? std::max(out[f], r[f]) : std::min(out[f], r[f]);
            }
    });
}
}  // namespace

bool CxImage::Erode(long ksize) { return MinMaxFilter<false>(*this, ksize); }
bool CxImage::Dilate(long ksize) { return MinMaxFilter<true>(*this, ksize); }

bool CxImage::Filter(const long* kernel, long ksize, long divisor, long offset) {
    if (!IsValid()) return false;
    // Only odd sizes from 1 to kMaxFilterSize are accepted, so every window has a centre pixel.
    if (!kernel || ksize < 1 || ksize > kMaxFilterSize || ksize % 2 == 0) {
        m_lastError = QStringLiteral("Filter: unsupported kernel size %1").arg(ksize);
        return false;
    }
    const long k = ksize;
    // A divisor of 0 is treated as 1, and the offset is clamped to plus or minus 2^40.
    const long long div = divisor == 0 ? 1 : divisor;
    const long long off = std::clamp<long long>(offset, -(1ll << 40), 1ll << 40);
    long long maxAbs = 0;
    for (long i = 0; i < k * k; ++i) {
        if (kernel[i] > (1l << 24) || kernel[i] < -(1l << 24)) {
            m_lastError = QStringLiteral("Filter: kernel weight out of range");
            return false;
        }
        maxAbs = std::max(maxAbs, (long long)std::abs(kernel[i]));
    }
    auto clamp = [](long long v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    // 32-bit sums for any kernel a user can type; 64 bits for the rest.
    if (maxAbs * 255 * k * k < (1ll << 31) && div >= INT32_MIN && div <= INT32_MAX && off >= INT32_MIN + 256 && off <= INT32_MAX - 256) {
        std::vector<int32_t> kv(kernel, kernel + k * k);
        const int32_t d = int32_t(div), o = int32_t(off);
        std::vector<int32_t> acc;
        return WindowPass(*this, k, [&](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
            const size_t n = size_t(w) * 3;
            // The accumulator is reset for each row, and zero weights are skipped.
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
                    const int64_t v = int64_t(a[f]) + o;
                    out[f] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
                }
            } else {
                // Double division of 32-bit values truncates exactly like the
                // integer one, and vectorizes.
                const double dd = d;
                for (size_t f = 0; f < n; ++f) {
                    // The quotient truncates toward zero, like the integer division in the 64-bit
                    // path.
                    const int32_t q = int32_t(double(a[f]) / dd);
                    const int64_t v = int64_t(q) + o;
                    out[f] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
                }
            }
        });
    }
    // The 64-bit path gives the same result: the sum is divided with truncation, the offset is
    // added, and the value is clamped to 0..255.
    return WindowPass(*this, k, [&](const uint8_t* const* rows, uint8_t* out, uint32_t w) {
        const size_t n = size_t(w) * 3;
        for (size_t f = 0; f < n; ++f) {
            long long sum = 0;
            for (long j = 0; j < k; ++j)
                for (long i = 0; i < k; ++i) sum += (long long)kernel[j * k + i] * rows[j][f + 3 * size_t(i)];
            out[f] = clamp(sum / div + off);
        }
    });
}

// ------------------------------------------------------------------- alpha

bool CxImage::AlphaStrip() {
    if (!IsValid()) return false;
    // Blends each pixel over m_transColor, weighted by its alpha byte times the overall opacity
    // m_alphaMax.
    const int amax = m_alphaMax;
    if (!m_alpha && amax == 255) return true;
    const RGBQUAD bg = m_transColor;
    if (!m_alpha) {
        // Only the overall opacity: a per-colour mapping.
        uint8_t lr[256], lg[256], lb[256];
        for (int i = 0; i < 256; ++i) {
            // Example: amax 128, background red 255 and i = 0 give (0 + 32385 + 127) / 255 = 127.
            lr[i] = uint8_t((i * amax + bg.rgbRed * (255 - amax) + 127) / 255);
            lg[i] = uint8_t((i * amax + bg.rgbGreen * (255 - amax) + 127) / 255);
            lb[i] = uint8_t((i * amax + bg.rgbBlue * (255 - amax) + 127) / 255);
        }
        if (!ApplyLuts(*this, lr, lg, lb)) return false;
        m_alphaMax = 255;
        return true;
    }
    if (IsIndexed()) {
        // Paletted pictures with a plane are raised to 24 bits on a copy and stripped there. This
        // picture is replaced only if every step succeeds.
        CxImage raised(*this);
        if (!raised.IsValid() || !raised.IncreaseBpp(24)) {
            m_lastError = raised.GetLastError();
            return false;
        }
        // While stripping, the copy uses this picture's progress range and has this picture as its
        // m_progressOwner.
        raised.SetProgressRange(m_progressLow, m_progressHigh);
        raised.m_progressOwner = this;
        if (!raised.AlphaStrip()) return false;
        raised.m_progressOwner = nullptr;
        Transfer(raised);
        return true;
    }
    const uint32_t w = GetWidth();
    const uint8_t* alpha = m_alpha;
    CxImage tmp;
    if (!CreateLike(tmp, w, GetHeight(), 24)) return false;
    const uint32_t h = GetHeight();
    for (uint32_t y = 0; y < h; ++y) {
        if (Cancelled()) return false;
        const uint8_t* s = GetBits(y);
        uint8_t* d = tmp.GetBits(y);
        const uint8_t* a = alpha + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x, s += 3, d += 3) {
            // The effective alpha joins the pixel's byte and the overall opacity. Example: a = 200
            // and amax = 128 give 100.
            const int av = a[x] * amax / 255;
            d[0] = uint8_t((s[0] * av + bg.rgbBlue * (255 - av) + 127) / 255);
            d[1] = uint8_t((s[1] * av + bg.rgbGreen * (255 - av) + 127) / 255);
            d[2] = uint8_t((s[2] * av + bg.rgbRed * (255 - av) + 127) / 255);
        }
        ReportProgress(y + 1, h);
    }
    // The stripped picture is fully opaque, so its overall opacity is reset to 255.
    tmp.m_alphaMax = 255;
    return FinishInto(tmp, nullptr);
}

bool CxImage::AlphaInvert() {
    // Without an alpha plane, the call returns false.
    if (!IsValid() || !m_alpha) return false;
    if (Cancelled()) return false;
    const size_t n = size_t(GetWidth()) * GetHeight();
    for (size_t i = 0; i < n; ++i) m_alpha[i] = uint8_t(255 - m_alpha[i]);
    ReportProgress(1, 1);
    return true;
}

// Builds a new alpha plane from the luminance of from, which may have any depth. Both pictures
// must be the same size.
bool CxImage::AlphaSet(const CxImage& from) {
    if (!IsValid() || !from.IsValid()) return false;
    if (from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight()) {
        m_lastError = QStringLiteral("AlphaSet: the pictures differ in size");
        return false;
    }
    const uint32_t w = GetWidth(), h = GetHeight();
    if (!CheckDimensions(w, h, GetBpp(), true, &m_lastError)) return false;
    // The new plane is owned by plane until every row is done. A cancel or failure frees it and
    // keeps the old one.
    std::unique_ptr<uint8_t, FreeDeleter> plane(static_cast<uint8_t*>(std::malloc(size_t(w) * h)));
    if (!plane) {
        m_lastError = QStringLiteral("AlphaSet: can't allocate memory");
        return false;
    }
    std::vector<uint8_t> bgr(size_t(w) * 3);
    for (uint32_t y = 0; y < h; ++y) {
        if (Cancelled()) return false;
        CxPixelOps::ExpandRow(from, y, bgr.data());
        uint8_t* a = plane.get() + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x) a[x] = Luminance(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
        ReportProgress(y + 1, h);
    }
    // The old plane is released only once the new one is complete; freeing a null pointer does
    // nothing.
    std::free(m_alpha);
    m_alpha = plane.release();
    return true;
}
