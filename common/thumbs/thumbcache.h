#pragma once
// The thumbnail cache file "quillane.brw" of a browsed folder, in the class
// library's archive form both programs read and write:
//   the header text "Image Thumbnail File" (archive string),
//   the folder path exactly as browsed, with its trailing separator,
//   the object list: a count, then per object its class tag ("CThumbObj",
//   schema 0, on the first; the class index tag 0x8001 on the rest) and the
//   object's fields (CThumbObj::Serialize).
//
// The file travels with folders and memory cards, so it is outside input:
// every count and length is checked against the bytes left, only CThumbObj
// of schema 0 is accepted, each picture record is checked before anything
// is allocated for it, and every stored path must be the folder followed by
// the stored file name. Any fault makes the whole file "no cache".

#include "common/thumbs/thumbobj.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

inline const QString kThumbCacheFileName = QStringLiteral("quillane.brw");
inline const QString kThumbCacheHeader = QStringLiteral("Image Thumbnail File");
// A cache file larger than this is not read (a thousand thumbnails take
// about 20 MB).
constexpr qint64 kMaxThumbCacheBytes = qint64(512) << 20;

struct ThumbCacheRead {
    enum Status {
        Read,     // objects holds what the file stores
        NoCache,  // no file, too short, another header or another folder
        Error,    // a damaged or hostile file; error says why
        Refused,  // a link, FIFO, device, folder or another user's file under the name: not read
    };
    Status status = NoCache;
    QString error;
    QString header;
    QString folder;
    std::vector<std::unique_ptr<CThumbObj>> objects;
    // The file's own modification time and size (ReadThumbCache only).
    FileStamp stamp;
};

// Which stored thumbnails a reader keeps, by file name (empty: all of them).
// Every object is read and checked either way, so a file is accepted or
// refused whatever is kept; one left out is freed as soon as it is read.
using ThumbCacheKeep = std::function<bool(const QString& fileName)>;

// Reads cache bytes. With expectedFolder, a file of another folder (also one
// that differs only in case) is no cache; without, the stored folder is
// taken as it is (for tools that show a file).
ThumbCacheRead ParseThumbCache(const QByteArray& bytes, const QString* expectedFolder, const ThumbCacheKeep& keep = {});
// Reads folder + "quillane.brw".
ThumbCacheRead ReadThumbCache(const QString& folder, const ThumbCacheKeep& keep = {});

// The file's bytes for these objects.
QByteArray ThumbCacheBytes(const QString& folder, const std::vector<const CThumbObj*>& objects);

enum class ThumbCacheWrite {
    Written,
    CannotCreate,  // the file could not be created (read-only media): nothing changed
    Failed,        // writing failed; the previous file is intact
    Refused,       // not a regular file of this user under the name: left as it is
};
// Writes the file through a temporary file renamed into place, so a failed
// write never leaves a truncated cache. The objects are written one by one
// as they are encoded: the file is never held in memory whole. A read-only cache file is made
// writable first. The cache is the program's own file in whatever folder it
// shows: a link under its name is never written through, and only a
// regular file of this user is replaced.
ThumbCacheWrite WriteThumbCache(const QString& folder, const std::vector<const CThumbObj*>& objects,
                                QString* error = nullptr);
// The size of the folder's cache file when it is a regular file of this
// user (the only kind the programs read, write or remove); -1 otherwise.
qint64 OwnThumbCacheSize(const QString& folder);
// Removes the folder's cache file when it is a regular file of this user.
void RemoveThumbCache(const QString& folder);
