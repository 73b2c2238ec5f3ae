// Shared row helpers of the pixel operations: the exact nearest colour of a
// colour table, and packing blue-green-red triplets back into rows.

#include "platform/image/ops/pixelops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

CxNearestColor::CxNearestColor(const RGBQUAD* pal, uint32_t count) {
    count = std::min<uint32_t>(count, 256);
    m_entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        m_entries.push_back({pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue, uint8_t(i)});
        m_byIndex[i] = m_entries.back();
    }
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.g < b.g; });
    if (count > 16) m_cellStart.assign(size_t(1) << 15, -1);
}

uint8_t CxNearestColor::Search(int r, int g, int b) const {
    if (m_entries.empty()) return 0;
    const size_t n = m_entries.size();
    // First entry with green >= g, then outwards in both directions.
    size_t hi = size_t(
        std::lower_bound(m_entries.begin(), m_entries.end(), g, [](const Entry& e, int v) { return e.g < v; }) -
        m_entries.begin());
    long lo = long(hi) - 1;
    long best = 0x7fffffff;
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
        if (!progressed) break;
    }
    return uint8_t(bestIndex);
}

uint8_t CxNearestColor::FindAnew(uint32_t key, uint8_t r, uint8_t g, uint8_t b) {
    const size_t slot = (key * 2654435761u) >> (32 - kMemoBits);
    if (m_memoKey[slot] != key) {
        m_memoKey[slot] = key;
        m_memoIndex[slot] = Lookup(r, g, b);
    }
    m_lastKey = key;
    m_lastIndex = m_memoIndex[slot];
    return m_lastIndex;
}

// Larger tables: colours are grouped in cells of 8 x 8 x 8. For each cell
// (on first use) the entries that can be nearest to some colour of the cell
// are listed: with D the distance from the cell's centre to its nearest
// entry and d the cell's half diagonal, only entries within D + 2d of the
// centre qualify. A colour then searches its cell's short list.
uint8_t CxNearestColor::Lookup(uint8_t r, uint8_t g, uint8_t b) {
    if (m_cellStart.empty()) return Search(r, g, b);
    const size_t cell = (size_t(r >> 3) << 10) | (size_t(g >> 3) << 5) | size_t(b >> 3);
    if (m_cellStart[cell] < 0) {
        const int cr = (r & ~7) + 4, cg = (g & ~7) + 4, cb = (b & ~7) + 4;  // centre (x2 below)
        long nearest = 0x7fffffff;
        for (const Entry& e : m_entries) {
            const long dr = 2 * e.r - (2 * cr - 1), dg = 2 * e.g - (2 * cg - 1), db = 2 * e.b - (2 * cb - 1);
            nearest = std::min(nearest, dr * dr + dg * dg + db * db);
        }
        // In doubled units: half diagonal 2d = 7 * sqrt(3) < 12.2.
        const double limit = std::sqrt(double(nearest)) + 2.0 * 12.2;
        const long limit2 = long(limit * limit) + 1;
        m_cellStart[cell] = int32_t(m_pool.size());
        for (const Entry& e : m_entries) {
            const long dr = 2 * e.r - (2 * cr - 1), dg = 2 * e.g - (2 * cg - 1), db = 2 * e.b - (2 * cb - 1);
            if (dr * dr + dg * dg + db * db <= limit2) m_pool.push_back(e.index);
        }
        m_cellCount[cell] = uint16_t(m_pool.size() - size_t(m_cellStart[cell]));
    }
    const uint8_t* list = m_pool.data() + m_cellStart[cell];
    const uint16_t n = m_cellCount[cell];
    long best = 0x7fffffff;
    int bestIndex = 256;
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

// ------------------------------------------------------------------- storage door

bool CxPixelOps::CreateLike(CxImage& img, CxImage& tmp, uint32_t width, uint32_t height, uint32_t bpp) {
    TakeResolution(tmp, img);
    if (!tmp.Create(width, height, bpp)) {
        img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
        return false;
    }
    tmp.CopyInfoFrom(img);
    const RGBQUAD* pal = img.GetPalette();
    if (pal && tmp.GetPalette() && tmp.GetBpp() == img.GetBpp())
        std::memcpy(tmp.GetPalette(), pal, img.GetPaletteSize());
    return true;
}

bool CxPixelOps::FinishInto(CxImage& img, CxImage& result, CxImage* iDst) {
    if (iDst && iDst != &img) {
        // The destination describes this picture's origin, like the picture
        // itself would after the operation.
        const BITMAPINFOHEADER orig = img.GetOrignHeader();
        iDst->Transfer(result);
        iDst->SetOrignHeader(orig);
        return true;
    }
    img.Transfer(result);
    return true;
}

bool CxPixelOps::FinishUnchanged(const CxImage& img, CxImage* iDst) {
    if (iDst && iDst != &img) {
        const BITMAPINFOHEADER orig = img.GetOrignHeader();
        iDst->Copy(img);
        iDst->SetOrignHeader(orig);
    }
    return true;
}

void CxPixelOps::AdoptAlpha(CxImage& img, uint8_t* plane) {
    std::free(img.m_alpha);
    img.m_alpha = plane;
}

// ------------------------------------------------------------------- rows

void CxPixelOps::PackRow(CxImage& img, uint32_t y, const uint8_t* bgr, CxNearestColor* nearest) {
    uint8_t* row = img.GetBits(y);
    const uint32_t w = img.GetWidth(), bpp = img.GetBpp();
    if (bpp == 24) {
        std::memcpy(row, bgr, size_t(w) * 3);
        return;
    }
    // Eight bits a pixel, the common case, stores its bytes straight.
    auto pack = [&](auto&& store) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = bgr + 3 * size_t(x);
            store(x, nearest ? nearest->Find(p[2], p[1], p[0]) : uint8_t(0));
        }
    };
    if (bpp == 8)
        pack([row](uint32_t x, uint8_t i) { row[x] = i; });
    else
        pack([row, bpp](uint32_t x, uint8_t i) { ximage::SetIndexAt(row, bpp, x, i); });
}
