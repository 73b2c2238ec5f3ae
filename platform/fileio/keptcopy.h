#pragma once
// The copy of a file's old content that a rewrite in place keeps until the
// new content is whole on the disk, under the backup name editors use
// ("<name>~", or "<name>.~1~" and on where that is taken), beside the file
// or in the saver's state folder. It is its maker's alone (0600); beside
// the file an ACL entry lets the file's owner read it, while in the state
// folder (which only its maker may enter) she cannot reach it, and is told
// whom to ask (savenote.h). It is written under a
// temporary's name and takes the backup name only once it is whole on the
// disk. Only the save that made it removes it, through the folder
// descriptor it was made in.

#include "platform/fileio/safefile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>
#include <functional>
#include <utility>

namespace fileio {

using Attributes = QList<std::pair<QByteArray, QByteArray>>;

// The user's state folder for rewrites in place (InPlaceStateFolder()),
// made where it is missing and held open: every folder below the state
// home is opened without following a link, and must be his; the last is
// closed to everyone else (0700). Its descriptor with its name in *path,
// or -1 with why it cannot be had in *why.
int OpenStateFolder(QByteArray* path, QString* why);

// One write(2) call hands over at most this much.
constexpr qint64 kMaxWriteChunk = qint64(1) << 30;

// Errors of fsync that only say the file system has nothing to sync.
bool SyncUnsupported(int error);
// Puts the file's content on the disk. 0 (also where the file system has
// nothing to sync), or the error.
int Sync(int fd);
// Puts the folder's entries on the disk now rather than at the file
// system's next commit.
void SyncFolder(int dirFd);

// Copies `size` bytes from the start of `from` to the start of `to`, each
// write a `step` of `counter`. 0, or the system's error.
int CopyContents(int from, int to, qint64 size, safefile_testing::Counter* counter, safefile_testing::Step step);

// A copy this save made: its entry in the folder it was made in and the
// file it is.
struct KeptCopy {
    int fd = -1;
    QByteArray name;  // in the folder, while it has its backup name
    QByteArray path;  // its absolute name, as the note gives it
    quint64 dev = 0, ino = 0;
    KeptCopy() = default;
    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;
    ~KeptCopy();
};

struct CopyRequest {
    int from = -1;      // the file, held
    qint64 size = 0;    // its old content's length
    Attributes own;     // its old own attributes, which the copy carries too
    int dirFd = -1;     // the folder the copy is made in
    QByteArray folder;  // its name
    QByteArray name;    // the file's own name (the copy's is made of it)
    uid_t reader = 0;   // who may read the copy besides its maker
    qint64 need = 0;    // the room the copy (and what the file grows by) needs
    QString shownFile;  // the file as messages name it
    // Notes where the copy is about to be named, before it is there:
    // a save killed in between leaves a note whose copy is missing, and
    // never a copy that no note names. 0, or the error with its words in
    // its second argument: the copy is then not named, and the save fails.
    std::function<int(const QByteArray& path, QString* text)> note;
};

// Keeps the old content and own attributes of the file: whole on the disk
// before it returns. 0, or the error with its words in *text.
int KeepOldContent(const CopyRequest& request, KeptCopy* copy, QString* text);

// Removes the copy where its name still leads to it.
void RemoveKeptCopy(int dirFd, KeptCopy* copy);

}  // namespace fileio
