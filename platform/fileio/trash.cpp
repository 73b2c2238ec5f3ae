#include "platform/fileio/trash.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

namespace fileio {

namespace {

// Trashed names that differ only by a number; past this many the trash is
// left alone.
constexpr int kMaxNumberedNames = 1000;

// An open descriptor, closed when it goes.
class CDescriptor {
public:
    CDescriptor() = default;
    explicit CDescriptor(int fd) : m_fd(fd) {}
    ~CDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CDescriptor(CDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CDescriptor& operator=(CDescriptor&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd = -1;
};

// A trash, its folders open where they were looked at: what goes in lands
// there, even should one of their names be replaced meanwhile.
struct Trash {
    QByteArray path;  // the trash folder, as the user is told
    CDescriptor files, info;
};

// Whether a trash folder must also be closed to other users (one in a
// folder that others may write to).
enum class Access { Own, Private };

// Closes the folder open (O_PATH) as `fd`, whose mode is `mode`, to other
// users; false where it cannot be.
bool CloseToOthers(int fd, mode_t mode) {
    // A descriptor of a path cannot change a mode: the folder itself is
    // opened through it, so no name is looked up again.
    const CDescriptor folder(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    return folder.Get() >= 0 && ::fchmod(folder.Get(), mode & 07700) == 0 && ::fstat(folder.Get(), &st) == 0 &&
           (st.st_mode & 077) == 0;
}

// Opens the trash folder `path`, whose name lies in the folder open as
// `parent`, made for this user alone where it is missing; empty where it
// may be used, else why not. It is this user's own real folder (a link
// there would take the trashed files, or their information, anywhere),
// and where `access` says so closed to other users: one they could only
// look into (another tool made it with the usual umask) is closed here;
// one they could write into may hold what they put there, and is refused.
QString OpenTrashFolder(int parent, const QByteArray& path, Access access, CDescriptor* opened) {
    const QByteArray name = NameOfPath(path);
    const int made = ::mkdirat(parent, name.constData(), 0700) == 0 ? 0 : errno;
    const QString shown = ShownNativeName(path);
    CDescriptor fd(::openat(parent, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0) {
        const int error = errno;
        if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" cannot be made: %2")
                .arg(shown, qt_error_string(made != 0 && made != EEXIST ? made : errno));
        if (S_ISLNK(st.st_mode))
            return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" is a symbolic link").arg(shown);
        if (!S_ISDIR(st.st_mode))
            return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" is not a folder").arg(shown);
        return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" cannot be opened: %2")
            .arg(shown, qt_error_string(error));
    }
    if (st.st_uid != ::geteuid())
        return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" belongs to another user").arg(shown);
    if (access == Access::Private && (st.st_mode & 077) != 0 &&
        ((st.st_mode & 022) != 0 || !CloseToOthers(fd.Get(), st.st_mode)))
        return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" is open to other users").arg(shown);
    *opened = std::move(fd);
    return {};
}

// Opens the "files" and "info" folders of the trash folder `path`, open as
// `folder`.
QString OpenTrash(const CDescriptor& folder, const QByteArray& path, Trash* trash) {
    trash->path = path;
    if (QString why = OpenTrashFolder(folder.Get(), path + "/files", Access::Own, &trash->files); !why.isEmpty())
        return why;
    return OpenTrashFolder(folder.Get(), path + "/info", Access::Own, &trash->info);
}

// Opens the home trash, "Trash" in the data folder `data`, open as `open`.
QString OpenHomeTrash(const CDescriptor& open, const QByteArray& data, Trash* trash) {
    const QByteArray path = data + "/Trash";
    CDescriptor folder;
    if (QString why = OpenTrashFolder(open.Get(), path, Access::Own, &folder); !why.isEmpty()) return why;
    return OpenTrash(folder, path, trash);
}

// Opens the trash at the top folder `top` of a file system (see trash.h):
// ".Trash/<uid>" where ".Trash" is shared safely, else ".Trash-<uid>".
QString OpenTopTrash(const QByteArray& top, Trash* trash) {
    const CDescriptor open(::open(top.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (open.Get() < 0)
        return QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" cannot be opened: %2")
            .arg(ShownNativeName(top), qt_error_string(errno));
    const QByteArray under = top.endsWith('/') ? top : top + '/';
    const QByteArray uid = QByteArray::number(::geteuid());
    // The shared folder is everyone's, so only the sticky bit keeps one
    // user from replacing another's folder in it; its missing or failing
    // the checks is no fault, the trash of this user's own is taken then.
    const CDescriptor shared(::openat(open.Get(), ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (shared.Get() >= 0 && ::fstat(shared.Get(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0) {
        const QByteArray path = under + ".Trash/" + uid;
        CDescriptor folder;
        if (OpenTrashFolder(shared.Get(), path, Access::Private, &folder).isEmpty() &&
            OpenTrash(folder, path, trash).isEmpty())
            return {};
    }
    const QByteArray path = under + ".Trash-" + uid;
    CDescriptor folder;
    if (QString why = OpenTrashFolder(open.Get(), path, Access::Private, &folder); !why.isEmpty()) return why;
    return OpenTrash(folder, path, trash);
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

// Moves `file`, whose lstat is `st`, into `trash` by the bytes of its name;
// its information file gives `restore` as the place to restore it to. The
// name is claimed by the information file first, as the trash's other
// users do. Empty where the file went there, else why it did not.
QString MoveInto(const QByteArray& file, const struct stat& st, const Trash& trash, const QByteArray& restore,
                 QByteArray* where) {
    const QByteArray name = NameOfPath(file);
    if (name.isEmpty() || name == "." || name == "..") return qt_error_string(EINVAL);
    struct stat ts {};
    // A rename cannot cross to another file system.
    if (::fstat(trash.files.Get(), &ts) != 0) return qt_error_string(errno);
    if (ts.st_dev != st.st_dev)
        return QCoreApplication::translate("MoveToTrash", "The file is on another file system than the trash");
    const QByteArray text = "[Trash Info]\nPath=" + restore.toPercentEncoding("/") + "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() +
                            "\n";
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const QByteArray entry = NumberedName(name, n);
        const QByteArray infoName = entry + ".trashinfo";
        const int fd = ::openat(trash.info.Get(), infoName.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return qt_error_string(errno);
        }
        int error = WriteAll(fd, text);
        if (::close(fd) != 0 && error == 0) error = errno;
        struct stat taken {};
        // A name taken among the files without its information file
        // (another program's leftover) goes on to the next number.
        const bool free = ::fstatat(trash.files.Get(), entry.constData(), &taken, AT_SYMLINK_NOFOLLOW) != 0;
        if (error == 0 && free) {
            if (::renameat(AT_FDCWD, file.constData(), trash.files.Get(), entry.constData()) == 0) {
                if (where) *where = trash.path + "/files/" + entry;
                return {};
            }
            error = errno;
        }
        ::unlinkat(trash.info.Get(), infoName.constData(), 0);
        if (error != 0) return qt_error_string(error);
    }
    return qt_error_string(EEXIST);
}

// The path of `path` as the kernel resolves its links; empty where it
// cannot.
QByteArray RealPath(const QByteArray& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.constData(), nullptr), &std::free);
    return real ? QByteArray(real.get()) : QByteArray();
}

// The top folder of the file system that holds `file`, whose device is
// `dev`: the highest folder above it on that device. Empty where the
// folder that holds it cannot be found.
QByteArray TopOfFileSystem(const QByteArray& file, dev_t dev) {
    QByteArray top = RealPath(FolderOfName(file));
    struct stat st {};
    if (top.isEmpty() || ::stat(top.constData(), &st) != 0 || st.st_dev != dev) return {};
    while (top != "/") {
        const QByteArray up = FolderOfName(top);
        if (::stat(up.constData(), &st) != 0 || st.st_dev != dev) break;
        top = up;
    }
    return top;
}

// The place a file of the trash at `top` is restored to: its path from
// the top, so that the file system's trash holds where its files came from
// wherever it is mounted; its full path where it lies elsewhere.
QByteArray PlaceFromTop(const QByteArray& file, const QByteArray& top) {
    const QByteArray folder = RealPath(FolderOfName(file)), realTop = RealPath(top);
    QByteArray name = NameOfPath(file);
    if (folder.isEmpty() || realTop.isEmpty()) return file;
    if (folder == realTop) return name;
    const QByteArray under = realTop.endsWith('/') ? realTop : realTop + '/';
    const QByteArray path = folder + '/' + name;
    return path.startsWith(under) ? path.mid(under.size()) : path;
}

bool Failed(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

bool Moved(QString* trashed, const QByteArray& where) {
    if (trashed) *trashed = DecodeName(where);
    return true;
}

}  // namespace

bool MoveToTrashAtTop(const QString& path, const QString& top, QString* trashed, QString* error) {
    const QByteArray file = EncodeName(path);
    struct stat st {};
    if (::lstat(file.constData(), &st) != 0) return Failed(error, qt_error_string(errno));
    Trash trash;
    if (const QString why = OpenTopTrash(EncodeName(top), &trash); !why.isEmpty()) return Failed(error, why);
    QByteArray where;
    if (const QString why = MoveInto(file, st, trash, PlaceFromTop(file, EncodeName(top)), &where); !why.isEmpty())
        return Failed(error, why);
    return Moved(trashed, where);
}

bool MoveToTrash(const QString& path, QString* trashed, QString* error) {
    const QByteArray file = EncodeName(path);
    struct stat st {};
    if (::lstat(file.constData(), &st) != 0) return Failed(error, qt_error_string(errno));
    // The home trash lives in the data folder, which a new account may not
    // have yet.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    MakeFolders(data);
    const QByteArray dataBytes = EncodeName(data);
    const CDescriptor open(::open(dataBytes.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat ds {};
    if (open.Get() < 0 || ::fstat(open.Get(), &ds) != 0)
        return Failed(error, QCoreApplication::translate("MoveToTrash", "The trash folder \"%1\" cannot be made: %2")
                                 .arg(ShownName(data), qt_error_string(errno)));
    if (ds.st_dev != st.st_dev) {
        const QByteArray top = TopOfFileSystem(file, st.st_dev);
        if (top.isEmpty())
            return Failed(error, QCoreApplication::translate("MoveToTrash", "The trash could not be found"));
        return MoveToTrashAtTop(path, DecodeName(top), trashed, error);
    }
    Trash trash;
    if (const QString why = OpenHomeTrash(open, dataBytes, &trash); !why.isEmpty()) return Failed(error, why);
    const QByteArray absolute = file.startsWith('/') ? file : RealPath(".") + '/' + file;
    QByteArray where;
    if (const QString why = MoveInto(file, st, trash, absolute, &where); !why.isEmpty()) return Failed(error, why);
    return Moved(trashed, where);
}

}  // namespace fileio
