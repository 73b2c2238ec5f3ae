#pragma once
// BMP codec (see codectable.h for the contract) and the pixel unpackers it
// shares with the picture record reader (ximagebmp.cpp).

#include "platform/image/ximage.h"

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
struct CxDecodeOptions;
struct CxPictureInfo;

bool SniffBMP(const uint8_t* head, size_t len);
bool DecodeBMP(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoBMP(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodeBMP(CxFile& out, const CxImage& img, QString& error);

// How the pixel bytes of a bitmap are laid out.
struct CxDibLayout {
    uint32_t width = 0;
    uint32_t height = 0;  // positive
    uint16_t bpp = 0;     // 1, 4, 8, 16, 24, 32
    uint32_t compression = BI_RGB;
    bool topDown = false;                                              // first stored row is the top row
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;  // 16/32 bits
    uint32_t rowBytes16 = 0;                                           // 16 bits: bytes per row (0 = padded to 4)
};

// The fields of a bitmap info header that bitmap files and icon entries both
// read, from the 12-byte core form or a longer one (`ih` holds `hs` bytes;
// fields past the end of a short header read as 0, compression as BI_RGB).
// A negative height means the rows are stored top row first.
struct CxDibHeader {
    bool core = false;  // 12-byte form: 3-byte colour table entries
    int64_t width = 0;
    int64_t height = 0;
    uint16_t bpp = 0;
    uint32_t compression = BI_RGB;
    int32_t xppm = 0, yppm = 0;  // pixels per metre
    uint32_t clrUsed = 0;
    // Colour table entries to read for 1, 4 and 8 bits: the stated count,
    // or 2^bpp when it states none or more.
    uint32_t TableEntries() const {
        const uint32_t maxColors = 1u << bpp;
        return clrUsed == 0 || clrUsed > maxColors ? maxColors : clrUsed;
    }
    uint32_t EntryBytes() const { return core ? 3 : 4; }
};
CxDibHeader CxReadDibHeader(const uint8_t* ih, uint32_t hs);

// Unpacks pixel bytes into `out`, which must already be created with the
// layout's width and height at bpp (1, 4, 8) or 24 (16, 32 bits) and its
// colour table set. Every write is bounds-checked; data shorter than the
// picture leaves the rest as created. RLE8/RLE4 for 8/4 bits; bit fields for
// 16/32 bits (zero masks = 5-5-5 for 16 bits, 8-8-8 for 32 bits). With
// keepAlpha, 32-bit data with an alpha mask (or a non-zero fourth byte when
// alphaMask is 0xff000000) gives an alpha plane. False with an error text
// only for layouts it cannot handle.
bool CxDibUnpack(const CxDibLayout& layout, const uint8_t* data, size_t len, CxImage& out, bool keepAlpha,
                 QString& error);

// Run-length data (RLE8 / RLE4 by layout.compression) read through `read`
// (returns how many bytes it gave, fewer at the end) until the end-of-bitmap
// code or the end of the data. Pixel values are masked to the
// picture's depth; every move and write is bounds-checked. False when the
// data ended before the end-of-bitmap code and the last row (the picture is
// cut off).
using CxReadFn = size_t (*)(void* ctx, uint8_t* buf, size_t n);
bool CxRleUnpack(const CxDibLayout& layout, CxReadFn read, void* ctx, CxImage& out);
