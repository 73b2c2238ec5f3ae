// The orientation of a JPEG stream's Exif block, and of the same bytes read
// as a bare TIFF structure, and the stream's frame size: every offset and count comes from the input and
// must stay inside it.

#include "tests/fuzz/fuzz_target.h"

#include "platform/image/exiforientation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int FuzzOne(const uint8_t* data, size_t size) {
    const int a = ximage::ReadOrientation(data, size);
    const int b = ximage::TiffOrientation(data, size);
    if (a < 1 || a > 8 || b < 1 || b > 8) std::abort();
    const auto [block, blockSize] = ximage::JpegExifBlock(data, size);
    if (block && (block < data || blockSize > size - size_t(block - data))) std::abort();
    uint32_t w = 0, h = 0;
    if (ximage::JpegFrameSize(data, size, w, h) && (w == 0 || h == 0)) std::abort();
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(nullptr, FuzzOne);
