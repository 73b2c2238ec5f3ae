#include "platform/fileio/userattributes.h"
#include "platform/fileio/filenames.h"

#include <QFile>

#include <sys/types.h>
#include <sys/xattr.h>
#include <cerrno>

namespace fileattr {

namespace {

// Attribute values larger than this are not read (a filesystem block holds
// every attribute of a file on most filesystems).
constexpr ssize_t kMaxValue = 64 * 1024;

}  // namespace

bool SetUserAttribute(const QString& path, const char* name, const QByteArray& value, QString* error) {
    const QByteArray native = fileio::EncodeName(path);
    if (::setxattr(native.constData(), name, value.constData(), size_t(value.size()), 0) == 0) return true;
    if (error) *error = qt_error_string(errno);
    return false;
}

std::optional<QByteArray> UserAttribute(const QString& path, const char* name) {
    const QByteArray native = fileio::EncodeName(path);
    // The size may change between the two calls (another writer): try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::getxattr(native.constData(), name, nullptr, 0);
        if (size < 0 || size > kMaxValue) return std::nullopt;
        QByteArray value(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = ::getxattr(native.constData(), name, value.data(), size_t(value.size()));
        if (got >= 0) {
            value.truncate(qsizetype(got));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace fileattr
