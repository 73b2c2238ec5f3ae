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
#include <pwd.h>
#include <stdio.h>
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

bool IsTemporaryName(const char* name, QByteArray stem) {
    const size_t len = std::strlen(name);
    // Any file's temporary: the stem is what comes before the random part.
    if (stem.isEmpty() && len > size_t(kRandomChars) + size_t(kCheckChars) && name[0] == '.')
        stem = QByteArray(name, qsizetype(len) - kRandomChars - kCheckChars);
    if (!stem.startsWith('.') || !stem.endsWith(kTemporaryMark)) return false;
    if (len != size_t(stem.size()) + kRandomChars + kCheckChars ||
        std::strncmp(name, stem.constData(), size_t(stem.size())) != 0)
        return false;
    const char* random = name + stem.size();
    for (int i = 0; i < kRandomChars; ++i)
        if (!std::strchr(kChars, random[i])) return false;
    return CheckOf(stem, random) == QByteArray(random + kRandomChars, kCheckChars);
}

safefile_testing::Hooks g_hooks;

// Removes the temporaries in `folder` that saves of the file whose
// temporaries are named `stem` (of any file where it is empty) left behind
// when they were killed: only names that this class made (their check holds), only
// regular files, only ones that did not change for a while and, where they
// are this user's, that no running save holds (each save keeps its
// temporary locked). Another user's are removed only in a folder of this
// user's that is not sticky, where the folder's owner may remove them
// anyway (they cannot be opened to see whether they are held; one that is
// still held stays open to its save all the same).
void RemoveStaleTemporaries(const QByteArray& folder, const QByteArray& stem) {
    const int dirfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return;
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) {
        ::close(dirfd);
        return;
    }
    struct stat dirSt {};
    const bool ownFolder = ::fstat(dirfd, &dirSt) == 0 && dirSt.st_uid == ::geteuid() && !(dirSt.st_mode & S_ISVTX);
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

// Makes a temporary for `target` in `folder`: ".<name>.tmp-<6 random and 4
// check characters>", hidden, on the file system it is renamed on (a
// rename cannot cross one), never taken over from someone else (O_EXCL),
// with the permissions `mode` (less the umask). It stays locked while it
// is written, so that a later save knows it is not left over. Its
// descriptor, or the system's error negated.
int MakeTemporary(const QByteArray& folder, const QByteArray& target, mode_t mode, QByteArray* made) {
    const QByteArray name = TemporaryStem(target);
    const QByteArray stem = folder + '/' + name;
    for (int i = 0; i < kMaxTemporaryTries; ++i) {
        char random[kRandomChars];
        for (char& c : random) c = kChars[QRandomGenerator::global()->bounded(int(kCharCount))];
        const QByteArray temp = stem + QByteArray(random, kRandomChars) + CheckOf(name, random);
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

// The user's state folder for rewrites in place, made where it is missing,
// and kept his alone: each folder made on the way is too, and a "saves"
// folder of his that an earlier version made open to all is closed. Empty
// where it cannot be had as his own folder.
QByteArray StateFolder() {
    const QString state = fileio::InPlaceStateFolder();
    if (state.isEmpty() || !fileio::MakeFolders(state, 0700)) return {};
    const QByteArray native = fileio::EncodeName(state);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    const bool own = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
                     ((st.st_mode & 077) == 0 || ::fchmod(fd, st.st_mode & 07700) == 0);
    ::close(fd);
    return own ? native : QByteArray();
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
    static const char* const kLeft[] = {kAccessAcl,
                                        "system.posix_acl_default",
                                        "security.ima",
                                        "security.evm",
                                        "security.capability",
                                        fileio::kPendingSaveAttribute,
                                        fileio::kKeptCopyAttribute};
    return !fileattr::IsOwnAttribute(name) &&
           std::none_of(std::begin(kLeft), std::end(kLeft), [&](const char* left) { return name == left; });
}

using Attributes = QList<std::pair<QByteArray, QByteArray>>;

// The writes of a rewrite in place, counted for the tests that stop or
// fail one of them.
struct TargetSteps {
    int counts[4] = {};
    int Next(safefile_testing::Step step) {
        const int count = ++counts[int(step)];
        return g_hooks.step ? g_hooks.step(step, count) : 0;
    }
};

constexpr qint64 kBuffer = qint64(1) << 20;

// Copies `size` bytes from the start of `from` to the start of `to`. 0, or
// the system's error.
int CopyContents(int from, int to, qint64 size, TargetSteps* steps = nullptr,
                 safefile_testing::Step step = safefile_testing::Step::TargetWrite) {
    const qint64 most = steps && g_hooks.writeBytes > 0 ? g_hooks.writeBytes : kMaxChunk;
    QByteArray buffer(qsizetype(std::min(size, kBuffer)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(std::min(size - at, kBuffer)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        for (ssize_t done = 0; done < n;) {
            if (steps)
                if (const int error = steps->Next(step)) return error;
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

// The kept copy's name: "<name>~" beside the file, else "<name>.~1~" and
// on, as editors name their backups (numbered where one is there already).
QByteArray KeptCopyName(const QByteArray& folder, const QByteArray& target, int n) {
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1).left(kMaxNameBytes);
    return folder + '/' + name + (n == 0 ? QByteArray("~") : ".~" + QByteArray::number(n) + '~');
}

// The mark a kept copy carries: the file it was taken from and its own
// content.
QByteArray KeptCopyMark(quint64 dev, quint64 ino, qint64 size, const QByteArray& hash) {
    return "1 " + QByteArray::number(dev) + ' ' + QByteArray::number(ino) + ' ' + QByteArray::number(size) + ' ' + hash;
}

// Lets the kept copy be read by its maker and, where that is another user,
// by the file's owner through an ACL entry of her own: never by the group
// or others, whom the file may keep out by entries of its own (a copy
// cannot carry those over to them only). With the entry, the group bits
// of the mode show the ACL's mask, as always; the owning group's own entry
// grants nothing. 0, or why the owner cannot be let in.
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
    return ::fsetxattr(fd, kAccessAcl, bytes.constData(), size_t(bytes.size()), 0) == 0 ? 0 : errno;
}

QString QuotaText() {
    return QCoreApplication::translate("CSafeFile",
                                       "Saving this file in place needs room for a copy of its old content while it "
                                       "is rewritten, and your disk quota is full. Delete some of your files, or ask "
                                       "the administrator for a larger quota.");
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
    RemoveStaleTemporaries(fileio::FolderOfName(m_target), TemporaryStem(m_target));
    m_workFolder = fileio::FolderOfName(m_target);
    int made = CreateTemporary(m_workFolder, &m_temp);
    // A file this user may write in a folder he may not is rewritten in
    // place, with its temporary and the copy of its old content in his own
    // state folder.
    bool elsewhere = false;
    if (made == -EACCES && m_replaces) {
        const QString state = fileio::InPlaceStateFolder();
        if (const QByteArray folder = StateFolder(); !folder.isEmpty()) {
            m_workFolder = folder;
            // The user's own temporaries of every file saved from there.
            RemoveStaleTemporaries(m_workFolder, QByteArray());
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
    // A new file is created as any file is (0666 less the umask). One that
    // replaces a file is its maker's alone, and no more than the old file
    // lets its owner, until it has the old file's owner, group and
    // permissions: nobody the old file keeps out ever holds it open.
    // Readable too, so that what was written can be looked at again before
    // the commit.
    return MakeTemporary(folder, m_target, m_replaces ? mode_t(m_mode & 0600) : 0666, made);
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
    // Written under a temporary's name, private from the start: a save
    // killed while it is written leaves no half copy under the backup's
    // name, only a temporary that the next save sweeps away.
    QByteArray temp;
    const int fd = MakeTemporary(m_workFolder, m_target, 0600, &temp);
    if (fd < 0) {
        Fail(-fd);
        return -1;
    }
    TargetSteps steps;
    int error = CopyContents(m_targetFd, fd, oldSize, &steps, safefile_testing::Step::CopyWrite);
    const QByteArray hash = error ? QByteArray() : ContentHash(fd, oldSize);
    if (!error && hash.isEmpty()) error = EIO;
    struct stat st {};
    if (!error && ::fstat(m_targetFd, &st) != 0) error = errno;
    if (error == ENOSPC) {
        Fail(error, SpaceText(need, FreeSpace(m_workFolder)));
    } else if (error == EDQUOT) {
        Fail(error, QuotaText());
    } else if (error) {
        Fail(error);
    } else if ((error = SetOwnAttributes(fd, oldOwn)) != 0) {
        Fail(error, fileattr::RefusalText(error, fileio::DecodeName(m_target)));
    } else if ((error = ShareKeptCopy(fd, beside ? m_uid : ::geteuid())) != 0) {
        Fail(error, QCoreApplication::translate("CSafeFile",
                                                "The file's owner could not be let read the copy of its old content "
                                                "that a save in place keeps: %1")
                        .arg(qt_error_string(error)));
    } else if (::fsync(fd) != 0 && !SyncUnsupported(errno)) {
        Fail(error = errno);
    }
    if (!error) {
        // The mark binds the copy to this file and its content; only its
        // maker can set it. A file system that keeps no attributes keeps
        // a copy without one, which is then never acted on, only kept.
        const QByteArray mark = KeptCopyMark(quint64(st.st_dev), quint64(st.st_ino), oldSize, hash);
        if (::fsetxattr(fd, fileio::kKeptCopyAttribute, mark.constData(), size_t(mark.size()), 0) == 0) {
            [[maybe_unused]] const int synced = ::fsync(fd);
        }
        error = NameKeptCopy(temp, oldSize);
        if (error) Fail(error);
    }
    if (error) {
        ::close(fd);
        ::unlink(temp.constData());
        // A record already given points at no copy: it goes too.
        if (!m_backup.isEmpty()) {
            [[maybe_unused]] const int dropped = ::fremovexattr(m_targetFd, fileio::kPendingSaveAttribute);
        }
        m_backup.clear();
        return -1;
    }
    SyncFolder(m_workFolder);
    return fd;
}

int CSafeFile::NameKeptCopy(const QByteArray& temp, qint64 oldSize) {
    // The file records where the copy is before the copy is there: a save
    // killed in between leaves a record whose copy is missing (which the
    // next open drops) and never a copy that no record points at.
    TargetSteps steps;
    for (int n = 0; n < kMaxTemporaryTries; ++n) {
        const QByteArray name = KeptCopyName(m_workFolder, m_target, n);
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0) continue;
        if (errno != ENOENT) return errno;
        m_backup = name;
        RecordPendingSave(oldSize);
        if (const int error = steps.Next(safefile_testing::Step::CopyNamed)) return error;
        // Never over a file that took the name meanwhile.
        if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE) == 0) return 0;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // A file system that cannot rename without replacing links the name.
        if (::link(temp.constData(), name.constData()) == 0) {
            ::unlink(temp.constData());
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

void CSafeFile::RecordPendingSave(qint64 oldSize) {
    // The file says, before it changes, where its old content is and what
    // the new one is. A file system without room or support for it is
    // rewritten all the same: the copy is there under its plain name.
    const QByteArray record = QByteArray::number(1) + ' ' + QByteArray::number(oldSize) + ' ' +
                              QByteArray::number(m_written) + ' ' + ContentHash(m_fd, m_written) + '\n' +
                              AbsoluteName(fileio::FolderOfName(m_backup)) + m_backup.mid(m_backup.lastIndexOf('/'));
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
    // The copy goes first: a record whose copy is missing is dropped by the
    // next open, while a copy that no record names would stay.
    ::unlink(m_backup.constData());
    if (::fremovexattr(m_targetFd, fileio::kPendingSaveAttribute) == 0) {
        [[maybe_unused]] const int synced = ::fsync(m_targetFd);
    }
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

bool CSafeFile::WriteFile(const QString& path, QByteArrayView bytes, QString* error, fileio::Reach reach,
                          QString* notice) {
    CSafeFile file(path, reach);
    const bool opened = file.Open();
    // An earlier save of the file that was cut off goes to the caller that
    // shows it, else to the log.
    if (notice) *notice = file.Notice();
    const bool ok = opened && file.write(bytes.data(), bytes.size()) == bytes.size() && file.Commit();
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

// The most bytes of a file or a copy that an open reads to prove what it
// holds (a few seconds of hashing). Past it the open tells what it found
// without reading through, so that a record on a huge (or sparse) file,
// forged or not, never stalls it.
constexpr qint64 kMostProved = qint64(256) << 20;

// What a record's copy turned out to be, looked at as `file`'s copy.
enum class CopyFound {
    Missing,     // nothing under the name
    Foreign,     // something that is not this file's copy: never read, removed or named
    Unreadable,  // there, but this user may not read it (reader says who may)
    Marked,      // this file's copy by its mark; its content is still to be proved
};

// A kept copy, opened once by its name without following a link: every
// check and every read goes through `fd`, so a name swapped meanwhile is
// never read.
struct KeptCopy {
    CopyFound found = CopyFound::Missing;
    int fd = -1;
    qint64 size = 0;
    QByteArray hash;  // what the mark says the content is
    uid_t reader = 0;
    KeptCopy() = default;
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;
    ~KeptCopy() {
        if (fd >= 0) ::close(fd);
    }
    // Whether the content is what the mark says, read no further than the
    // copy's real size (false where it is past what is proved).
    bool Proved() const { return found == CopyFound::Marked && size <= kMostProved && ContentHash(fd, size) == hash; }
};

void OpenKeptCopy(const QByteArray& name, const struct stat& file, qint64 oldSize, KeptCopy* copy) {
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != EACCES) return;
        // A folder on the way that this user may not enter: its owner can.
        copy->found = CopyFound::Unreadable;
        for (QByteArray folder = FolderOfName(name); folder.size() > 1; folder = FolderOfName(folder))
            if (::lstat(folder.constData(), &st) == 0 && ::access(folder.constData(), X_OK) != 0) {
                copy->reader = st.st_uid;
                break;
            }
        return;
    }
    // One name only: another name of a file is no copy kept for this one.
    copy->found = CopyFound::Foreign;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return;
    copy->fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (copy->fd < 0) {
        if (errno == EACCES) {
            copy->found = CopyFound::Unreadable;
            copy->reader = st.st_uid;
        }
        return;
    }
    const std::optional<QByteArray> mark = fileattr::AttributeValue(copy->fd, kKeptCopyAttribute);
    const QList<QByteArray> fields = mark ? mark->split(' ') : QList<QByteArray>();
    if (::fstat(copy->fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || fields.size() != 5 ||
        fields[0] != "1" || fields[1] != QByteArray::number(quint64(file.st_dev)) ||
        fields[2] != QByteArray::number(quint64(file.st_ino)) || fields[3] != QByteArray::number(qint64(st.st_size)) ||
        st.st_size != oldSize || fields[4].size() != 64)
        return;
    copy->found = CopyFound::Marked;
    copy->size = st.st_size;
    copy->hash = fields[4];
}

// Removes the copy under `name` where the name still leads to the copy
// that was opened and proved. Whoever may swap names in its folder could
// remove the file himself.
void RemoveKeptCopy(const QByteArray& name, const KeptCopy& copy) {
    struct stat named {
    }, opened{};
    if (::lstat(name.constData(), &named) == 0 && ::fstat(copy.fd, &opened) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        ::unlink(name.constData());
}

QString UserName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QCoreApplication::translate("CSafeFile", "the user with the number %1").arg(uid);
}

// The copies beside the file under its backup names that are marked as
// its copy and hold exactly what the file holds again (a save whose
// record went while its copy stayed, the copy put back by hand) are
// removed: they keep nothing the file does not.
void RemoveSettledCopies(const QByteArray& native, int fd, const struct stat& file) {
    const QByteArray folder = FolderOfName(native);
    std::optional<QByteArray> fileHash;
    for (int n = 0; n < 10; ++n) {
        const QByteArray name = KeptCopyName(folder, native, n);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0) return;
        if (!S_ISREG(st.st_mode) || st.st_size != file.st_size) continue;
        KeptCopy copy;
        OpenKeptCopy(name, file, file.st_size, &copy);
        if (copy.found != CopyFound::Marked) continue;
        if (!fileHash) fileHash = file.st_size <= kMostProved ? ContentHash(fd, file.st_size) : QByteArray();
        if (!fileHash->isEmpty() && *fileHash == copy.hash && copy.Proved()) RemoveKeptCopy(name, copy);
    }
}

// What is said of a save that was cut off and could not be set right: the
// file may be damaged, and what to do with the copy.
QString ToldText(const QString& file, const QByteArray& copy) {
    return QCoreApplication::translate("CSafeFile",
                                       "An earlier save of \"%1\" was cut off before it finished (it may have been "
                                       "made by another program or another user), and the file may be damaged. Its "
                                       "old content is kept in \"%2\". To put the old content back, copy that file "
                                       "over this one; to keep the file as it is, delete the copy.")
        .arg(file, Shown(copy));
}

// Who can read the copy: `reader`, and the file's `owner` where the copy
// lies beside the file (its ACL lets her in) and she is someone else.
QString UnreadableText(const QString& file, const QByteArray& copy, uid_t reader, uid_t owner) {
    if (owner != reader && owner != ::geteuid())
        return QCoreApplication::translate("CSafeFile",
                                           "An earlier save of \"%1\" was cut off before it finished (it may have "
                                           "been made by another program or another user), and the file may be "
                                           "damaged. Its old content is kept in \"%2\", which you cannot read; %3 "
                                           "and %4 can. To put the old content back, ask them to copy that file over "
                                           "this one; to keep the file as it is, ask them to delete the copy.")
            .arg(file, Shown(copy), UserName(reader), UserName(owner));
    return QCoreApplication::translate("CSafeFile",
                                       "An earlier save of \"%1\" was cut off before it finished (it may have been "
                                       "made by another program or another user), and the file may be damaged. Its "
                                       "old content is kept in \"%2\", which you cannot read; %3 can. To put the old "
                                       "content back, ask them to copy that file over this one; to keep the file as "
                                       "it is, ask them to delete the copy.")
        .arg(file, Shown(copy), UserName(reader));
}

// Opens the file under `native` for a look at its record, reached as
// `follow` says: for writing where this user may, so that a record can go.
int OpenRecorded(const QByteArray& native, bool follow, bool* writable) {
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    *writable = true;
    int fd = ::open(native.constData(), O_RDWR | flags);
    if (fd < 0) {
        *writable = false;
        fd = ::open(native.constData(), O_RDONLY | flags);
    }
    return fd;
}

void DropRecord(int fd) {
    if (::fremovexattr(fd, kPendingSaveAttribute) == 0) {
        [[maybe_unused]] const int synced = ::fsync(fd);
    }
}

}  // namespace

InterruptedSave FindInterruptedSave(const QString& path, Reach reach) {
    const QByteArray native = EncodeName(path);
    const bool follow = reach == Reach::ThroughLinks;
    // Most files carry no record and have no copy beside them: one look at
    // the attribute and one at the backup's name.
    const bool recorded = follow ? fileattr::UserAttribute(path, kPendingSaveAttribute).has_value()
                                 : fileattr::AttributeValue(native, kPendingSaveAttribute).has_value();
    struct stat st {};
    if (!recorded && ::lstat(KeptCopyName(FolderOfName(native), native, 0).constData(), &st) != 0) return {};
    bool writable = false;
    const int fd = OpenRecorded(native, follow, &writable);
    if (fd < 0) return {};
    InterruptedSave found;
    // A save that still runs holds the lock: it is not cut off.
    const bool idle = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const std::optional<PendingSave> pending = idle && recorded ? ReadPendingSave(fd) : std::nullopt;
    if (idle && !recorded) RemoveSettledCopies(native, fd, st);
    if (!pending || pending->oldSize < 0) {
        // No record, a save that still runs, or a record that is none of ours.
        ::close(fd);
        return found;
    }
    // The record is written by whoever may write the file: it only says
    // where to look. What is done is what the copy's mark and the contents
    // prove.
    KeptCopy copy;
    OpenKeptCopy(pending->copy, st, pending->oldSize, &copy);
    const QString file = ShownName(path);
    const qint64 size = st.st_size;
    std::optional<QByteArray> fileHash;
    const auto fileHolds = [&](qint64 bytes, const QByteArray& hash) {
        if (size != bytes || size > kMostProved) return false;
        if (!fileHash) fileHash = ContentHash(fd, size);
        return !fileHash->isEmpty() && *fileHash == hash;
    };
    // Nothing is kept to tell of where the user put the copy back or took
    // it away, where the save was cut off before its copy had its name, or
    // where the record names what is no copy of this file (or a copy
    // changed since it was made).
    const bool nothingKept = copy.found == CopyFound::Missing || copy.found == CopyFound::Foreign;
    if (!nothingKept && fileHolds(pending->newSize, pending->hash)) {
        // The save got to its end but for the clean-up.
        if (copy.Proved()) RemoveKeptCopy(pending->copy, copy);
        if (writable) DropRecord(fd);
    } else if (nothingKept || (copy.found == CopyFound::Marked && copy.size <= kMostProved && !copy.Proved())) {
        if (writable) DropRecord(fd);
    } else if (copy.found == CopyFound::Unreadable) {
        found.found = true;
        const bool beside = FolderOfName(pending->copy) == FolderOfName(AbsoluteName(native));
        found.message = UnreadableText(file, pending->copy, copy.reader, beside ? st.st_uid : copy.reader);
    } else if (writable && fileHolds(copy.size, copy.hash)) {
        // The old content with (maybe) the new properties: the document's
        // own properties go back; the file's mode, owner and ACL never
        // come from a copy, whose maker chose its own. Where they are as
        // they were, nothing changed and nothing needs saying.
        Attributes old = OwnAttributes(copy.fd), now = OwnAttributes(fd);
        std::sort(old.begin(), old.end());
        std::sort(now.begin(), now.end());
        if (now != old) {
            if (SetOwnAttributes(fd, old) != 0 || (::fsync(fd) != 0 && !SyncUnsupported(errno))) {
                ::close(fd);
                return {true, false, ToldText(file, pending->copy), DecodeName(pending->copy)};
            }
            found.found = found.restored = true;
            found.message = QCoreApplication::translate("CSafeFile",
                                                        "An earlier save of \"%1\" was cut off before it changed "
                                                        "the file's content. Its properties were set back as they "
                                                        "were.")
                                .arg(file);
        }
        RemoveKeptCopy(pending->copy, copy);
        DropRecord(fd);
    } else {
        found.found = true;
        found.message = ToldText(file, pending->copy);
        found.copy = DecodeName(pending->copy);
    }
    ::close(fd);
    return found;
}

bool PutBackKeptCopy(const QString& path, QString* error, Reach reach) {
    const QByteArray native = EncodeName(path);
    const auto fail = [&](const QString& text) {
        if (error) *error = text;
        return false;
    };
    bool writable = false;
    const int fd = OpenRecorded(native, reach == Reach::ThroughLinks, &writable);
    if (fd < 0) return fail(qt_error_string(errno));
    struct stat st {};
    const std::optional<PendingSave> pending = ::fstat(fd, &st) == 0 ? ReadPendingSave(fd) : std::nullopt;
    ::close(fd);
    KeptCopy copy;
    if (pending && pending->oldSize >= 0) OpenKeptCopy(pending->copy, st, pending->oldSize, &copy);
    // Checked again as it is now: only a copy proved to be this file's old
    // content is put back.
    if (!copy.Proved())
        return fail(QCoreApplication::translate("CSafeFile",
                                                "The copy of the old content of \"%1\" cannot be proved to be its "
                                                "copy: nothing was put back.")
                        .arg(ShownName(path)));
    // One save, as any other: the file holds the old content whole, or
    // stays as it is.
    CSafeFile out(path, reach);
    bool ok = out.Open();
    for (const auto& [name, value] : OwnAttributes(copy.fd))
        if (ok && out.SetOwnAttribute(name.constData(), value) != 0) ok = false;
    QByteArray buffer(qsizetype(std::min(copy.size, kBuffer)), Qt::Uninitialized);
    for (qint64 at = 0; ok && at < copy.size;) {
        const ssize_t n = ::pread(copy.fd, buffer.data(), size_t(std::min(copy.size - at, kBuffer)), at);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0 && out.write(buffer.constData(), n) == n;
        at += n;
    }
    // What was put back is the copy's content, so nothing changed since it
    // was proved.
    if (ok && ContentHash(copy.fd, copy.size) != copy.hash) {
        out.Cancel();
        return fail(
            QCoreApplication::translate("CSafeFile", "The copy changed while it was read: nothing was put back."));
    }
    if (!ok || !out.Commit()) return fail(out.ErrorText().isEmpty() ? qt_error_string(EIO) : out.ErrorText());
    RemoveKeptCopy(pending->copy, copy);
    // Where the file was rewritten in place it is the same file, and its
    // record is the one this save left and removed; a replaced file has
    // none.
    return true;
}

bool DropInterruptedSave(const QString& path, Reach reach) {
    bool writable = false;
    const int fd = OpenRecorded(EncodeName(path), reach == Reach::ThroughLinks, &writable);
    if (fd < 0) return false;
    const bool dropped = writable && (::fremovexattr(fd, kPendingSaveAttribute) == 0 || errno == ENODATA);
    if (dropped) {
        [[maybe_unused]] const int synced = ::fsync(fd);
    }
    ::close(fd);
    return dropped;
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
