#include "common/thumbs/thumbcache.h"

#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The least an object can take: its class tag, two empty strings,
// resolution, time and a picture record of one pixel with both headers.
constexpr size_t kMinObjectBytes = 2 + 1 + 1 + 4 + 4 + 14 + 40 + 4 + 40;

// A stored file name must name a file in the folder itself.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

}  // namespace

ThumbCacheRead ParseThumbCache(const QByteArray& bytes, const QString* expectedFolder) {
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
            r.objects.push_back(std::move(obj));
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

ThumbCacheRead ReadThumbCache(const QString& folder) {
    const QString path = folder + kThumbCacheFileName;
    fileio::CReadFile file;
    if (!file.Open(path)) {
        // No cache, or one that cannot be read is not a damaged cache:
        // another user's folder, a card reader hiccup, a FIFO or device
        // under the cache's name (never waited on, never read). Browsing
        // goes on.
        return ThumbCacheRead{};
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
    ThumbCacheRead r = ParseThumbCache(bytes, &folder);
    r.stamp = ReadFileStamp(path);
    return r;
}

QByteArray ThumbCacheBytes(const QString& folder, const std::vector<const CThumbObj*>& objects) {
    QByteArray out;
    CArchive ar(&out);
    ar << kThumbCacheHeader << folder;
    ar.WriteCount(uint32_t(objects.size()));
    for (const CThumbObj* obj : objects) ar.WriteObject(obj);
    ar.Flush();
    return out;
}

ThumbCacheWrite WriteThumbCache(const QString& folder, const std::vector<const CThumbObj*>& objects, QString* error) {
    const QString path = folder + kThumbCacheFileName;
    QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable())
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    QByteArray bytes;
    try {
        bytes = ThumbCacheBytes(folder, objects);
    } catch (const CArchiveException& e) {
        if (error) *error = e.ErrorText();
        return ThumbCacheWrite::Failed;
    }
    CSafeFile out(path);
    if (!out.Open()) {
        if (error) *error = out.ErrorText();
        return ThumbCacheWrite::CannotCreate;
    }
    if (out.write(bytes) != bytes.size() || !out.Commit()) {
        if (error) *error = out.ErrorText();
        return ThumbCacheWrite::Failed;
    }
    return ThumbCacheWrite::Written;
}
