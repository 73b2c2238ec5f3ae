#include "platform/fileio/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kMaxTemporaryTries = 100;
// Bytes of the target's name that the temporary's name repeats: with the
// dot and the random part it stays under the 255 bytes a name may have.
constexpr qsizetype kMaxNameBytes = 200;
// One write(2) call hands over at most this much.
constexpr qint64 kMaxChunk = qint64(1) << 30;

// Errors of fsync that only say the file system has nothing to sync.
bool SyncUnsupported(int error) { return error == EINVAL || error == ENOTSUP || error == ENOSYS; }

void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The file is in place already; the folder's entry reaches the disk
    // now rather than at the file system's next commit.
    [[maybe_unused]] const int synced = ::fsync(fd);
    ::close(fd);
}

}  // namespace

CSafeFile::CSafeFile(const QString& path) : m_path(path) {}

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
    m_errno = 0;
    m_error.clear();
    if (m_path.isEmpty()) return Fail(ENOENT);
    // A link stays a link: the file it leads to is the one replaced.
    const QFileInfo info(m_path);
    QString target = m_path;
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty()) target = info.symLinkTarget();
    }
    m_target = QFile::encodeName(target);

    struct stat st {};
    m_replaces = ::stat(m_target.constData(), &st) == 0;
    if (m_replaces) {
        if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
        if (!S_ISREG(st.st_mode)) return Fail(EINVAL, QStringLiteral("Not a regular file"));
        // A read-only file is not replaced behind its owner's back.
        if (::access(m_target.constData(), W_OK) != 0) return Fail(errno);
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    } else if (errno != ENOENT) {
        return Fail(errno);
    }
    if (!CreateTemporary()) return false;
    if (m_replaces) TakeOverPermissions();
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CSafeFile::CreateTemporary() {
    // ".<name>.<6 random characters>" beside the target: hidden, on the
    // same file system (a rename cannot cross one), and never taken over
    // from someone else (O_EXCL).
    const qsizetype slash = m_target.lastIndexOf('/');
    const QByteArray stem = m_target.left(slash + 1) + '.' + m_target.mid(slash + 1).left(kMaxNameBytes) + '.';
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < kMaxTemporaryTries; ++i) {
        QByteArray temp = stem;
        for (int k = 0; k < 6; ++k) temp += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
        // Created as any new file is (0666 less the umask); a replaced
        // file's permissions are taken over afterwards.
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temp = temp;
            return true;
        }
        if (errno != EEXIST) return Fail(errno);
    }
    return Fail(EEXIST);
}

void CSafeFile::TakeOverPermissions() {
    // The owner and group where this user may give them (root, or a group
    // the user is in); the permission bits always. chown clears the set-id
    // bits, so the mode comes last.
    // Where neither can be given the file is this user's, as any file it
    // creates.
    bool owned = m_uid == ::geteuid() && m_gid == ::getegid();
    if (!owned) owned = ::fchown(m_fd, m_uid, m_gid) == 0;
    if (!owned) owned = ::fchown(m_fd, uid_t(-1), m_gid) == 0;
    [[maybe_unused]] const int changed = ::fchmod(m_fd, mode_t(m_mode));
}

qint64 CSafeFile::readData(char*, qint64) { return -1; }

qint64 CSafeFile::writeData(const char* data, qint64 len) {
    // Once a write failed the file is not whole: nothing more is taken.
    if (m_fd < 0 || !m_error.isEmpty()) return -1;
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
    return len;
}

bool CSafeFile::Commit() {
    if (m_fd < 0) {
        if (m_error.isEmpty()) Fail(EBADF, QStringLiteral("The file is not open"));
        Discard();
        return false;
    }
    bool ok = m_error.isEmpty();
    if (ok && ::fdatasync(m_fd) != 0 && !SyncUnsupported(errno)) ok = Fail(errno);
    // close() reports a write error that a network file system kept back;
    // the descriptor is gone either way.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && ok && errno != EINTR) ok = Fail(errno);
    if (ok && ::rename(m_temp.constData(), m_target.constData()) != 0) ok = Fail(errno);
    if (ok) {
        const qsizetype slash = m_target.lastIndexOf('/');
        SyncFolder(slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : m_target.left(slash));
        m_temp.clear();
    }
    Discard();
    return ok;
}

void CSafeFile::Cancel() { Discard(); }

void CSafeFile::Discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
    if (isOpen()) QIODevice::close();
}

bool CSafeFile::WriteFile(const QString& path, QByteArrayView bytes, QString* error) {
    CSafeFile file(path);
    const bool ok = file.Open() && file.write(bytes.data(), bytes.size()) == bytes.size() && file.Commit();
    if (!ok && error) *error = file.ErrorText();
    return ok;
}
