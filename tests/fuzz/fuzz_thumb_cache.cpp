// Entry of the cache-file fuzz target: the reader must refuse any bytes
// cleanly, with and without a folder to match.

#include "tests/fuzz/fuzz_target.h"

#include "common/thumbs/thumbcache.h"

#include <cstddef>
#include <cstdint>

namespace {

int FuzzOne(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString folder = QStringLiteral("/p/");
    for (const QString* expected : {static_cast<const QString*>(nullptr), &folder}) {
        ThumbCacheRead r = ParseThumbCache(bytes, expected);
        if (r.status != ThumbCacheRead::Read && !r.objects.empty()) __builtin_trap();
        for (const auto& obj : r.objects)
            if (!obj->HasImage() || obj->GetPath() != r.folder + obj->GetFileName()) __builtin_trap();
    }
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(nullptr, FuzzOne);
