#pragma once
// File names as the system keeps them: bytes, usually UTF-8 but not always
// (a camera card, an archive unpacked from elsewhere, an old disk). A name
// that is not valid UTF-8 still has to be listed and opened. DecodeName
// keeps every byte that is not part of a valid UTF-8 sequence as a lone
// low surrogate (U+DC80 to U+DCFF), which no valid name decodes to, and
// EncodeName turns them back into the same bytes: the round trip gives the
// name the folder holds, whatever it is. Valid names decode exactly as
// QFile::decodeName does.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fileio {

QString DecodeName(const QByteArray& native);
QByteArray EncodeName(const QString& name);

// Whether something is at `path` (a link: at its target), as
// QFileInfo::exists says, also for names that are not valid UTF-8.
bool Exists(const QString& path);

// The names of the regular files in `folder` (links to regular files
// included, hidden files included), in the order the folder lists them,
// decoded with DecodeName.
QStringList ListFiles(const QString& folder);

}  // namespace fileio
