#include "platform/fileio/readfile.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/safefile.h"
#include "platform/fileio/savelock.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fileio {

namespace {

// How many times in all a file is read, where a rewrite changes it while
// it is read, before the reader gives up on seeing it whole.
constexpr int kMostReads = 3;

}  // namespace

CReadFile::~CReadFile() { Close(); }

bool CReadFile::Fail(ReadStatus status, int error) {
    m_status = status;
    m_errno = error;
    m_error = error ? qt_error_string(error) : QString();
    if (status == ReadStatus::NotRegular) m_error = QStringLiteral("Not a regular file");
    if (status == ReadStatus::TooLarge) m_error = QStringLiteral("The file is too large");
    if (status == ReadStatus::BeingSaved)
        m_error = QCoreApplication::translate("CReadFile", "It is being saved; try again when the save has finished");
    if (status == ReadStatus::NotOwn)
        m_error = error == ELOOP ? QStringLiteral("It is a symbolic link")
                                 : QStringLiteral("It is another user's file");
    return false;
}

bool CReadFile::Open(const QString& path, Reach reach) {
    Close();
    m_status = ReadStatus::Ok;
    m_errno = 0;
    m_error.clear();
    m_saveRanOn = false;
    if (path.isEmpty()) return Fail(ReadStatus::NotFound, ENOENT);
    const QByteArray native = fileio::EncodeName(path);
    // O_NONBLOCK: opening a FIFO must not wait for a writer. It has no
    // effect on reading a regular file, the only kind read.
    // O_NOFOLLOW: where the name itself is meant, a link under it fails
    // the open (ELOOP) instead of leading elsewhere.
    const int noFollow = reach == Reach::ThroughLinks ? 0 : O_NOFOLLOW;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd < 0) {
        const int e = errno;
        return Fail(e == ENOENT              ? ReadStatus::NotFound
                    : e == ENXIO             ? ReadStatus::NotRegular
                    : e == ELOOP && noFollow ? ReadStatus::NotOwn
                                             : ReadStatus::CannotOpen,
                    e);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return Fail(ReadStatus::CannotOpen, e);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(ReadStatus::NotRegular, 0);
    }
    if (reach == Reach::OwnFile && st.st_uid != ::geteuid()) {
        ::close(fd);
        return Fail(ReadStatus::NotOwn, EPERM);
    }
    // A file that another save rewrites in place is read once that save
    // is done (a bounded wait; the lock is not kept, so the reader never
    // holds a save up). Where it runs on, the file is open all the same
    // (its size and times are there to see), but a read of it fails.
    m_saveRanOn = !WaitForRewrite(fd);
    m_fd = fd;
    if (!Mark()) {
        const int e = m_errno;
        Close();
        return Fail(ReadStatus::CannotOpen, e);
    }
    return true;
}

bool CReadFile::Mark() {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return Fail(ReadStatus::ReadError, errno);
    m_size = int64_t(st.st_size);
    m_changed = {st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    return true;
}

bool CReadFile::ReadWhole() {
    if (m_fd < 0) return Fail(ReadStatus::CannotOpen, EBADF);
    // A rewrite changes the status change time with its note, before its
    // first write; one that holds the file now may have written already
    // within the same tick of the clock.
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return Fail(ReadStatus::ReadError, errno);
    const bool changed = st.st_ctim.tv_sec != m_changed[0] || st.st_ctim.tv_nsec != m_changed[1];
    if (!m_saveRanOn && !changed && !RewriteHolds(m_fd)) return true;
    return Fail(ReadStatus::BeingSaved, 0);
}

bool CReadFile::WaitForSave() {
    if (m_fd < 0) return Fail(ReadStatus::CannotOpen, EBADF);
    // One wait in all: a rewrite that outlasted the open's wait is not
    // waited for a second time.
    if (m_saveRanOn ? RewriteHolds(m_fd) : !WaitForRewrite(m_fd)) {
        m_saveRanOn = true;
        return Fail(ReadStatus::BeingSaved, 0);
    }
    m_saveRanOn = false;
    m_status = ReadStatus::Ok;
    m_errno = 0;
    m_error.clear();
    return Mark();
}

void CReadFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

int64_t CReadFile::ReadAt(void* buf, size_t n, int64_t offset) {
    if (m_fd < 0 || offset < 0) return -1;
    size_t done = 0;
    while (done < n) {
        const ssize_t k = ::pread(m_fd, static_cast<char*>(buf) + done, n - done, off_t(offset + int64_t(done)));
        if (k < 0) {
            if (errno == EINTR) continue;
            Fail(ReadStatus::ReadError, errno);
            return -1;
        }
        if (k == 0) break;
        done += size_t(k);
    }
    return int64_t(done);
}

bool CReadFile::ReadAll(int64_t maxBytes, QByteArray* out) {
    // A file that changed while it was read (its status change time moved:
    // a rewrite in place that began meanwhile) is read once more, after
    // that rewrite; bytes of a file never seen whole are not handed on.
    safefile_testing::Counter counter;
    for (int read = 1;; ++read) {
        if (m_saveRanOn && !WaitForSave()) break;
        if (!ReadOnce(maxBytes, out)) return false;
        counter.Next(safefile_testing::Step::ReaderRead);
        if (ReadWhole()) return true;
        if (read == kMostReads || !WaitForSave()) break;
    }
    out->clear();
    return Fail(ReadStatus::BeingSaved, 0);
}

bool CReadFile::ReadOnce(int64_t maxBytes, QByteArray* out) {
    out->clear();
    if (m_fd < 0) return Fail(ReadStatus::CannotOpen, EBADF);
    if (m_size > maxBytes) return Fail(ReadStatus::TooLarge, 0);
    // One read of the size the file had when it was opened: the common
    // case is one system call and no copy beyond the kernel's.
    QByteArray bytes(qsizetype(m_size), Qt::Uninitialized);
    const int64_t got = ReadAt(bytes.data(), size_t(bytes.size()), 0);
    if (got < 0) return false;
    // Shorter when it shrank meanwhile; what grew past the old end is not
    // taken. Either way the format's reader judges the bytes.
    bytes.truncate(qsizetype(got));
    *out = std::move(bytes);
    return true;
}

ReadStatus ReadWholeFile(const QString& path, int64_t maxBytes, QByteArray* out, QString* error, Reach reach) {
    CReadFile file;
    if (!file.Open(path, reach) || !file.ReadAll(maxBytes, out)) {
        if (error) *error = file.ErrorText();
        out->clear();
        return file.Status();
    }
    return ReadStatus::Ok;
}

}  // namespace fileio
