// Depth changes of a picture: raising to more bits per pixel, and
// lowering to a colour table with optional error diffusion.

#include "platform/image/ops/depth.h"

#include "platform/image/bytes.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// The 16 standard colours (red, green, blue).
constexpr uint8_t kStd16[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Fills the default table for nbit; pal must hold 256 entries when nbit is neither 1 nor 4. For 8
// bits the first 216 entries form a 6x6x6 cube in steps of 51 (entry r*36 + g*6 + b), and 40 greys
// strictly between black and white follow.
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
            // In integer division, i 0 gives 255 / 41 = 6 and i 39 gives 40 * 255 / 41 = 248.
            const int v = (i + 1) * 255 / 41;
            pal[n++] = MakeRGBQuad(v, v, v);
        }
    }
}

}  // namespace

namespace ximage {

bool IncreaseBpp(CxImage& img, uint32_t nbit) {
    if (!img.IsValid()) return false;
    if (nbit != 4 && nbit != 8 && nbit != 24) {
        img.SetLastError(QStringLiteral("IncreaseBpp: unsupported depth %1").arg(nbit));
        return false;
    }
    const uint32_t bpp = img.GetBpp();
    // A request for the same or a lower depth changes nothing and succeeds.
    if (nbit <= bpp) return true;
    CxImage tmp;
    if (!CxPixelOps::CreateLike(img, tmp, img.GetWidth(), img.GetHeight(), nbit)) return false;
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    if (nbit < 24) {
        // Index to wider index: the colour table is copied and each index keeps its value; only
        // its width changes from bpp to nbit bits.
        tmp.SetPalette(img.GetPalette(), img.GetNumColors());
        for (uint32_t y = 0; y < h; ++y) {
            // Cancelling leaves img as it was, because only tmp has been written.
            if (img.Cancelled()) return false;
            const uint8_t* s = img.GetBits(y);
            uint8_t* d = tmp.GetBits(y);
            for (uint32_t x = 0; x < w; ++x) SetIndexAt(d, nbit, x, IndexAt(s, bpp, x));
            img.ReportProgress(y + 1, h);
        }
    } else {
        for (uint32_t y = 0; y < h; ++y) {
            if (img.Cancelled()) return false;
            // A source of any depth is expanded into the blue-green-red rows of the 24-bit bitmap.
            RowToBGR(img, y, tmp.GetBits(y));
            img.ReportProgress(y + 1, h);
        }
        // A true-colour picture keeps its transparency as a colour.
        if (img.GetTransIndex() >= 0) CxPixelOps::SetInfoTransColor(tmp, img.GetTransColor());
    }
    CxPixelOps::SwapAlpha(tmp, img);
    return CxPixelOps::FinishInto(img, tmp, nullptr);
}

bool MapToPalette(const CxImage& img, const RGBQUAD* pal, uint32_t nColors, bool errorDiffusion,
                  const std::function<void(uint32_t top, const uint8_t* indexes)>& row) {
    if (!img.IsValid() || !pal || nColors == 0) return false;
    // Indexes are single bytes, so at most 256 colours can be named.
    nColors = std::min(nColors, 256u);
    CxNearestColor nearest(pal, nColors);
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    std::vector<uint8_t> bgr(size_t(w) * 3), indexes(w);
    // Floyd-Steinberg: errors of the current and the next row, one pixel of
    // margin on each side.
    std::vector<int> errCur, errNext;
    if (errorDiffusion) {
        errCur.assign((size_t(w) + 2) * 3, 0);
        errNext.assign((size_t(w) + 2) * 3, 0);
    }
    // Rows from the top of the picture down.
    for (uint32_t i = 0; i < h; ++i) {
        if (img.Cancelled()) return false;
        // Library rows are stored bottom first, so top row i is library row h - 1 - i.
        RowToBGR(img, h - 1 - i, bgr.data());
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = bgr.data() + 3 * size_t(x);
            if (!errorDiffusion) {
                indexes[x] = nearest.Find(p[2], p[1], p[0]);
                continue;
            }
            // Errors are kept at 16 times their size and divided when read. The slot is x + 1
            // because of the left margin.
            int* e = errCur.data() + 3 * (size_t(x) + 1);
            const int b = std::clamp(p[0] + e[0] / 16, 0, 255);
            const int g = std::clamp(p[1] + e[1] / 16, 0, 255);
            const int r = std::clamp(p[2] + e[2] / 16, 0, 255);
            // The nearest colour is chosen for the pixel after its error is added and clamped, and
            // the new error is measured from that clamped value.
            const uint8_t idx = nearest.Find(uint8_t(r), uint8_t(g), uint8_t(b));
            indexes[x] = idx;
            const int diff[3] = {b - pal[idx].rgbBlue, g - pal[idx].rgbGreen, r - pal[idx].rgbRed};
            int* en = errNext.data() + 3 * (size_t(x) + 1);
            for (int c = 0; c < 3; ++c) {
                // The weights 7 (right, same row), 3 (below left), 5 (below) and 1 (below right)
                // add up to 16. Example: a difference of 4 puts 28 to the right, which adds 28 /
                // 16 = 1 there.
                e[3 + c] += diff[c] * 7;
                en[-3 + c] += diff[c] * 3;
                en[c] += diff[c] * 5;
                en[3 + c] += diff[c];
            }
        }
        if (errorDiffusion) {
            // The next row's errors become current, and the buffer for the row after that is
            // cleared.
            std::swap(errCur, errNext);
            std::fill(errNext.begin(), errNext.end(), 0);
        }
        // The callback runs once per row, top first. A cancel stops before the later rows, and
        // rows already handed over stay written.
        row(i, indexes.data());
    }
    return true;
}

bool DecreaseBpp(CxImage& img, uint32_t nbit, bool errorDiffusion, const RGBQUAD* ppal, uint32_t nColors) {
    if (!img.IsValid()) return false;
    if (nbit != 1 && nbit != 4 && nbit != 8) {
        img.SetLastError(QStringLiteral("DecreaseBpp: unsupported depth %1").arg(nbit));
        return false;
    }
    const uint32_t maxColors = 1u << nbit;
    RGBQUAD pal[256] = {};
    if (ppal) {
        // A supplied table is cut to 2^nbit entries, and nColors 0 means 2^nbit. Example: nbit 4
        // with 20 colours copies 16. Entries not supplied stay zeroed and still take part in the
        // nearest search, since all maxColors entries are searched.
        const uint32_t n = nColors == 0 ? maxColors : std::min(nColors, maxColors);
        std::memcpy(pal, ppal, size_t(n) * 4);
    } else {
        StandardPalette(nbit, pal);
    }
    // Only 1-bit output without a table or diffusion uses the luma threshold. It gives index 1
    // (white in the default table) for luma 128 and above.
    const bool lightnessThreshold = nbit == 1 && !ppal && !errorDiffusion;

    CxImage tmp;
    if (!CxPixelOps::CreateLike(img, tmp, img.GetWidth(), img.GetHeight(), nbit)) return false;
    tmp.SetPalette(pal, maxColors);
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    if (lightnessThreshold) {
        std::vector<uint8_t> bgr(size_t(w) * 3);
        for (uint32_t i = 0; i < h; ++i) {
            if (img.Cancelled()) return false;
            const uint32_t y = h - 1 - i;
            RowToBGR(img, y, bgr.data());
            uint8_t* d = tmp.GetBits(y);
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* p = bgr.data() + 3 * size_t(x);
                SetIndexAt(d, nbit, x, Luma(p[2], p[1], p[0]) >= 128 ? 1 : 0);
            }
            img.ReportProgress(i + 1, h);
        }
    } else if (!MapToPalette(img, pal, maxColors, errorDiffusion, [&](uint32_t top, const uint8_t* indexes) {
                   uint8_t* d = tmp.GetBits(h - 1 - top);
                   for (uint32_t x = 0; x < w; ++x) SetIndexAt(d, nbit, x, indexes[x]);
                   img.ReportProgress(top + 1, h);
               })) {
        return false;
    }
    if (img.GetTransIndex() >= 0) {
        CxNearestColor nearest(pal, maxColors);
        const RGBQUAD t = img.GetTransColor();
        // The transparent colour is mapped by the same rule as undiffused pixels, so its index
        // matches theirs.
        tmp.SetTransIndex(lightnessThreshold ? (Luma(t.rgbRed, t.rgbGreen, t.rgbBlue) >= 128 ? 1 : 0)
                                             : nearest.Find(t.rgbRed, t.rgbGreen, t.rgbBlue));
    }
    CxPixelOps::SwapAlpha(tmp, img);
    return CxPixelOps::FinishInto(img, tmp, nullptr);
}

}  // namespace ximage
