#pragma once
// The lock a rewrite in place holds on the file it rewrites (flock, on the
// file itself), and the waits of other rewrites and of readers for it.
// Only the in-place road takes it: a save that renames a new file over
// the name changes no open file, so it neither takes nor waits for it.

#include <QString>

namespace fileio {

// Takes the lock on `fd` for a rewrite in place, waiting a moment (about
// 2 s) for another rewrite to end. 0, or EWOULDBLOCK where that one goes
// on. A file system without locks has nothing to respect.
int LockForRewrite(int fd);

// Waits, as long at most, until no rewrite in place holds the lock on
// `fd`, without keeping a lock itself (so a reader never holds a save up).
// False where one still runs.
bool WaitForRewrite(int fd);
// The same without the wait: whether a rewrite in place holds the lock on
// `fd` now.
bool RewriteHolds(int fd);

// What a save says when the lock on the file (another rewrite's, or any
// program's that may open the file) was held for too long.
QString BusyText();

}  // namespace fileio
