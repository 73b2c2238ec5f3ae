#include "platform/fileio/safefile.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/fileio/userattributes.h"

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <optional>

namespace {

constexpr int kMaxTemporaryTries = 100;
// Bytes of the target's name that the temporary's name repeats: with the
// dot and the random part it stays under the 255 bytes a name may have.
constexpr qsizetype kMaxNameBytes = 200;
// One write(2) call hands over at most this much.
constexpr qint64 kMaxChunk = qint64(1) << 30;

// The temporary's name: ".<target's name>.tmp-", six random characters and
// four that check them. The check is what makes a name provably ours: a
// file that merely looks like a temporary (".Album.qlx.tmp-backup", a
// user's copy) is never taken for a left-over one.
constexpr char kTemporaryMark[] = ".tmp-";
constexpr int kRandomChars = 6;
constexpr int kCheckChars = 4;
constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr uint64_t kCharCount = sizeof kChars - 1;
// A temporary nobody holds and nobody wrote to for this long is left over
// from a save that was killed.
constexpr time_t kStaleSeconds = 60;

QByteArray TemporaryStem(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    return '.' + target.mid(slash + 1).left(kMaxNameBytes) + kTemporaryMark;
}

// The check characters of a temporary's name (FNV-1a over the stem and the
// random part, with a key of our own).
QByteArray CheckOf(const QByteArray& stem, const char* random) {
    uint64_t h = 14695981039346656037ull;
    auto add = [&h](const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
    };
    static constexpr char kKey[] = "CSafeFile temporary";
    add(kKey, sizeof kKey - 1);
    add(stem.constData(), size_t(stem.size()));
    add(random, kRandomChars);
    QByteArray check;
    for (int i = 0; i < kCheckChars; ++i, h /= kCharCount) check += kChars[h % kCharCount];
    return check;
}

bool IsTemporaryName(const char* name, const QByteArray& stem) {
    const size_t len = std::strlen(name);
    if (len != size_t(stem.size()) + kRandomChars + kCheckChars ||
        std::strncmp(name, stem.constData(), size_t(stem.size())) != 0)
        return false;
    const char* random = name + stem.size();
    for (int i = 0; i < kRandomChars; ++i)
        if (!std::strchr(kChars, random[i])) return false;
    return CheckOf(stem, random) == QByteArray(random + kRandomChars, kCheckChars);
}

// Removes the temporaries that saves of `target` left behind when they were
// killed: only names that this class made (their check holds), only
// regular files of this user, only ones that no running save holds (each
// save keeps its temporary locked) and that did not change for a while.
void RemoveStaleTemporaries(const QByteArray& target) {
    const QByteArray stem = TemporaryStem(target);
    const int dirfd = ::open(fileio::FolderOfName(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return;
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) {
        ::close(dirfd);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTemporaryName(e->d_name, stem)) continue;
        const int fd = ::openat(dirfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime >= kStaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirfd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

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

// Errors of fsync that only say the file system has nothing to sync.
bool SyncUnsupported(int error) { return error == EINVAL || error == ENOTSUP || error == ENOSYS; }

// The access ACL's attribute, which holds the ACL as bytes.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// Whether the attribute `name` of a replaced file goes to the new one. The
// access ACL is given with the permissions; a default ACL belongs to
// folders; integrity measurements (IMA, EVM) measure the old contents; file
// capabilities grant privileges to the program the old file was.
bool CarriedOver(const QByteArray& name) {
    static const char* const kLeft[] = {kAccessAcl, "system.posix_acl_default", "security.ima", "security.evm",
                                        "security.capability"};
    return !fileattr::IsOwnAttribute(name) &&
           std::none_of(std::begin(kLeft), std::end(kLeft), [&](const char* left) { return name == left; });
}

// Copies `size` bytes from the start of `from` to the start of `to`. 0, or
// the system's error.
int CopyContents(int from, int to, qint64 size) {
    constexpr qint64 kBuffer = qint64(1) << 20;
    QByteArray buffer(qsizetype(std::min(size, kBuffer)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(std::min(size - at, kBuffer)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(to, buffer.constData() + done, size_t(n - done), at + done);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return errno;
            if (w == 0) return ENOSPC;
            done += w;
        }
        at += n;
    }
    return 0;
}

// Gives the file `fd` exactly the own attributes `own`. 0, or the first
// error.
int SetOwnAttributes(int fd, const QList<std::pair<QByteArray, QByteArray>>& own) {
    for (const QByteArray& name : fileattr::AttributeNames(fd)) {
        const bool kept = std::any_of(own.begin(), own.end(), [&](const auto& a) { return a.first == name; });
        if (fileattr::IsOwnAttribute(name) && !kept && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return errno;
    }
    for (const auto& [name, value] : own)
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0) return errno;
    return 0;
}

void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The file is in place already; the folder's entry reaches the disk
    // now rather than at the file system's next commit.
    [[maybe_unused]] const int synced = ::fsync(fd);
    ::close(fd);
}

}  // namespace

CSafeFile::CSafeFile(const QString& path, fileio::Reach reach) : m_path(path), m_reach(reach) {}

CSafeFile::~CSafeFile() { Discard(); }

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
        if (m_refused) return Fail(ELOOP, QStringLiteral("It is a symbolic link"));
        // The link itself is replaced by the new file; nothing of it is
        // taken over and its target is left as it is.
        m_replaces = false;
    } else if (m_replaces) {
        m_refused = true;
        if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
        if (!S_ISREG(st.st_mode)) return Fail(EINVAL, QStringLiteral("Not a regular file"));
        if (m_reach == fileio::Reach::OwnFile && st.st_uid != ::geteuid())
            return Fail(EPERM, QStringLiteral("It is another user's file"));
        m_refused = false;
        // A read-only file is not replaced behind its owner's back.
        if (::access(m_target.constData(), W_OK) != 0) return Fail(errno);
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
    RemoveStaleTemporaries(m_target);
    m_fd = CreateTemporary(&m_temp);
    if (m_fd < 0) return false;
    m_inPlace = m_replaces && !TakeOverAttributes();
    if (m_inPlace && !OpenInPlace()) {
        Discard();
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

int CSafeFile::CreateTemporary(QByteArray* made) {
    // ".<name>.tmp-<6 random and 4 check characters>" beside the target:
    // hidden, on the same file system (a rename cannot cross one), and never
    // taken over from someone else (O_EXCL). It stays locked while it is written,
    // so that a later save knows it is not left over.
    const QByteArray name = TemporaryStem(m_target);
    const QByteArray stem = fileio::FolderOfName(m_target) + '/' + name;
    for (int i = 0; i < kMaxTemporaryTries; ++i) {
        char random[kRandomChars];
        for (char& c : random) c = kChars[QRandomGenerator::global()->bounded(int(kCharCount))];
        const QByteArray temp = stem + QByteArray(random, kRandomChars) + CheckOf(name, random);
        // A new file is created as any file is (0666 less the umask). One
        // that replaces a file is its maker's alone, and no more than the old
        // file lets its owner, until it has the old file's owner, group and
        // permissions: nobody the old file keeps out ever holds it open.
        // Readable too, so that what was written can be looked at again
        // before the commit.
        const mode_t mode = m_replaces ? mode_t(m_mode & 0600) : 0666;
        const int fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            [[maybe_unused]] const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
            *made = temp;
            return fd;
        }
        if (errno != EEXIST) {
            Fail(errno);
            return -1;
        }
    }
    Fail(EEXIST);
    return -1;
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

bool CSafeFile::OpenInPlace() {
    // The file itself is held from here on, and only as the file that was
    // looked at: it is never written through a link it does not reach.
    const int flags = O_RDWR | O_CLOEXEC | O_NONBLOCK | (m_reach == fileio::Reach::OwnFile ? O_NOFOLLOW : 0);
    m_targetFd = ::open(m_target.constData(), flags);
    // Written in place it is read too, to keep its old content.
    if (m_targetFd < 0 && errno == EACCES && m_uid != ::geteuid())
        return Fail(EACCES, QStringLiteral("It belongs to another user, who lets this user write it but not read it"));
    if (m_targetFd < 0) return Fail(errno);
    struct stat st {};
    if (::fstat(m_targetFd, &st) != 0) return Fail(errno);
    if (!S_ISREG(st.st_mode) || quint64(st.st_dev) != m_dev || quint64(st.st_ino) != m_ino)
        return Fail(EAGAIN, QStringLiteral("The file changed while it was opened"));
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
        const ssize_t n = ::write(m_fd, data + done, size_t(std::min(len - done, kMaxChunk)));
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
    if (m_fd < 0) return Fail(EBADF, QStringLiteral("The file is not open"));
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

bool CSafeFile::Commit() {
    if (m_fd < 0) {
        if (m_error.isEmpty()) Fail(EBADF, QStringLiteral("The file is not open"));
        Discard();
        return false;
    }
    bool ok = m_error.isEmpty();
    if (ok && ::fdatasync(m_fd) != 0 && !SyncUnsupported(errno)) ok = Fail(errno);
    // Written in place, the file takes the content from the temporary,
    // which then goes as an uncommitted one does.
    if (m_inPlace) {
        ok = ok && CommitInPlace();
        Discard();
        return ok;
    }
    // close() reports a write error that a network file system kept back;
    // the descriptor is gone either way.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && ok && errno != EINTR) ok = Fail(errno);
    if (ok && ::rename(m_temp.constData(), m_target.constData()) != 0) ok = Fail(errno);
    if (ok) {
        SyncFolder(fileio::FolderOfName(m_target));
        m_temp.clear();
    }
    Discard();
    return ok;
}

bool CSafeFile::CommitInPlace() {
    // The name still leads to the file held: one that another program put
    // there since is not overwritten, nor is this save lost on a file no
    // name leads to any more.
    struct stat st {};
    const bool follow = m_reach == fileio::Reach::ThroughLinks;
    if ((follow ? ::stat(m_target.constData(), &st) : ::lstat(m_target.constData(), &st)) != 0 ||
        quint64(st.st_dev) != m_dev || quint64(st.st_ino) != m_ino)
        return Fail(EAGAIN, QStringLiteral("The file was replaced while it was being saved"));
    if (::fstat(m_targetFd, &st) != 0) return Fail(errno);
    // A whole copy of the old content, on the disk before a byte of the
    // file is overwritten, in a private file named as a temporary is.
    const int backup = CreateTemporary(&m_backup);
    if (backup < 0) return false;
    bool ok = true;
    if (const int error = CopyContents(m_targetFd, backup, st.st_size)) ok = Fail(error);
    if (ok && ::fdatasync(backup) != 0 && !SyncUnsupported(errno)) ok = Fail(errno);
    if (ok) ok = RewriteInPlace(backup, st.st_size);
    ::close(backup);
    // Where the old content could not be written back, its copy stays.
    if (!m_backup.isEmpty()) ::unlink(m_backup.constData());
    m_backup.clear();
    return ok;
}

bool CSafeFile::RewriteInPlace(int backup, qint64 oldSize) {
    QList<std::pair<QByteArray, QByteArray>> oldOwn;
    for (const QByteArray& name : fileattr::AttributeNames(m_targetFd))
        if (fileattr::IsOwnAttribute(name))
            if (const std::optional<QByteArray> value = fileattr::AttributeValue(m_targetFd, name.constData()))
                oldOwn.append({name, *value});
    // The room a larger file needs is taken first: a full disk is found
    // before anything is overwritten. File systems that cannot say so
    // beforehand are written all the same; every write is checked.
    if (m_written > oldSize && ::fallocate(m_targetFd, FALLOC_FL_KEEP_SIZE, 0, m_written) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return Fail(errno);
    int error = SetOwnAttributes(m_targetFd, m_own);
    if (!error) error = CopyContents(m_fd, m_targetFd, m_written);
    if (!error && ::ftruncate(m_targetFd, m_written) != 0) error = errno;
    if (!error && ::fsync(m_targetFd) != 0 && !SyncUnsupported(errno)) error = errno;
    if (!error) return true;
    Fail(error);
    // The old content and properties go back.
    const bool restored = CopyContents(backup, m_targetFd, oldSize) == 0 && ::ftruncate(m_targetFd, oldSize) == 0 &&
                          SetOwnAttributes(m_targetFd, oldOwn) == 0 &&
                          (::fsync(m_targetFd) == 0 || SyncUnsupported(errno));
    if (!restored) m_backup.clear();
    return false;
}

void CSafeFile::Cancel() { Discard(); }

void CSafeFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_targetFd >= 0) {
        ::close(m_targetFd);
        m_targetFd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
    m_inPlace = false;
    m_own.clear();
    if (isOpen()) QIODevice::close();
}

bool CSafeFile::WriteFile(const QString& path, QByteArrayView bytes, QString* error, fileio::Reach reach) {
    CSafeFile file(path, reach);
    const bool ok = file.Open() && file.write(bytes.data(), bytes.size()) == bytes.size() && file.Commit();
    if (!ok && error) *error = file.ErrorText();
    return ok;
}
