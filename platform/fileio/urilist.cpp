/*
 * Converts between text/uri-list bytes and local file names, and carries such lists in and out of
 * QMimeData. LocalFilesOfUriList keeps only file: lines naming this machine, strips query and
 * fragment, percent-decodes the path and turns its bytes into a name with DecodeName.
 * UriListOfFiles goes the other way with EncodeName and percent-encoding. DroppedFiles and
 * SetDraggedFiles only wrap these two around the "text/uri-list" format.
 */
#include "platform/fileio/urilist.h"

#include "platform/fileio/filenames.h"

#include <QMimeData>
#include <QSysInfo>

namespace fileio {

namespace {

constexpr QLatin1String kUriListType("text/uri-list");

bool IsThisMachine(const QByteArray& host) {
    if (host.isEmpty() || host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    const QByteArray own = QSysInfo::machineHostName().toUtf8();
    return !own.isEmpty() && host.compare(own, Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList LocalFilesOfUriList(const QByteArray& uriList) {
    QStringList files;
    for (QByteArray line : uriList.split('\n')) {
        line = line.trimmed();  // the lines end in CR LF, and some senders add blanks
        if (line.isEmpty() || line.startsWith('#')) continue;
        // The scheme is matched without regard to case, so "FILE:/x" is taken; 5 is the length of
        // "file:".
        if (line.size() < 5 || line.left(5).toLower() != "file:") continue;
        QByteArray rest = line.mid(5);
        // Cut on the raw bytes before decoding, so an escaped "%3F" or "%23" stays part of the
        // name.
        for (const char stop : {'?', '#'})
            if (const qsizetype at = rest.indexOf(stop); at >= 0) rest.truncate(at);
        if (rest.startsWith("//")) {
            // file://host/path: the authority ends at the path's first slash.
            const qsizetype slash = rest.indexOf('/', 2);
            if (slash < 0 || !IsThisMachine(QByteArray::fromPercentEncoding(rest.mid(2, slash - 2)))) continue;
            rest = rest.mid(slash);
        }
        // Forms without a leading slash after the scheme, such as "file:a", are skipped.
        if (!rest.startsWith('/')) continue;
        const QByteArray bytes = QByteArray::fromPercentEncoding(rest);
        if (bytes.contains('\0')) continue;  // no file has such a name
        files << DecodeName(bytes);
    }
    return files;
}

QByteArray UriListOfFiles(const QStringList& paths) {
    QByteArray list;
    for (const QString& path : paths) list += "file://" + EncodeName(path).toPercentEncoding("/") + "\r\n";
    return list;
}

QStringList DroppedFiles(const QMimeData* data) {
    if (!data || !data->hasFormat(kUriListType)) return {};
    return LocalFilesOfUriList(data->data(kUriListType));
}

void SetDraggedFiles(QMimeData& data, const QStringList& paths) { data.setData(kUriListType, UriListOfFiles(paths)); }

}  // namespace fileio
