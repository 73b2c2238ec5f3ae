#pragma once
// The rewrite in place of a file that cannot be replaced by a rename
// (another user's, shared through its ACL, or one with several names).
//
// It holds the file from the start and takes the lock every rewrite in
// place takes (savelock.h). Once it holds the lock it checks that the
// name still leads to the file it holds, and again once the new content
// is written: a file that another save renamed over the name meanwhile is
// not left as it is while this save says it succeeded; the save starts
// over on the file the name leads to now (a few times at most), or fails
// in words. Before a byte of the file changes, a copy of its old content
// is whole on the disk (keptcopy.h) and the file's note names it
// (savenote.h); should the rewrite fail, the old content and properties
// are written back from that copy. Once the new content is whole (read
// back and compared), the save removes its copy and its own line of the
// note, and nothing else.

#include "platform/fileio/keptcopy.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace fileio {

// The file a rewrite in place holds.
struct InPlaceTarget {
    QByteArray name;      // the name it is saved under (a followed link's end)
    bool follow = false;  // a link under the name is followed (else the name itself)
    int fd = -1;          // the file, held
    InPlaceTarget() = default;
    InPlaceTarget(const InPlaceTarget&) = delete;
    InPlaceTarget& operator=(const InPlaceTarget&) = delete;
    ~InPlaceTarget();
};

// Opens the file under target->name for its rewrite, for reading too (to
// keep its old content), and only as a regular file. 0 with *st filled,
// or the error with its words in *text.
int OpenForRewrite(InPlaceTarget* target, struct stat* st, QString* text);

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
