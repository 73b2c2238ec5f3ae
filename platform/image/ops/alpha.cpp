// Alpha operations of the raster class: merging the plane into the pixels,
// inverting it, and building it from another picture's lightness.

#include "platform/image/bytes.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ximage.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
}  // namespace

bool CxImage::AlphaStrip() {
    if (!IsValid()) return false;
    const int amax = m_alphaMax;
    if (!m_alpha && amax == 255) return true;
    const RGBQUAD bg = m_transColor;
    if (!m_alpha) {
        // Only the overall opacity: a per-colour mapping.
        uint8_t lr[256], lg[256], lb[256];
        for (int i = 0; i < 256; ++i) {
            lr[i] = uint8_t((i * amax + bg.rgbRed * (255 - amax) + 127) / 255);
            lg[i] = uint8_t((i * amax + bg.rgbGreen * (255 - amax) + 127) / 255);
            lb[i] = uint8_t((i * amax + bg.rgbBlue * (255 - amax) + 127) / 255);
        }
        if (!ApplyPaletteMap(lr, lg, lb)) return false;
        m_alphaMax = 255;
        return true;
    }
    if (IsIndexed()) {
        CxImage raised(*this);
        if (!raised.IsValid() || !raised.IncreaseBpp(24)) {
            SetLastError(raised.GetLastError(), raised.GetLastErrorKind());
            return false;
        }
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
            const int av = a[x] * amax / 255;
            d[0] = uint8_t((s[0] * av + bg.rgbBlue * (255 - av) + 127) / 255);
            d[1] = uint8_t((s[1] * av + bg.rgbGreen * (255 - av) + 127) / 255);
            d[2] = uint8_t((s[2] * av + bg.rgbRed * (255 - av) + 127) / 255);
        }
        ReportProgress(y + 1, h);
    }
    tmp.m_alphaMax = 255;
    return FinishInto(tmp, nullptr);
}

bool CxImage::AlphaInvert() {
    if (!IsValid() || !m_alpha) return false;
    if (Cancelled()) return false;
    const size_t n = size_t(GetWidth()) * GetHeight();
    for (size_t i = 0; i < n; ++i) m_alpha[i] = uint8_t(255 - m_alpha[i]);
    ReportProgress(1, 1);
    return true;
}

bool CxImage::AlphaSet(const CxImage& from) {
    if (!IsValid() || !from.IsValid()) return false;
    if (from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight()) {
        SetLastError(QStringLiteral("AlphaSet: the pictures differ in size"));
        return false;
    }
    const uint32_t w = GetWidth(), h = GetHeight();
    if (!CheckLimits(w, h, GetBpp(), true)) return false;
    std::unique_ptr<uint8_t, FreeDeleter> plane(static_cast<uint8_t*>(std::malloc(size_t(w) * h)));
    if (!plane) {
        SetLastError(QStringLiteral("AlphaSet: can't allocate memory"), CxImageError::NoMemory);
        return false;
    }
    std::vector<uint8_t> bgr(size_t(w) * 3);
    for (uint32_t y = 0; y < h; ++y) {
        if (Cancelled()) return false;
        ximage::RowToBGR(from, y, bgr.data());
        uint8_t* a = plane.get() + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x) a[x] = ximage::Luma(bgr[3 * x + 2], bgr[3 * x + 1], bgr[3 * x]);
        ReportProgress(y + 1, h);
    }
    std::free(m_alpha);
    m_alpha = plane.release();
    return true;
}
