// The picture record reader of layout files and thumbnail caches.

#include "platform/archive/archive.h"
#include "platform/image/ximabmp.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool limited = [] {
        CxImage::SetMaxDimensions(4096, 4096, 64ull << 20);
        return true;
    }();
    (void)limited;
    CArchive ar(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    CxImageBMP img;
    try {
        img.DecodeArchive(ar);
        // What was read must write back.
        QByteArray out;
        CArchive st(&out);
        img.EncodeArchive(st);
    } catch (const CArchiveException&) {
    }
    return 0;
}
