/*
 * Declares the TGA codec's entry points: sniffing a header, decoding, reading size, depth and
 * alpha without the full decode, and encoding.
 */
#pragma once
// TGA codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;
struct CxPictureInfo;

bool SniffTGA(const uint8_t* head, size_t len);
bool DecodeTGA(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoTGA(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodeTGA(CxFile& out, const CxImage& img, QString& error);
