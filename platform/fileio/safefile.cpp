#include "platform/fileio/safefile.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/fileio/inplace.h"
#include "platform/fileio/keptcopy.h"
#include "platform/fileio/savenote.h"
#include "platform/fileio/temporary.h"
#include "platform/fileio/userattributes.h"

#include <QCoreApplication>
#include <QDir>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <optional>

namespace {

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which ends
// the process and leaves the temporary behind. Ignored, the write fails
// with EFBIG instead, which is reported as the error it is. A handler the
// program installed itself is left alone.
void IgnoreFileSizeSignal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

// The access ACL's attribute, which holds the ACL as bytes.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// Whether the attribute `name` of a replaced file goes to the new one. The
// access ACL is given with the permissions; a default ACL belongs to
// folders; integrity measurements (IMA, EVM) measure the old contents; file
// capabilities grant privileges to the program the old file was; a note of
// cut-off saves belongs to the file it was written on.
bool CarriedOver(const QByteArray& name) {
    static const char* const kLeft[] = {kAccessAcl,     "system.posix_acl_default", "security.ima",
                                        "security.evm", "security.capability",      fileio::kSaveNoteAttribute};
    return !fileattr::IsOwnAttribute(name) &&
           std::none_of(std::begin(kLeft), std::end(kLeft), [&](const char* left) { return name == left; });
}

}  // namespace

CSafeFile::CSafeFile(const QString& path, fileio::Reach reach) : m_path(path), m_reach(reach) {}

CSafeFile::~CSafeFile() {
    Discard();
    // A caller that has nowhere to show it leaves it to the log.
    if (!m_notice.isEmpty() && !m_noticeTaken) qWarning("%s", qUtf8Printable(m_notice));
}

bool CSafeFile::Fail(int error) { return Fail(error, qt_error_string(error)); }

bool CSafeFile::Fail(int error, const QString& text) {
    // The first failure is the reason; what follows from it is not.
    if (m_error.isEmpty()) {
        m_errno = error;
        m_error = text;
        setErrorString(text);
    }
    return false;
}

bool CSafeFile::Open() {
    Discard();
    m_written = 0;
    m_refused = false;
    m_errno = 0;
    m_error.clear();
    if (!m_notice.isEmpty() && !m_noticeTaken) qWarning("%s", qUtf8Printable(m_notice));
    m_notice.clear();
    m_noticeTaken = false;
    if (m_path.isEmpty()) return Fail(ENOENT);
    m_target = fileio::EncodeName(m_path);
    // A link stays a link: the file it leads to is the one replaced, where
    // the system itself follows the link.
    if (m_reach == fileio::Reach::ThroughLinks) {
        const fileio::LinkEnd end = fileio::FollowLinks(m_target);
        if (end.error != 0) return Fail(end.error, end.reason);
        m_target = end.path;
    }

    // The name itself is looked at where links are not followed: the rename
    // that ends the save replaces the name's own entry, never a link's
    // target, even should the name change in between.
    struct stat st {};
    const bool follow = m_reach == fileio::Reach::ThroughLinks;
    m_replaces = (follow ? ::stat(m_target.constData(), &st) : ::lstat(m_target.constData(), &st)) == 0;
    if (m_replaces && S_ISLNK(st.st_mode)) {
        m_refused = m_reach == fileio::Reach::OwnFile;
        if (m_refused) return Fail(ELOOP, QCoreApplication::translate("CSafeFile", "It is a symbolic link"));
        // The link itself is replaced by the new file; nothing of it is
        // taken over and its target is left as it is.
        m_replaces = false;
    } else if (m_replaces) {
        m_refused = true;
        if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
        if (!S_ISREG(st.st_mode)) return Fail(EINVAL, QCoreApplication::translate("CSafeFile", "Not a regular file"));
        if (m_reach == fileio::Reach::OwnFile && st.st_uid != ::geteuid())
            return Fail(EPERM, QCoreApplication::translate("CSafeFile", "It is another user's file"));
        m_refused = false;
        // A read-only file is not replaced behind its owner's back.
        if (::access(m_target.constData(), W_OK) != 0) return Fail(errno);
        // What the file's note says of earlier saves that were cut off is
        // told; nothing is done on its word.
        m_notice = fileio::TellCutOffSaves(fileio::DecodeName(m_target), m_reach);
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
        m_dev = st.st_dev;
        m_ino = st.st_ino;
        m_links = st.st_nlink;
    } else if (errno != ENOENT) {
        return Fail(errno);
    }
    IgnoreFileSizeSignal();
    if (!OpenWorkFolder()) {
        Discard();
        return false;
    }
    m_inPlace = m_replaces && (m_workFolder != fileio::FolderOfName(m_target) || !TakeOverAttributes());
    if (m_inPlace) {
        // The file itself is held from here on, as the file looked at, and
        // its folder: the name is not resolved again, and every later look
        // at it goes through that folder.
        m_inPlaceTarget = std::make_unique<fileio::InPlaceTarget>();
        m_inPlaceTarget->name = m_target;
        m_inPlaceTarget->dirFd = std::exchange(m_folderFd, -1);
        QString text;
        if (const int error = fileio::OpenForRewrite(m_inPlaceTarget.get(), &st, &text)) {
            Discard();
            return Fail(error, text);
        }
        if (quint64(st.st_dev) != m_dev || quint64(st.st_ino) != m_ino) {
            Discard();
            return Fail(EAGAIN, QCoreApplication::translate("CSafeFile", "The file changed while it was opened"));
        }
        // A file system that keeps no attributes cannot keep the note a
        // rewrite in place needs: refused now, before anything is written.
        if (::fgetxattr(m_inPlaceTarget->fd, fileio::kSaveNoteAttribute, nullptr, 0) < 0 && errno == ENOTSUP) {
            Discard();
            return Fail(ENOTSUP, fileio::NoteRefusalText(ENOTSUP));
        }
    } else if (m_folderFd >= 0) {
        ::close(std::exchange(m_folderFd, -1));
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CSafeFile::OpenWorkFolder() {
    // The folder is held: the temporary is made, renamed and removed in the
    // folder it was made in.
    const QByteArray folder = fileio::FolderOfName(m_target);
    m_folderFd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0) return Fail(errno);
    m_workFd = ::fcntl(m_folderFd, F_DUPFD_CLOEXEC, 0);
    if (m_workFd < 0) return Fail(errno);
    m_workFolder = folder;
    fileio::temporary::RemoveStale(m_workFd, fileio::temporary::Stem(fileio::NameOfPath(m_target)));
    if (CreateTemporary()) return true;
    if (m_errno != EACCES) return false;
    const QString cannot = QCoreApplication::translate("CSafeFile", "The folder \"%1\" cannot be written by this user.")
                               .arg(fileio::ShownNativeName(folder));
    m_errno = 0;
    m_error.clear();
    if (!m_replaces) return Fail(EACCES, cannot);
    // A file this user may write in a folder he may not is rewritten in
    // place, with its temporary and the copy of its old content in his own
    // state folder.
    ::close(m_workFd);
    QString why;
    m_workFd = fileio::OpenStateFolder(&m_workFolder, &why);
    if (m_workFd >= 0) {
        // The user's own temporaries of every file saved from there.
        fileio::temporary::RemoveStale(m_workFd, QByteArray());
        if (CreateTemporary()) return true;
        m_errno = 0;
        m_error.clear();
    }
    if (!why.isEmpty()) return Fail(EACCES, cannot + QLatin1Char(' ') + why);
    return Fail(EACCES, QCoreApplication::translate(
                            "CSafeFile",
                            "The folder \"%1\" cannot be written by this user, nor can the folder \"%2\" that keeps "
                            "such saves.")
                            .arg(fileio::ShownNativeName(folder), fileio::ShownName(fileio::InPlaceStateFolder())));
}

bool CSafeFile::CreateTemporary() {
    // A new file is created as any file is (0666 less the umask). One that
    // replaces a file is its maker's alone, and no more than the old file
    // lets its owner, until it has the old file's owner, group and
    // permissions: nobody the old file keeps out ever holds it open.
    // Readable too, so that what was written can be looked at again before
    // the commit.
    const int fd = fileio::temporary::Make(m_workFd, fileio::NameOfPath(m_target),
                                           m_replaces ? mode_t(m_mode & 0600) : 0666, &m_tempName);
    if (fd < 0) {
        m_tempName.clear();
        if (fd == -EACCES) return Fail(EACCES);
        return Fail(-fd);
    }
    m_fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Fail(errno);
    m_tempDev = quint64(st.st_dev);
    m_tempIno = quint64(st.st_ino);
    return true;
}

bool CSafeFile::TakeOverAttributes() {
    // A file with more names than this one keeps one content under all of
    // them only when it is written in place.
    if (m_links > 1) return false;
    // The owner and group the old file has (this user may give them when
    // they are its own and a group it is in, or as root). Where they cannot
    // be given a new file would take the file from its owner, or let
    // another group in: it is written in place instead. chown clears the
    // set-id bits, so the mode comes later.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return false;
    if ((st.st_uid != m_uid || st.st_gid != m_gid) && ::fchown(m_fd, m_uid, m_gid) != 0) return false;
    // The ACL before the mode: setting it sets the permission bits too, and
    // the mode then sets the same ones again (a file's group bits are its
    // ACL's mask) and the set-id bits. Where the ACL cannot be given, the
    // named users and groups it lets in lose their access, and the group
    // bits are the owning group's own entry, not the mask, so the new file
    // never lets more in than the old one did. Without one on the old file
    // the new one has none either, even where the folder's default ACL gave
    // it one.
    unsigned mode = m_mode;
    const std::optional<QByteArray> acl = fileattr::AttributeValue(m_target, kAccessAcl);
    if (!acl || ::fsetxattr(m_fd, kAccessAcl, acl->constData(), size_t(acl->size()), 0) != 0) {
        [[maybe_unused]] const int removed = ::fremovexattr(m_fd, kAccessAcl);
        if (acl) mode = fileattr::ModeWithoutAcl(mode, *acl);
    }
    [[maybe_unused]] const int changed = ::fchmod(m_fd, mode_t(mode));
    // Every other attribute the old file carries and this user may read (a
    // file manager's tags and comment, a security label), but the programs'
    // own, which are written again, and the measurements of the old
    // contents. One that cannot be given is left behind: the save goes on.
    for (const QByteArray& name : fileattr::AttributeNames(m_target)) {
        if (!CarriedOver(name)) continue;
        if (const std::optional<QByteArray> value = fileattr::AttributeValue(m_target, name.constData())) {
            [[maybe_unused]] const int set = ::fsetxattr(m_fd, name.constData(), value->constData(),
                                                         size_t(value->size()), 0);
        }
    }
    return true;
}

int CSafeFile::SetOwnAttribute(const char* name, QByteArrayView value) {
    if (m_fd < 0) return EBADF;
    if (!fileattr::IsOwnAttribute(name)) return EINVAL;
    // Written in place, the file takes them at the commit; the temporary
    // tries them first, on the same file system.
    if (::fsetxattr(m_fd, name, value.data(), size_t(value.size()), 0) != 0) return errno;
    if (m_inPlace) m_own.append({QByteArray(name), value.toByteArray()});
    return 0;
}

qint64 CSafeFile::readData(char*, qint64) { return -1; }

void CSafeFile::SetSizeLimit(qint64 bytes, const QString& text) {
    m_sizeLimit = bytes;
    m_sizeLimitText = text;
}

qint64 CSafeFile::writeData(const char* data, qint64 len) {
    // Once a write failed the file is not whole: nothing more is taken.
    if (m_fd < 0 || !m_error.isEmpty()) return -1;
    if (m_sizeLimit >= 0 && len > m_sizeLimit - m_written) {
        Fail(EFBIG, m_sizeLimitText);
        return -1;
    }
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = ::write(m_fd, data + done, size_t(std::min(len - done, fileio::kMaxWriteChunk)));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
            return -1;
        }
        // A short write is resumed: the next call says why it stopped. No
        // progress at all is a full disk that said nothing.
        if (n == 0) {
            Fail(ENOSPC);
            return -1;
        }
        done += n;
    }
    m_written += len;
    return len;
}

QByteArray CSafeFile::ReadBack(qint64 offset, qint64 max) {
    QByteArray out;
    if (m_fd < 0 || !m_error.isEmpty() || offset < 0 || offset >= m_written || max <= 0) return out;
    out.resize(qsizetype(std::min(max, m_written - offset)));
    qsizetype done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(m_fd, out.data() + done, size_t(out.size() - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : EIO);
            return {};
        }
        done += n;
    }
    return out;
}

bool CSafeFile::Overwrite(qint64 offset, QByteArrayView bytes) {
    if (m_fd < 0) return Fail(EBADF, QCoreApplication::translate("CSafeFile", "The file is not open"));
    if (!m_error.isEmpty()) return false;
    if (offset < 0 || bytes.size() > m_written - offset) return Fail(EINVAL);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(m_fd, bytes.data() + done, size_t(bytes.size() - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(errno);
        // The space is the file's already: no progress is a device that
        // said nothing.
        if (n == 0) return Fail(EIO);
        done += n;
    }
    return true;
}

bool CSafeFile::Commit(const std::function<bool()>& mayTakeName) {
    if (m_fd < 0) {
        if (m_error.isEmpty()) Fail(EBADF, QCoreApplication::translate("CSafeFile", "The file is not open"));
        Discard();
        return false;
    }
    bool ok = m_error.isEmpty();
    if (ok && ::fdatasync(m_fd) != 0 && !fileio::SyncUnsupported(errno)) ok = Fail(errno);
    // The last moment the old file can still stay as it was.
    if (ok && mayTakeName && !mayTakeName()) {
        Discard();
        return false;
    }
    // Written in place, the file takes the content from the temporary,
    // which then goes as an uncommitted one does.
    if (m_inPlace) {
        ok = ok && CommitInPlace();
        Discard();
        return ok;
    }
    // close() reports a write error that a network file system kept back;
    // the descriptor is gone either way.
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0 && ok && errno != EINTR) ok = Fail(errno);
    // No lock: a rename leaves every open file as it was, and a rewrite in
    // place of the file that runs meanwhile finds its name moved and
    // starts over on this one.
    if (ok && ::renameat(m_workFd, m_tempName.constData(), m_workFd, fileio::NameOfPath(m_target).constData()) != 0)
        ok = Fail(errno);
    if (ok) {
        fileio::SyncFolder(m_workFd);
        m_tempName.clear();
    }
    Discard();
    return ok;
}

bool CSafeFile::CommitInPlace() {
    fileio::InPlaceRewrite rewrite;
    rewrite.target = m_inPlaceTarget.get();
    rewrite.contentFd = m_fd;
    rewrite.size = m_written;
    rewrite.own = m_own;
    rewrite.workFd = m_workFd;
    rewrite.workFolder = m_workFolder;
    rewrite.beside = m_workFolder == fileio::FolderOfName(m_target);
    rewrite.shownFile = fileio::ShownNativeName(m_target);
    QString text;
    if (const int error = fileio::RewriteInPlace(rewrite, &text)) return Fail(error, text);
    return true;
}

void CSafeFile::Cancel() { Discard(); }

void CSafeFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_inPlaceTarget.reset();
    // Only the temporary this save made, where its name still leads to it.
    if (!m_tempName.isEmpty()) {
        fileio::temporary::RemoveOwn(m_workFd, m_tempName, m_tempDev, m_tempIno);
        m_tempName.clear();
    }
    if (m_workFd >= 0) {
        ::close(m_workFd);
        m_workFd = -1;
    }
    if (m_folderFd >= 0) ::close(std::exchange(m_folderFd, -1));
    m_inPlace = false;
    m_own.clear();
    if (isOpen()) QIODevice::close();
}

bool CSafeFile::WriteFile(const QString& path, QByteArrayView bytes, QString* error, fileio::Reach reach,
                          QString* notice) {
    CSafeFile file(path, reach);
    const bool opened = file.Open();
    // What the file's note says of earlier saves that were cut off goes to
    // the caller that shows it, else to the log.
    if (notice) *notice = file.TakeNotice();
    const bool ok = opened && file.write(bytes.data(), bytes.size()) == bytes.size() && file.Commit();
    if (!ok && error) *error = file.ErrorText();
    return ok;
}

namespace fileio {

StateFolderPlace InPlaceStateFolderPlace() {
    StateFolderPlace place;
    place.base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!place.base.startsWith(QLatin1Char('/'))) {
        place.base = QDir::homePath();
        if (place.base.isEmpty() || place.base == QStringLiteral("/")) return {};
        place.below = QStringLiteral(".local/state/");
    }
    QString program = QCoreApplication::applicationName().toLower();
    if (program.isEmpty() || program.contains(QLatin1Char('/'))) program = QStringLiteral("quillane");
    place.below += program + QStringLiteral("/saves");
    return place;
}

QString InPlaceStateFolder() {
    const StateFolderPlace place = InPlaceStateFolderPlace();
    if (place.base.isEmpty()) return {};
    return place.base + QLatin1Char('/') + place.below;
}

}  // namespace fileio
