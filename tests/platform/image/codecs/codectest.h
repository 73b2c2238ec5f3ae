#pragma once
// Shared by the codec tests: encode and decode through memory (the pictures
// and comparisons are the shared ones of tests/support).

#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "tests/support/pictures.h"

#include <QByteArray>

namespace codectest {

inline QByteArray Encode(const CxImage& img, ImageFormat f, QString* error = nullptr) {
    CxImage copy(img);
    CxMemFile mem;
    if (!ximage::EncodeFormat(copy, &mem, f)) {
        if (error) *error = copy.GetLastError();
        return {};
    }
    return mem.Bytes();
}

inline bool Decode(const QByteArray& bytes, CxImage& out, ImageFormat f = ImageFormat::Unknown,
                   const CxDecodeOptions& options = {}) {
    CxMemFile mem(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return ximage::DecodeFormat(out, &mem, f, true, options);
}

}  // namespace codectest
