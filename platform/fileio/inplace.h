#pragma once
// The rewrite in place of a file that cannot be replaced by a rename
// (another user's, shared through its ACL, or one with several names).
//
// It holds the file and its folder from the start (the name resolved
// once, a link the user named followed then) and takes the lock every
// rewrite in place takes (savelock.h). Once it holds the lock it checks
// that the name still leads to the file it holds, and again once the new
// content is written: a file that another save renamed over the name
// meanwhile is not left as it is while this save says it succeeded; the
// save starts over on the file the name leads to now (a few times at
// most), or fails in words. It starts over only on a regular file under
// the name in the folder it holds, never through a link that whoever may
// change the folder put there meanwhile. Before a byte of the file
// changes, the file's note names the save's copy of its old content
// (savenote.h) and that copy is whole on the disk (keptcopy.h): a save
// whose line the note cannot take does not start. Should the rewrite
// fail, the old content and properties are written back from the copy.
// Once the new content is whole (read back and compared), the save
// removes its copy and its own line of the note, and nothing else.

#include "platform/fileio/keptcopy.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace fileio {

// The file a rewrite in place holds.
struct InPlaceTarget {
    QByteArray name;  // the name it is saved under, as found when the save began (a followed link's end)
    int dirFd = -1;   // the folder that holds that name, held since then
    int fd = -1;      // the file, held
    InPlaceTarget() = default;
    InPlaceTarget(const InPlaceTarget&) = delete;
    InPlaceTarget& operator=(const InPlaceTarget&) = delete;
    ~InPlaceTarget();
};

// Opens the file under the name target->name ends in, in the folder
// target->dirFd, for its rewrite, for reading too (to keep its old
// content): without following a link, and only a regular file. 0 with *st
// filled, or the error with its words in *text.
int OpenForRewrite(InPlaceTarget* target, struct stat* st, QString* text);

// Why a rewrite in place cannot start where the file's note cannot take
// its line (NoteSave()'s error `error`): the words of a save refused.
QString NoteRefusalText(int error);

struct InPlaceRewrite {
    InPlaceTarget* target = nullptr;
    int contentFd = -1;  // the new content, whole
    qint64 size = 0;     // its length
    Attributes own;      // the own attributes the file is given
    int workFd = -1;     // the folder the copy is made in
    QByteArray workFolder;
    bool beside = false;  // that folder is the file's own
    QString shownFile;    // the file as messages name it
};

// Rewrites the file as above. 0, or the error with its words in *text.
int RewriteInPlace(const InPlaceRewrite& rewrite, QString* text);

}  // namespace fileio
