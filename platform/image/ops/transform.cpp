// Geometry of a picture: quarter turns, free rotation, flips, crop.
// Every operation builds its result in a new bitmap and transfers it into the
// picture at the end, so a cancelled or failed operation leaves it untouched
// and the full-size header survives.

#include "platform/image/ops/transform.h"

#include "platform/image/ops/pixelops.h"
#include "platform/image/ops/sampler.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <optional>
#include <tuple>

// ------------------------------------------------------------------- quarter turns

namespace {

// Copies one pixel between rows of the same depth.
template <uint32_t Bpp>
inline void CopyPixel(const uint8_t* srow, uint32_t sx, uint8_t* drow, uint32_t dx) {
    // 1- and 4-bit rows pack several pixels into a byte, so those depths go through IndexAt and
    // SetIndexAt; 24 and 8 bits copy whole bytes.
    if constexpr (Bpp == 24) {
        const uint8_t* s = srow + size_t(sx) * 3;
        uint8_t* d = drow + size_t(dx) * 3;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    } else if constexpr (Bpp == 8) {
        drow[dx] = srow[sx];
    } else {
        ximage::SetIndexAt(drow, Bpp, dx, ximage::IndexAt(srow, Bpp, sx));
    }
}

// Source position of destination pixel (x, y) (library coordinates) for a
// turn of `turns` quarters clockwise; W, H are the source's size.
inline void TurnSource(int turns, uint32_t W, uint32_t H, uint32_t x, uint32_t y, uint32_t& sx, uint32_t& sy) {
    // W = 4, H = 2 turned clockwise gives a 2 x 4 result whose pixel (0, 0) reads source (3, 0).
    // Any value other than 1 and 3 is taken as a half turn.
    switch (turns) {
    case 1:
        sx = W - 1 - y;
        sy = x;
        break;  // clockwise
    case 3:
        sx = y;
        sy = H - 1 - x;
        break;  // counter-clockwise
    default:
        sx = W - 1 - x;
        sy = H - 1 - y;
        break;  // half turn
    }
}

// Turns the pixel rows (and the alpha plane) tile by tile, so that the
// column-wise reads stay in the cache.
template <uint32_t Bpp>
bool TurnPixels(const CxImage& src, CxImage& dst, int turns, const std::function<bool(uint32_t, uint32_t)>& step) {
    // The loops walk the destination in 64 x 64 tiles, so each source column is read in runs of at
    // most 64 pixels. step is called once per band of tile rows with its first destination row and
    // nh; false stops the turn. Both alpha planes are unpadded, nw and W bytes a row.
    const uint32_t W = src.GetWidth(), H = src.GetHeight();
    const uint32_t nw = dst.GetWidth(), nh = dst.GetHeight();
    const uint8_t* sbits = src.GetBits(0);
    uint8_t* dbits = dst.GetBits(0);
    const size_t sstride = src.GetEffWidth(), dstride = dst.GetEffWidth();
    const uint8_t* salpha = src.AlphaGetPointer(0, 0);
    uint8_t* dalpha = dst.AlphaGetPointer(0, 0);
    constexpr uint32_t kTile = 64;
    for (uint32_t ty = 0; ty < nh; ty += kTile) {
        if (!step(ty, nh)) return false;
        const uint32_t yEnd = std::min(nh, ty + kTile);
        for (uint32_t tx = 0; tx < nw; tx += kTile) {
            const uint32_t xEnd = std::min(nw, tx + kTile);
            for (uint32_t y = ty; y < yEnd; ++y) {
                uint8_t* drow = dbits + size_t(y) * dstride;
                for (uint32_t x = tx; x < xEnd; ++x) {
                    uint32_t sx, sy;
                    TurnSource(turns, W, H, x, y, sx, sy);
                    CopyPixel<Bpp>(sbits + size_t(sy) * sstride, sx, drow, x);
                    if (salpha) dalpha[size_t(y) * nw + x] = salpha[size_t(sy) * W + sx];
                }
            }
        }
    }
    return true;
}

// The picture turned by `turns` quarters clockwise, into iDst or itself.
bool QuarterTurn(CxImage& img, int turns, CxImage* iDst) {
    if (!img.IsValid()) return false;
    // Any count is brought into 0..3: -1 becomes 3, 5 becomes 1.
    turns = ((turns % 4) + 4) % 4;
    if (turns == 0) return CxPixelOps::FinishUnchanged(img, iDst);
    const uint32_t W = img.GetWidth(), H = img.GetHeight();
    const uint32_t nw = turns == 2 ? W : H, nh = turns == 2 ? H : W;
    CxImage tmp;
    if (!CxPixelOps::CreateLike(img, tmp, nw, nh, img.GetBpp())) return false;
    // The result gets an alpha plane only when the source has one.
    if (img.AlphaIsValid() && !tmp.AlphaCreate()) {
        img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
        return false;
    }
    // Called before each band of tiles; a cancel makes TurnPixels return false and tmp is dropped.
    auto step = [&img](uint32_t done, uint32_t total) {
        if (img.Cancelled()) return false;
        img.ReportProgress(done, total);
        return true;
    };
    bool ok = false;
    // Any depth other than 1, 4 and 8 goes the 24-bit way.
    switch (img.GetBpp()) {
    case 1: ok = TurnPixels<1>(img, tmp, turns, step); break;
    case 4: ok = TurnPixels<4>(img, tmp, turns, step); break;
    case 8: ok = TurnPixels<8>(img, tmp, turns, step); break;
    default: ok = TurnPixels<24>(img, tmp, turns, step); break;
    }
    if (!ok) return false;
    // The resolutions follow the axes.
    if (turns != 2) {
        // A quarter turn swaps the horizontal and vertical resolution.
        tmp.SetXDPI(img.GetYDPI());
        tmp.SetYDPI(img.GetXDPI());
    }
    img.ReportProgress(1, 1);
    return CxPixelOps::FinishInto(img, tmp, iDst);
}

}  // namespace

namespace ximage {

bool RotateRight(CxImage& img, CxImage* iDst) { return QuarterTurn(img, 1, iDst); }
bool RotateLeft(CxImage& img, CxImage* iDst) { return QuarterTurn(img, 3, iDst); }
bool Rotate180(CxImage& img, CxImage* iDst) { return QuarterTurn(img, 2, iDst); }

// ------------------------------------------------------------------- free rotation

namespace {

// An angle in degrees brought into 0..360.
double NormalAngle(float angle) {
    // fmod keeps the sign of the angle: -90 stays -90 and becomes 270; 725 gives 5.
    double a = std::fmod(double(angle), 360.0);
    if (a < 0) a += 360.0;
    return a;
}

// Quarter turns (0..3) when `a` is a right angle: recorded angles come in
// thousandths of a degree, and anything closer than half of that to a
// right angle is one.
std::optional<int> RightAngleTurns(double a) {
    // a = 270.0004 gives q of about 3.0000044, n = 3 and an error of 0.0004 degrees, under the
    // bound, so 3 turns; 359.9999 rounds to n = 4, which % 4 makes 0.
    const double q = a / 90.0;
    const long n = std::lround(q);
    if (std::fabs(q - double(n)) * 90.0 < 0.0005) return int(n % 4);
    return std::nullopt;
}

// The box that holds a w x h picture turned by the angle of cosine c and
// sine s.
std::pair<uint32_t, uint32_t> FreeRotatedSize(uint32_t w, uint32_t h, double c, double s) {
    // At 30 degrees a 100 x 50 picture needs 86.6 + 25 = 111.6 by 50 + 43.3 = 93.3, so 112 x 94.
    // The 1e-6 stops rounding noise just above a whole number from adding a column, and the result
    // is at least 1 x 1.
    const double fw = std::fabs(w * c) + std::fabs(h * s);
    const double fh = std::fabs(w * s) + std::fabs(h * c);
    return {uint32_t(std::max(1.0, std::ceil(fw - 1e-6))), uint32_t(std::max(1.0, std::ceil(fh - 1e-6)))};
}

}  // namespace

std::pair<uint32_t, uint32_t> RotatedSize(uint32_t w, uint32_t h, float angle) {
    if (!std::isfinite(angle)) return {w, h};
    const double a = NormalAngle(angle);
    if (const std::optional<int> n = RightAngleTurns(a)) return *n % 2 ? std::pair{h, w} : std::pair{w, h};
    const double rad = a * std::numbers::pi / 180.0;
    return FreeRotatedSize(w, h, std::cos(rad), std::sin(rad));
}

bool Rotate2(CxImage& img, float angle, CxImage* iDst, int inMethod, int ofMethod, const RGBQUAD* replColor,
             bool optimizeRightAngles, bool keepOriginalSize) {
    if (!img.IsValid()) return false;
    if (!std::isfinite(angle)) {
        img.SetLastError(QStringLiteral("Rotate: invalid angle"));
        return false;
    }
    const double a = NormalAngle(angle);
    const uint32_t W = img.GetWidth(), H = img.GetHeight();
    if (optimizeRightAngles) {
        const std::optional<int> n = RightAngleTurns(a);
        // A right angle becomes a quarter turn unless the size must stay and an odd turn of a
        // non-square picture would change it; then, as for any other angle, the free rotation
        // below runs on a canvas of the chosen size.
        if (n && (!keepOriginalSize || W == H || *n % 2 == 0)) return QuarterTurn(img, *n, iDst);
    }

    const double rad = a * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    uint32_t nw = W, nh = H;
    if (!keepOriginalSize) std::tie(nw, nh) = FreeRotatedSize(W, H, c, s);
    // Indices cannot be blended, so paletted pictures get a nearest sampler whatever inMethod
    // says.
    const bool indexed = img.GetPalette() != nullptr;
    const uint8_t* salpha = img.AlphaGetPointer(0, 0);
    if (!img.CheckLimits(nw, nh, img.GetBpp(), salpha != nullptr)) return false;

    // What the uncovered corners show.
    const long transIndex = img.GetTransIndex();
    // The transparent colour is used for OM_BACKGROUND or OM_TRANSPARENT when the picture has a
    // transparent index; otherwise replColor, or a value-initialised colour without it. Alpha
    // outside is 0.
    const bool useTrans = (ofMethod == OM_BACKGROUND || ofMethod == OM_TRANSPARENT) && transIndex >= 0;
    const RGBQUAD bgq = useTrans ? img.GetTransColor() : (replColor ? *replColor : RGBQUAD{});
    const uint8_t bg[4] = {bgq.rgbBlue, bgq.rgbGreen, bgq.rgbRed, 0};

    CxImage tmp;
    if (!CxPixelOps::CreateLike(img, tmp, nw, nh, img.GetBpp())) return false;
    if (salpha && !tmp.AlphaCreate()) {
        img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
        return false;
    }
    uint8_t bgIndex = 0;
    // Paletted output needs an index for the background: the transparent index itself, or the
    // palette entry nearest the background colour.
    if (indexed) bgIndex = useTrans ? uint8_t(transIndex) : img.GetNearestIndex(bgq);

    // Destination (x, display row) -> source: rotate back about the centres.
    // In library rows (counted from the bottom) the source row decreases
    // with the display row, hence the sign changes below.
    const double scx = (double(W) - 1.0) / 2.0, scy = (double(H) - 1.0) / 2.0;
    const double dcx = (double(nw) - 1.0) / 2.0, dcy = (double(nh) - 1.0) / 2.0;
    CxSampler sampler(img, indexed ? int(IM_NEAREST) : inMethod, ofMethod, bg);
    const uint32_t bpp = img.GetBpp();
    const uint8_t* sbits = img.GetBits(0);
    const size_t sstride = img.GetEffWidth();
    uint8_t* dalpha = tmp.AlphaGetPointer(0, 0);

    for (uint32_t yl = 0; yl < nh; ++yl) {
        if (img.Cancelled()) return false;
        const double dy = double(nh - 1 - yl) - dcy;  // display row offset
        const double dx0 = -dcx;
        // Inverse rotation in display coordinates: sx = dx c + dy s + scx, and the source display
        // row -dx s + dy c + scy becomes a library row as H - 1 minus it. Each step right adds 1
        // to dx, so the loops add c to sx and s to sy.
        double sx = dx0 * c + dy * s + scx;
        double sy = double(H - 1) - (-dx0 * s + dy * c + scy);  // library row
        uint8_t* drow = tmp.GetBits(yl);
        uint8_t* arow = dalpha ? dalpha + size_t(yl) * nw : nullptr;
        if (indexed) {
            for (uint32_t x = 0; x < nw; ++x, sx += c, sy += s) {
                long ix, iy;
                // False means the overflow rule applies the background: the background index and
                // alpha 0.
                if (sampler.NearestPosition(sx, sy, ix, iy)) {
                    const uint8_t* srow = sbits + size_t(iy) * sstride;
                    SetIndexAt(drow, bpp, x, IndexAt(srow, bpp, uint32_t(ix)));
                    if (arow) arow[x] = salpha[size_t(iy) * W + size_t(ix)];
                } else {
                    SetIndexAt(drow, bpp, x, bgIndex);
                    if (arow) arow[x] = 0;
                }
            }
        } else {
            uint8_t px[4];
            for (uint32_t x = 0; x < nw; ++x, sx += c, sy += s) {
                // Sample gives blue, green, red, alpha; alpha is kept only when the result has a
                // plane.
                sampler.Sample(sx, sy, px);
                uint8_t* d = drow + size_t(x) * 3;
                d[0] = px[0];
                d[1] = px[1];
                d[2] = px[2];
                if (arow) arow[x] = px[3];
            }
        }
        img.ReportProgress(yl + 1, nh);
    }
    // tmp reaches img or iDst only here, after every row is done.
    return CxPixelOps::FinishInto(img, tmp, iDst);
}

bool Rotate(CxImage& img, float angle, CxImage* iDst) {
    // Bilinear with background overflow, right angles turned exactly and the canvas grown to hold
    // the turned picture; InfoTransColor is the replacement colour.
    const RGBQUAD bg = CxPixelOps::InfoTransColor(img);
    return Rotate2(img, angle, iDst, IM_BILINEAR, OM_BACKGROUND, &bg, true, false);
}

// ------------------------------------------------------------------- flips

bool Flip(CxImage& img) {
    // Reverses the order of the library rows, row y to h - 1 - y, copying whole padded rows so
    // every depth is handled alike; the alpha plane follows after the pixels.
    if (!img.IsValid()) return false;
    CxImage tmp;
    if (!CxPixelOps::CreateLike(img, tmp, img.GetWidth(), img.GetHeight(), img.GetBpp())) return false;
    const uint32_t h = img.GetHeight(), w = img.GetWidth();
    const size_t eff = img.GetEffWidth();
    for (uint32_t y = 0; y < h; ++y) {
        if (img.Cancelled()) return false;
        std::memcpy(tmp.GetBits(h - 1 - y), img.GetBits(y), eff);
        img.ReportProgress(y + 1, h);
    }
    if (const uint8_t* salpha = img.AlphaGetPointer(0, 0)) {
        if (!tmp.AlphaCreate()) {
            img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
            return false;
        }
        uint8_t* dalpha = tmp.AlphaGetPointer(0, 0);
        for (uint32_t y = 0; y < h; ++y) std::memcpy(dalpha + size_t(h - 1 - y) * w, salpha + size_t(y) * w, w);
    }
    // No iDst: the result always replaces img.
    return CxPixelOps::FinishInto(img, tmp, nullptr);
}

// Pixel x takes source pixel w - 1 - x, by bytes for 24 and 8 bits and by packed indices
// otherwise; the alpha row is reversed alike.
bool Mirror(CxImage& img) {
    if (!img.IsValid()) return false;
    CxImage tmp;
    if (!CxPixelOps::CreateLike(img, tmp, img.GetWidth(), img.GetHeight(), img.GetBpp())) return false;
    const uint8_t* salpha = img.AlphaGetPointer(0, 0);
    if (salpha && !tmp.AlphaCreate()) {
        img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
        return false;
    }
    uint8_t* dalpha = tmp.AlphaGetPointer(0, 0);
    const uint32_t h = img.GetHeight(), w = img.GetWidth(), bpp = img.GetBpp();
    for (uint32_t y = 0; y < h; ++y) {
        if (img.Cancelled()) return false;
        const uint8_t* s = img.GetBits(y);
        uint8_t* d = tmp.GetBits(y);
        if (bpp == 24) {
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* sp = s + size_t(w - 1 - x) * 3;
                d[3 * size_t(x)] = sp[0];
                d[3 * size_t(x) + 1] = sp[1];
                d[3 * size_t(x) + 2] = sp[2];
            }
        } else if (bpp == 8) {
            for (uint32_t x = 0; x < w; ++x) d[x] = s[w - 1 - x];
        } else {
            for (uint32_t x = 0; x < w; ++x) SetIndexAt(d, bpp, x, IndexAt(s, bpp, w - 1 - x));
        }
        if (salpha) {
            const uint8_t* sa = salpha + size_t(y) * w;
            uint8_t* da = dalpha + size_t(y) * w;
            for (uint32_t x = 0; x < w; ++x) da[x] = sa[w - 1 - x];
        }
        img.ReportProgress(y + 1, h);
    }
    return CxPixelOps::FinishInto(img, tmp, nullptr);
}

// ------------------------------------------------------------------- crop

bool Crop(CxImage& img, long left, long top, long right, long bottom, CxImage* iDst) {
    if (!img.IsValid()) return false;
    const long W = long(img.GetWidth()), H = long(img.GetHeight());
    // right and bottom are exclusive display edges, clamped like left and top: on a 100-wide
    // picture left = -5 and right = 150 become 0 and 100.
    left = std::max(left, 0L);
    top = std::max(top, 0L);
    right = std::min(right, W);
    bottom = std::min(bottom, H);
    if (left >= right || top >= bottom) {
        img.SetLastError(QStringLiteral("Crop: the rectangle lies outside the picture"));
        return false;
    }
    const uint32_t nw = uint32_t(right - left), nh = uint32_t(bottom - top);
    if (nw == uint32_t(W) && nh == uint32_t(H)) return CxPixelOps::FinishUnchanged(img, iDst);
    CxImage tmp;
    if (!CxPixelOps::CreateLike(img, tmp, nw, nh, img.GetBpp())) return false;
    const uint8_t* salpha = img.AlphaGetPointer(0, 0);
    if (salpha && !tmp.AlphaCreate()) {
        img.SetLastError(tmp.GetLastError(), tmp.GetLastErrorKind());
        return false;
    }
    uint8_t* dalpha = tmp.AlphaGetPointer(0, 0);
    const uint32_t bpp = img.GetBpp();
    // Display rows top..bottom-1 are library rows H-1-top down to H-bottom.
    for (uint32_t y = 0; y < nh; ++y) {
        if (img.Cancelled()) return false;
        // H = 100, top = 10, bottom = 30 gives nh = 20 and sy from 70 to 89, so the first library
        // row of the result is display row 29, the bottom of the crop.
        const uint32_t sy = uint32_t(H - bottom) + y;
        const uint8_t* s = img.GetBits(sy);
        uint8_t* d = tmp.GetBits(y);
        if (bpp == 24) {
            std::memcpy(d, s + size_t(left) * 3, size_t(nw) * 3);
        } else if (bpp == 8) {
            std::memcpy(d, s + left, nw);
        } else {
            // Packed depths go index by index, since left may fall inside a byte.
            for (uint32_t x = 0; x < nw; ++x) SetIndexAt(d, bpp, x, IndexAt(s, bpp, uint32_t(left) + x));
        }
        if (salpha) std::memcpy(dalpha + size_t(y) * nw, salpha + size_t(sy) * size_t(W) + size_t(left), nw);
        img.ReportProgress(y + 1, nh);
    }
    return CxPixelOps::FinishInto(img, tmp, iDst);
}

bool Crop(CxImage& img, const CRect& rect, CxImage* iDst) {
    return Crop(img, rect.left, rect.top, rect.right, rect.bottom, iDst);
}

}  // namespace ximage
