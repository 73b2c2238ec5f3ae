#pragma once
// What an exported file keeps of the transparency the canvas shows: a
// transparent colour, an alpha channel and the opacity level.

#include "platform/image/imagetypes.h"

#include <cstdint>

class CxImage;

namespace quillane {

// Whether the canvas shows any part of `img` see-through.
bool ShowsTransparency(const CxImage& img);

// How a file of a saved format holds transparency.
enum class TransparencyHolder {
    Alpha,      // BMP, PNG, ICO, TIFF, TGA: an alpha channel
    OneColour,  // GIF: one fully transparent palette entry
    None,       // JPEG, PCX, WBMP
};
TransparencyHolder HolderOf(ImageFormat format);

// Moves what the canvas shows into the alpha channel: the pixels of the
// transparent colour become fully transparent and every alpha value is
// scaled by the opacity level; the picture then has no transparent colour
// and full opacity. False (unchanged) when memory runs out.
bool BakeShownTransparency(CxImage& img);

// For a format without transparency: what the canvas shows see-through is
// laid on white, as the thumbnails show it (else the encoder would write
// the colour under it, often black). False (unchanged) when memory runs out.
bool FlattenOnWhite(CxImage& img);

// Whether the canvas shows some pixel of `img` less than opaque.
bool HasSeeThroughPixel(const CxImage& img);

// Whether an alpha channel holds values between fully transparent and
// opaque (which a GIF cannot keep).
bool HasPartialAlpha(const CxImage& img);

}  // namespace quillane
