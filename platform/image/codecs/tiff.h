#pragma once
// TIFF codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;
struct CxPictureInfo;

// Encoding honours the picture's encode option, a TIFF compression code:
// 0 automatic (CCITT group 4 for black-and-white pictures, else LZW), 1 none,
// 2 CCITT run length, 3 CCITT group 3, 4 CCITT group 4, 5 LZW, 7 JPEG (at
// the picture's JPEG quality), 8 or 32946 deflate, 32773 PackBits. The CCITT
// codes need a black-and-white picture; other pictures get LZW instead.
// Decoding reads the first page only and reports the page count.

bool SniffTIF(const uint8_t* head, size_t len);
bool DecodeTIF(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoTIF(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodeTIF(CxFile& out, const CxImage& img, QString& error);
