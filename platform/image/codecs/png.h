/*
 * Declares the PNG codec's entry points: a header sniff, a full decode, a header-only info read
 * and an encode, each failing with a QString message.
 */
#pragma once
// PNG codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;
struct CxPictureInfo;

bool SniffPNG(const uint8_t* head, size_t len);
bool DecodePNG(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoPNG(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodePNG(CxFile& out, const CxImage& img, QString& error);
