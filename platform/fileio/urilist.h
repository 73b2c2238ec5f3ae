#pragma once
// Files handed over by drag and drop as a text/uri-list: one file: URL a
// line, the name's bytes %-escaped. QMimeData::urls() and
// QUrl::toLocalFile() turn each byte of a name that is not valid UTF-8 into
// U+FFFD, which names another file (or none); these read and write the
// list's bytes themselves, so every name keeps its bytes (see DecodeName).

#include <QByteArray>
#include <QStringList>

class QMimeData;

namespace fileio {

// The local files a text/uri-list names, in its order, each decoded with
// DecodeName. Comment lines and URLs of other schemes are left out, as is
// a file: URL of another machine (a host that is neither empty,
// "localhost" nor this machine's name); the query and fragment are not
// part of the name.
QStringList LocalFilesOfUriList(const QByteArray& uriList);

// The text/uri-list naming `paths` (absolute names).
QByteArray UriListOfFiles(const QStringList& paths);

// The local files a drag or the clipboard carries; empty when it carries
// none (or `data` is null).
QStringList DroppedFiles(const QMimeData* data);

// Makes `data` carry `paths` as a text/uri-list.
void SetDraggedFiles(QMimeData& data, const QStringList& paths);

}  // namespace fileio
