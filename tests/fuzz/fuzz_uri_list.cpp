// The file list of a drop from another program: any bytes, and every name
// read from them is a local absolute name with no zero byte, which writes
// back to a list that reads as the same names.

#include "tests/fuzz/fuzz_target.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/urilist.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int FuzzOne(const uint8_t* data, size_t size) {
    const QStringList names = fileio::LocalFilesOfUriList(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& name : names) {
        const QByteArray bytes = fileio::EncodeName(name);
        if (!bytes.startsWith('/') || bytes.contains('\0')) std::abort();
    }
    if (fileio::LocalFilesOfUriList(fileio::UriListOfFiles(names)) != names) std::abort();
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(nullptr, FuzzOne);
