#pragma once
// What users' files carry beside their contents, for tests of the writers
// that replace them: an access ACL as `setfacl -m u:<uid>:rw` leaves it
// (the bytes of "system.posix_acl_access", as the kernel's
// posix_acl_xattr.h lays them out), a file manager's tags and comment in
// "user.xdg." attributes, and a layout's own "user.quillane." ones. A test
// puts them on a file, saves over it, and compares what the file then holds.

#include "platform/fileio/userattributes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>

namespace testattr {

constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";

// The folder that test files go under: the build folder's test-tmp (CTest
// names it in QL_TEST_TMP), which lies on the work tree's file system, else
// the system's temporary folder.
inline QString TempRoot() {
    QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    return root;
}

// An access ACL that lets the owner read and write, shares the file with
// the user `uid` (no account is needed), and lets the owning group only
// read: its mask (read and write, for the named user) is what a file's
// group bits then show.
inline QByteArray SharedWithUser(uint32_t uid) {
    QByteArray bytes;
    auto add = [&bytes](uint32_t v, int size) {
        for (int i = 0; i < size; ++i) bytes += char((v >> (8 * i)) & 0xff);
    };
    add(2, 4);  // the format's version
    const uint32_t kNoId = 0xffffffffu;
    const struct {
        uint16_t tag, perm;
        uint32_t id;
    } entries[] = {{0x01, 6, kNoId}, {0x02, 6, uid}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 0, kNoId}};
    for (const auto& e : entries) {
        add(e.tag, 2);
        add(e.perm, 2);
        add(e.id, 4);
    }
    return bytes;
}

inline bool SetAttribute(const QString& path, const char* name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

// Every attribute of the file that can be read, its ACL among them.
inline std::map<QByteArray, QByteArray> Attributes(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    std::map<QByteArray, QByteArray> all;
    for (const QByteArray& name : fileattr::AttributeNames(native))
        all[name] = fileattr::AttributeValue(native, name.constData()).value_or("(unreadable)");
    return all;
}

inline unsigned Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// Why files in `folder` cannot carry an ACL and "user." attributes (empty
// when they can), tried on a file of its own.
inline QString Unsupported(const QString& folder) {
    const QString probe = folder + QStringLiteral("/.attribute-probe");
    QString why;
    {
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write in ") + folder;
    }
    if (!SetAttribute(probe, "user.probe", "1"))
        why = QStringLiteral("no extended attributes in %1: %2").arg(folder, QString::fromLocal8Bit(strerror(errno)));
    else if (!SetAttribute(probe, kAccessAcl, SharedWithUser(12345)))
        why = QStringLiteral("no ACLs in %1: %2").arg(folder, QString::fromLocal8Bit(strerror(errno)));
    QFile::remove(probe);
    return why;
}

}  // namespace testattr
