#pragma once
// Small named values kept beside a file's contents in its extended
// attributes ("user." names). They travel with the file on the same
// filesystem but not everywhere: a filesystem without them, a copy that
// drops them, or a file another user owns simply has none, so callers treat
// them as an optional extra and never as the only copy of anything vital.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace fileattr {

// The most one attribute's value may hold (the kernel's limit; ext4 keeps
// far less: all of a file's attributes share one block of about 4 KiB).
inline constexpr qsizetype kMaxValueBytes = 64 * 1024;

// The names the programs write themselves ("user.quillane.", a layout's
// document properties). Whoever writes them writes them again after every
// save, so a writer that replaces a file does not carry them over from the
// file it replaces; every other attribute is the user's or another
// program's (a file manager's tags and comment) and is carried over.
inline constexpr char kOwnPrefix[] = "user.quillane.";
bool IsOwnAttribute(QByteArrayView name);

// Sets the attribute `name` (a full name such as "user.app.key") of the file
// at `path`. False when the filesystem or the file refuses it, with the
// system's reason in *error when given.
bool SetUserAttribute(const QString& path, const char* name, const QByteArray& value, QString* error = nullptr);
// The attribute's value; nothing when the file has no such attribute or
// attributes cannot be read there.
std::optional<QByteArray> UserAttribute(const QString& path, const char* name);

// The same at the system's level, for the file under the encoded name
// `native` itself (a link there is not followed): the names of all the
// attributes this user may read, of every namespace ("user.", "security.",
// "system.posix_acl_access" for an ACL), empty when there are none or they
// cannot be listed; and one attribute's value, nothing when it has none or
// it cannot be read.
QList<QByteArray> AttributeNames(const QByteArray& native);
std::optional<QByteArray> AttributeValue(const QByteArray& native, const char* name);
// The same for the file open as `fd`.
QList<QByteArray> AttributeNames(int fd);
std::optional<QByteArray> AttributeValue(int fd, const char* name);

// The programs' own attributes of the file open as `fd`, and the same
// given to it: exactly those, the others of its own removed. 0, or the
// first error.
QList<std::pair<QByteArray, QByteArray>> OwnAttributes(int fd);
int SetOwnAttributes(int fd, const QList<std::pair<QByteArray, QByteArray>>& own);

// Why the programs' own attributes cannot go with the file at `path`, the
// system's error `error` said in words: a file system that keeps all of a
// file's attributes in one block of its own (ext4: about 4 KiB) says "No
// space left on device" with the disk far from full. A disk that is full
// is.
QString RefusalText(int error, const QString& path);

// The permission bits `mode` narrowed to what the access ACL `acl` (its
// bytes as "system.posix_acl_access" holds them) grants the owner, the
// owning group and others, for a copy of the file that cannot be given the
// ACL. The group bits of a file with an ACL are the ACL's mask, the most any
// named user or group may have, and no more than the owning group's own
// entry is given to the group; bytes that are no ACL leave the group
// nothing. The set-id and sticky bits stay as they are.
unsigned ModeWithoutAcl(unsigned mode, QByteArrayView acl);

}  // namespace fileattr
