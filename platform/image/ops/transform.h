#pragma once
// Geometry of a picture: quarter turns, free rotation, flips and crop. The
// rules every pixel operation follows (a failure or a stop leaves the
// picture as it was, progress through the picture's range) are in
// platform/image/README.md.

#include "platform/image/imagetypes.h"

#include <cstdint>
#include <utility>

struct CRect;
class CxImage;

namespace ximage {

// Quarter turns, exact. Right = clockwise as the picture is seen. With
// iDst the result goes there and img stays unchanged.
bool RotateLeft(CxImage& img, CxImage* iDst = nullptr);
bool RotateRight(CxImage& img, CxImage* iDst = nullptr);
bool Rotate180(CxImage& img, CxImage* iDst = nullptr);
// Free rotation by `angle` degrees, clockwise as seen. inMethod is a
// CxInterpolation (paletted pictures always take the nearest pixel, so
// they keep their colour table); ofMethod a CxOverflow deciding what the
// uncovered corners show (replColor, default black, for OM_COLOR and for
// OM_BACKGROUND / OM_TRANSPARENT when the picture has no transparent
// colour; corners of an alpha plane get alpha 0). optimizeRightAngles:
// multiples of 90 degrees are done as exact quarter turns. Unless
// keepOriginalSize, the picture grows to hold the rotated corners.
bool Rotate2(CxImage& img, float angle, CxImage* iDst = nullptr, int inMethod = IM_BILINEAR,
             int ofMethod = OM_BACKGROUND, const RGBQUAD* replColor = nullptr, bool optimizeRightAngles = true,
             bool keepOriginalSize = false);
// The size Rotate2 gives a w x h picture turned by `angle` degrees, the
// rotated corners held and right angles turned exactly.
std::pair<uint32_t, uint32_t> RotatedSize(uint32_t w, uint32_t h, float angle);
// Free rotation with bilinear interpolation; the corners take the
// picture's background colour (the transparent colour of the info block).
bool Rotate(CxImage& img, float angle, CxImage* iDst = nullptr);
// Upside down / left to right (the alpha plane goes along).
bool Flip(CxImage& img);
bool Mirror(CxImage& img);
// Keeps the columns left..right-1 and the rows top..bottom-1, rows counted
// from the TOP; the rectangle is clipped to the picture. An empty
// rectangle (after clipping) leaves the picture unchanged and returns
// false.
bool Crop(CxImage& img, long left, long top, long right, long bottom, CxImage* iDst = nullptr);
bool Crop(CxImage& img, const CRect& rect, CxImage* iDst = nullptr);

}  // namespace ximage
