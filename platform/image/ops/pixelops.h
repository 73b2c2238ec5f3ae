#pragma once
// Internal helpers of the pixel operations (the files of ops/): row
// expansion to blue-green-red triplets, packing back into paletted rows
// through an exact nearest-colour lookup, and the build-into-a-new-bitmap-
// then-transfer pattern that lets every operation stop half-way without
// touching the picture. CxPixelOps is the operations' one door into the
// picture's storage, for the little the public storage API does not give
// (the decode, which also works in a temporary picture, uses ReportTo).

#include "platform/image/ximage.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Exact nearest colour of a colour table (squared RGB distance, the lowest
// index wins ties). Small tables are searched sorted by green, outwards,
// stopping once the green distance alone is worse than the best match;
// larger tables search a short candidate list per colour cell.
class CxNearestColor {
public:
    CxNearestColor(const RGBQUAD* pal, uint32_t count);
    uint8_t Find(uint8_t r, uint8_t g, uint8_t b) {
        // Neighbouring pixels are often the same colour (a filter's
        // plateaus, a grey picture's flat areas): such a pixel takes the
        // last answer without a call.
        const uint32_t key = ((uint32_t(r) << 16) | (uint32_t(g) << 8) | b) + 1;
        return key == m_lastKey ? m_lastIndex : FindAnew(key, r, g, b);
    }
    uint32_t Count() const { return uint32_t(m_entries.size()); }

private:
    struct Entry {
        int r, g, b;
        uint8_t index;
    };
    uint8_t Search(int r, int g, int b) const;
    uint8_t FindAnew(uint32_t key, uint8_t r, uint8_t g, uint8_t b);  // through the memo below
    uint8_t Lookup(uint8_t r, uint8_t g, uint8_t b);
    std::vector<Entry> m_entries;  // sorted by green
    // Candidate lists per colour cell (larger tables only; filled lazily).
    std::vector<int32_t> m_cellStart;  // offset into m_pool, -1 = not yet listed
    std::vector<uint16_t> m_cellCount = std::vector<uint16_t>(size_t(1) << 15);
    std::vector<uint8_t> m_pool;  // colour table indices
    Entry m_byIndex[256] = {};
    // The colours already looked up, direct-mapped by a hash of the colour:
    // a picture holds far fewer colours than pixels (a grey one 256), so a
    // filter over a paletted picture finds most of its pixels here.
    static constexpr unsigned kMemoBits = 12;
    std::vector<uint32_t> m_memoKey = std::vector<uint32_t>(size_t(1) << kMemoBits);  // colour + 1; 0 = empty
    std::vector<uint8_t> m_memoIndex = std::vector<uint8_t>(size_t(1) << kMemoBits);
    uint32_t m_lastKey = 0;  // the colour asked last, as in m_memoKey
    uint8_t m_lastIndex = 0;
};

namespace ximage {

// Clamps an integer to 0..255 (in the argument's own type, so loops over
// int stay in int).
template <class T>
requires std::is_integral_v<T>
constexpr uint8_t IntToByte(T v) {
    if constexpr (std::is_signed_v<T>)
        if (v < 0) return 0;
    return uint8_t(v > 255 ? 255 : v);
}

// Applies per-channel lookup tables to the colour table of a paletted
// picture or to the rows of a true-colour one (colour.cpp).
bool ApplyPaletteMap(CxImage& img, const uint8_t* lutR, const uint8_t* lutG, const uint8_t* lutB);

}  // namespace ximage

struct CxPixelOps {
    // ------------------------------------------------------------ storage door
    // Makes tmp a width x height x bpp bitmap with img's resolution, info
    // block and (same depth) colour table, for an operation to build its
    // result in. false: the limits or memory refused it (img's last error).
    static bool CreateLike(CxImage& img, CxImage& tmp, uint32_t width, uint32_t height, uint32_t bpp);
    // The end of an operation: result's bitmap goes to iDst (which then
    // describes img's origin in its full-size header), or into img without
    // it. Always true.
    static bool FinishInto(CxImage& img, CxImage& result, CxImage* iDst);
    // The end of an operation that asks for no change: a copy of img goes
    // to iDst (describing img's origin, as FinishInto's would), img stays
    // as it is. Always true.
    static bool FinishUnchanged(const CxImage& img, CxImage* iDst);
    // Gives tmp img's resolution before tmp's bitmap is created, so that
    // the header it creates records it.
    static void TakeResolution(CxImage& tmp, const CxImage& img) {
        tmp.m_xdpi = img.m_xdpi;
        tmp.m_ydpi = img.m_ydpi;
    }
    // Copies the info block (format, resolution, transparency, encoder
    // options, last error, decode warning), not the pixels or the header.
    static void CopyInfo(CxImage& to, const CxImage& from) { to.CopyInfoFrom(from); }
    // Swaps the alpha planes of two pictures of the same size.
    static void SwapAlpha(CxImage& a, CxImage& b) { std::swap(a.m_alpha, b.m_alpha); }
    // Replaces img's alpha plane by `plane` (malloc'ed, width x height,
    // owned by img from now on).
    static void AdoptAlpha(CxImage& img, uint8_t* plane);
    // The transparent colour the info block keeps, which the operations
    // take as the background (GetTransColor gives the colour table's entry
    // for a paletted picture instead), and its setter that keeps all four
    // bytes.
    static RGBQUAD InfoTransColor(const CxImage& img) { return img.m_transColor; }
    static void SetInfoTransColor(CxImage& img, RGBQUAD c) { img.m_transColor = c; }
    // While worker (a temporary an operation or a decode works in)
    // reports progress and looks for a stop, they go to / come from owner
    // (null: itself).
    static void ReportTo(CxImage& worker, CxImage* owner) { worker.m_progressOwner = owner; }

    // ------------------------------------------------------------ rows
    // Writes width blue-green-red triplets into library row y, the reverse of
    // ximage::RowToBGR (paletted pictures through `nearest`, which must
    // describe their colour table).
    static void PackRow(CxImage& img, uint32_t y, const uint8_t* bgr, CxNearestColor* nearest);

    // Runs fn(srcRow, dstRow, y) over every library row of a 24-bit picture
    // into a new bitmap of the same size, then takes the new bitmap over
    // (alpha, colour table and info block stay). false: no pixels, no memory
    // or a stop (picture unchanged).
    template <class RowFn>
    static bool MapRows(CxImage& img, RowFn&& fn) {
        if (!img.IsValid()) return false;
        CxImage tmp;
        if (!CreateLike(img, tmp, img.GetWidth(), img.GetHeight(), img.GetBpp())) return false;
        const uint32_t h = img.GetHeight();
        for (uint32_t y = 0; y < h; ++y) {
            if (img.Cancelled()) return false;
            fn(static_cast<const uint8_t*>(img.GetBits(y)), tmp.GetBits(y), y);
            img.ReportProgress(y + 1, h);
        }
        SwapAlpha(tmp, img);
        return FinishInto(img, tmp, nullptr);
    }
};
