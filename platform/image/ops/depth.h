#pragma once
// Depth changes of a picture. The rules every pixel operation follows are
// in platform/image/README.md.

#include "platform/image/imagetypes.h"

#include <cstdint>
#include <functional>

class CxImage;

namespace ximage {

// Raises the depth to nbit (4, 8 or 24); a depth already at or above nbit
// is left alone (true).
bool IncreaseBpp(CxImage& img, uint32_t nbit);
// Lowers the depth to nbit (1, 4 or 8) mapping every pixel to the nearest
// colour of ppal (nColors entries; at most 2^nbit are used), with
// Floyd-Steinberg error diffusion when errorDiffusion. Without a palette:
// black/white by lightness for 1 bit, the 16 standard colours for 4, a
// 6x6x6 cube plus 40 greys for 8. A transparent colour maps to its nearest
// entry.
bool DecreaseBpp(CxImage& img, uint32_t nbit, bool errorDiffusion, const RGBQUAD* ppal = nullptr, uint32_t nColors = 0);
// Maps every pixel to the nearest of the nColors (1..256) colours of pal,
// with Floyd-Steinberg error diffusion when errorDiffusion, and hands each
// row's indexes (one byte a pixel) to `row`, the top row first. False when
// the picture is cancelled (or has no pixels or colours).
bool MapToPalette(const CxImage& img, const RGBQUAD* pal, uint32_t nColors, bool errorDiffusion,
                  const std::function<void(uint32_t top, const uint8_t* indexes)>& row);

}  // namespace ximage
