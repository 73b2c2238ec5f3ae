#pragma once
// Resizing a picture: separable filters (area average, bilinear, cubic) and
// the nearest pixel, which keeps the depth. The rules every pixel operation
// follows are in platform/image/README.md; bandresampler.h makes the same
// result band by band while a decode hands its rows on.

#include "platform/image/imagetypes.h"

class CxImage;

namespace ximage {

// Resizes to newx x newy (mode: CxResampleMode). With iDst the result goes
// there and img stays unchanged. The full-size header stays.
bool Resample(CxImage& img, long newx, long newy, int mode = RS_BILINEAR, CxImage* iDst = nullptr);

}  // namespace ximage
