#include "common/thumbs/thumbcache.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The least an object can take: its class tag, two empty strings,
// resolution, time and a picture record of one pixel with both headers.
constexpr size_t kMinObjectBytes = 2 + 1 + 1 + 4 + 4 + 14 + 40 + 4 + 40;

// A stored file name must name a file in the folder itself.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The cache file's status when it is a regular file of this user, looked at
// without following a link.
bool OwnCacheStat(const QString& folder, struct stat* st) {
    const QByteArray native = fileio::EncodeName(folder + kThumbCacheFileName);
    return ::lstat(native.constData(), st) == 0 && S_ISREG(st->st_mode) && st->st_uid == ::geteuid();
}

// A read-only cache of this user (copied from a CD, say) is made writable
// again; the file is opened without following a link and changed through
// that descriptor, so nothing else can be changed in its place.
void MakeCacheWritable(const QString& path) {
    const int fd = ::open(fileio::EncodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && !(st.st_mode & S_IWUSR))
        [[maybe_unused]]
        const int changed = ::fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
    ::close(fd);
}

}  // namespace

ThumbCacheRead ParseThumbCache(const QByteArray& bytes, const QString* expectedFolder, const ThumbCacheKeep& keep) {
    ThumbCacheRead r;
    if (bytes.size() <= kThumbCacheHeader.size()) return r;
    try {
        CArchive ar(bytes);
        r.header = ar.ReadString();
        if (r.header.compare(kThumbCacheHeader, Qt::CaseInsensitive) != 0) return r;
        r.folder = ar.ReadString();
        if (expectedFolder && r.folder != *expectedFolder) return r;
        const uint32_t count = ar.ReadCount(kMinObjectBytes);
        r.objects.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<CThumbObj> obj = ar.ReadOwned<CThumbObj>();
            if (!obj) throw CArchiveException(CArchiveException::badIndex, QStringLiteral("null thumbnail object"));
            // The path is the folder's own file of that name, never somewhere
            // else the file would point the program to.
            if (!IsPlainFileName(obj->m_strFileName) || obj->m_strPath != r.folder + obj->m_strFileName)
                throw CArchiveException(CArchiveException::badIndex,
                                        QStringLiteral("thumbnail %1 names a file outside the folder").arg(i));
            obj->m_strPath = r.folder + obj->m_strFileName;
            if (!keep || keep(obj->m_strFileName)) r.objects.push_back(std::move(obj));
        }
        r.status = ThumbCacheRead::Read;
    } catch (const CArchiveException& e) {
        r.status = ThumbCacheRead::Error;
        r.error = e.ErrorText();
        r.objects.clear();
    } catch (const std::bad_alloc&) {
        r.status = ThumbCacheRead::Error;
        r.error = CArchiveException(CArchiveException::genericException).ErrorText();
        r.objects.clear();
    }
    return r;
}

ThumbCacheRead ReadThumbCache(const QString& folder, const ThumbCacheKeep& keep) {
    const QString path = folder + kThumbCacheFileName;
    fileio::CReadFile file;
    if (!file.Open(path, fileio::Reach::OwnFile)) {
        // No cache, or one that cannot be read is not a damaged cache:
        // another user's folder, a card reader hiccup. Browsing goes on.
        // A link, FIFO, device or another user's file under the cache's
        // name is never followed, waited on or read, and is said once.
        ThumbCacheRead r;
        if (file.Status() == fileio::ReadStatus::NotRegular || file.Status() == fileio::ReadStatus::NotOwn) {
            r.status = ThumbCacheRead::Refused;
            r.error = file.ErrorText();
        }
        return r;
    }
    QByteArray bytes;
    if (!file.ReadAll(kMaxThumbCacheBytes, &bytes)) {
        ThumbCacheRead r;
        r.status = ThumbCacheRead::Error;
        r.error = file.Status() == fileio::ReadStatus::TooLarge
                      ? QStringLiteral("The thumbnail cache file %1 is too large.").arg(path)
                      : QStringLiteral("The thumbnail cache file %1 cannot be read: %2").arg(path, file.ErrorText());
        return r;
    }
    ThumbCacheRead r = ParseThumbCache(bytes, &folder, keep);
    r.stamp = ReadFileStamp(path);
    return r;
}

namespace {

void StoreThumbCache(CArchive& ar, const QString& folder, const std::vector<const CThumbObj*>& objects) {
    ar << kThumbCacheHeader << folder;
    ar.WriteCount(uint32_t(objects.size()));
    for (const CThumbObj* obj : objects) ar.WriteObject(obj);
    ar.Flush();
}

}  // namespace

QByteArray ThumbCacheBytes(const QString& folder, const std::vector<const CThumbObj*>& objects) {
    QByteArray out;
    CArchive ar(&out);
    StoreThumbCache(ar, folder, objects);
    return out;
}

ThumbCacheWrite WriteThumbCache(const QString& folder, const std::vector<const CThumbObj*>& objects, QString* error) {
    const QString path = folder + kThumbCacheFileName;
    MakeCacheWritable(path);
    CSafeFile out(path, fileio::Reach::OwnFile);
    if (!out.Open()) {
        if (error) *error = out.ErrorText();
        return out.Refused() ? ThumbCacheWrite::Refused : ThumbCacheWrite::CannotCreate;
    }
    // Streamed through the archive's buffer into the temporary file.
    try {
        CArchive ar(&out);
        StoreThumbCache(ar, folder, objects);
    } catch (const CArchiveException& e) {
        // A failed write is told by the system's reason, not the archive's.
        if (error) *error = out.ErrorText().isEmpty() ? e.ErrorText() : out.ErrorText();
        out.Cancel();
        return ThumbCacheWrite::Failed;
    }
    if (!out.Commit()) {
        if (error) *error = out.ErrorText();
        return ThumbCacheWrite::Failed;
    }
    return ThumbCacheWrite::Written;
}

qint64 OwnThumbCacheSize(const QString& folder) {
    struct stat st {};
    return OwnCacheStat(folder, &st) ? qint64(st.st_size) : -1;
}

void RemoveThumbCache(const QString& folder) {
    // unlink removes a name, never what a link leads to; still only our own
    // file goes.
    struct stat st {};
    if (OwnCacheStat(folder, &st)) ::unlink(fileio::EncodeName(folder + kThumbCacheFileName).constData());
}
