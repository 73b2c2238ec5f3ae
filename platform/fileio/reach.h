#pragma once
// Which file a name may lead the readers and writers of platform/fileio to.
//
// A file the user named (a layout, a picture to open, a settings file) is
// reached through a symbolic link, as users expect of links. A file a
// program writes by itself in whatever folder it shows (the thumbnail
// cache, exports, scans, card copies) is the name itself: a link placed
// under that name (one that came with an archive, say) is never followed,
// or the program would read or overwrite any file the link points to.

namespace fileio {

enum class Reach {
    // A link under the name is followed to the file it leads to.
    ThroughLinks,
    // The name itself: a link is never followed. A writer replaces the
    // link itself (its target stays as it is); a reader refuses it.
    NameItself,
    // The name itself, and only a regular file of this user: a link, a
    // folder, a FIFO, a device or another user's file under the name is
    // neither read nor written (a program's own cache).
    OwnFile,
};

}  // namespace fileio
