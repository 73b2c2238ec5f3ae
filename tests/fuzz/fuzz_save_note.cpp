// The note a rewrite in place leaves on a file, which anyone who may write
// the file may write: any bytes are told, if at all, as one paragraph with
// every control character written out, and no longer than the note's lines
// allow.

#include "tests/fuzz/fuzz_target.h"

#include "platform/fileio/savenote.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

int FuzzOne(const uint8_t* data, size_t size) {
    const QString told = fileio::TellNote(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)),
                                          QStringLiteral("/tmp/a.png"));
    for (const QChar c : told)
        if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029) std::abort();
    // Each told line names at most PATH_MAX bytes, each written out in at
    // most six characters, with a few sentences of its own.
    if (told.size() > fileio::kMaxNoteLines * (6 * 4096 + 1000)) std::abort();
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(nullptr, FuzzOne);
