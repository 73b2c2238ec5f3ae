#pragma once
// WMF codec (see codectable.h for the contract).

#include <QString>

#include <cstddef>
#include <cstdint>

class CxFile;
class CxImage;
struct CxDecodeOptions;

// Windows metafiles are read only; enhanced metafiles are recognised and
// refused with a clear message. The picture is rendered at the metafile's
// own size at 72 dots per inch, scaled down to fit kWmfMaxSide (and the
// decode size hint when one is set).
constexpr uint32_t kWmfMaxSide = 2048;

bool SniffWMF(const uint8_t* head, size_t len);
bool DecodeWMF(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error);
