#pragma once
// Sun raster codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;

bool SniffRAS(const uint8_t* head, size_t len);
bool DecodeRAS(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool EncodeRAS(CxFile& out, const CxImage& img, QString& error);
