/*
 * Computes what an exported file keeps of the transparency the editor's canvas shows.
 * ShowsTransparency is the gate every other function checks first; ShownAlpha combines the
 * transparent colour, the alpha row and the opacity level into the one alpha the canvas draws.
 * BakeShownTransparency writes that alpha into the channel, FlattenOnWhite bakes a copy and strips
 * it so the original changes only on success, and the two Has functions scan pixels to decide
 * which losses to report before a save.
 */
#include "quillane/editor/exporttransparency.h"

#include "platform/image/ops/alpha.h"
#include "platform/image/ximage.h"

namespace quillane {

bool ShowsTransparency(const CxImage& img) {
    // Any one of the three sources of transparency is enough: a transparent colour or index, an
    // alpha channel, or an opacity level below full.
    return img.IsValid() && (img.GetTransIndex() >= 0 || img.AlphaIsValid() || img.AlphaGetMax() < 255);
}

TransparencyHolder HolderOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::Bmp:
    case ImageFormat::Png:
    case ImageFormat::Ico:
    case ImageFormat::Tif:
    case ImageFormat::Tga: return TransparencyHolder::Alpha;
    case ImageFormat::Gif: return TransparencyHolder::OneColour;
    // Every other format, including an unrecognised one, is treated as holding no transparency.
    default: return TransparencyHolder::None;
    }
}

namespace {

// The alpha the canvas draws pixel (x, y) with (library rows): the
// transparent colour is skipped (by its index in a palette picture, by its
// colour otherwise), and the opacity level scales every alpha value.
int ShownAlpha(const CxImage& img, long x, long y, const uint8_t* alphaRow, const RGBQUAD& key) {
    // Without an alpha channel each pixel starts fully opaque.
    int alpha = alphaRow ? alphaRow[x] : 255;
    const long transIndex = img.GetTransIndex();
    if (transIndex >= 0) {
        if (img.IsIndexed()) {
            if (img.BlindGetPixelIndex(x, y) == transIndex) alpha = 0;
        } else {
            const RGBQUAD c = img.BlindGetPixelColor(x, y, false);
            if (c.rgbRed == key.rgbRed && c.rgbGreen == key.rgbGreen && c.rgbBlue == key.rgbBlue) alpha = 0;
        }
    }
    // Scales by the opacity level: with alpha 255 and level 127 this gives 255 * 128 / 256 = 127,
    // and level 255 leaves the alpha unchanged.
    return alpha * (img.AlphaGetMax() + 1) / 256;
}

}  // namespace

bool BakeShownTransparency(CxImage& img) {
    if (!ShowsTransparency(img)) return true;
    const bool hadAlpha = img.AlphaIsValid();
    // A freshly created channel is read as absent (null row below), so its pixels start from 255
    // and not from whatever the new channel holds.
    if (!hadAlpha && !img.AlphaCreate()) return false;
    const long w = long(img.GetWidth()), h = long(img.GetHeight());
    const RGBQUAD key = img.GetTransColor();
    for (long y = 0; y < h; ++y) {
        uint8_t* a = img.AlphaGetPointer(0, y);
        // Each pixel's alpha is read and written in place, which is sound because ShownAlpha only
        // reads the pixel it is given.
        for (long x = 0; x < w; ++x) a[x] = uint8_t(ShownAlpha(img, x, y, hadAlpha ? a : nullptr, key));
    }
    // Cleared only after the loop, since ShownAlpha reads both the transparent index and the
    // opacity level for every pixel.
    img.SetTransIndex(-1);
    img.AlphaSetMax(255);
    return true;
}

bool FlattenOnWhite(CxImage& img) {
    if (!ShowsTransparency(img)) return true;
    // Works on a copy, so `img` is untouched if baking or stripping fails.
    CxImage flat(img);
    if (!flat.IsValid() || !BakeShownTransparency(flat)) return false;
    flat.SetTransColor(RGBQUAD{255, 255, 255, 0});
    if (!ximage::AlphaStrip(flat)) return false;
    flat.AlphaDelete();
    img.Transfer(flat);
    return true;
}

bool HasSeeThroughPixel(const CxImage& img) {
    if (!ShowsTransparency(img)) return false;
    const long w = long(img.GetWidth()), h = long(img.GetHeight());
    const RGBQUAD key = img.GetTransColor();
    for (long y = 0; y < h; ++y) {
        const uint8_t* a = img.AlphaIsValid() ? img.AlphaGetPointer(0, y) : nullptr;
        // Stops at the first pixel drawn less than opaque, so a transparent corner is found
        // without scanning the rest.
        for (long x = 0; x < w; ++x)
            if (ShownAlpha(img, x, y, a, key) < 255) return true;
    }
    return false;
}

bool HasPartialAlpha(const CxImage& img) {
    // Without a channel only the opacity level can make pixels partly transparent: for example,
    // level 128 counts, while 0 and 255 do not.
    if (!img.AlphaIsValid()) return img.AlphaGetMax() > 0 && img.AlphaGetMax() < 255;
    const long w = long(img.GetWidth()), h = long(img.GetHeight());
    for (long y = 0; y < h; ++y) {
        const uint8_t* a = img.AlphaGetPointer(0, y);
        for (long x = 0; x < w; ++x)
            if (a[x] != 0 && a[x] != 255) return true;
    }
    return false;
}

}  // namespace quillane
