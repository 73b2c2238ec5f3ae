#pragma once
// Small named values kept beside a file's contents in its extended
// attributes ("user." names). They travel with the file on the same
// filesystem but not everywhere: a filesystem without them, a copy that
// drops them, or a file another user owns simply has none, so callers treat
// them as an optional extra and never as the only copy of anything vital.

#include <QByteArray>
#include <QString>

#include <optional>

namespace fileattr {

// Sets the attribute `name` (a full name such as "user.app.key") of the file
// at `path`. False when the filesystem or the file refuses it, with the
// system's reason in *error when given.
bool SetUserAttribute(const QString& path, const char* name, const QByteArray& value, QString* error = nullptr);
// The attribute's value; nothing when the file has no such attribute or
// attributes cannot be read there.
std::optional<QByteArray> UserAttribute(const QString& path, const char* name);

}  // namespace fileattr
