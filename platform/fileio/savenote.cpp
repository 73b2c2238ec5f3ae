#include "platform/fileio/savenote.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/savelock.h"
#include "platform/fileio/userattributes.h"

#include <QCoreApplication>
#include <QList>
#include <QRandomGenerator>

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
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

// The copies a note names: absolute names no longer than PATH_MAX, at
// most kMaxNoteLines of them. Lines of any other form are left out.
QList<QByteArray> NotedCopies(const QByteArray& note) {
    QList<QByteArray> copies;
    const auto take = [&copies](const QByteArray& copy) {
        if (copy.startsWith('/') && copy.size() <= PATH_MAX && !copy.contains('\0')) copies << copy;
    };
    for (const QByteArray& line : Lines(note)) {
        if (copies.size() == kMaxNoteLines) break;
        if (!line.startsWith("2 ") || line.size() < 4 + kTokenChars || line[2 + kTokenChars] != ' ') continue;
        if (const std::optional<QByteArray> copy = Unescaped(line.mid(3 + kTokenChars)); copy) take(*copy);
    }
    return copies;
}

// A name as a message shows it: every control character written out, so
// that nothing in a note starts a line or a paragraph of its own.
QString Escaped(const QString& shown) {
    QString out;
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u == '\r') {
            out += QStringLiteral("\\r");
        } else if (u == '\t') {
            out += QStringLiteral("\\t");
        } else if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029) {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString UserName(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QCoreApplication::translate("CSafeFile", "the user with the number %1").arg(uid);
}

}  // namespace

QString TellNote(const QByteArray& note, const QString& file) {
    QString text;
    for (const QByteArray& copy : NotedCopies(note)) {
        // Only looked at, never opened: who owns what is under the name,
        // and whether this user may read it.
        struct stat st {};
        QString who = QCoreApplication::translate("CSafeFile", "another user"), can;
        if (::lstat(copy.constData(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) continue;
            who = UserName(st.st_uid);
            can = ::faccessat(AT_FDCWD, copy.constData(), R_OK, AT_EACCESS) == 0
                      ? QCoreApplication::translate("CSafeFile", "You can read that file.")
                      : QCoreApplication::translate("CSafeFile", "You cannot read that file.");
        } else if (errno == EACCES) {
            can = QCoreApplication::translate("CSafeFile", "You cannot open the folder that holds it.");
        } else {
            // Nothing kept there (any more).
            continue;
        }
        if (text.isEmpty()) {
            text = QCoreApplication::translate(
                       "CSafeFile",
                       "\"%1\": A note on this file says that a save of it by %2 was cut off; the old content may be "
                       "kept in \"%3\".")
                       .arg(Escaped(ShownName(file)), who, Escaped(ShownNativeName(copy)));
        } else {
            text += QLatin1Char(' ') + QCoreApplication::translate(
                                           "CSafeFile",
                                           "It also says that a save of it by %1 was cut off; the old content may be "
                                           "kept in \"%2\".")
                                           .arg(who, Escaped(ShownNativeName(copy)));
        }
        text += QLatin1Char(' ') + can;
    }
    if (!text.isEmpty())
        text += QLatin1Char(' ') + QCoreApplication::translate(
                                       "CSafeFile",
                                       "To put the old content back, copy the kept file over this one by hand; to keep "
                                       "this file as it is, delete the kept file.");
    return text;
}

QString TellCutOffSaves(const QString& path, Reach reach) {
    const QByteArray native = EncodeName(path);
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (reach == Reach::ThroughLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(native.constData(), flags);
    std::optional<QByteArray> note;
    if (fd < 0) {
        // A file this user may write but not read is told all the same.
        note = reach == Reach::ThroughLinks ? fileattr::UserAttribute(path, kSaveNoteAttribute)
                                            : fileattr::AttributeValue(native, kSaveNoteAttribute);
    } else {
        struct stat st {};
        // Most files carry no note: one look. A rewrite that runs holds
        // the lock and has its own line there.
        note = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fileattr::AttributeValue(fd, kSaveNoteAttribute)
                                                            : std::nullopt;
        if (note && !WaitForRewrite(fd)) note.reset();
        if (note) note = fileattr::AttributeValue(fd, kSaveNoteAttribute);
        ::close(fd);
    }
    return note ? TellNote(*note, path) : QString();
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
    if (!line.startsWith("2 ") || line.size() < 4 + kTokenChars || line[2 + kTokenChars] != ' ') return false;
    const std::optional<QByteArray> copy = Unescaped(line.mid(3 + kTokenChars));
    if (!copy || !copy->startsWith('/') || copy->size() > PATH_MAX || copy->contains('\0')) return false;
    QList<QByteArray> parts = copy->mid(1).split('/');
    const QByteArray name = parts.takeLast();
    if (name.isEmpty() || name == "." || name == "..") return false;
    int dir = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& part : parts) {
        if (dir < 0) break;
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            ::close(std::exchange(dir, -1));
            break;
        }
        const int next = ::openat(dir, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dir);
        dir = next;
    }
    if (dir < 0) return false;
    struct stat st {};
    const bool gone = ::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    ::close(dir);
    return gone;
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
