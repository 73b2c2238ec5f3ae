#pragma once
// PGX codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;

bool SniffPGX(const uint8_t* head, size_t len);
bool DecodePGX(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool EncodePGX(CxFile& out, const CxImage& img, QString& error);
