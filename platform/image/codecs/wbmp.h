/*
 * Declares the WBMP codec's entry points: recognising a header, decoding to a one-bit picture,
 * reading its size, and encoding any picture.
 */
#pragma once
// WBMP codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;
struct CxPictureInfo;

bool SniffWBMP(const uint8_t* head, size_t len);
bool DecodeWBMP(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoWBMP(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodeWBMP(CxFile& out, const CxImage& img, QString& error);
