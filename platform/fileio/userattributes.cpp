/*
 * Wraps the Linux extended-attribute calls. ReadValue underlies every read and listing: it asks
 * the size, allocates, reads, and asks again when the value grew in between. Path calls encode the
 * name with fileio::EncodeName; the overloads taking an encoded name use the l* calls, which do
 * not follow a link; the fd overloads use the f* calls. OwnAttributes and SetOwnAttributes pair up
 * to copy the program's own attributes from one open file to another. RefusalText puts a refusal
 * into words, and ModeWithoutAcl derives permission bits from an ACL's raw bytes.
 */
#include "platform/fileio/userattributes.h"
#include "platform/fileio/filenames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/types.h>
#include <sys/xattr.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace fileattr {

namespace {

// Reads one attribute through getxattr(2) or lgetxattr(2). The size may
// change between asking it and reading (another writer): then it is asked
// again.
template <typename Get>
std::optional<QByteArray> ReadValue(Get get) {
    // At most three tries; a value that keeps changing size gives nothing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        // A failed size query, or a size past kMaxValueBytes, gives nothing rather than a buffer
        // that large.
        if (size < 0 || size > kMaxValueBytes) return std::nullopt;
        QByteArray value(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = get(value.data(), size_t(value.size()));
        if (got >= 0) {
            value.truncate(qsizetype(got));
            return value;
        }
        // ERANGE means the value outgrew the buffer since its size was asked; any other error ends
        // the read.
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

// The access ACL's bytes, as the kernel's posix_acl_xattr.h describes them:
// a little-endian version (2), then entries of a tag, a permission (rwx as
// in a mode) and an id (16, 16 and 32 bits).
constexpr uint32_t kAclVersion = 2;
constexpr qsizetype kAclHeaderBytes = 4;
constexpr qsizetype kAclEntryBytes = 8;
// The tags of the owning group's entry and of the mask.
constexpr uint32_t kGroupObj = 0x04;
constexpr uint32_t kMask = 0x10;

// The names of a list as listxattr(2) gives it.
QList<QByteArray> NameList(const std::optional<QByteArray>& list) {
    QList<QByteArray> names;
    // A listing that failed reads the same as a file with no attributes.
    if (!list) return names;
    // Names that end in a zero byte, one after the other.
    for (const QByteArray& name : list->split('\0'))
        if (!name.isEmpty()) names << name;
    return names;
}

uint32_t LittleEndian(QByteArrayView bytes, qsizetype at, int size) {
    uint32_t v = 0;
    // Reads from the highest byte down, so bytes 02 00 00 00 give 2.
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + i]);
    return v;
}

}  // namespace

// The prefix ends in a dot, so a name that only shares the word before it is not counted as one of
// ours.
bool IsOwnAttribute(QByteArrayView name) { return name.startsWith(QByteArrayView(kOwnPrefix)); }

bool SetUserAttribute(const QString& path, const char* name, const QByteArray& value, QString* error) {
    const QByteArray native = fileio::EncodeName(path);
    // Flags 0 create the attribute or replace its value.
    if (::setxattr(native.constData(), name, value.constData(), size_t(value.size()), 0) == 0) return true;
    if (error) *error = qt_error_string(errno);
    return false;
}

std::optional<QByteArray> UserAttribute(const QString& path, const char* name) {
    const QByteArray native = fileio::EncodeName(path);
    // getxattr follows a link at `path`, unlike the AttributeValue overload for an encoded name.
    return ReadValue([&](void* into, size_t size) { return ::getxattr(native.constData(), name, into, size); });
}

std::optional<QByteArray> AttributeValue(const QByteArray& native, const char* name) {
    return ReadValue([&](void* into, size_t size) { return ::lgetxattr(native.constData(), name, into, size); });
}

std::optional<QByteArray> AttributeValue(int fd, const char* name) {
    return ReadValue([&](void* into, size_t size) { return ::fgetxattr(fd, name, into, size); });
}

QList<std::pair<QByteArray, QByteArray>> OwnAttributes(int fd) {
    QList<std::pair<QByteArray, QByteArray>> own;
    // An attribute that vanishes or cannot be read between listing and reading is left out.
    for (const QByteArray& name : AttributeNames(fd))
        if (IsOwnAttribute(name))
            if (const std::optional<QByteArray> value = AttributeValue(fd, name.constData()))
                own.append({name, *value});
    return own;
}

int SetOwnAttributes(int fd, const QList<std::pair<QByteArray, QByteArray>>& own) {
    for (const QByteArray& name : AttributeNames(fd)) {
        const bool kept = std::any_of(own.begin(), own.end(), [&](const auto& a) { return a.first == name; });
        // ENODATA means the attribute is already gone, which is what removal wants; any other
        // failure returns its errno at once.
        if (IsOwnAttribute(name) && !kept && ::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return errno;
    }
    for (const auto& [name, value] : own)
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0) return errno;
    return 0;
}

QList<QByteArray> AttributeNames(const QByteArray& native) {
    return NameList(ReadValue(
        [&](void* into, size_t size) { return ::llistxattr(native.constData(), static_cast<char*>(into), size); }));
}

QList<QByteArray> AttributeNames(int fd) {
    return NameList(
        ReadValue([&](void* into, size_t size) { return ::flistxattr(fd, static_cast<char*>(into), size); }));
}

QString RefusalText(int error, const QString& path) {
    // Below 1 MiB free, ENOSPC is taken as a truly full disk and gets the system's text.
    constexpr qint64 kFullDisk = qint64(1) << 20;
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    if ((error == ENOSPC || error == E2BIG) && disk.bytesAvailable() >= kFullDisk)
        return QCoreApplication::translate("CDocSummaryInfo",
                                           "This file system keeps only about %1 KB of document properties with "
                                           "a file. Shorten the comments or other texts in Document Properties, "
                                           "or save the layout on another drive.")
            .arg(std::max(disk.blockSize() / 1024, 1));
    return qt_error_string(error);
}

unsigned ModeWithoutAcl(unsigned mode, QByteArrayView acl) {
    unsigned group = 0;
    // Bytes too short, not a whole number of entries, or of another version leave the group bits
    // 0.
    if (acl.size() >= kAclHeaderBytes && (acl.size() - kAclHeaderBytes) % kAclEntryBytes == 0 &&
        LittleEndian(acl, 0, 4) == kAclVersion) {
        // The mask starts at 7 so an ACL without a mask entry leaves the group entry as it is.
        unsigned groupObj = 0, mask = 7;
        for (qsizetype at = kAclHeaderBytes; at < acl.size(); at += kAclEntryBytes) {
            const uint32_t tag = LittleEndian(acl, at, 2);
            const unsigned perm = LittleEndian(acl, at + 2, 2) & 7u;
            if (tag == kGroupObj) groupObj = perm;
            if (tag == kMask) mask = perm;
        }
        group = groupObj & mask;
    }
    // Mode 0754 with a group entry r-x (5) and mask r-- (4) gives group 4, so 0744.
    return (mode & ~070u) | (group << 3);
}

}  // namespace fileattr
