#pragma once
// Colour operations of a picture. Paletted pictures change their colour
// table where an operation is a per-colour mapping. The rules every pixel
// operation follows are in platform/image/README.md.

#include <cstdint>

class CxImage;

namespace ximage {

// Hue and saturation (0..255 each) replace the pixels' own, lightness
// stays; blend 0..1 mixes the result with the original.
bool Colorize(CxImage& img, uint8_t hue, uint8_t sat, float blend = 1.0f);
// Brightness (-255..255, added) and contrast (percent, -100..; 0 = none)
// around the middle grey.
bool Light(CxImage& img, long brightness, long contrast = 0);
// out = 255 * (in / 255) ^ (1 / gamma); gamma <= 0 or 1 change nothing.
bool Gamma(CxImage& img, float gamma);
// Adds the shifts (-255..255) to red, green and blue.
bool ShiftRGB(CxImage& img, long r, long g, long b);
// True-colour pictures become 8-bit grey (colour table 0..255); paletted
// pictures get a grey colour table. Weights 0.299, 0.587, 0.114.
bool GrayScale(CxImage& img);
bool Negative(CxImage& img);

}  // namespace ximage
