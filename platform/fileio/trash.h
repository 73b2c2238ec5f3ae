#pragma once
// Moving files to the desktop's trash: the freedesktop.org trash that file
// managers show and restore from.
//
// Every file goes by the bytes of its name into a trash of its own file
// system (a move never copies), whose folders are looked at before they
// take anything: a trash folder that is a link, or another user's, would
// hand the file to whoever made it.
// - The home trash ("Trash" in the data folder) takes the files of its own
//   file system; its folders are this user's own real folders.
// - A file on another file system goes to the trash at that file system's
//   top folder: "<top>/.Trash/<uid>" where ".Trash" is a real folder with
//   the sticky bit (a shared trash whose users cannot take each other's
//   folders) and "<uid>" this user's real folder, closed to others; else
//   "<top>/.Trash-<uid>", where that is this user's real folder, closed to
//   others. Where neither may be used the file stays where it is, with the
//   reason.

#include <QString>

namespace fileio {

// Moves the file at `path` to the trash (see above); false when it stays
// where it is. `trashed` gets where it went; `error` why it stayed, in a
// user's words.
bool MoveToTrash(const QString& path, QString* trashed = nullptr, QString* error = nullptr);

// The road MoveToTrash takes for a file on another file system than the
// home trash, where `top` is the top folder of the file's file system (any
// folder may stand for one).
bool MoveToTrashAtTop(const QString& path, const QString& top, QString* trashed = nullptr, QString* error = nullptr);

}  // namespace fileio
