/*
 * Declares the icon codec's sniff, decode, header-information and encode functions, which follow
 * the shared contract described in codectable.h.
 */
#pragma once
// ICO codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;
struct CxPictureInfo;

bool SniffICO(const uint8_t* head, size_t len);
bool DecodeICO(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
bool InfoICO(CxFile& in, CxPictureInfo& info, QString& error);
bool EncodeICO(CxFile& out, const CxImage& img, QString& error);
