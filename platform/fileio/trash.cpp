#include "platform/fileio/trash.h"

#include "platform/fileio/filenames.h"

#include <QCoreApplication>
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

// Why `folder` cannot be a folder of the home trash; empty where it can. It
// is one of this user's own (made, only for this user, where it is
// missing), looked at where it is, never through a link: a link there
// would take the trashed files, or their information, anywhere.
QString TrashFolderFault(const QByteArray& folder) {
    const int made = ::mkdir(folder.constData(), 0700) == 0 ? 0 : errno;
    struct stat st {};
    const QString shown = ShownName(DecodeName(folder));
    if (::lstat(folder.constData(), &st) != 0)
        return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" cannot be made: %2")
            .arg(shown, qt_error_string(made != 0 && made != EEXIST ? made : errno));
    if (S_ISLNK(st.st_mode))
        return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" is a symbolic link").arg(shown);
    if (!S_ISDIR(st.st_mode))
        return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" is not a folder").arg(shown);
    if (st.st_uid != ::geteuid())
        return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" belongs to another user").arg(shown);
    return {};
}

// The n-th name for `name` in the trash: the name, then "stem.2.ext", ...
QByteArray NumberedName(const QByteArray& name, int n) {
    if (n == 1) return name;
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray number = '.' + QByteArray::number(n);
    return dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number;
}

// Writes all of `bytes`; 0, or the errno value of the failure.
int WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        done += n;
    }
    return 0;
}

// Moves `file` to the home trash `trash`, whose folders were looked at, by
// the bytes of the name (see MoveToTrash): the name is claimed by its
// information file first, as the trash's other users do. Empty where the
// file went there, else why it did not.
QString MoveToHomeTrash(const QByteArray& file, const QByteArray& trash, QByteArray* where) {
    struct stat st {};
    if (::lstat(file.constData(), &st) != 0) return qt_error_string(errno);
    const QByteArray files = trash + "/files", info = trash + "/info";
    struct stat ts {};
    // The home trash takes the files of its own file system (a rename
    // cannot cross to another).
    if (::stat(files.constData(), &ts) != 0) return qt_error_string(errno);
    if (ts.st_dev != st.st_dev)
        return QCoreApplication::translate("MoveToTrash", "The file is on another file system than the trash");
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
            return qt_error_string(errno);
        }
        int error = WriteAll(fd, text);
        if (::close(fd) != 0 && error == 0) error = errno;
        const QByteArray target = files + '/' + entry;
        struct stat taken {};
        // A name taken among the files without its information file
        // (another program's leftover) goes on to the next number.
        const bool free = ::lstat(target.constData(), &taken) != 0;
        if (error == 0 && free) {
            if (::rename(file.constData(), target.constData()) == 0) {
                if (where) *where = target;
                return {};
            }
            error = errno;
        }
        ::unlink(infoFile.constData());
        if (error != 0) return qt_error_string(error);
    }
    return qt_error_string(EEXIST);
}

}  // namespace

bool MoveToTrash(const QString& path, QString* trashed, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // The home trash lives in the data folder, which a new account may not
    // have yet: it is made first (Qt's trash would otherwise file the file
    // under a folder relative to the working folder).
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    MakeFolders(data);
    // Both ways below reach the home trash through the same folders, which
    // are looked at once, here, before either.
    const QByteArray trash = EncodeName(data) + "/Trash";
    for (const QByteArray& folder : {trash, trash + "/files", trash + "/info"}) {
        if (const QString why = TrashFolderFault(folder); !why.isEmpty()) return fail(why);
    }
    const QByteArray bytes = EncodeName(path);
    if (QFile::encodeName(path) != bytes) {
        QByteArray where;
        if (const QString why = MoveToHomeTrash(bytes, trash, &where); !why.isEmpty()) return fail(why);
        if (trashed) *trashed = DecodeName(where);
        return true;
    }
    // A file that lands anywhere but a trash folder all the same is put back.
    QFile file(path);
    if (!file.moveToTrash()) return fail(file.errorString());
    const QString inTrash = file.fileName();
    if (!QFileInfo(inTrash).isAbsolute()) {
        QFile::rename(inTrash, path);
        return fail(QCoreApplication::translate("MoveToTrash", "The trash could not be found"));
    }
    if (trashed) *trashed = inTrash;
    return true;
}

}  // namespace fileio
