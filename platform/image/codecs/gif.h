#pragma once
// GIF codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;

bool SniffGIF(const uint8_t* head, size_t len);
bool DecodeGIF(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool EncodeGIF(CxFile& out, const CxImage& img, QString& error);
