#pragma once
// Shared body of the image decoder fuzzers: decode from memory with a low
// pixel limit, and when a small picture comes out, write it back in the
// same format.

#include "platform/image/ximacodec.h"
#include "platform/image/ximafile.h"
#include "platform/image/ximage.h"

#include <cstddef>
#include <cstdint>

namespace fuzzimage {

inline void Init() { CxImage::SetMaxDimensions(4096, 4096, 64ull << 20); }

inline void DecodeOne(const uint8_t* data, size_t size, ImageFormat format) {
    CxMemFile in(data, size);
    CxImage img;
    img.SetDecodeMaxSize(size & 1 ? 32 : 0, size & 1 ? 32 : 0);   // also the reduced decoding paths
    if (!img.DecodeFormat(&in, format)) return;
    if (uint64_t(img.GetWidth()) * img.GetHeight() > 256 * 256) return;
    const CxCodec* codec = CxFindCodec(img.GetFormat());
    if (!codec || !codec->encode) return;
    CxMemFile out;
    img.EncodeFormat(&out, img.GetFormat());
}

}  // namespace fuzzimage
