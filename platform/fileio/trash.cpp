#include "platform/fileio/trash.h"

#include "platform/fileio/filenames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fileio {

namespace {

// Trashed names that differ only by a number; past this many the trash is
// left alone.
constexpr int kMaxNumberedNames = 1000;

// `folder` as a folder of this user's own (made, only for this user, where
// it is missing); never through a link.
bool OwnFolder(const QByteArray& folder) {
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The n-th name for `name` in the trash: the name, then "stem.2.ext", ...
QByteArray NumberedName(const QByteArray& name, int n) {
    if (n == 1) return name;
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray number = '.' + QByteArray::number(n);
    return dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// The home trash `trash` by the bytes of the name (see MoveToTrash): the
// name is claimed by its information file first, as the trash's other users
// do.
bool MoveToHomeTrash(const QByteArray& file, const QByteArray& trash, QByteArray* where) {
    struct stat st {};
    if (::lstat(file.constData(), &st) != 0) return false;
    const QByteArray files = trash + "/files", info = trash + "/info";
    if (!OwnFolder(trash) || !OwnFolder(files) || !OwnFolder(info)) return false;
    struct stat ts {};
    // The home trash takes the files of its own file system (a rename
    // cannot cross to another).
    if (::stat(files.constData(), &ts) != 0 || ts.st_dev != st.st_dev) return false;
    const QByteArray absolute = file.startsWith('/') ? file : QFile::encodeName(QDir::currentPath()) + '/' + file;
    const QByteArray name = file.mid(file.lastIndexOf('/') + 1);
    const QByteArray text = "[Trash Info]\nPath=" + absolute.toPercentEncoding("/") + "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
                            "\n";
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const QByteArray entry = NumberedName(name, n);
        const QByteArray infoFile = info + '/' + entry + ".trashinfo";
        const int fd = ::open(infoFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const bool written = WriteAll(fd, text);
        const bool closed = ::close(fd) == 0;
        const QByteArray target = files + '/' + entry;
        struct stat taken {};
        const bool free = ::lstat(target.constData(), &taken) != 0;
        if (written && closed && free && ::rename(file.constData(), target.constData()) == 0) {
            if (where) *where = target;
            return true;
        }
        ::unlink(infoFile.constData());
        // A name taken among the files without its information file
        // (another program's leftover) goes on to the next number; anything
        // else is a failure.
        if (!written || !closed || free) return false;
    }
    return false;
}

}  // namespace

bool MoveToTrash(const QString& path, QString* trashed) {
    // The home trash lives in the data folder, which a new account may not
    // have yet: it is made first (Qt's trash would otherwise file the file
    // under a folder relative to the working folder).
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    MakeFolders(data);
    const QByteArray bytes = EncodeName(path);
    if (QFile::encodeName(path) != bytes) {
        QByteArray where;
        if (!MoveToHomeTrash(bytes, EncodeName(data) + "/Trash", &where)) return false;
        if (trashed) *trashed = DecodeName(where);
        return true;
    }
    // A file that lands anywhere but a trash folder all the same is put back.
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) return false;
    if (!QFileInfo(inTrash).isAbsolute()) {
        QFile::rename(inTrash, path);
        return false;
    }
    if (trashed) *trashed = inTrash;
    return true;
}

}  // namespace fileio
