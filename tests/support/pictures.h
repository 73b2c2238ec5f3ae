#pragma once
// Small pictures for tests, read and written as they are seen: x from the
// left, y from the TOP (the picture class counts its rows from the bottom),
// and comparisons of two pictures.

#include "platform/geometry/geometry.h"
#include "platform/image/imagesave.h"
#include "platform/image/ops/octreequantizer.h"
#include "platform/image/ximage.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

// Colour at (x, y), alpha left out; out of range: the picture's answer.
inline RGBQUAD PixelAt(const CxImage& img, long x, long y) {
    return img.GetPixelColor(x, long(img.GetHeight()) - 1 - y, false);
}
inline COLORREF ColorAt(const CxImage& img, long x, long y) {
    const RGBQUAD c = PixelAt(img, x, y);
    return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}
inline uint8_t AlphaAt(const CxImage& img, long x, long y) { return img.AlphaGet(x, long(img.GetHeight()) - 1 - y); }
inline void PutPixel(CxImage& img, long x, long y, RGBQUAD c) {
    img.SetPixelColor(x, long(img.GetHeight()) - 1 - y, c);
}

// Makes `img` a w x h 24-bit picture whose pixel (x, y) is fn(x, y), an
// RGBQUAD or a COLORREF. False when it cannot be created (no pixels).
template <class Fn>
bool Fill24(CxImage& img, int w, int h, Fn&& fn) {
    if (w <= 0 || h <= 0 || !img.Create(uint32_t(w), uint32_t(h), 24)) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixelColor(x, h - 1 - y, fn(x, y));
    return true;
}
template <class Fn>
CxImage Make24(int w, int h, Fn&& fn) {
    CxImage img;
    EXPECT_TRUE(Fill24(img, w, h, fn));
    return img;
}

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
                const uint32_t mask = (1u << bpp) - 1;  // the index's bits
                img.SetPixelIndex(long(x), long(y), uint8_t((x * 7 + y * 3 + (x * y) % 5) & mask));
            } else {
                img.SetPixelColor(
                    long(x), long(y),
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

// True when both pictures have the same size and the same colours (their
// depths may differ).
inline bool SamePixels(const CxImage& a, const CxImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x)
            if (!(a.GetPixelColor(x, y, false) == b.GetPixelColor(x, y, false))) return false;
    return true;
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

// Peak signal-to-noise ratio of b against a, in dB, over the three colour
// channels; -1 when the sizes differ, 99 when they are the same.
inline double Psnr(const CxImage& a, const CxImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return -1;
    double sum = 0;
    for (long y = 0; y < long(a.GetHeight()); ++y)
        for (long x = 0; x < long(a.GetWidth()); ++x) {
            const RGBQUAD p = a.GetPixelColor(x, y, false), q = b.GetPixelColor(x, y, false);
            const int d[3] = {p.rgbRed - q.rgbRed, p.rgbGreen - q.rgbGreen, p.rgbBlue - q.rgbBlue};
            for (const int v : d) sum += double(v) * v;
        }
    const double mse = sum / (3.0 * a.GetWidth() * a.GetHeight());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// How many different colours a picture shows (alpha left out).
inline size_t ColourCount(const CxImage& img) {
    std::set<uint32_t> seen;
    for (long y = 0; y < long(img.GetHeight()); ++y)
        for (long x = 0; x < long(img.GetWidth()); ++x) {
            const RGBQUAD c = img.GetPixelColor(x, y, false);
            seen.insert((uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue);
        }
    return seen.size();
}

// A 24-bit w x h picture with a photo's thousands of colours: a sky and a
// ground of smooth shades, a sun with a soft edge, a striped house and the
// grain of a sensor.
inline CxImage PhotoLike(int w, int h) {
    return Make24(w, h, [w, h](int x, int y) {
        const uint32_t grain = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 29;  // 0..7
        int r, g, b;
        if (y < h / 2) {  // sky
            r = 90 + 80 * y / h;
            g = 140 + 70 * y / h;
            b = 235 - 40 * x / w;
        } else {  // ground
            r = 60 + 120 * x / w;
            g = 110 + 60 * (h - y) / h;
            b = 40 + 30 * y / h;
        }
        const int dx = x - w * 3 / 4, dy = y - h / 4, d2 = dx * dx + dy * dy, rad = h / 6;
        if (d2 < rad * rad) {  // the sun, darker towards its edge
            r = 255;
            g = 230 - 60 * d2 / (rad * rad);
            b = 90;
        }
        if (x > w / 6 && x < w / 2 && y > h * 2 / 5 && y < h * 4 / 5) {  // the house, its boards in stripes
            r = (y / 3) % 2 ? 170 : 120;
            g = 60 + 40 * x / w;
            b = 50;
        }
        return RGB(std::min(255, r + int(grain)), std::min(255, g + int(grain)), std::min(255, b + int(grain)));
    });
}

// Whether `written`, a picture of at most 256 colours made of `photo` (a
// GIF read back), keeps the photo's look: more than 200 colours, and a PSNR
// within 1 dB of the octree reduction's.
inline testing::AssertionResult KeepsThePhotosColours(const CxImage& photo, const CxImage& written) {
    CxImage octree(photo);
    if (!QuantizeWithOctree(octree, 256)) return testing::AssertionFailure() << "the octree reduction failed";
    const double expected = Psnr(photo, octree), got = Psnr(photo, written);
    const size_t colours = ColourCount(written);
    if (colours > 200 && got >= expected - 1) return testing::AssertionSuccess();
    return testing::AssertionFailure() << colours << " colours at " << got
                                       << " dB (the octree reduction: " << ColourCount(octree) << " colours at "
                                       << expected << " dB)";
}

// Eight w x h landscape photos for pictures meant to be looked at (a sky
// over a coloured ground), IMG_2040 to IMG_2047, every third one a PNG and
// the others JPEG; their names, or fewer when one cannot be written.
inline QStringList WriteLandscapePhotos(const QDir& dir, int w, int h) {
    const COLORREF colours[] = {RGB(200, 60, 40),  RGB(40, 120, 200), RGB(60, 170, 80),  RGB(230, 190, 40),
                                RGB(150, 70, 170), RGB(30, 160, 160), RGB(240, 120, 30), RGB(90, 90, 90)};
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        CxImage img;
        const COLORREF c = colours[i];
        const bool filled = Fill24(img, w, h, [c, i, h](int x, int y) {
            const bool sky = y < h * 2 / 5 + (x * (i + 1)) % std::max(1, h / 5);
            return sky ? RGB(200, 225, 250) : c;
        });
        const bool png = i % 3 == 0;
        const QString name = QStringLiteral("IMG_%1.%2").arg(2040 + i).arg(png ? "png" : "jpg");
        if (!filled || !ximage::SaveFormat(img, dir.filePath(name), png ? ImageFormat::Png : ImageFormat::Jpg)) break;
        names << name;
    }
    return names;
}
