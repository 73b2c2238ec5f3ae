#include "platform/fileio/renamefile.h"

#include "platform/fileio/filenames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace fileio {

bool RenameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray src = EncodeName(from), dst = EncodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link fails on an
    // existing name as well.
    if (::link(src.constData(), dst.constData()) == 0) {
        if (::unlink(src.constData()) == 0) return true;
        ::unlink(dst.constData());
        return false;
    }
    if (errno == EEXIST) return false;
    // No hard links either (FAT media): the narrow check-then-rename is
    // all that is left.
    struct stat st;
    if (::lstat(dst.constData(), &st) == 0) return false;
    return ::rename(src.constData(), dst.constData()) == 0;
}

}  // namespace fileio
