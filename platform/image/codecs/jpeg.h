#pragma once
// JPG codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;
struct CxPictureInfo;

bool SniffJPG(const uint8_t* head, size_t len);
bool DecodeJPG(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoJPG(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodeJPG(CxFile& out, const CxImage& img, QString& error);

// The denominator a reduced-size decode of a w x h picture scales by: the
// smallest of 1/2, 1/4 and 1/8 that still covers min(maxW, w) x
// min(maxH, h), else 1.
uint32_t JpegScaleDenominator(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH);
