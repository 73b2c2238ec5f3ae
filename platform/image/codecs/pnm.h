#pragma once
// PNM (PBM, PGM, PPM) codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;

bool SniffPNM(const uint8_t* head, size_t len);
bool DecodePNM(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool EncodePNM(CxFile& out, const CxImage& img, QString& error);
