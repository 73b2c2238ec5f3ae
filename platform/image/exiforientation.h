#pragma once
// The orientation a camera records for a picture it stored on its side: the
// Orientation tag (0x0112) of the first directory of a JPEG file's Exif
// block. (TIFF files are left alone: their decoder already reads rows
// bottom-up where the tag says so.) The pixels stay as the sensor read them; a viewer
// turns them. Values as the tag defines them:
//
//   1 upright               5 turned right, then mirrored
//   2 mirrored              6 turned right (a quarter turn clockwise)
//   3 turned half           7 turned left, then mirrored
//   4 flipped (top-down)    8 turned left (a quarter turn anticlockwise)
//
// where "turned right" is the turn that makes the picture upright.
// The bytes come from outside: every offset is checked against them; a
// missing, damaged or unknown value reads as 1.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>

class CxFile;

namespace ximage {

constexpr int kOrientationUpright = 1;

// The Exif block of a JPEG stream (its TIFF structure, past "Exif\0\0"),
// from the header segments before the picture data; {nullptr, 0} without.
// cut (when given): whether a segment before the block, or the block
// itself, runs past the bytes, so that more of the file may hold it.
std::pair<const uint8_t*, size_t> JpegExifBlock(const uint8_t* data, size_t size, bool* cut = nullptr);

// The Orientation tag of a TIFF structure's first directory (1..8, else 1).
int TiffOrientation(const uint8_t* tiff, size_t size);

// The orientation of a JPEG stream (1 for any other bytes).
int ReadOrientation(const uint8_t* data, size_t size);

// The size in a JPEG stream's frame header (the stored size, before any
// turn); false when the header segments end, or run past the bytes, first.
// `marker` (when given) gets the frame header's marker (0xC0 to 0xCF).
bool JpegFrameSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height, uint8_t* marker = nullptr);

// The orientation of a picture file (1 when it cannot be read, is no JPEG
// or carries none). Reads the file's head only.
int ReadFileOrientation(const QString& path);
// The same of a file already open (read from its start; the position is
// left anywhere).
int ReadOrientation(CxFile& file);
// The orientation and stored size of a JPEG file from its head (size 0 x 0
// when the frame header lies beyond it or the file is no JPEG).
struct JpegHead {
    int orientation = kOrientationUpright;
    uint32_t width = 0, height = 0;
    // Coded sequentially with Huffman tables (baseline or extended), the
    // kind a decoder can make a rectangle of without the rest; not
    // progressive, lossless or arithmetic coding.
    bool sequential = false;
};
JpegHead ReadFileJpegHead(const QString& path);

// Whether the orientation swaps width and height (5 to 8).
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace ximage
