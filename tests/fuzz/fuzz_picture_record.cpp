// The picture record reader of layout files and thumbnail caches.

#include "tests/fuzz/fuzz_target.h"

#include "platform/archive/archive.h"
#include "platform/image/ximagebmp.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void Setup() { CxImage::SetMaxDimensions(4096, 4096, 64ull << 20); }

int FuzzOne(const uint8_t* data, size_t size) {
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

}  // namespace

QL_FUZZ_TARGET(Setup, FuzzOne);
