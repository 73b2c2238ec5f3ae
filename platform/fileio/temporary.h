#pragma once
// The temporaries of saves: made in a folder held open, named so that a
// left-over one is provably ours, and removed only while the name still
// leads to the file that was made.

#include <QByteArray>

#include <sys/types.h>

namespace fileio::temporary {

// The start of the names of the temporaries of the file named `name` (the
// last part of its path): ".<name>.tmp-".
QByteArray Stem(const QByteArray& name);

// Makes a temporary for the file named `name` in the folder `dirFd`:
// ".<name>.tmp-<6 random and 4 check characters>", hidden, never taken
// over from someone else (O_EXCL), with the permissions `mode` (less the
// umask). It stays locked while it is open, so that a later save knows it
// is not left over. Its descriptor, with its entry in *made, or the
// system's error negated.
int Make(int dirFd, const QByteArray& name, mode_t mode, QByteArray* made);

// Removes the temporaries in the folder `dirFd` that saves of the file
// whose temporaries start with `stem` (of any file where it is empty) left
// behind when they were killed: only names that this code made (their
// check holds), only regular files, only ones that did not change for a
// while and, where they are this user's, that no running save holds.
// Another user's are removed only in a folder of this user's that is not
// sticky, where the folder's owner may remove them anyway.
void RemoveStale(int dirFd, const QByteArray& stem);

// Removes the entry `name` of the folder `dirFd` where it still is the
// file `dev`/`ino` (not following a link): what a save made, never what
// was put in its place. False where it was not removed.
bool RemoveOwn(int dirFd, const QByteArray& name, quint64 dev, quint64 ino);

}  // namespace fileio::temporary
