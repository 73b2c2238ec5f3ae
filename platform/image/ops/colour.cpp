// Colour operations of a picture. Per-colour mappings run on the
// colour table of paletted pictures and on the rows of true-colour ones.

#include "platform/image/ops/colour.h"

#include "platform/image/bytes.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Per-channel lookup tables over a picture: the colour table of paletted
// pictures, the rows of true-colour ones.
bool ApplyLuts(CxImage& img, const uint8_t* lr, const uint8_t* lg, const uint8_t* lb) {
    // Negative has no check of its own and relies on this one to refuse an invalid picture.
    if (!img.IsValid()) return false;
    // A paletted picture changes only its colour table and its pixel indexes stay, so the cancel
    // check and the progress report (1 of 1) happen once.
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
    // True-colour rows hold blue, green, red in that byte order, so lb maps byte 0 and lr byte 2;
    // the callback fills all w pixels of d.
    return CxPixelOps::MapRows(img, [&](const uint8_t* s, uint8_t* d, uint32_t) {
        for (uint32_t x = 0; x < w; ++x, s += 3, d += 3) {
            d[0] = lb[s[0]];
            d[1] = lg[s[1]];
            d[2] = lr[s[2]];
        }
    });
}

bool ApplyLut(CxImage& img, const uint8_t* lut) { return ApplyLuts(img, lut, lut, lut); }

// The hue h is wrapped once into 0..1 and picks one of four pieces of the ramp between m1 and m2.
// Example with m1 0 and m2 1: h 0 gives 0, h 1/3 gives 1, h 2/3 gives 0.
double HueToRgb(double m1, double m2, double h) {
    if (h < 0) h += 1.0;
    if (h > 1) h -= 1.0;
    if (6.0 * h < 1.0) return m1 + (m2 - m1) * h * 6.0;
    if (2.0 * h < 1.0) return m2;
    if (3.0 * h < 2.0) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
    return m1;
}

}  // namespace

namespace ximage {

bool ApplyPaletteMap(CxImage& img, const uint8_t* lutR, const uint8_t* lutG, const uint8_t* lutB) {
    return ApplyLuts(img, lutR, lutG, lutB);
}

bool Light(CxImage& img, long brightness, long contrast) {
    if (!img.IsValid()) return false;
    // Out-of-range arguments are clamped, not refused; with both at zero the picture is left
    // untouched and true is returned.
    brightness = std::clamp(brightness, -255L, 255L);
    contrast = std::clamp(contrast, -100L, 1000L);
    if (brightness == 0 && contrast == 0) return true;
    // Contrast scales the distance from 128 by c, then brightness is added. Example: contrast 50
    // gives c 1.5, so entry 200 becomes 72 * 1.5 + 128 = 236 plus brightness; contrast -100 gives
    // c 0, so every entry is 128 plus brightness.
    const double c = (100.0 + double(contrast)) / 100.0;
    uint8_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = IntToByte(std::lround((i - 128) * c + 128.0 + double(brightness)));
    return ApplyLut(img, lut);
}

bool Gamma(CxImage& img, float gamma) {
    if (!img.IsValid()) return false;
    // NaN fails gamma > 0, so it leaves the picture unchanged and returns true, like non-positive,
    // infinite and 1.
    if (!(gamma > 0.0f) || !std::isfinite(gamma) || gamma == 1.0f) return true;
    const double e = 1.0 / double(gamma);
    uint8_t lut[256];
    // Example: gamma 2 gives e 0.5, so entry 64 becomes 255 * sqrt(64 / 255), about 127.75,
    // rounded to 128.
    for (int i = 0; i < 256; ++i) lut[i] = IntToByte(std::lround(255.0 * std::pow(i / 255.0, e)));
    return ApplyLut(img, lut);
}

bool ShiftRGB(CxImage& img, long r, long g, long b) {
    if (!img.IsValid()) return false;
    r = std::clamp(r, -255L, 255L);
    g = std::clamp(g, -255L, 255L);
    b = std::clamp(b, -255L, 255L);
    // Zero shifts return before any table is built. Example: r 100 turns red entry 200 into 300
    // before IntToByte.
    if (r == 0 && g == 0 && b == 0) return true;
    uint8_t lr[256], lg[256], lb[256];
    for (int i = 0; i < 256; ++i) {
        lr[i] = IntToByte(i + r);
        lg[i] = IntToByte(i + g);
        lb[i] = IntToByte(i + b);
    }
    return ApplyLuts(img, lr, lg, lb);
}

bool Negative(CxImage& img) {
    uint8_t lut[256];
    // 255 - i stays inside 0..255, so no clamp is needed.
    for (int i = 0; i < 256; ++i) lut[i] = uint8_t(255 - i);
    return ApplyLut(img, lut);
}

bool Colorize(CxImage& img, uint8_t hue, uint8_t sat, float blend) {
    if (!img.IsValid()) return false;
    // A NaN or infinite blend counts as full colourisation; any other value is clamped to 0..1.
    if (!std::isfinite(blend)) blend = 1.0f;
    const double k = std::clamp(double(blend), 0.0, 1.0);
    // The new colour depends only on the lightness (max + min of a pixel's
    // channels, 0..510): one table for the whole picture.
    std::array<std::array<uint8_t, 3>, 511> table{};
    const double h = hue / 255.0, s = sat / 255.0;
    for (int sum = 0; sum <= 510; ++sum) {
        const double l = sum / 510.0;
        double r = l, g = l, b = l;
        if (s > 0) {
            // With zero saturation the entry stays grey at l. Example: hue 0, sat 255, sum 255 (l
            // 0.5) give m2 1 and m1 0, so the entry is red 255, green 0, blue 0.
            const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
            const double m1 = 2.0 * l - m2;
            r = HueToRgb(m1, m2, h + 1.0 / 3.0);
            g = HueToRgb(m1, m2, h);
            b = HueToRgb(m1, m2, h - 1.0 / 3.0);
        }
        // Stored as blue, green, red to match the byte order of rows and the argument order of
        // colorize.
        table[size_t(sum)] = {IntToByte(std::lround(b * 255.0)), IntToByte(std::lround(g * 255.0)),
                              IntToByte(std::lround(r * 255.0))};
    }
    // The blend becomes a weight out of 256, and the mix rounds. Blend 1 gives kb 256, which
    // yields exactly the table colour; blend 0.5 mixes 100 and 200 as (100*128 + 200*128 + 128) >>
    // 8 = 150.
    const int kb = int(std::lround(k * 256.0));
    auto mix = [kb](int o, int n) { return uint8_t((o * (256 - kb) + n * kb + 128) >> 8); };
    auto colorize = [&](uint8_t& b, uint8_t& g, uint8_t& r) {
        const int mx = std::max({b, g, r}), mn = std::min({b, g, r});
        // max + min lies in 0..510, so it always indexes inside the table.
        const auto& t = table[size_t(mx) + size_t(mn)];
        b = mix(b, t[0]);
        g = mix(g, t[1]);
        r = mix(r, t[2]);
    };
    if (img.IsIndexed()) {
        if (img.Cancelled()) return false;
        RGBQUAD* pal = img.GetPalette();
        for (uint32_t i = 0; i < img.GetNumColors(); ++i) colorize(pal[i].rgbBlue, pal[i].rgbGreen, pal[i].rgbRed);
        img.ReportProgress(1, 1);
        return true;
    }
    const uint32_t w = img.GetWidth();
    return CxPixelOps::MapRows(img, [&](const uint8_t* s, uint8_t* d, uint32_t) {
        // The row is copied first and then colourised in place.
        std::memcpy(d, s, size_t(w) * 3);
        for (uint32_t x = 0; x < w; ++x, d += 3) colorize(d[0], d[1], d[2]);
    });
}

bool GrayScale(CxImage& img) {
    if (!img.IsValid()) return false;
    if (img.IsIndexed()) {
        if (img.Cancelled()) return false;
        RGBQUAD* pal = img.GetPalette();
        for (uint32_t i = 0; i < img.GetNumColors(); ++i) {
            RGBQUAD& c = pal[i];
            const uint8_t v = Luma(c.rgbRed, c.rgbGreen, c.rgbBlue);
            c.rgbRed = c.rgbGreen = c.rgbBlue = v;
        }
        img.ReportProgress(1, 1);
        return true;
    }
    CxImage tmp;
    // The grey table lets each pixel's index equal its own grey level.
    if (!CxPixelOps::CreateLike(img, tmp, img.GetWidth(), img.GetHeight(), 8)) return false;  // grey ramp colour table
    tmp.SetGrayPalette();
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    for (uint32_t y = 0; y < h; ++y) {
        // A cancel here returns before FinishInto, so img's own bits are not touched and tmp is
        // dropped.
        if (img.Cancelled()) return false;
        const uint8_t* s = img.GetBits(y);
        uint8_t* d = tmp.GetBits(y);
        // Rows are blue, green, red, so Luma gets s[2], s[1], s[0].
        for (uint32_t x = 0; x < w; ++x, s += 3) d[x] = Luma(s[2], s[1], s[0]);
        img.ReportProgress(y + 1, h);
    }
    if (img.GetTransIndex() >= 0) {
        const RGBQUAD t = img.GetTransColor();
        // The transparent colour becomes the index of its own luma, the same index that pixels of
        // that colour receive.
        tmp.SetTransIndex(Luma(t.rgbRed, t.rgbGreen, t.rgbBlue));
    }
    // Alpha moves to tmp before tmp takes the place of img.
    CxPixelOps::SwapAlpha(tmp, img);
    return CxPixelOps::FinishInto(img, tmp, nullptr);
}

}  // namespace ximage
