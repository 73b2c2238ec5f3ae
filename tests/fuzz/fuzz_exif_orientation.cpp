// The orientation of a JPEG stream's Exif block as the JPEG codec's header
// reader tells it, and of the same bytes read as a bare TIFF structure:
// every offset and count comes from the input and must stay inside it.

#include "tests/fuzz/fuzz_target.h"

#include "platform/image/codecs/codectable.h"
#include "platform/image/codecs/jpeg.h"
#include "platform/image/exiforientation.h"
#include "platform/image/imagefile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int FuzzOne(const uint8_t* data, size_t size) {
    const int b = ximage::TiffOrientation(data, size);
    if (b < 1 || b > 8) std::abort();
    CxMemFile file(data, size);
    CxPictureInfo info;
    QString error;
    if (InfoJPG(file, info, error) && (info.orientation < 1 || info.orientation > 8 || info.width == 0)) std::abort();
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(nullptr, FuzzOne);
