#pragma once
// Shared body of the image decoder fuzzers: decode from memory with a fixed
// format under lowered limits, then exercise the decoded picture a little.

#include "platform/image/ximafile.h"
#include "platform/image/ximage.h"

#include <cstddef>
#include <cstdint>

inline int FuzzDecode(const uint8_t* data, size_t size, ImageFormat format) {
    static const bool limited = [] {
        CxImage::SetMaxDimensions(4096, 4096, 64ull << 20);
        return true;
    }();
    (void)limited;
    CxMemFile file(data, size);
    CxImage img;
    // Half of the inputs take the reduced-size path.
    if (size && (data[size - 1] & 1)) img.SetDecodeMaxSize(64, 64);
    if (img.DecodeFormat(&file, format) && img.IsValid()) {
        // Touch every row and a resample, so bad headers show up here.
        volatile uint32_t sum = 0;
        for (uint32_t y = 0; y < img.GetHeight(); ++y) sum = sum + img.GetBits(y)[img.GetEffWidth() - 1];
        if (img.GetWidth() * img.GetHeight() < 1000000) img.Resample(17, 13, RS_BILINEAR);
    }
    return 0;
}
