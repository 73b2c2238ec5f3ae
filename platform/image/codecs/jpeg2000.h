#pragma once
// JPEG 2000 codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;
struct CxPictureInfo;

// JPEG 2000 in its two containers: the JP2 file format and the bare code
// stream (.j2k, .jpc). Decoding honours the decode size hint with the code
// stream's resolution levels; encoding is lossless at quality 100, else
// lossy at a compression ratio that grows as the quality falls.

bool SniffJP2(const uint8_t* head, size_t len);
bool DecodeJP2(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoJP2(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodeJP2(CxFile& out, const CxImage& img, QString& error);

bool SniffJPC(const uint8_t* head, size_t len);
bool DecodeJPC(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoJPC(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodeJPC(CxFile& out, const CxImage& img, QString& error);

// How many resolution levels a reduced-size decode of a w x h picture
// drops (each halves both sides, rounding up): the most that still leave at
// least maxW x maxH, of the `levels` the code stream holds.
uint32_t Jpeg2000ReduceLevels(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH, uint32_t levels);

// Compression ratio used for a quality of 1..99 (100 = lossless).
float JasRateFromQuality(int quality);
