#pragma once
// Fixtures and comparisons shared by the codec tests: small pictures with
// known content at every depth, encode/decode through memory.

#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace codectest {

// A w x h picture at bpp (1, 4, 8, 24) with a pattern that uses every
// colour-table entry; 1 bit gets black/white, 8 bits grey when `grey`,
// else a colour table; with alpha, a gradient alpha plane; `smooth` leaves
// out the fine detail of the blue channel.
inline CxImage Pattern(uint32_t w, uint32_t h, uint32_t bpp, bool grey = false, bool alpha = false,
                       bool smooth = false) {
    CxImage img;
    img.Create(w, h, bpp);
    if (bpp <= 8 && !grey && bpp > 1) {
        const uint32_t n = 1u << bpp;
        for (uint32_t i = 0; i < n; ++i)
            img.SetPaletteColor(uint8_t(i), uint8_t(i * 37 + 11), uint8_t(255 - i * 13), uint8_t(i * 91 + 3));
    }
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            if (bpp <= 8) {
                const uint32_t n = 1u << bpp;
                img.SetPixelIndex(long(x), long(y), uint8_t((x * 7 + y * 3 + (x * y) % 5) % n));
            } else {
                img.SetPixelColor(long(x), long(y),
                                  MakeRGBQuad(int((x * 255) / (w > 1 ? w - 1 : 1)), int((y * 255) / (h > 1 ? h - 1 : 1)),
                                              smooth ? 128 : int((x + y) * 37 % 256)));
            }
        }
    if (alpha) {
        img.AlphaCreate();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) img.AlphaSet(long(x), long(y), uint8_t((x * 255) / (w > 1 ? w - 1 : 1)));
    }
    return img;
}

inline QByteArray Encode(const CxImage& img, ImageFormat f, QString* error = nullptr) {
    CxImage copy(img);
    CxMemFile mem;
    if (!copy.EncodeFormat(&mem, f)) {
        if (error) *error = copy.GetLastError();
        return {};
    }
    return mem.Bytes();
}

inline bool Decode(const QByteArray& bytes, CxImage& out, ImageFormat f = ImageFormat::Unknown) {
    CxMemFile mem(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return out.DecodeFormat(&mem, f);
}

// Largest channel difference between two pictures of the same size (colour
// and, when checkAlpha, alpha); -1 when the sizes differ.
inline int MaxDiff(const CxImage& a, const CxImage& b, bool checkAlpha = false) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
    int worst = 0;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            worst = std::max({worst, std::abs(p.rgbRed - q.rgbRed), std::abs(p.rgbGreen - q.rgbGreen),
                              std::abs(p.rgbBlue - q.rgbBlue)});
            if (checkAlpha) worst = std::max(worst, std::abs(int(a.AlphaGet(x, y)) - int(b.AlphaGet(x, y))));
        }
    return worst;
}

// Mean absolute channel difference (colour only); -1 when sizes differ.
inline double MeanDiff(const CxImage& a, const CxImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
    double sum = 0;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            sum += std::abs(p.rgbRed - q.rgbRed) + std::abs(p.rgbGreen - q.rgbGreen) + std::abs(p.rgbBlue - q.rgbBlue);
        }
    return sum / (3.0 * a.GetWidth() * a.GetHeight());
}

}  // namespace codectest
