#pragma once
// JBIG codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;

bool SniffJBG(const uint8_t* head, size_t len);
bool DecodeJBG(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool EncodeJBG(CxFile& out, const CxImage& img, QString& error);
