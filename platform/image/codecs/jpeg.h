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
