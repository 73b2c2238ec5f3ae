/*
 * Reads the Orientation tag from the first directory of a TIFF structure in either byte order,
 * checking each offset against the given size and reading as upright for anything missing,
 * malformed or outside 1..8.
 */
#include "platform/image/exiforientation.h"

#include "platform/image/bytes.h"

namespace ximage {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;

bool IsTiffHeader(const uint8_t* d, size_t n) {
    return n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                      (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42));
}

}  // namespace

int TiffOrientation(const uint8_t* t, size_t n) {
    // The header test needs only 4 bytes, but the first directory's offset sits in bytes 4..7, so
    // 8 are needed before it is read.
    if (!IsTiffHeader(t, n) || n < 8) return kOrientationUpright;
    const bool le = t[0] == 'I';
    auto u16 = [&](size_t at) { return le ? Le16(t + at) : Be16(t + at); };
    auto u32 = [&](size_t at) { return le ? Le32(t + at) : Be32(t + at); };
    const size_t ifd0 = u32(4);
    if (ifd0 < 8 || ifd0 > n - 2) return kOrientationUpright;
    const size_t count = u16(ifd0);
    // Each entry takes 12 bytes after the 2-byte count; e.g. n=100, ifd0=8 allows at most
    // (100-8-2)/12=7 entries, so no entry reads past the end.
    if (count > (n - ifd0 - 2) / 12) return kOrientationUpright;
    for (size_t i = 0; i < count; ++i) {
        const size_t e = ifd0 + 2 + 12 * i;
        if (u16(e) != kOrientationTag) continue;
        // The first entry of a tag given twice holds, as libtiff reads it.
        // One SHORT, held in the entry's value field.
        if (u16(e + 2) != kTypeShort || u32(e + 4) != 1) return kOrientationUpright;
        const int value = u16(e + 8);
        return value >= 1 && value <= 8 ? value : kOrientationUpright;
    }
    return kOrientationUpright;
}

}  // namespace ximage
