#pragma once
// The 4000 x 3000 24-bit test picture the image benchmarks share: smooth
// gradients with some noise and blocks, like a photograph, so that codecs
// and filters see realistic data. Built once per process.

#include "platform/image/ximage.h"

#include <algorithm>
#include <cstdint>

inline const CxImage& BenchPhoto() {
    static const CxImage img = [] {
        CxImage p;
        p.Create(4000, 3000, 24);
        uint32_t seed = 12345;
        for (uint32_t y = 0; y < 3000; ++y) {
            uint8_t* row = p.GetBits(y);
            for (uint32_t x = 0; x < 4000; ++x, row += 3) {
                seed = seed * 1103515245u + 12345u;
                const int noise = int((seed >> 16) & 15) - 8;
                row[0] = uint8_t(std::clamp(int(x / 16) + noise, 0, 255));
                row[1] = uint8_t(std::clamp(int(y / 12) + noise, 0, 255));
                row[2] = uint8_t(std::clamp(int((x + y) / 28 + ((x / 200 + y / 150) & 1) * 40) + noise, 0, 255));
            }
        }
        return p;
    }();
    return img;
}
