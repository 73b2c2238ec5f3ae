#pragma once
// Moving files to the desktop's trash: the freedesktop.org trash that file
// managers show and restore from.

#include <QString>

namespace fileio {

// Moves the file at `path` to the trash, by the bytes of its name; false
// when it stays where it is. A name that is valid UTF-8 goes through Qt's
// trash (the home trash, or the trash folder at the top of the file's own
// file system). Qt's trash cannot name one that is not: such a file goes to
// the home trash, where the file lies on the home trash's file system, with
// the bytes of its name and of its folder's kept for restoring it. Either
// way the home trash's folders are this user's own, never links: one that
// is a link (or no folder, or another user's) keeps every file where it
// is. `trashed` gets where it went; `error` why it stayed, in a user's
// words.
bool MoveToTrash(const QString& path, QString* trashed = nullptr, QString* error = nullptr);

}  // namespace fileio
