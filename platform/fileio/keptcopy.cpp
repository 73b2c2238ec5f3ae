#include "platform/fileio/keptcopy.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/temporary.h"
#include "platform/fileio/userattributes.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace fileio {

namespace {

constexpr qint64 kCopyBuffer = qint64(1) << 20;
constexpr int kMaxNames = 100;
// Bytes of the file's name that the copy's name repeats.
constexpr qsizetype kMaxNameBytes = 200;

QByteArray BackupName(const QByteArray& name, int n) {
    return name.left(kMaxNameBytes) + (n == 0 ? QByteArray("~") : ".~" + QByteArray::number(n) + '~');
}

// Lets the copy be read by its maker and, where that is another user, by
// the file's owner through an ACL entry of her own: never by the group or
// others, whom the file may keep out by entries of its own (a copy cannot
// carry those over to them only). With the entry, the group bits of the
// mode show the ACL's mask, as always; the owning group's own entry grants
// nothing. 0, or why the owner cannot be let in.
int ShareKeptCopy(int fd, uid_t owner) {
    if (::fchmod(fd, 0600) != 0) return errno;
    if (owner == ::geteuid()) return 0;
    QByteArray bytes;
    auto add = [&bytes](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) bytes += char((v >> (8 * i)) & 0xff);
    };
    constexpr uint32_t kNoId = 0xffffffffu;
    add(2, 4);  // the format's version
    const struct {
        uint16_t tag, perm;
        uint32_t id;
    } entries[] = {{0x01, 6, kNoId}, {0x02, 4, owner}, {0x04, 0, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId}};
    for (const auto& e : entries) {
        add(e.tag, 2);
        add(e.perm, 2);
        add(e.id, 4);
    }
    return ::fsetxattr(fd, "system.posix_acl_access", bytes.constData(), size_t(bytes.size()), 0) == 0 ? 0 : errno;
}

QString QuotaText() {
    return QCoreApplication::translate(
        "CSafeFile",
        "Saving this file in place needs room for a copy of its old content while it is rewritten, and your "
        "disk quota is full. Delete some of your files, or ask the administrator for a larger quota.");
}

QString SpaceText(qint64 need, qint64 free) {
    const QLocale locale;
    return QCoreApplication::translate(
               "CSafeFile",
               "Saving this file in place needs %1 of free space, for a copy of its old content while it is "
               "rewritten; %2 is free.")
        .arg(locale.formattedDataSize(need), locale.formattedDataSize(free));
}

qint64 FreeSpace(int dirFd) {
    struct statvfs vfs {};
    return ::fstatvfs(dirFd, &vfs) == 0 ? qint64(vfs.f_bavail) * qint64(vfs.f_frsize) : -1;
}

// The folder's whole name without the links on its way, as the note gives it.
QByteArray AbsoluteFolder(const QByteArray& folder) {
    if (char* real = ::realpath(folder.constData(), nullptr)) {
        QByteArray name(real);
        std::free(real);
        return name;
    }
    return EncodeName(QDir(DecodeName(folder)).absolutePath());
}

// Gives the copy its backup name, never over a file that has one. 0, or
// the system's error (with words in *text where the note says them).
int NameCopy(const CopyRequest& request, const QByteArray& temp, KeptCopy* copy, QString* text) {
    safefile_testing::Counter counter;
    const QByteArray folder = AbsoluteFolder(request.folder);
    for (int n = 0; n < kMaxNames; ++n) {
        const QByteArray name = BackupName(request.name, n);
        struct stat st {};
        if (::fstatat(request.dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) return errno;
        if (request.note)
            if (const int error = request.note(folder + '/' + name, text)) return error;
        if (const int error = counter.Next(safefile_testing::Step::CopyNamed)) return error;
        if (::renameat2(request.dirFd, temp.constData(), request.dirFd, name.constData(), RENAME_NOREPLACE) == 0) {
            copy->name = name;
            copy->path = folder + '/' + name;
            return 0;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // A file system that cannot rename without replacing links the name.
        if (::linkat(request.dirFd, temp.constData(), request.dirFd, name.constData(), 0) == 0) {
            temporary::RemoveOwn(request.dirFd, temp, copy->dev, copy->ino);
            copy->name = name;
            copy->path = folder + '/' + name;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

}  // namespace

bool SyncUnsupported(int error) { return error == EINVAL || error == ENOTSUP || error == ENOSYS; }

int Sync(int fd) { return ::fsync(fd) == 0 || SyncUnsupported(errno) ? 0 : errno; }

void SyncFolder(int dirFd) {
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The file is in place already; the folder's entry reaches the disk
    // now rather than at the file system's next commit.
    [[maybe_unused]] const int synced = ::fsync(fd);
    ::close(fd);
}

KeptCopy::~KeptCopy() {
    if (fd >= 0) ::close(fd);
}

int OpenStateFolder(QByteArray* path, QString* why) {
    const StateFolderPlace place = InPlaceStateFolderPlace();
    if (place.base.isEmpty()) return -1;
    // The state home is the user's own choice and is taken as it is; below
    // it, the folders this code makes, never a link put in their place.
    if (!MakeFolders(place.base, 0700)) return -1;
    int fd = ::open(EncodeName(place.base).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QByteArray made = EncodeName(place.base);
    for (const QByteArray& part : EncodeName(place.below).split('/')) {
        if (fd < 0) return -1;
        made += '/' + part;
        if (::mkdirat(fd, part.constData(), 0700) != 0 && errno != EEXIST) {
            ::close(fd);
            return -1;
        }
        const int next = ::openat(fd, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        const bool link = next < 0 && ::fstatat(fd, part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISLNK(st.st_mode);
        ::close(fd);
        fd = next;
        if (link) {
            *why = QCoreApplication::translate(
                       "CSafeFile",
                       "The folder \"%1\", which keeps such saves, is a symbolic link: nothing is kept through it.")
                       .arg(ShownNativeName(made));
            return -1;
        }
        if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())) {
            *why = QCoreApplication::translate("CSafeFile",
                                               "The folder \"%1\", which keeps such saves, belongs to another user.")
                       .arg(ShownNativeName(made));
            ::close(fd);
            return -1;
        }
    }
    if (fd < 0) return -1;
    // A "saves" folder of his that an earlier version made open to all is
    // closed (through a descriptor that may change it).
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    const bool closed = own >= 0 && ::fstat(own, &st) == 0 &&
                        ((st.st_mode & 077) == 0 || ::fchmod(own, st.st_mode & 07700) == 0);
    if (own >= 0) ::close(own);
    if (!closed) {
        ::close(fd);
        return -1;
    }
    *path = made;
    return fd;
}

int CopyContents(int from, int to, qint64 size, safefile_testing::Counter* counter, safefile_testing::Step step) {
    const qint64 hooked = safefile_testing::CurrentHooks().writeBytes;
    const qint64 most = hooked > 0 ? hooked : kMaxWriteChunk;
    QByteArray buffer(qsizetype(std::min(size, kCopyBuffer)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(std::min(size - at, kCopyBuffer)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        for (ssize_t done = 0; done < n;) {
            if (const int error = counter->Next(step)) return error;
            const ssize_t w = ::pwrite(to, buffer.constData() + done, size_t(std::min(qint64(n - done), most)),
                                       at + done);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return errno;
            if (w == 0) return ENOSPC;
            done += w;
        }
        at += n;
    }
    return 0;
}

int KeepOldContent(const CopyRequest& request, KeptCopy* copy, QString* text) {
    // The room it takes (and what the file grows by, where it is on the
    // same disk) is looked for first.
    const qint64 free = FreeSpace(request.dirFd);
    if (free >= 0 && free < request.need) {
        *text = SpaceText(request.need, free);
        return ENOSPC;
    }
    // Written under a temporary's name, private from the start: a save
    // killed while it is written leaves no half copy under the backup's
    // name, only a temporary that the next save sweeps away.
    QByteArray temp;
    copy->fd = temporary::Make(request.dirFd, request.name, 0600, &temp);
    if (copy->fd < 0) {
        const int error = -copy->fd;
        *text = qt_error_string(error);
        return error;
    }
    struct stat st {};
    if (::fstat(copy->fd, &st) == 0) {
        copy->dev = quint64(st.st_dev);
        copy->ino = quint64(st.st_ino);
    }
    safefile_testing::Counter counter;
    int error = CopyContents(request.from, copy->fd, request.size, &counter, safefile_testing::Step::CopyWrite);
    if (error == ENOSPC) *text = SpaceText(request.need, FreeSpace(request.dirFd));
    if (error == EDQUOT) *text = QuotaText();
    if (!error && (error = fileattr::SetOwnAttributes(copy->fd, request.own)) != 0)
        *text = fileattr::RefusalText(error, request.shownFile);
    if (!error && (error = ShareKeptCopy(copy->fd, request.reader)) != 0)
        *text = QCoreApplication::translate(
                    "CSafeFile",
                    "The file's owner could not be let read the copy of its old content that a save in place keeps: "
                    "%1")
                    .arg(qt_error_string(error));
    if (!error) error = Sync(copy->fd);
    if (!error) error = NameCopy(request, temp, copy, text);
    if (error && text->isEmpty()) *text = qt_error_string(error);
    if (error) {
        temporary::RemoveOwn(request.dirFd, temp, copy->dev, copy->ino);
        return error;
    }
    SyncFolder(request.dirFd);
    return 0;
}

void RemoveKeptCopy(int dirFd, KeptCopy* copy) {
    if (!copy->name.isEmpty()) temporary::RemoveOwn(dirFd, copy->name, copy->dev, copy->ino);
    copy->name.clear();
}

}  // namespace fileio
