#include "platform/fileio/savenote.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/fileio/savelock.h"
#include "platform/fileio/userattributes.h"

#include <QCoreApplication>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

namespace fileio {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr int kTokenChars = 16;

QByteArray Escaped(const QByteArray& bytes) {
    QByteArray out;
    for (const char c : bytes) {
        const auto u = uchar(c);
        if (u < 0x20 || u == 0x7f || c == '\\')
            out += QByteArray("\\x") + kHex[u >> 4] + kHex[u & 15];
        else
            out += c;
    }
    return out;
}

std::optional<QByteArray> Unescaped(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        bool ok = false;
        const int byte = text.mid(i + 2, 2).toInt(&ok, 16);
        if (text.mid(i + 1, 1) != "x" || text.mid(i + 2, 2).size() != 2 || !ok) return std::nullopt;
        out += char(byte);
        i += 3;
    }
    return out;
}

QByteArray LineStart(const QByteArray& token) { return "2 " + token + ' '; }

// The lines of a note. An earlier version's record (the whole note) is
// the same as a line of a save whose token is all zeros.
QList<QByteArray> Lines(const QByteArray& note) {
    if (note.startsWith("1 ")) {
        const qsizetype end = note.indexOf('\n');
        return {end < 0 ? note : LineStart(QByteArray(kTokenChars, '0')) + Escaped(note.mid(end + 1))};
    }
    QList<QByteArray> lines;
    for (const QByteArray& line : note.split('\n'))
        if (!line.isEmpty()) lines << line;
    return lines;
}

// The lines of `note` but those of the save `token`.
QList<QByteArray> OtherLines(const QByteArray& note, const QByteArray& token) {
    QList<QByteArray> lines;
    for (const QByteArray& line : Lines(note))
        if (!line.startsWith(LineStart(token))) lines << line;
    return lines;
}

// The same for the note on `fd`.
QList<QByteArray> OtherLines(int fd, const QByteArray& token) {
    const std::optional<QByteArray> note = fileattr::AttributeValue(fd, kSaveNoteAttribute);
    return note ? OtherLines(*note, token) : QList<QByteArray>();
}

int WriteNote(int fd, const QList<QByteArray>& lines) {
    const QByteArray note = lines.join('\n');
    const int failed = lines.isEmpty() ? ::fremovexattr(fd, kSaveNoteAttribute)
                                       : ::fsetxattr(fd, kSaveNoteAttribute, note.constData(), size_t(note.size()), 0);
    if (failed != 0 && !(lines.isEmpty() && errno == ENODATA)) return errno;
    [[maybe_unused]] const int synced = ::fsync(fd);
    return 0;
}

// The copy a line names: an absolute name no longer than PATH_MAX;
// nothing for a line of any other form.
std::optional<QByteArray> CopyOfLine(const QByteArray& line) {
    if (!line.startsWith("2 ") || line.size() < 4 + kTokenChars || line[2 + kTokenChars] != ' ') return std::nullopt;
    std::optional<QByteArray> copy = Unescaped(line.mid(3 + kTokenChars));
    if (!copy || !copy->startsWith('/') || copy->size() > PATH_MAX || copy->contains('\0')) return std::nullopt;
    return copy;
}

// The copies a note names, at most kMaxNoteLines of them. Lines of any
// other form are left out.
QList<QByteArray> NotedCopies(const QByteArray& note) {
    QList<QByteArray> copies;
    for (const QByteArray& line : Lines(note)) {
        if (copies.size() == kMaxNoteLines) break;
        if (std::optional<QByteArray> copy = CopyOfLine(line)) copies << *copy;
    }
    return copies;
}

// A descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void Reset(int fd) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The folders of an absolute name and its last part; nothing where a part
// is "." or ".." (a save names its copy without them) or there is no last
// part.
std::optional<std::pair<QList<QByteArray>, QByteArray>> PartsOf(const QByteArray& copy) {
    QList<QByteArray> parts;
    for (const QByteArray& part : copy.split('/')) {
        if (part == "." || part == "..") return std::nullopt;
        if (!part.isEmpty()) parts << part;
    }
    if (parts.isEmpty()) return std::nullopt;
    QByteArray name = parts.takeLast();
    return std::pair{parts, name};
}

// Opens `folders` one at a time from the root, never through a symbolic
// link: 0 with `folder` holding the last of them, or the error of the
// first that could not be opened as a folder (ELOOP for a link, ENOTDIR
// for anything else that is not one). `st` is what the last folder opened
// is, so that on EACCES it tells the deepest folder this user could look
// at.
int WalkFolders(const QList<QByteArray>& folders, Fd* folder, struct stat* st) {
    folder->Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder->Get() < 0 || ::fstat(folder->Get(), st) != 0) return errno;
    for (const QByteArray& part : folders) {
        const int next = ::openat(folder->Get(), part.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return errno;
        struct stat seen {};
        if (::fstat(next, &seen) != 0) {
            const int error = errno;
            ::close(next);
            return error;
        }
        if (!S_ISDIR(seen.st_mode)) {
            ::close(next);
            return S_ISLNK(seen.st_mode) ? ELOOP : ENOTDIR;
        }
        folder->Reset(next);
        *st = seen;
    }
    return 0;
}

// A name as a message shows it: every control character written out, so
// that nothing in a note starts a line or a paragraph of its own; every
// control of the writing direction too, so that no part of a name reads
// as other words or in another order; and each byte that is not text as
// \xNN, so that two names that differ are shown apart.
QString Shown(const QString& name) {
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u == '\r') {
            out += QStringLiteral("\\r");
        } else if (u == '\t') {
            out += QStringLiteral("\\t");
        } else if (u >= 0xdc80 && u <= 0xdcff) {
            // A byte DecodeName kept apart.
            out += QStringLiteral("\\x%1").arg(int(u - 0xdc00), 2, 16, QLatin1Char('0'));
        } else if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029 || u == 0x061c || u == 0x200e ||
                   u == 0x200f || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069)) {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString Shown(const QByteArray& native) { return Shown(DecodeName(native)); }

QString UserName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return Shown(QString::fromLocal8Bit(found->pw_name));
    return QCoreApplication::translate("CSafeFile", "the user with the number %1").arg(uid);
}

// Sentences one after the other, as the language joins them (Chinese
// with no space between).
QString Joined(const QStringList& sentences) {
    QString out;
    for (const QString& sentence : sentences)
        out = out.isEmpty() ? sentence
                            : QCoreApplication::translate("CSafeFile", "%1 %2", "two sentences one after the other")
                                  .arg(out, sentence);
    return out;
}

// The file a note is on, as far as it is known: which file it is, and the
// names a save of it makes its copy's name of (its own, and that of the
// file a link it was reached through leads to).
struct NotedFile {
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
    QList<QByteArray> names;
};

// `st`: the file as it was looked at, where it was (a regular file).
NotedFile FileOfNote(const QString& file, const struct stat* st) {
    NotedFile f;
    const QByteArray native = EncodeName(file);
    if (st) {
        f.known = true;
        f.dev = st->st_dev;
        f.ino = st->st_ino;
    }
    f.names << NameOfPath(native);
    if (char* real = ::realpath(native.constData(), nullptr)) {
        const QByteArray name = NameOfPath(QByteArray(real));
        std::free(real);
        if (!f.names.contains(name)) f.names << name;
    }
    return f;
}

// The name of the file a save keeps a copy of under `copy`, the editors'
// backup name `name~` or `name.~N~` (of at most the first 200 bytes of the
// file's name, as the save makes it); empty where `copy` is no such name.
QByteArray BackedUpName(const QByteArray& copy) {
    if (copy.endsWith(".~") || !copy.endsWith('~')) return {};
    const qsizetype dot = copy.lastIndexOf(".~", copy.size() - 2);
    if (dot > 0) {
        const QByteArray number = copy.mid(dot + 2, copy.size() - dot - 3);
        bool digits = !number.isEmpty() && number[0] != '0';
        for (const char c : number) digits = digits && c >= '0' && c <= '9';
        if (digits) return copy.left(dot);
    }
    return copy.size() > 1 ? copy.chopped(1) : QByteArray();
}

// Whether `copy` is a backup name of the file named `name`.
bool IsBackupName(const QByteArray& copy, const QByteArray& name) {
    const QByteArray backedUp = BackedUpName(copy);
    return !backedUp.isEmpty() && (backedUp == name || (backedUp.size() == 200 && name.startsWith(backedUp)));
}

// What one look at the name a line gives finds there.
struct Look {
    enum Kind {
        Gone,         // nothing there (put back, deleted, never made): not told
        Copy,         // a copy of this file that a save keeps, seen
        Unreachable,  // named as such a copy, in a folder this user cannot open
        NotCopy,      // something that is no such copy (or reached through a link)
    } kind = Gone;
    uid_t holder = 0;  // the copy's owner; for Unreachable, the owner of the deepest folder seen
    bool readable = false;
    int64_t born[2] = {};  // when the copy was made, as the file system tells it
};

// Whether this user may read the file `fd` (opened O_PATH): asked of the
// file the descriptor holds, never of a name again.
bool Readable(int fd) {
    if (::faccessat(fd, "", R_OK, AT_EMPTY_PATH | AT_EACCESS) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EPERM) return false;
    // A kernel without faccessat2: the same file, opened through the
    // descriptor (a regular file: opening it to read has no effect on it).
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const int opened = ::open(self.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0) return false;
    ::close(opened);
    return true;
}

// Walks to the name `copy` from the root one folder at a time, never
// through a symbolic link, and tells what is there.
Look LookAt(const QByteArray& copy, const NotedFile& file) {
    Look look;
    const auto parts = PartsOf(copy);
    if (!parts) return {Look::NotCopy};
    const auto& [folders, name] = *parts;
    bool backupName = false;
    for (const QByteArray& own : file.names) backupName = backupName || IsBackupName(name, own);
    // A saver's state folder ("<program>/saves"), or the file's own folder.
    const bool inSaves = !folders.isEmpty() && folders.last() == "saves";
    Fd folder;
    struct stat st {};
    if (const int error = WalkFolders(folders, &folder, &st)) {
        if (error == EACCES) return {backupName && inSaves ? Look::Unreachable : Look::NotCopy, st.st_uid};
        return error == ELOOP ? Look{Look::NotCopy} : look;
    }
    const uid_t folderOwner = st.st_uid;
    const bool folderClosed = (st.st_mode & 077) == 0;
    const Fd found(::openat(folder.Get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (found.Get() < 0)
        return errno == EACCES ? Look{backupName && inSaves ? Look::Unreachable : Look::NotCopy, folderOwner} : look;
    struct statx sx {};
    if (::statx(found.Get(), "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return look;
    look.kind = Look::NotCopy;
    if (!S_ISREG(sx.stx_mode)) return look;
    const dev_t dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    if (!file.known || (dev == file.dev && sx.stx_ino == file.ino)) return look;
    // Beside the file: its folder holds the file under the name the
    // copy's is made of (any name of it there).
    // A name cut short in the copy's is one of the file's own names.
    QList<QByteArray> backedUp{BackedUpName(name)};
    for (const QByteArray& own : file.names)
        if (IsBackupName(name, own)) backedUp << own;
    bool beside = false;
    for (const QByteArray& own : backedUp) {
        struct stat there {};
        beside = beside ||
                 (!own.isEmpty() && ::fstatat(folder.Get(), own.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                  there.st_dev == file.dev && there.st_ino == file.ino);
    }
    // In a saver's state folder: his own, which only he may enter.
    const bool kept = backupName && inSaves && folderOwner == sx.stx_uid && folderClosed;
    if (!beside && !kept) return look;
    look.kind = Look::Copy;
    look.holder = sx.stx_uid;
    look.readable = Readable(found.Get());
    const statx_timestamp made = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime;
    look.born[0] = made.tv_sec;
    look.born[1] = made.tv_nsec;
    return look;
}

QString TellLines(const QByteArray& note, const QString& file, const NotedFile& noted) {
    QStringList told;
    QList<QByteArray> readable;  // copies this user may put back
    QList<uid_t> askers;         // holders of copies this user cannot read
    QList<std::pair<Look, QByteArray>> copies;
    bool unseen = false;  // a copy whose age is not to be seen
    for (const QByteArray& copy : NotedCopies(note)) {
        const Look look = LookAt(copy, noted);
        if (look.kind == Look::Gone) continue;
        const bool first = told.isEmpty();
        const QString path = Shown(copy);
        QString line;
        switch (look.kind) {
        case Look::Gone: break;
        case Look::Copy:
            line = first ? QCoreApplication::translate(
                               "CSafeFile",
                               "\"%1\": A note on this file says that a save of it by %2 was cut off; the old content "
                               "may be kept in \"%3\".")
                               .arg(Shown(file), UserName(look.holder), path)
                         : QCoreApplication::translate(
                               "CSafeFile",
                               "It also says that a save of it by %1 was cut off; the old content may be kept in "
                               "\"%2\".")
                               .arg(UserName(look.holder), path);
            told << line
                 << (look.readable ? QCoreApplication::translate("CSafeFile", "You can read that file.")
                                   : QCoreApplication::translate("CSafeFile", "You cannot read that file."));
            copies << std::pair{look, copy};
            if (look.readable)
                readable << copy;
            else if (!askers.contains(look.holder))
                askers << look.holder;
            break;
        case Look::Unreachable:
            line = first ? QCoreApplication::translate(
                               "CSafeFile",
                               "\"%1\": A note on this file says that a save of it was cut off; the old content may be "
                               "kept in \"%2\", which %3 holds.")
                               .arg(Shown(file), path, UserName(look.holder))
                         : QCoreApplication::translate(
                               "CSafeFile",
                               "It also says that a save of it was cut off; the old content may be kept in \"%1\", "
                               "which %2 holds.")
                               .arg(path, UserName(look.holder));
            told << line << QCoreApplication::translate("CSafeFile", "You cannot open the folder that holds it.");
            unseen = true;
            if (!askers.contains(look.holder)) askers << look.holder;
            break;
        case Look::NotCopy:
            told << (first ? QCoreApplication::translate(
                                 "CSafeFile",
                                 "\"%1\": A note on this file says that a save of it was cut off and names \"%2\", "
                                 "which is not a copy kept of this file.")
                                 .arg(Shown(file), path)
                           : QCoreApplication::translate("CSafeFile",
                                                         "It also names \"%1\", which is not a copy kept of this file.")
                                 .arg(path));
            break;
        }
    }
    if (copies.size() >= 2 && !unseen) {
        const auto oldest = std::min_element(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
            return std::pair(a.first.born[0], a.first.born[1]) < std::pair(b.first.born[0], b.first.born[1]);
        });
        told << QCoreApplication::translate(
                    "CSafeFile",
                    "Of these, \"%1\" is the oldest: it holds the content from before the first save that was cut "
                    "off.")
                    .arg(Shown(oldest->second));
    }
    if (!readable.isEmpty())
        told << QCoreApplication::translate(
            "CSafeFile",
            "To put the old content back, copy the kept file over this one by hand; to keep this file as it "
            "is, delete the kept file.");
    for (const uid_t holder : askers)
        told << QCoreApplication::translate(
                    "CSafeFile",
                    "To put the old content back, ask %1 to copy the kept file over this one; to keep this file as it "
                    "is, ask %1 to delete the kept file.")
                    .arg(UserName(holder));
    return Joined(told);
}

}  // namespace

QString TellNote(const QByteArray& note, const QString& file) {
    struct stat st {};
    const bool known = ::stat(EncodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode);
    return TellLines(note, file, FileOfNote(file, known ? &st : nullptr));
}

QString TellCutOffSaves(const QString& path, Reach reach) {
    const QByteArray native = EncodeName(path);
    const int noFollow = reach == Reach::ThroughLinks ? 0 : O_NOFOLLOW;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    std::optional<QByteArray> note;
    struct stat st {};
    bool known = false;
    if (fd < 0) {
        // Reading a note takes the right to read the file, so a file that
        // cannot be opened to be read mostly has none to show; where a rule
        // of the system lets its attributes be read all the same, the file
        // is looked at once, through a descriptor that only names it, and
        // its note read from that file and no other.
        const int named = ::open(native.constData(), O_PATH | O_CLOEXEC | noFollow);
        if (named >= 0) {
            known = ::fstat(named, &st) == 0 && S_ISREG(st.st_mode);
            if (known)
                note = fileattr::UserAttribute(QStringLiteral("/proc/self/fd/%1").arg(named), kSaveNoteAttribute);
            ::close(named);
        }
    } else {
        // Most files carry no note: one look. A rewrite that runs holds
        // the lock and has its own line there.
        known = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        note = known ? fileattr::AttributeValue(fd, kSaveNoteAttribute) : std::nullopt;
        if (note && !WaitForRewrite(fd)) note.reset();
        if (note) note = fileattr::AttributeValue(fd, kSaveNoteAttribute);
        ::close(fd);
    }
    return note ? TellLines(*note, path, FileOfNote(path, known ? &st : nullptr)) : QString();
}

QByteArray NewNoteToken() {
    // From the system's entropy: a process forked from another has the same
    // state of any generator of its own.
    quint64 bits = QRandomGenerator::system()->generate64();
    QByteArray token;
    for (int i = 0; i < kTokenChars; ++i, bits >>= 4) token += kHex[bits & 15];
    return token;
}

namespace {

// Whether the copy that `line` names is plainly not there: its folders are
// walked from the root without following a link, and only "no such file"
// for the copy's own name in the last of them counts. A line of another
// form, a link on the way, a folder that is missing or cannot be looked
// into, or any other answer leaves the line as it is.
bool CopyIsGone(const QByteArray& line) {
    const std::optional<QByteArray> copy = CopyOfLine(line);
    const auto parts = copy ? PartsOf(*copy) : std::nullopt;
    if (!parts) return false;
    Fd folder;
    struct stat st {};
    if (WalkFolders(parts->first, &folder, &st) != 0) return false;
    return ::fstatat(folder.Get(), parts->second.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

}  // namespace

int NoteSave(int fd, const QByteArray& token, const QByteArray& copy) {
    if (copy.size() > PATH_MAX) return ENAMETOOLONG;
    // Lines are removed by the saves that wrote them; one whose save was
    // cut off stays until its copy is gone (put back or deleted by hand),
    // and then goes with the next save, so that the note never fills up
    // with lines that name nothing. Under the lock no other save is
    // between adding its line and naming its copy.
    QList<QByteArray> lines;
    for (const QByteArray& line : OtherLines(fd, token))
        if (!CopyIsGone(line)) lines << line;
    if (lines.size() >= kMaxNoteLines) return E2BIG;
    lines << LineStart(token) + Escaped(copy);
    return WriteNote(fd, lines);
}

void DropNoteLine(int fd, const QByteArray& token) {
    const std::optional<QByteArray> note = fileattr::AttributeValue(fd, kSaveNoteAttribute);
    if (!note || !note->contains(LineStart(token))) return;
    [[maybe_unused]] const int written = WriteNote(fd, OtherLines(*note, token));
}

}  // namespace fileio
