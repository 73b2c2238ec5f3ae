// Picture edit records as a layout file holds them, then their replay onto a
// small picture: byte 0 picks the file form (16- or 32-bit records) and the
// picture's depth, byte 1 the scale; the rest is the record list (an int32
// count, then the records). Every parameter a file can carry must stay
// inside the pixels.

#include "tests/fuzz/fuzz_target.h"

#include "common/imageeditop.h"
#include "platform/archive/archive.h"
#include "platform/image/ximage.h"

#include <cstddef>
#include <cstdint>

namespace {

int FuzzOne(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const double version = (data[0] & 1) ? 2.11 : 2.10;
    static const uint32_t kDepths[4] = {1, 4, 8, 24};
    const uint32_t bpp = kDepths[(data[0] >> 1) & 3];
    const float scale = 0.25f * float((data[1] & 7) + 1);
    ImageEditOpList ops;
    try {
        CArchive ar(QByteArray(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2)));
        SerializeImageEdits(ar, ops, version);
    } catch (const CArchiveException&) {
        return 0;
    }
    if (ops.size() > 8) ops.resize(8);  // keep each run short
    CxImage img;
    if (!img.Create(13, 9, bpp)) return 0;
    for (uint32_t y = 0; y < 9; ++y) {
        uint8_t* row = img.GetBits(y);
        for (uint32_t i = 0; i < img.GetEffWidth(); ++i) row[i] = uint8_t(i * 37 + y * 11);
    }
    if (data[0] & 8) img.AlphaCreate();
    ReplayImageEdits(img, ops, scale, (data[0] & 16) ? ImageEditOp::kRenderExact : 1);
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(nullptr, FuzzOne);
