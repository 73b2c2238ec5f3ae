#include "platform/fileio/inplace.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/fileio/savelock.h"
#include "platform/fileio/savenote.h"
#include "platform/fileio/userattributes.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace fileio {

namespace {

using safefile_testing::Counter;
using safefile_testing::Step;

// How often a save starts over on the file its name leads to now.
constexpr int kMaxAttempts = 3;
constexpr qint64 kCompareBuffer = qint64(1) << 20;

// Whether the name, in the folder held and not followed should it be a
// link, still leads to the file held, and that file still has a name at
// all.
bool NameLeadsTo(const InPlaceTarget& target) {
    struct stat named {
    }, held{};
    return ::fstatat(target.dirFd, NameOfPath(target.name).constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(target.fd, &held) == 0 && held.st_nlink > 0 && named.st_dev == held.st_dev &&
           named.st_ino == held.st_ino;
}

int Truncate(int fd, qint64 size, Counter* counter) {
    if (const int error = counter->Next(Step::TargetTruncate)) return error;
    return ::ftruncate(fd, size) == 0 ? 0 : errno;
}

// Puts `size` bytes of old content from `copy` and the own attributes
// `own` back into `fd`, on the disk. 0, or the first error.
int WriteBack(int copy, int fd, qint64 size, const Attributes& own, Counter* counter) {
    int error = CopyContents(copy, fd, size, counter, Step::TargetWrite);
    if (!error) error = Truncate(fd, size, counter);
    if (!error) error = fileattr::SetOwnAttributes(fd, own);
    if (!error) error = Sync(fd);
    return error;
}

// Whether the first `size` bytes of the two files are the same, and the
// first is no longer (false where either cannot be read).
bool Holds(int fd, int content, qint64 size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != size) return false;
    QByteArray one(qsizetype(std::min(size, kCompareBuffer)), Qt::Uninitialized);
    QByteArray two(one.size(), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const size_t n = size_t(std::min(size - at, kCompareBuffer));
        if (::pread(fd, one.data(), n, at) != ssize_t(n) || ::pread(content, two.data(), n, at) != ssize_t(n) ||
            std::memcmp(one.constData(), two.constData(), n) != 0)
            return false;
        at += qint64(n);
    }
    return true;
}

// One rewrite of the file held, under its lock. 0, or the error with its
// words in *text.
int RewriteHeld(const InPlaceRewrite& r, Counter* counter, QString* text) {
    const int fd = r.target->fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *text = qt_error_string(errno);
        return errno;
    }
    const qint64 oldSize = st.st_size;
    const Attributes oldOwn = fileattr::OwnAttributes(fd);
    const QByteArray token = NewNoteToken();
    CopyRequest request;
    request.from = fd;
    request.size = oldSize;
    request.own = oldOwn;
    request.dirFd = r.workFd;
    request.folder = r.workFolder;
    request.name = NameOfPath(r.target->name);
    request.reader = r.beside ? st.st_uid : ::geteuid();
    request.need = oldSize + (r.beside ? std::max<qint64>(r.size - oldSize, 0) : 0);
    request.shownFile = r.shownFile;
    // A copy that the note cannot name (the note full, a file system
    // without attributes) is not made, and the file is not touched: a
    // save cut off afterwards would be told to nobody.
    request.note = [fd, &token](const QByteArray& path, QString* words) {
        const int error = NoteSave(fd, token, path);
        if (error) *words = NoteRefusalText(error);
        return error;
    };
    KeptCopy copy;
    if (const int error = KeepOldContent(request, &copy, text)) {
        DropNoteLine(fd, token);
        return error;
    }
    // The room a larger file needs is taken first: a full disk is found
    // before anything is overwritten. File systems that cannot say so
    // beforehand are written all the same; every write is checked.
    int error = 0;
    if (r.size > oldSize && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, r.size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        error = errno;
    if (!error) {
        error = fileattr::SetOwnAttributes(fd, r.own);
        if (error == ENOSPC || error == E2BIG) *text = fileattr::RefusalText(error, r.shownFile);
    }
    if (!error) error = CopyContents(r.contentFd, fd, r.size, counter, Step::TargetWrite);
    if (!error) error = Truncate(fd, r.size, counter);
    if (!error) error = Sync(fd);
    if (error) {
        if (text->isEmpty()) *text = qt_error_string(error);
        // The old content and properties go back; where they cannot, the
        // file is damaged and the copy, named by the note, is its old
        // content.
        if (WriteBack(copy.fd, fd, oldSize, oldOwn, counter) == 0) {
            RemoveKeptCopy(r.workFd, &copy);
            DropNoteLine(fd, token);
        } else {
            *text += QLatin1Char(' ') + QCoreApplication::translate(
                                            "CSafeFile",
                                            "The file \"%1\" is damaged: its old content is kept in \"%2\". Put that "
                                            "copy in its place.")
                                            .arg(r.shownFile, ShownNativeName(copy.path));
        }
        return error;
    }
    // A program that does not take the lock may have written meanwhile:
    // the file is read back and compared with what this save wrote. The
    // copy stays for the user, named here.
    if (!Holds(fd, r.contentFd, r.size)) {
        DropNoteLine(fd, token);
        *text = QCoreApplication::translate(
                    "CSafeFile",
                    "Another program wrote into the file while it was being saved: it does not hold what was saved. "
                    "Its old content is kept in \"%1\".")
                    .arg(ShownNativeName(copy.path));
        return EAGAIN;
    }
    // The copy goes first: a line whose copy is missing is not told,
    // while a copy that no line names would stay.
    RemoveKeptCopy(r.workFd, &copy);
    DropNoteLine(fd, token);
    return 0;
}

}  // namespace

InPlaceTarget::~InPlaceTarget() {
    if (fd >= 0) ::close(fd);
    if (dirFd >= 0) ::close(dirFd);
}

int OpenForRewrite(InPlaceTarget* target, struct stat* st, QString* text) {
    if (target->fd >= 0) ::close(std::exchange(target->fd, -1));
    // Only what is under the name itself, in the folder held since the save
    // began, and only a regular file: never the end of a link put there
    // meanwhile, nor a device or a pipe opened for writing.
    const QByteArray name = NameOfPath(target->name);
    struct stat seen {};
    const bool looked = ::fstatat(target->dirFd, name.constData(), &seen, AT_SYMLINK_NOFOLLOW) == 0;
    int error = looked ? 0 : errno;
    if (!error && S_ISLNK(seen.st_mode)) error = ELOOP;
    if (!error && !S_ISREG(seen.st_mode)) error = EINVAL;
    if (!error) {
        target->fd = ::openat(target->dirFd, name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
        error = target->fd < 0 ? errno : ::fstat(target->fd, st) != 0 ? errno : !S_ISREG(st->st_mode) ? EINVAL : 0;
    }
    if (error == ELOOP) {
        *text = QCoreApplication::translate("CSafeFile", "It is a symbolic link");
    } else if (error == EINVAL) {
        *text = QCoreApplication::translate("CSafeFile", "Not a regular file");
    } else if (error == EACCES && looked && seen.st_uid != ::geteuid()) {
        // Which of the two is missing is not known: a file that a save
        // starts over on is not the one looked at before.
        *text = QCoreApplication::translate("CSafeFile",
                                            "It belongs to another user, who does not let this user both read and "
                                            "write it");
    } else if (error) {
        *text = qt_error_string(error);
    }
    if (error && target->fd >= 0) ::close(std::exchange(target->fd, -1));
    return error;
}

QString NoteRefusalText(int error) {
    if (error == E2BIG)
        return QCoreApplication::translate(
            "CSafeFile",
            "The file was not changed: the note on it that names the copies kept by saves that were cut off is "
            "full, and none of the copies it names is known to be gone, so this save could not name a copy of its "
            "own. What the note names is told when the file is opened.");
    if (error == ENOTSUP)
        return QCoreApplication::translate(
            "CSafeFile",
            "This file can only be saved in place (it belongs to another user, or it has more than one name), and "
            "its file system cannot keep the note that names the copy of its old content while it is rewritten, "
            "so a save cut off there could not be told. The file was not changed; save the document under another "
            "name.");
    return QCoreApplication::translate(
               "CSafeFile",
               "The file was not changed: the note that names the copy of its old content while it is rewritten "
               "could not be written (%1).")
        .arg(qt_error_string(error));
}

int RewriteInPlace(const InPlaceRewrite& rewrite, QString* text) {
    Counter counter;
    struct stat began {};
    if (::fstat(rewrite.target->fd, &began) != 0) {
        *text = qt_error_string(errno);
        return errno;
    }
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (attempt > 0) {
            // The name leads to another file now (another save renamed its
            // new file over it): this save starts over on that one. Such a
            // file has the owner the file had (a save by rename gives it
            // that); a file of anyone else is no new version of it (a hard
            // link to any file, where the system lets anyone make one).
            struct stat st {};
            QString why;
            int error = OpenForRewrite(rewrite.target, &st, &why);
            if (!error && st.st_uid != began.st_uid) {
                error = EPERM;
                why = QCoreApplication::translate("CSafeFile", "It has another owner than the file had");
            }
            if (error) {
                *text = QCoreApplication::translate(
                            "CSafeFile",
                            "The file was replaced while it was being saved, and what is under its name now cannot "
                            "be saved in its place: %1")
                            .arg(why);
                return error;
            }
        }
        // Two rewrites of one file would mix their contents: they take turns.
        if (const int busy = LockForRewrite(rewrite.target->fd)) {
            *text = BusyText();
            return busy;
        }
        counter.Next(Step::Locked);
        if (!NameLeadsTo(*rewrite.target)) continue;
        if (const int error = RewriteHeld(rewrite, &counter, text)) return error;
        counter.Next(Step::Rewritten);
        if (NameLeadsTo(*rewrite.target)) return 0;
    }
    *text = QCoreApplication::translate(
        "CSafeFile", "The file was replaced again and again while it was being saved, so this save did not go into it. "
                     "Try again.");
    return EAGAIN;
}

}  // namespace fileio
