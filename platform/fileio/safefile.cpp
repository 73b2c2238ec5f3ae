#include "platform/fileio/safefile.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/fileio/userattributes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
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

safefile_testing::Hooks g_hooks;

// Removes the temporaries that saves of `target` left behind when they were
// killed: only names that this class made (their check holds), only
// regular files, only ones that did not change for a while and, where they
// are this user's, that no running save holds (each save keeps its
// temporary locked). Another user's are removed only in a folder of this
// user's that is not sticky, where the folder's owner may remove them
// anyway (they cannot be opened to see whether they are held; one that is
// still held stays open to its save all the same).
void RemoveStaleTemporaries(const QByteArray& target) {
    const QByteArray stem = TemporaryStem(target);
    const int dirfd = ::open(fileio::FolderOfName(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return;
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) {
        ::close(dirfd);
        return;
    }
    struct stat folder {};
    const bool ownFolder = ::fstat(dirfd, &folder) == 0 && folder.st_uid == ::geteuid() && !(folder.st_mode & S_ISVTX);
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTemporaryName(e->d_name, stem)) continue;
        struct stat st {};
        if (::fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < kStaleSeconds)
            continue;
        if (st.st_uid != ::geteuid()) {
            if (ownFolder) ::unlinkat(dirfd, e->d_name, 0);
            continue;
        }
        const int fd = ::openat(dirfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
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
    static const char* const kLeft[] = {kAccessAcl,     "system.posix_acl_default", "security.ima",
                                        "security.evm", "security.capability",      fileio::kPendingSaveAttribute};
    return !fileattr::IsOwnAttribute(name) &&
           std::none_of(std::begin(kLeft), std::end(kLeft), [&](const char* left) { return name == left; });
}

using Attributes = QList<std::pair<QByteArray, QByteArray>>;

// The writes into a file rewritten in place, counted for the tests that
// stop or fail one of them.
struct TargetSteps {
    int writes = 0, truncates = 0;
    int Next(safefile_testing::Step step) {
        const int count = ++(step == safefile_testing::Step::TargetWrite ? writes : truncates);
        return g_hooks.step ? g_hooks.step(step, count) : 0;
    }
};

constexpr qint64 kBuffer = qint64(1) << 20;

// Copies `size` bytes from the start of `from` to the start of `to`. 0, or
// the system's error.
int CopyContents(int from, int to, qint64 size, TargetSteps* steps = nullptr) {
    const qint64 most = steps && g_hooks.writeBytes > 0 ? g_hooks.writeBytes : kMaxChunk;
    QByteArray buffer(qsizetype(std::min(size, kBuffer)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(std::min(size - at, kBuffer)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        for (ssize_t done = 0; done < n;) {
            if (steps)
                if (const int error = steps->Next(safefile_testing::Step::TargetWrite)) return error;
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

int TruncateTarget(int fd, qint64 size, TargetSteps* steps) {
    if (const int error = steps->Next(safefile_testing::Step::TargetTruncate)) return error;
    return ::ftruncate(fd, size) == 0 ? 0 : errno;
}

// Whether bytes `from` to `to` of the two files are the same (false where
// either cannot be read).
bool SameBytes(int a, int b, qint64 from, qint64 to) {
    QByteArray one(qsizetype(std::min(std::max<qint64>(to - from, 0), kBuffer)), Qt::Uninitialized);
    QByteArray two(one.size(), Qt::Uninitialized);
    for (qint64 at = from; at < to;) {
        const size_t n = size_t(std::min(to - at, kBuffer));
        if (::pread(a, one.data(), n, at) != ssize_t(n) || ::pread(b, two.data(), n, at) != ssize_t(n) ||
            std::memcmp(one.constData(), two.constData(), n) != 0)
            return false;
        at += qint64(n);
    }
    return true;
}

// The SHA-256 of the first `size` bytes of `fd`, in hex; empty where they
// cannot be read.
QByteArray ContentHash(int fd, qint64 size) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(qsizetype(std::min(size, kBuffer)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const ssize_t n = ::pread(fd, buffer.data(), size_t(std::min(size - at, kBuffer)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        hash.addData(QByteArrayView(buffer.constData(), n));
        at += n;
    }
    return hash.result().toHex();
}

// The programs' own attributes of the file `fd`.
Attributes OwnAttributes(int fd) {
    Attributes own;
    for (const QByteArray& name : fileattr::AttributeNames(fd))
        if (fileattr::IsOwnAttribute(name))
            if (const std::optional<QByteArray> value = fileattr::AttributeValue(fd, name.constData()))
                own.append({name, *value});
    return own;
}

// Gives the file `fd` exactly the own attributes `own`. 0, or the first
// error.
int SetOwnAttributes(int fd, const Attributes& own) {
    for (const QByteArray& name : fileattr::AttributeNames(fd)) {
        const bool kept = std::any_of(own.begin(), own.end(), [&](const auto& a) { return a.first == name; });
        if (fileattr::IsOwnAttribute(name) && !kept && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return errno;
    }
    for (const auto& [name, value] : own)
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0) return errno;
    return 0;
}

// Puts `size` bytes of old content from `copy` and the own attributes
// `own` back into `fd`, on the disk. 0, or the first error.
int WriteBack(int copy, int fd, qint64 size, const Attributes& own, TargetSteps* steps) {
    int error = CopyContents(copy, fd, size, steps);
    if (!error) error = TruncateTarget(fd, size, steps);
    if (!error) error = SetOwnAttributes(fd, own);
    if (!error && ::fsync(fd) != 0 && !SyncUnsupported(errno)) error = errno;
    return error;
}

// Takes the lock every save here takes on a file it rewrites or replaces,
// waiting a moment for another save to end. 0, or EWOULDBLOCK where that
// save goes on. A file system without locks has nothing to respect.
int LockForSave(int fd) {
    constexpr int kStepMs = 20;
    for (int waited = 0;; waited += kStepMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return 0;
        if (waited >= g_hooks.lockWaitMs) return EWOULDBLOCK;
        ::usleep(kStepMs * 1000);
    }
}

QString BusyText() {
    return QCoreApplication::translate("CSafeFile",
                                       "The file is being saved by another program. Try again when it has finished.");
}

// The kept copy's names: "<name>~" beside the file, else "<name>.~1~" and
// on, as editors name their backups (numbered where one is there already).
// Made anew, never taken over, and its maker's alone to begin with.
int CreateKeptCopy(const QByteArray& folder, const QByteArray& target, QByteArray* made) {
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1).left(kMaxNameBytes);
    for (int n = 0; n < kMaxTemporaryTries; ++n) {
        const QByteArray path = folder + '/' + name + (n == 0 ? QByteArray("~") : ".~" + QByteArray::number(n) + '~');
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *made = path;
            return fd;
        }
        if (errno != EEXIST) return -errno;
    }
    return -EEXIST;
}

// Whether `copy` is named as the kept copy of `target` is.
bool IsKeptCopyName(const QByteArray& copy, const QByteArray& target) {
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1).left(kMaxNameBytes);
    const QByteArray kept = copy.mid(copy.lastIndexOf('/') + 1);
    if (kept == name + '~') return true;
    if (!kept.startsWith(name + ".~") || !kept.endsWith('~')) return false;
    bool number = false;
    kept.mid(name.size() + 2, kept.size() - name.size() - 3).toInt(&number);
    return number;
}

// Lets the kept copy be read by whom the file lets read it: its owner
// (through an ACL entry of her own where this user saves another user's
// file), and its group and others where the file lets them read. The
// copy's owner may give it an ACL. 0, or why the owner cannot be let in.
int ShareKeptCopy(int fd, unsigned fileMode, uid_t owner, gid_t group, const std::optional<QByteArray>& acl) {
    const unsigned narrowed = acl ? fileattr::ModeWithoutAcl(fileMode, *acl) : fileMode;
    unsigned mode = 0600 | (narrowed & 0004);
    if ((narrowed & 0040) && ::fchown(fd, uid_t(-1), group) == 0) mode |= 0040;
    if (::fchmod(fd, mode_t(mode)) != 0) return errno;
    if (owner == ::geteuid() || (mode & 0004)) return 0;
    QByteArray bytes;
    auto add = [&bytes](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) bytes += char((v >> (8 * i)) & 0xff);
    };
    constexpr uint32_t kNoId = 0xffffffffu;
    add(2, 4);  // the format's version
    const struct {
        uint16_t tag, perm;
        uint32_t id;
    } entries[] = {{0x01, 6, kNoId},
                   {0x02, 4, owner},
                   {0x04, uint16_t((mode >> 3) & 7), kNoId},
                   {0x10, 4, kNoId},
                   {0x20, uint16_t(mode & 7), kNoId}};
    for (const auto& e : entries) {
        add(e.tag, 2);
        add(e.perm, 2);
        add(e.id, 4);
    }
    return ::fsetxattr(fd, kAccessAcl, bytes.constData(), size_t(bytes.size()), 0) == 0 ? 0 : errno;
}

QString SpaceText(qint64 need, qint64 free) {
    const QLocale locale;
    return QCoreApplication::translate("CSafeFile",
                                       "Saving this file in place needs %1 of free space, for a copy of its old "
                                       "content while it is rewritten; %2 is free.")
        .arg(locale.formattedDataSize(need), locale.formattedDataSize(free));
}

qint64 FreeSpace(const QByteArray& folder) {
    struct statvfs vfs {};
    return ::statvfs(folder.constData(), &vfs) == 0 ? qint64(vfs.f_bavail) * qint64(vfs.f_frsize) : -1;
}

// The name as the record and the messages give it: whole, and without the
// links on its way, as the file's own folder is compared with it.
QByteArray AbsoluteName(const QByteArray& native) {
    if (char* real = ::realpath(native.constData(), nullptr)) {
        QByteArray name(real);
        std::free(real);
        return name;
    }
    return native.startsWith('/') ? native
                                  : fileio::EncodeName(QFileInfo(fileio::DecodeName(native)).absoluteFilePath());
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
    m_notice.clear();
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
        // What an earlier save that was cut off left is set right, where
        // it provably can be, before this save looks at the file.
        m_notice = fileio::FindInterruptedSave(fileio::DecodeName(m_target), m_reach).message;
        if (::stat(m_target.constData(), &st) != 0) return Fail(errno);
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
    m_workFolder = fileio::FolderOfName(m_target);
    int made = CreateTemporary(m_workFolder, &m_temp);
    // A file this user may write in a folder he may not is rewritten in
    // place, with its temporary and the copy of its old content in his own
    // state folder.
    bool elsewhere = false;
    if (made == -EACCES && m_replaces) {
        const QString state = fileio::InPlaceStateFolder();
        if (!state.isEmpty() && fileio::MakeFolders(state)) {
            m_workFolder = fileio::EncodeName(state);
            made = CreateTemporary(m_workFolder, &m_temp);
            elsewhere = made >= 0;
        }
        if (!elsewhere)
            return Fail(EACCES, QCoreApplication::translate("CSafeFile",
                                                            "The folder \"%1\" cannot be written by this user, nor "
                                                            "can the folder \"%2\" that keeps such saves.")
                                    .arg(fileio::ShownName(fileio::DecodeName(fileio::FolderOfName(m_target))),
                                         fileio::ShownName(state)));
    }
    if (made == -EACCES)
        return Fail(EACCES,
                    QCoreApplication::translate("CSafeFile", "The folder \"%1\" cannot be written by this user.")
                        .arg(fileio::ShownName(fileio::DecodeName(m_workFolder))));
    if (made < 0) return Fail(-made);
    m_fd = made;
    m_inPlace = m_replaces && (elsewhere || !TakeOverAttributes());
    if (m_inPlace && !OpenInPlace()) {
        Discard();
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

int CSafeFile::CreateTemporary(const QByteArray& folder, QByteArray* made) {
    // ".<name>.tmp-<6 random and 4 check characters>" beside the target:
    // hidden, on the same file system (a rename cannot cross one), and never
    // taken over from someone else (O_EXCL). It stays locked while it is written,
    // so that a later save knows it is not left over.
    const QByteArray name = TemporaryStem(m_target);
    const QByteArray stem = folder + '/' + name;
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
        if (errno != EEXIST) return -errno;
    }
    return -EEXIST;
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
    // A rewrite in place of the same file by another save ends first.
    const int held = ok && m_replaces ? ::open(m_target.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC)
                                      : -1;
    if (held >= 0 && LockForSave(held) != 0) ok = Fail(EWOULDBLOCK, BusyText());
    if (ok && ::rename(m_temp.constData(), m_target.constData()) != 0) ok = Fail(errno);
    if (held >= 0) ::close(held);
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
    // Two rewrites of one file would mix their contents: they take turns.
    if (const int busy = LockForSave(m_targetFd)) return Fail(busy, BusyText());
    if (::fstat(m_targetFd, &st) != 0) return Fail(errno);
    const qint64 oldSize = st.st_size;
    const Attributes oldOwn = OwnAttributes(m_targetFd);
    const int backup = KeepOldContent(oldSize, oldOwn);
    if (backup < 0) return false;
    RecordPendingSave(oldSize);
    const bool rewritten = RewriteInPlace(backup, oldSize, oldOwn);
    ::close(backup);
    if (rewritten && !WrittenAsSaved()) {
        // Another program's writes are in the file: the copy of the old
        // content stays for the user, the record of this save does not.
        [[maybe_unused]] const int dropped = ::fremovexattr(m_targetFd, fileio::kPendingSaveAttribute);
        m_backup.clear();
        return false;
    }
    // Where the old content could not be written back, its copy and the
    // record stay.
    if (!m_backup.isEmpty()) DropKeptCopy();
    return rewritten;
}

int CSafeFile::KeepOldContent(qint64 oldSize, const Attributes& oldOwn) {
    // A whole copy of the old content and properties, on the disk before a
    // byte of the file is overwritten. The room it takes (and what the file
    // grows by, where it is on the same disk) is looked for first.
    const bool beside = m_workFolder == fileio::FolderOfName(m_target);
    const qint64 need = oldSize + (beside ? std::max<qint64>(m_written - oldSize, 0) : 0);
    const qint64 free = FreeSpace(m_workFolder);
    if (free >= 0 && free < need) {
        Fail(ENOSPC, SpaceText(need, free));
        return -1;
    }
    const int fd = CreateKeptCopy(m_workFolder, m_target, &m_backup);
    if (fd < 0) {
        Fail(-fd);
        return -1;
    }
    int error = CopyContents(m_targetFd, fd, oldSize);
    if (error == ENOSPC || error == EDQUOT) {
        Fail(error, SpaceText(need, FreeSpace(m_workFolder)));
    } else if (error) {
        Fail(error);
    } else if ((error = SetOwnAttributes(fd, oldOwn)) != 0) {
        Fail(error, fileattr::RefusalText(error, fileio::DecodeName(m_target)));
    } else if (beside && (error = ShareKeptCopy(fd, m_mode, m_uid, m_gid,
                                                fileattr::AttributeValue(m_targetFd, kAccessAcl))) != 0) {
        Fail(error, QCoreApplication::translate("CSafeFile",
                                                "The file's owner could not be let read the copy of its old content "
                                                "that a save in place keeps: %1")
                        .arg(qt_error_string(error)));
    } else if (::fdatasync(fd) != 0 && !SyncUnsupported(errno)) {
        Fail(error = errno);
    }
    if (error) {
        ::close(fd);
        ::unlink(m_backup.constData());
        m_backup.clear();
        return -1;
    }
    SyncFolder(m_workFolder);
    return fd;
}

void CSafeFile::RecordPendingSave(qint64 oldSize) {
    // The file says, before it changes, where its old content is and what
    // the new one is. A file system without room or support for it is
    // rewritten all the same: the copy is there under its plain name.
    const QByteArray record = QByteArray::number(1) + ' ' + QByteArray::number(oldSize) + ' ' +
                              QByteArray::number(m_written) + ' ' + ContentHash(m_fd, m_written) + '\n' +
                              AbsoluteName(m_backup);
    if (::fsetxattr(m_targetFd, fileio::kPendingSaveAttribute, record.constData(), size_t(record.size()), 0) == 0) {
        [[maybe_unused]] const int synced = ::fsync(m_targetFd);
    }
}

bool CSafeFile::RewriteInPlace(int backup, qint64 oldSize, const Attributes& oldOwn) {
    // The room a larger file needs is taken first: a full disk is found
    // before anything is overwritten. File systems that cannot say so
    // beforehand are written all the same; every write is checked.
    if (m_written > oldSize && ::fallocate(m_targetFd, FALLOC_FL_KEEP_SIZE, 0, m_written) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return Fail(errno);
    TargetSteps steps;
    int error = SetOwnAttributes(m_targetFd, m_own);
    if (error == ENOSPC || error == E2BIG) Fail(error, fileattr::RefusalText(error, fileio::DecodeName(m_target)));
    if (!error) error = CopyContents(m_fd, m_targetFd, m_written, &steps);
    if (!error) error = TruncateTarget(m_targetFd, m_written, &steps);
    if (!error && ::fsync(m_targetFd) != 0 && !SyncUnsupported(errno)) error = errno;
    if (!error) return true;
    Fail(error);
    // The old content and properties go back; where they cannot, the file
    // is damaged and the copy is its old content.
    if (WriteBack(backup, m_targetFd, oldSize, oldOwn, &steps) == 0) return false;
    m_error += QLatin1Char(' ') + QCoreApplication::translate("CSafeFile",
                                                              "The file \"%1\" is damaged: its old content is kept "
                                                              "in \"%2\". Put that copy in its place.")
                                      .arg(fileio::ShownName(fileio::DecodeName(m_target)),
                                           fileio::ShownName(fileio::DecodeName(AbsoluteName(m_backup))));
    setErrorString(m_error);
    m_backup.clear();
    return false;
}

bool CSafeFile::WrittenAsSaved() {
    // A program that does not take the lock may have written meanwhile: the
    // file is read back and compared with what this save wrote.
    struct stat st {};
    if (::fstat(m_targetFd, &st) == 0 && st.st_size == m_written && SameBytes(m_targetFd, m_fd, 0, m_written))
        return true;
    return Fail(EAGAIN, QCoreApplication::translate("CSafeFile",
                                                    "Another program wrote into the file while it was being saved: "
                                                    "it does not hold what was saved. Its old content is kept in "
                                                    "\"%1\".")
                            .arg(fileio::ShownName(fileio::DecodeName(AbsoluteName(m_backup)))));
}

void CSafeFile::DropKeptCopy() {
    // The record goes first: a copy that no record names is no more than a
    // backup left beside the file.
    if (::fremovexattr(m_targetFd, fileio::kPendingSaveAttribute) == 0) {
        [[maybe_unused]] const int synced = ::fsync(m_targetFd);
    }
    ::unlink(m_backup.constData());
    m_backup.clear();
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

namespace fileio {

namespace {

struct PendingSave {
    qint64 oldSize = -1, newSize = -1;
    QByteArray hash, copy;
};

std::optional<PendingSave> ReadPendingSave(int fd) {
    const std::optional<QByteArray> value = fileattr::AttributeValue(fd, kPendingSaveAttribute);
    if (!value) return std::nullopt;
    const qsizetype end = value->indexOf('\n');
    const QList<QByteArray> fields = value->left(end).split(' ');
    PendingSave pending;
    bool oldOk = false, newOk = false;
    if (end < 0 || fields.size() != 4 || fields[0] != "1") return PendingSave{};
    pending.oldSize = fields[1].toLongLong(&oldOk);
    pending.newSize = fields[2].toLongLong(&newOk);
    pending.hash = fields[3];
    pending.copy = value->mid(end + 1);
    if (!oldOk || !newOk || pending.oldSize < 0 || pending.newSize < 0 || !pending.copy.startsWith('/'))
        return PendingSave{};
    return pending;
}

QString Shown(const QByteArray& native) { return ShownName(DecodeName(native)); }

}  // namespace

InterruptedSave FindInterruptedSave(const QString& path, Reach reach) {
    const QByteArray native = EncodeName(path);
    const bool follow = reach == Reach::ThroughLinks;
    // Most files carry no record: one look at the attribute.
    if (!(follow ? fileattr::UserAttribute(path, kPendingSaveAttribute)
                 : fileattr::AttributeValue(native, kPendingSaveAttribute)))
        return {};
    const int flags = O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    bool writable = true;
    int fd = ::open(native.constData(), O_RDWR | flags);
    if (fd < 0) {
        writable = false;
        fd = ::open(native.constData(), O_RDONLY | flags);
    }
    if (fd < 0) return {};
    InterruptedSave found;
    struct stat st {};
    // A save that still runs holds the lock: it is not cut off.
    const std::optional<PendingSave> pending = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                                                       ::flock(fd, LOCK_EX | LOCK_NB) == 0
                                                   ? ReadPendingSave(fd)
                                                   : std::nullopt;
    // Only a copy named and placed as this file's kept copy is ever read or
    // removed: the record is written by whoever may write the file, and
    // must not lead the file's owner to put another file's content in it.
    const QByteArray folder = pending ? FolderOfName(AbsoluteName(native)) : QByteArray();
    const QByteArray copyFolder = pending ? FolderOfName(pending->copy) : QByteArray();
    const bool ours = pending && pending->oldSize >= 0 && IsKeptCopyName(pending->copy, native) &&
                      (copyFolder == folder || copyFolder.endsWith("/saves"));
    struct stat copySt {};
    const int copyState = !ours                                              ? ENOENT
                          : ::lstat(pending->copy.constData(), &copySt) != 0 ? errno
                          : S_ISREG(copySt.st_mode)                          ? 0
                                                                             : ENOENT;
    const QString file = ShownName(path);
    const auto dropRecord = [&] {
        if (writable && ::fremovexattr(fd, kPendingSaveAttribute) == 0) {
            [[maybe_unused]] const int synced = ::fsync(fd);
        }
    };
    const auto dropCopy = [&] { ::unlink(pending->copy.constData()); };
    if (!ours) {
        // Running, or a record that is none of ours.
    } else if (copyState == ENOENT) {
        // The user put the copy back, or took it away: what the file holds
        // is what the user kept.
        dropRecord();
    } else if (copyState != 0) {
        // In another user's state folder: only he can reach it.
        found.found = true;
        found.message = QCoreApplication::translate("CSafeFile",
                                                    "An earlier save of \"%1\" was cut off. Its old content is kept "
                                                    "in \"%2\", where only the user who saved it can reach it.")
                            .arg(file, Shown(pending->copy));
    } else if (st.st_size == pending->newSize && ContentHash(fd, st.st_size) == pending->hash) {
        // The save got to its end but for the clean-up.
        dropRecord();
        dropCopy();
    } else {
        found.found = true;
        const QString copy = Shown(pending->copy);
        const int old = ::open(pending->copy.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat oldSt {};
        const qint64 size = st.st_size, oldSize = pending->oldSize, newSize = pending->newSize;
        const bool copyWhole = old >= 0 && ::fstat(old, &oldSt) == 0 && oldSt.st_size == oldSize;
        // The old content with the new properties, or the new content up to
        // where the rewrite got and the old one after it.
        const bool asBefore = copyWhole && size == oldSize && SameBytes(fd, old, 0, size);
        const bool torn = copyWhole && !asBefore && size >= oldSize && size <= std::max(oldSize, newSize) &&
                          (newSize >= oldSize || SameBytes(fd, old, newSize, oldSize));
        TargetSteps steps;
        if ((asBefore || torn) && writable && WriteBack(old, fd, oldSize, OwnAttributes(old), &steps) == 0) {
            found.restored = true;
            dropRecord();
            dropCopy();
            found.message = asBefore ? QCoreApplication::translate(
                                           "CSafeFile", "An earlier save of \"%1\" was cut off before it changed the "
                                                        "file's content. Its properties were set back as they were.")
                                           .arg(file)
                                     : QCoreApplication::translate(
                                           "CSafeFile", "An earlier save of \"%1\" was cut off and left the file "
                                                        "damaged. Its old content was written back from the copy "
                                                        "kept in \"%2\"; what that save wrote is lost.")
                                           .arg(file, copy);
        } else if (asBefore || torn) {
            found.message = QCoreApplication::translate("CSafeFile",
                                                        "An earlier save of \"%1\" was cut off and left the file "
                                                        "damaged. Its old content is kept in \"%2\": put that copy "
                                                        "in the file's place.")
                                .arg(file, copy);
        } else {
            found.message = QCoreApplication::translate("CSafeFile",
                                                        "An earlier save of \"%1\" was cut off, and the file has "
                                                        "changed since. Its old content is kept in \"%2\". Where the "
                                                        "file is not as it should be, put that copy in its place; "
                                                        "otherwise delete the copy.")
                                .arg(file, copy);
        }
        if (old >= 0) ::close(old);
    }
    ::close(fd);
    return found;
}

QString InPlaceStateFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.startsWith(QLatin1Char('/'))) {
        const QString home = QDir::homePath();
        if (home.isEmpty() || home == QStringLiteral("/")) return {};
        state = home + QStringLiteral("/.local/state");
    }
    QString program = QCoreApplication::applicationName().toLower();
    if (program.isEmpty() || program.contains(QLatin1Char('/'))) program = QStringLiteral("quillane");
    return state + QLatin1Char('/') + program + QStringLiteral("/saves");
}

}  // namespace fileio

void safefile_testing::SetHooks(const Hooks& hooks) { g_hooks = hooks; }
