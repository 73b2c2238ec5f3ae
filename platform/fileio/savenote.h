#pragma once
// The note a rewrite in place leaves on the file while it runs: one line
// per save, naming where that save keeps the file's old content. A save
// adds its own line before it rewrites the file and removes only its own
// line once the new content is whole on the disk; a line that stays is a
// save that was cut off (the saver killed, the machine down), and goes
// with a later save once the copy it names is plainly gone. Anyone who
// may write the file may write the note, so it is told as what it is (a
// note that says so), never acted on: no program deletes, renames, writes
// back or sets anything on its word.

#include "platform/fileio/reach.h"

#include <QByteArray>
#include <QString>

namespace fileio {

// The extended attribute that holds the note. Lines "2 <token> <copy>",
// the copy's absolute name with control bytes and backslashes as \xHH;
// a note of an earlier version is "1 <sizes and checksum>\n<copy>".
inline constexpr char kSaveNoteAttribute[] = "user.quillane-pending-save";
// The most lines a note takes, and the most that are told.
inline constexpr int kMaxNoteLines = 8;

// What the note on the file at `path` (reached as `reach` says) says of
// saves that were cut off, for the user, and only what is known of it. A
// line is told as a kept copy only where it names a backup name of this
// file (name~, name.~N~) beside it or in its owner's "saves" folder,
// reached without a symbolic link, and no name of the file itself: whose
// copy (from one look at it), whether this user can read it, and how to
// put the old content back or delete it by hand, or whom to ask where he
// cannot reach it; the oldest of two or more. Any other line is told as a
// name that is no copy, with no advice. Lines whose copy is not there (put
// back or deleted by now, or never made) are not told. Names are shown
// with direction controls and bytes that are no text written out. Empty
// where there is nothing to tell.
// A rewrite that runs holds the file's lock and has its own line in the
// note: the note is read once that rewrite is done (a bounded wait), and
// nothing is told where it runs on past the wait.
QString TellCutOffSaves(const QString& path, Reach reach = Reach::ThroughLinks);

// The same for a note's bytes `note`, of the file shown as `file`.
QString TellNote(const QByteArray& note, const QString& file);

// A token no other save's line has.
QByteArray NewNoteToken();
// Puts the line of the save `token` on the file `fd`, naming `copy`, in
// place of a line of its own that is there; the lines whose copy is
// plainly gone (no such file under the name they give, looked at without
// following a link) go first. 0, or why it cannot be noted: E2BIG where
// the note is full all the same, ENAMETOOLONG for a name past
// PATH_MAX, or the system's error (ENOTSUP where the file system keeps no
// attributes).
int NoteSave(int fd, const QByteArray& token, const QByteArray& copy);
// Removes the line of the save `token` from the note on `fd`, and no
// other; the note goes with its last line.
void DropNoteLine(int fd, const QByteArray& token);

}  // namespace fileio
