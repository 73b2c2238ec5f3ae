#pragma once
// PCX codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;

bool SniffPCX(const uint8_t* head, size_t len);
bool DecodePCX(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool EncodePCX(CxFile& out, const CxImage& img, QString& error);
