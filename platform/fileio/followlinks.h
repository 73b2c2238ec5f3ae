#pragma once
// Following symbolic links as the system itself follows them.
//
// In a folder that everyone may write to but only owners may delete from
// (sticky and world-writable, as the system's shared temporary folder) the
// kernel follows a link only for the link's owner, or when the link is the
// folder owner's (fs.protected_symlinks): another user's link there could
// send a program to any file that program may write. A link resolved by
// hand (readlink, realpath) walks past that protection, so the system
// follows the link here and says where it led; only where the end of the
// chain does not exist yet is the chain walked link by link, under the
// system's own rule.

#include "platform/fileio/reach.h"

#include <QByteArray>
#include <QString>

namespace fileio {

struct LinkEnd {
    QByteArray path;  // where the links lead
    int error = 0;    // errno value of a failure; 0 when `path` holds the end
    QString reason;   // the failure in a user's words
};

// Where `path` leads when its symbolic links are followed, by the bytes of
// the names: the file at the end of the chain (its folders' links resolved
// too), or, where that does not exist yet, the name the last link gives it.
// `path` itself when it is no link. A link the system does not follow
// fails with EACCES and says so; a chain that goes round fails with ELOOP.
LinkEnd FollowLinks(const QByteArray& path);

// The folder that holds the name `path`, by its bytes: "." for a bare
// name, "/" for a name at the root.
QByteArray FolderOfName(const QByteArray& path);
// The last part of the name `path`, by its bytes: the whole of a bare
// name, nothing after a closing "/".
QByteArray NameOfPath(const QByteArray& path);

// The question a writer asks before it writes a file under the name
// `path` (see NameTaken), whose files it reaches as `reach` says.
// `question` is the writer's own, for a name that holds the file itself;
// it is asked also where no link is under the name. A symbolic link is asked about as what the write would
// replace, which is not the file named: the file the link leads to (named
// in full), for a writer that follows links; for one that writes the name
// itself, `question` and a word that only the link is replaced.
QString ReplaceQuestion(const QString& path, const QString& question, Reach reach = Reach::ThroughLinks);

}  // namespace fileio
