#include "platform/fileio/temporary.h"

#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace fileio::temporary {

namespace {

constexpr int kMaxTries = 100;
// Bytes of the target's name that the temporary's name repeats: with the
// dot and the random part it stays under the 255 bytes a name may have.
constexpr qsizetype kMaxNameBytes = 200;

// The check characters are what make a name provably ours: a file that
// merely looks like a temporary (".Album.qlx.tmp-backup", a user's copy)
// is never taken for a left-over one.
constexpr char kMark[] = ".tmp-";
constexpr int kRandomChars = 6;
constexpr int kCheckChars = 4;
constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr uint64_t kCharCount = sizeof kChars - 1;
// A temporary nobody holds and nobody wrote to for this long is left over
// from a save that was killed.
constexpr time_t kStaleSeconds = 60;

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
    if (!stem.startsWith('.') || !stem.endsWith(kMark)) return false;
    if (len != size_t(stem.size()) + kRandomChars + kCheckChars ||
        std::strncmp(name, stem.constData(), size_t(stem.size())) != 0)
        return false;
    const char* random = name + stem.size();
    for (int i = 0; i < kRandomChars; ++i)
        if (!std::strchr(kChars, random[i])) return false;
    return CheckOf(stem, random) == QByteArray(random + kRandomChars, kCheckChars);
}

}  // namespace

QByteArray Stem(const QByteArray& name) { return '.' + name.left(kMaxNameBytes) + kMark; }

int Make(int dirFd, const QByteArray& name, mode_t mode, QByteArray* made) {
    const QByteArray stem = Stem(name);
    for (int i = 0; i < kMaxTries; ++i) {
        char random[kRandomChars];
        for (char& c : random) c = kChars[QRandomGenerator::global()->bounded(int(kCharCount))];
        const QByteArray temp = stem + QByteArray(random, kRandomChars) + CheckOf(stem, random);
        const int fd = ::openat(dirFd, temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            [[maybe_unused]] const int locked = ::flock(fd, LOCK_EX | LOCK_NB);
            *made = temp;
            return fd;
        }
        if (errno != EEXIST) return -errno;
    }
    return -EEXIST;
}

void RemoveStale(int dirFd, const QByteArray& stem) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    struct stat dirSt {};
    const bool ownFolder = ::fstat(listFd, &dirSt) == 0 && dirSt.st_uid == ::geteuid() && !(dirSt.st_mode & S_ISVTX);
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!IsTemporaryName(e->d_name, stem)) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtime < kStaleSeconds)
            continue;
        if (st.st_uid != ::geteuid()) {
            if (ownFolder) RemoveOwn(dirFd, e->d_name, quint64(st.st_dev), quint64(st.st_ino));
            continue;
        }
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime >= kStaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            RemoveOwn(dirFd, e->d_name, quint64(st.st_dev), quint64(st.st_ino));
        ::close(fd);
    }
    ::closedir(dir);
}

bool RemoveOwn(int dirFd, const QByteArray& name, quint64 dev, quint64 ino) {
    struct stat st {};
    return ::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && quint64(st.st_dev) == dev &&
           quint64(st.st_ino) == ino && ::unlinkat(dirFd, name.constData(), 0) == 0;
}

}  // namespace fileio::temporary
