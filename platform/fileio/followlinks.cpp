#include "platform/fileio/followlinks.h"

#include "platform/fileio/filenames.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace fileio {

namespace {

// Links one lookup follows at the most, as the kernel counts them.
constexpr int kMaxLinksFollowed = 40;

LinkEnd Reached(const QByteArray& path) { return {path, 0, {}}; }

LinkEnd Failure(int error) { return {{}, error, qt_error_string(error)}; }

LinkEnd Refusal() {
    return {{},
            EACCES,
            QCoreApplication::translate("FollowLinks", "The symbolic link is in a shared folder and belongs to another "
                                                       "user, so the system does not follow it")};
}

// What the link `link` names, at most `size` bytes; empty when it cannot be
// read.
QByteArray LinkText(const QByteArray& link, off_t size) {
    QByteArray text(qsizetype(size) + 1, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), text.data(), size_t(text.size()));
    // A link that grew since it was looked at is read as unreadable.
    if (n <= 0 || n >= text.size()) return {};
    text.truncate(n);
    return text;
}

// Whether the kernel keeps the links in shared folders to their owners;
// it does unless told otherwise, so a setting that cannot be read counts as
// on.
bool LinksProtected() {
    const int fd = ::open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char value = '1';
    [[maybe_unused]] const ssize_t n = ::read(fd, &value, 1);
    ::close(fd);
    return value != '0';
}

// What FollowError gives for a link the kernel does not follow.
constexpr int kRefused = -1;

// Whether the kernel would follow the link `link`, whose lstat is `st`: in a
// sticky, world-writable folder only its owner does, or anyone where the
// folder's owner made it. 0 where it would, kRefused where it would not,
// the errno value where the folder cannot be looked at.
int FollowError(const QByteArray& link, const struct stat& st) {
    if (st.st_uid == ::geteuid()) return 0;
    struct stat folder {};
    if (::stat(FolderOfName(link).constData(), &folder) != 0) return errno;
    const mode_t shared = S_ISVTX | S_IWOTH;
    const bool refused = (folder.st_mode & shared) == shared && folder.st_uid != st.st_uid && LinksProtected();
    return refused ? kRefused : 0;
}

// The chain of links from `path` on, walked link by link under the
// kernel's rule: its end (a name that is no link, or nothing yet), or why
// the kernel would not get there. The folders on the way are the kernel's
// to follow, with its own protections.
LinkEnd WalkChain(QByteArray path) {
    for (int followed = 0;; ++followed) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0) return errno == ENOENT ? Reached(path) : Failure(errno);
        if (!S_ISLNK(st.st_mode)) return Reached(path);
        if (followed == kMaxLinksFollowed) return Failure(ELOOP);
        if (const int error = FollowError(path, st)) return error == kRefused ? Refusal() : Failure(error);
        const QByteArray named = LinkText(path, st.st_size);
        if (named.isEmpty()) return Failure(EIO);
        path = named.startsWith('/') ? named : FolderOfName(path) + '/' + named;
    }
}

}  // namespace

QByteArray FolderOfName(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray NameOfPath(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

LinkEnd FollowLinks(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return Reached(path);
    // The kernel follows the chain, refusing what it protects, and the name
    // it reached is read back from the open descriptor. O_PATH opens
    // anything (a FIFO, a device) without acting on it.
    const int fd = ::open(path.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // The end does not exist yet, or a link or folder on the way was
        // refused: walking the chain tells the end, or which of the two it
        // was.
        if (error != ENOENT && error != EACCES) return Failure(error);
        LinkEnd end = WalkChain(path);
        return error == EACCES && end.error == 0 ? Failure(EACCES) : end;
    }
    struct stat opened {};
    const bool known = ::fstat(fd, &opened) == 0;
    const QByteArray fdName = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray end = LinkText(fdName, PATH_MAX);
    ::close(fd);
    // The name must still lead to the file that was opened: one removed or
    // replaced meanwhile is not taken for it.
    struct stat named {};
    if (!known || end.isEmpty() || ::lstat(end.constData(), &named) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino)
        return Failure(EAGAIN);
    return Reached(end);
}

QString ReplaceQuestion(const QString& path, const QString& question, Reach reach) {
    const QByteArray name = EncodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return question;
    const QString link = ShownNativeName(NameOfPath(name));
    if (reach != Reach::ThroughLinks)
        return question + QStringLiteral("\n\n") +
               QCoreApplication::translate("FollowLinks",
                                           "%1 is a symbolic link: the link itself is replaced, and the file it leads "
                                           "to stays as it is.")
                   .arg(link);
    const LinkEnd end = FollowLinks(name);
    // A link the write cannot follow makes it fail with the reason; the
    // question is the writer's own then.
    if (end.error != 0) return question;
    const QString target = ShownNativeName(end.path);
    if (::lstat(end.path.constData(), &st) != 0)
        return QCoreApplication::translate("FollowLinks",
                                           "%1 is a link to %2, which does not exist yet.\nDo you want to create %2?")
            .arg(link, target);
    return QCoreApplication::translate("FollowLinks", "%1 is a link to %2.\nDo you want to replace %2?")
        .arg(link, target);
}

}  // namespace fileio
