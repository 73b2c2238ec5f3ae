#pragma once
// The orientation a camera records for a picture it stored on its side: the
// Orientation tag (0x0112) of the first directory of a JPEG file's Exif
// block, told by the file's header (CxPictureSource::HeaderOnly). (TIFF files
// are left alone: their decoder already reads rows bottom-up where the tag
// says so.) The pixels stay as the sensor read them; a viewer turns them.
// Values as the tag defines them:
//
//   1 upright               5 turned right, then mirrored
//   2 mirrored              6 turned right (a quarter turn clockwise)
//   3 turned half           7 turned left, then mirrored
//   4 flipped (top-down)    8 turned left (a quarter turn anticlockwise)
//
// where "turned right" is the turn that makes the picture upright.
// The bytes come from outside: every offset is checked against them; a
// missing, damaged or unknown value reads as 1.

#include <cstddef>
#include <cstdint>

namespace ximage {

constexpr int kOrientationUpright = 1;

// The Orientation tag of a TIFF structure's first directory (1..8, else 1):
// an Exif block, which the JPEG codec finds among the header segments it
// reads (CxPictureInfo::orientation).
int TiffOrientation(const uint8_t* tiff, size_t size);

// Whether the orientation swaps width and height (5 to 8).
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace ximage
