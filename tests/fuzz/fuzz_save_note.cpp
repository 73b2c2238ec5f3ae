// The note a rewrite in place leaves on a file, which anyone who may write
// the file may write: any bytes are told, if at all, as one paragraph with
// every control character written out, and no longer than the note's lines
// allow.
// The same bytes as the note on a file that a save adds its line to: the
// note it leaves holds that line and no more lines than a note takes, and
// the save's line goes again with it.

#include "tests/fuzz/fuzz_target.h"

#include "platform/fileio/savenote.h"
#include "platform/fileio/userattributes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <stdlib.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A file for the note, held open and nameless.
int NoteFile() {
    QByteArray name = QFile::encodeName(QDir::tempPath()) + "/fuzz-save-note-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) ::unlink(name.constData());
    return fd;
}

void FuzzNoteSave(const uint8_t* data, size_t size) {
    static const int fd = NoteFile();
    if (fd < 0 || ::fsetxattr(fd, fileio::kSaveNoteAttribute, data, size, 0) != 0) return;
    const QByteArray token("0123456789abcdef");
    const QByteArray copy("/nonexistent-fuzz-folder/a.png~");
    const QByteArray own = "2 " + token + ' ' + copy;
    const auto lines = [] {
        return fileattr::AttributeValue(fd, fileio::kSaveNoteAttribute).value_or(QByteArray()).split('\n');
    };
    if (fileio::NoteSave(fd, token, copy) == 0) {
        const QList<QByteArray> noted = lines();
        if (!noted.contains(own) || noted.size() > fileio::kMaxNoteLines) std::abort();
    }
    fileio::DropNoteLine(fd, token);
    for (const QByteArray& line : lines())
        if (line.startsWith("2 " + token + ' ')) std::abort();
}

int FuzzOne(const uint8_t* data, size_t size) {
    FuzzNoteSave(data, size);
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
