#pragma once
// Alpha operations of a picture: merging the plane into the pixels,
// inverting it, and building it from another picture's lightness. The
// plane's storage (AlphaCreate, AlphaDelete, AlphaSet of a level, the
// maximum) is the picture's own (ximage.h). The rules every pixel
// operation follows are in platform/image/README.md.

class CxImage;

namespace ximage {

// Merges the alpha plane (scaled by the maximum alpha) into the pixels over
// the background colour (the transparent colour of the info block), then
// drops the plane; the maximum alpha becomes 255. Paletted pictures are
// raised to 24 bits when they have an alpha plane.
bool AlphaStrip(CxImage& img);
// False without an alpha plane.
bool AlphaInvert(CxImage& img);
// img's alpha plane (created when missing) takes the lightness of `from`'s
// pixels; `from` must have img's size.
bool AlphaSet(CxImage& img, const CxImage& from);

}  // namespace ximage
