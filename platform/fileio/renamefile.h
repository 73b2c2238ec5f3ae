#pragma once
// Giving a file another name in place, never at the cost of another file.

#include <QString>

namespace fileio {

// Renames `from` to `to`. False, with both names as they were, when
// anything (a file, a folder, a link, even a dangling one) already holds
// `to`, or when the rename itself fails. A plain rename() would silently
// replace the file of the new name; this never does.
bool RenameWithoutReplacing(const QString& from, const QString& to);

}  // namespace fileio
