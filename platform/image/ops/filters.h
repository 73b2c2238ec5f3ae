#pragma once
// Noise and neighbourhood filters of a picture. Paletted pictures keep
// their depth and colour table (each result pixel takes its nearest
// entry). The rules every pixel operation follows are in
// platform/image/README.md.

#include <cstdint>

class CxImage;

namespace ximage {

// Adds the same random offset -level..level to the three channels of each
// pixel. The same seed gives the same picture. level <= 0: nothing.
inline constexpr uint32_t kDefaultNoiseSeed = 0x5eed1234u;
bool Noise(CxImage& img, long level, uint32_t seed = kDefaultNoiseSeed);
// ksize x ksize neighbourhoods (edges repeat the border pixels); ksize
// <= 1 changes nothing; sizes above kMaxFilterSize are taken as that.
inline constexpr long kMaxFilterSize = 15;
bool Median(CxImage& img, long ksize = 3);
bool Erode(CxImage& img, long ksize = 2);   // channel minimum
bool Dilate(CxImage& img, long ksize = 2);  // channel maximum
// ksize x ksize convolution (odd ksize 1..kMaxFilterSize), kernel read row
// by row from the TOP; out = sum / divisor + offset, clamped (divisor 0
// counts as 1). The alpha plane is not filtered.
bool Filter(CxImage& img, const long* kernel, long ksize, long divisor, long offset = 0);

}  // namespace ximage
