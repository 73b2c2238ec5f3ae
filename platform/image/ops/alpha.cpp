// Alpha operations of a picture: merging the plane into the pixels,
// inverting it, and building it from another picture's lightness.

#include "platform/image/ops/alpha.h"

#include "platform/image/bytes.h"
#include "platform/image/ops/depth.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ximage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
// Frees with std::free, matching the malloc that makes AlphaSet's plane, so a plane left behind by
// a cancelled loop is let go.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
}  // namespace

namespace ximage {

bool AlphaStrip(CxImage& img) {
    if (!img.IsValid()) return false;
    const int amax = img.AlphaGetMax();
    const uint8_t* alpha = img.AlphaGetPointer(0, 0);
    // No plane and full opacity: nothing to merge, and the picture is left as it is.
    if (!alpha && amax == 255) return true;
    const RGBQUAD bg = CxPixelOps::InfoTransColor(img);
    if (!alpha) {
        // Only the overall opacity: a per-colour mapping.
        uint8_t lr[256], lg[256], lb[256];
        for (int i = 0; i < 256; ++i) {
            // Rounds to nearest over the background: with amax 128, i 200 and a background red of
            // 0, (25600 + 127) / 255 gives 100.
            lr[i] = uint8_t((i * amax + bg.rgbRed * (255 - amax) + 127) / 255);
            lg[i] = uint8_t((i * amax + bg.rgbGreen * (255 - amax) + 127) / 255);
            lb[i] = uint8_t((i * amax + bg.rgbBlue * (255 - amax) + 127) / 255);
        }
        // Without a plane every pixel of one colour blends alike, so a palette map does it,
        // paletted or not.
        if (!ApplyPaletteMap(img, lr, lg, lb)) return false;
        img.AlphaSetMax(255);
        return true;
    }
    if (img.IsIndexed()) {
        // A plane gives each pixel its own blend, which a palette cannot hold, so the work is done
        // on a 24-bit copy; img is untouched until Transfer.
        CxImage raised(img);
        if (!raised.IsValid() || !IncreaseBpp(raised, 24)) {
            img.SetLastError(raised.GetLastError(), raised.GetLastErrorKind());
            return false;
        }
        // The raised copy reports its progress to, and stops with, img.
        CxPixelOps::ReportTo(raised, &img);
        // On failure the copy is dropped and img keeps its pixels and plane.
        if (!AlphaStrip(raised)) return false;
        CxPixelOps::ReportTo(raised, nullptr);
        img.Transfer(raised);
        return true;
    }
    const uint32_t w = img.GetWidth();
    CxImage tmp;
    if (!CxPixelOps::CreateLike(img, tmp, w, img.GetHeight(), 24)) return false;
    const uint32_t h = img.GetHeight();
    for (uint32_t y = 0; y < h; ++y) {
        if (img.Cancelled()) return false;
        const uint8_t* s = img.GetBits(y);
        uint8_t* d = tmp.GetBits(y);
        // The plane is w bytes per row with no padding.
        const uint8_t* a = alpha + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x, s += 3, d += 3) {
            // Scales each pixel's alpha by the overall one: alpha 255 with amax 128 gives 128.
            const int av = a[x] * amax / 255;
            d[0] = uint8_t((s[0] * av + bg.rgbBlue * (255 - av) + 127) / 255);
            d[1] = uint8_t((s[1] * av + bg.rgbGreen * (255 - av) + 127) / 255);
            d[2] = uint8_t((s[2] * av + bg.rgbRed * (255 - av) + 127) / 255);
        }
        img.ReportProgress(y + 1, h);
    }
    tmp.AlphaSetMax(255);
    // The merged picture replaces img's pixels, and no plane is carried over.
    return CxPixelOps::FinishInto(img, tmp, nullptr);
}

bool AlphaInvert(CxImage& img) {
    uint8_t* alpha = img.IsValid() ? img.AlphaGetPointer(0, 0) : nullptr;
    if (!alpha) return false;
    if (img.Cancelled()) return false;
    const size_t n = size_t(img.GetWidth()) * img.GetHeight();
    // Inverts in place: 0 becomes 255, 200 becomes 55.
    for (size_t i = 0; i < n; ++i) alpha[i] = uint8_t(255 - alpha[i]);
    img.ReportProgress(1, 1);
    return true;
}

bool AlphaSet(CxImage& img, const CxImage& from) {
    if (!img.IsValid() || !from.IsValid()) return false;
    if (from.GetWidth() != img.GetWidth() || from.GetHeight() != img.GetHeight()) {
        img.SetLastError(QStringLiteral("AlphaSet: the pictures differ in size"));
        return false;
    }
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    // Checked before the w×h plane is allocated.
    if (!img.CheckLimits(w, h, img.GetBpp(), true)) return false;
    std::unique_ptr<uint8_t, FreeDeleter> plane(static_cast<uint8_t*>(std::malloc(size_t(w) * h)));
    if (!plane) {
        img.SetLastError(QStringLiteral("AlphaSet: can't allocate memory"), CxImageError::NoMemory);
        return false;
    }
    std::vector<uint8_t> bgr(size_t(w) * 3);
    for (uint32_t y = 0; y < h; ++y) {
        if (img.Cancelled()) return false;
        RowToBGR(from, y, bgr.data());
        uint8_t* a = plane.get() + size_t(y) * w;
        // RowToBGR gives blue first, so red, green and blue are read from offsets 2, 1 and 0.
        for (uint32_t x = 0; x < w; ++x) a[x] = Luma(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
        img.ReportProgress(y + 1, h);
    }
    // Ownership passes to the picture; release keeps the deleter from freeing it.
    CxPixelOps::AdoptAlpha(img, plane.release());
    return true;
}

}  // namespace ximage
