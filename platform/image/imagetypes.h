#pragma once
// Plain structures and numbers shared by the raster image class, its codecs
// and its users: the Windows bitmap structures the stored formats carry, the
// internal format ids, and the interpolation/overflow method numbers.

#include <cstdint>

#pragma pack(push, 1)
// One colour table entry, in the byte order bitmaps store it.
struct RGBQUAD {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
    constexpr bool operator==(const RGBQUAD&) const = default;
};

// The 40-byte bitmap information header. In memory only; the stored form is
// written field by field (little-endian) by the codecs and the picture record.
struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
    bool operator==(const BITMAPINFOHEADER&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(RGBQUAD) == 4);
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;

inline RGBQUAD MakeRGBQuad(int r, int g, int b, int a = 0) {
    RGBQUAD q;
    q.rgbRed = uint8_t(r);
    q.rgbGreen = uint8_t(g);
    q.rgbBlue = uint8_t(b);
    q.rgbReserved = uint8_t(a);
    return q;
}

// Format ids: the codec table's keys (codecs/codectable.cpp), which gives
// each its name and extensions. They never appear in stored files.
enum class ImageFormat : int {
    Unknown = 0,
    Bmp = 1,
    Gif = 2,
    Jpg = 3,
    Png = 4,
    Ico = 5,
    Tif = 6,
    Tga = 7,
    Pcx = 8,
    Wbmp = 9,
    Wmf = 10,  // WMF and EMF
    Jp2 = 11,  // JPEG 2000 file format
    Jpc = 12,  // JPEG 2000 code stream (.j2k, .jpc)
    Pgx = 13,
    Pnm = 14,
    Ras = 15,  // Sun raster
    Jbg = 16,  // JBIG
    Count
};

// What kind of failure a picture's last error is, beside its text (which
// may be a decoder's own words): callers decide by the kind.
enum class CxImageError : uint8_t {
    None,         // no failure
    Failed,       // an operation failed; the text says why
    Unreadable,   // the file cannot be opened or read
    NotAPicture,  // no format this library reads, or not the one asked for
    TooLarge,     // a picture beyond the limit of a side (the text says the limits)
    OverMemory,   // a picture beyond the memory limit (CxImage::MemoryLimitError)
    // ... an interlaced one asked for at a reduced size, which is read whole
    // (CxImage::InterlacedLimitError)
    OverMemoryInterlaced,
    FileTooLarge,  // a file too large to be read into memory
    NoMemory,      // the memory could not be had
    Damaged,       // the decoder refused the data (its text says where)
    CutOff,        // the file ends before any of the picture could be read
    Empty,         // the file holds no bytes at all
    Cancelled,     // stopped: the work's stop (CStop) was raised
    Unsupported,   // the format cannot be read or written here
    EncodeFailed,  // the encoder refused the picture (its text says why)
};

// What the kind of a failure leaves open, as the place it arose knows it:
// never read back out of the failure's text. The user's words are made of
// the kind and this (ImageErrorForUser).
struct CxErrorDetail {
    int systemError = 0;      // Unreadable: the errno the system gave (0: none)
    bool notAFile = false;    // Unreadable: the name is a folder, a pipe or a device
    bool beingSaved = false;  // Unreadable: a save rewrote it all through the wait: it is not whole yet
    bool operator==(const CxErrorDetail&) const = default;
};

// What a decode that made a picture could not read, beside the picture:
// the picture shows what could be.
enum class CxDecodeWarning : uint8_t {
    None,         // read whole
    CutOff,       // the file ends before the picture does: the rest is blank
    Damaged,      // data the decoder could not read past: the rest is blank
    PartMissing,  // a part (a strip or tile) missing or unreadable, the parts after it read
    Checksum,     // read whole, but a checksum of its data does not match
};

// Interpolation methods of GetPixelColorInterpolated (numbers as the callers
// pass them).
enum CxInterpolation : int {
    IM_NEAREST = 1,
    IM_BILINEAR = 2,
    IM_BSPLINE = 3,
    IM_BICUBIC = 4,
    IM_BICUBIC2 = 5,
};

// What a position outside the picture answers.
enum CxOverflow : int {
    OM_COLOR = 1,        // the given colour
    OM_BACKGROUND = 2,   // the transparent colour, else the given colour
    OM_TRANSPARENT = 3,  // the transparent colour, alpha 0
    OM_WRAP = 4,         // tiled
    OM_REPEAT = 5,       // nearest edge pixel
    OM_MIRROR = 6,       // mirrored at the edges
};

// Resample modes.
enum CxResampleMode : int {
    RS_BILINEAR = 0,  // bilinear; area average when reducing by more than 2
    RS_NEAREST = 1,   // nearest pixel
    RS_BICUBIC = 2,   // bicubic; area average when reducing by more than 2
    RS_BOX = 3,       // area average (any size change)
};
