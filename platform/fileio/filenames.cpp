/*
 * Carries file names between the system's bytes and QString without losing bytes that are not
 * UTF-8, and runs file queries, folder listings and process starts on those exact bytes.
 * DecodeName decodes the valid UTF-8 runs and turns every other byte b into U+DC00 + b, and
 * EncodeName turns those back, so each POSIX call here is given EncodeName of its path. ShownName
 * and the stored-text pair derive display and settings forms from the same round trip. The
 * listings decode each entry with DecodeName, and CompareNames orders names with digit runs taken
 * by value.
 */
#include "platform/fileio/filenames.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

// Bytes below 0x80 are always a one-byte sequence, so only 0x80 to 0xFF are escaped, landing on
// U+DC80 to U+DCFF.
constexpr char16_t kEscapeBase = 0xDC00;  // byte b (0x80..0xFF) -> U+DC00 + b

bool Continuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at p (n bytes left), 0 when the
// byte there starts none (stray continuation, overlong form, surrogate,
// beyond U+10FFFF, cut short).
qsizetype SequenceLength(const uint8_t* p, qsizetype n) {
    const uint8_t c = p[0];
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return n >= 2 && Continuation(p[1]) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (n < 3 || !Continuation(p[1]) || !Continuation(p[2])) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (c == 0xED && p[1] > 0x9F) return 0;  // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (n < 4 || !Continuation(p[1]) || !Continuation(p[2]) || !Continuation(p[3])) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (c == 0xF4 && p[1] > 0x8F) return 0;  // beyond U+10FFFF
        return 4;
    }
    // Reached by stray continuation bytes 0x80 to 0xBF, by 0xC0 and 0xC1 (which could only start
    // overlong forms), and by 0xF5 and above.
    return 0;
}

bool IsEscape(const QString& s, qsizetype i) {
    const char16_t u = s[i].unicode();
    if (u < kEscapeBase + 0x80 || u > kEscapeBase + 0xFF) return false;
    // The low half of a valid surrogate pair is a character, not a byte.
    return i == 0 || !s[i - 1].isHighSurrogate();
}

}  // namespace

QString DecodeName(const QByteArray& native) {
    QString plain = QFile::decodeName(native);
    // When QFile's own round trip gives back the same bytes, its decoding is kept as it is.
    if (QFile::encodeName(plain) == native) return plain;
    const auto* p = reinterpret_cast<const uint8_t*>(native.constData());
    const qsizetype n = native.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    // Alternates a run of valid sequences with one escaped byte. For the bytes "a", 0xFF, "b": "a"
    // is decoded, 0xFF becomes U+DCFF, then "b" is decoded. Once run reaches n, i passes n and the
    // loop ends.
    while (i < n) {
        qsizetype run = i;
        while (run < n) {
            const qsizetype len = SequenceLength(p + run, n - run);
            if (len == 0) break;
            run += len;
        }
        if (run > i) out += QString::fromUtf8(native.constData() + i, run - i);
        if (run < n) out += QChar(char16_t(kEscapeBase + p[run]));
        i = run + 1;
    }
    return out;
}

QByteArray EncodeName(const QString& name) {
    bool escaped = false;
    for (qsizetype i = 0; i < name.size() && !escaped; ++i) escaped = IsEscape(name, i);
    if (!escaped) return QFile::encodeName(name);
    QByteArray out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsEscape(name, i)) continue;
        out += name.mid(start, i - start).toUtf8();
        out += char(name[i].unicode() - kEscapeBase);
        start = i + 1;
    }
    out += name.mid(start).toUtf8();
    return out;
}

// fromUtf8 turns each byte that EncodeName restores and that is not valid UTF-8 into U+FFFD.
QString ShownName(const QString& name) { return QString::fromUtf8(EncodeName(name)); }

QString ShownNativeName(const QByteArray& native) { return ShownName(DecodeName(native)); }

namespace {
constexpr QLatin1String kStoredUrlScheme("file://");
}  // namespace

QString StoredTextOfName(const QString& name) {
    const QByteArray bytes = EncodeName(name);
    if (QString::fromUtf8(bytes).toUtf8() == bytes) return name;
    return kStoredUrlScheme + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

QString NameOfStoredText(const QString& text) {
    if (!text.startsWith(kStoredUrlScheme)) return text;
    return DecodeName(QByteArray::fromPercentEncoding(text.sliced(kStoredUrlScheme.size()).toLatin1()));
}

QStringList DecodeArguments(int argc, const char* const* argv) {
    QStringList args;
    // Index 0 is the program's name, and a null entry ends the list early.
    for (int i = 1; i < argc && argv[i]; ++i) args << DecodeName(QByteArray(argv[i]));
    return args;
}

void PassExactArguments(QProcess& process) {
    struct Argv {
        std::vector<QByteArray> bytes;
        std::vector<char*> pointers;
    };
    QString program = process.program();
    // execv does not search PATH, so a bare name is looked up here in the parent; a name that is
    // not found is passed on as given.
    if (!program.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty()) program = found;
    }
    // The lambda holds the shared Argv, which keeps the bytes alive until the child runs it.
    auto argv = std::make_shared<Argv>();
    argv->bytes.push_back(EncodeName(program));
    for (const QString& arg : process.arguments()) argv->bytes.push_back(EncodeName(arg));
    // Pointers are taken only once bytes is complete, so no later push_back moves the arrays they
    // point into. execv needs the null entry added at the end.
    for (QByteArray& b : argv->bytes) argv->pointers.push_back(b.data());
    argv->pointers.push_back(nullptr);
    // Runs in the child between fork and exec: nothing that allocates. When
    // the program cannot be started the child ends as a shell says so.
    process.setChildProcessModifier([argv] {
        ::execv(argv->pointers[0], argv->pointers.data());
        ::_exit(127);
    });
}

namespace {

// What stat says of the name's bytes (a link: of its target).
bool StatOf(const QString& path, struct stat& st) {
    return !path.isEmpty() && ::stat(EncodeName(path).constData(), &st) == 0;
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return StatOf(path, st) ? st.st_mode : 0;
}

}  // namespace

bool Exists(const QString& path) {
    struct stat st {};
    return StatOf(path, st);
}

// lstat does not follow a link, so a link to nothing counts as taken.
bool NameTaken(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::lstat(EncodeName(path).constData(), &st) == 0;
}

bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    struct stat sa {};
    struct stat sb {};
    if (StatOf(a, sa) && StatOf(b, sb)) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Where either stat fails, the cleaned absolute paths are compared as text.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

QDateTime LastModified(const QString& path) {
    struct stat st {};
    if (!StatOf(path, st)) return QDateTime();
    // Milliseconds come from the two fields; for example, 10 s and 250000000 ns give 10250.
    return QDateTime::fromMSecsSinceEpoch(int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

bool IsFolder(const QString& path) { return S_ISDIR(ModeOf(path)); }

int64_t FileSize(const QString& path) {
    struct stat st {};
    return StatOf(path, st) ? int64_t(st.st_size) : -1;
}

bool IsFile(const QString& path) { return S_ISREG(ModeOf(path)); }

bool IsReadable(const QString& path) { return !path.isEmpty() && ::access(EncodeName(path).constData(), R_OK) == 0; }

bool MakeFolders(const QString& path, unsigned mode) {
    if (path.isEmpty()) return false;
    const QByteArray bytes = EncodeName(QDir::cleanPath(path));
    // Calls mkdir on each prefix that ends just before a '/' and then on the whole path, so "/a/b"
    // makes "/a" and then "/a/b". EEXIST is passed over, so a file in the way is caught only by
    // the final IsFolder check.
    for (qsizetype end = 1; end <= bytes.size(); ++end) {
        if (end < bytes.size() && bytes[end] != '/') continue;
        if (::mkdir(bytes.left(end).constData(), mode_t(mode)) != 0 && errno != EEXIST) return false;
    }
    return IsFolder(path);
}

QString NameShownAs(const QString& text, const QString& exact) {
    return !exact.isEmpty() && text == ShownName(exact) ? exact : text;
}

namespace {

// Hands `visit` each entry of `folder` but "." and ".." with the folder's
// descriptor; false when the folder cannot be read.
template <class Visit>
bool ForEachEntry(const QString& folder, Visit&& visit) {
    // O_DIRECTORY makes the open fail on anything but a folder. fdopendir takes over dirfd, so
    // closedir closes it, and close is needed only when fdopendir fails.
    const int dirfd = ::open(EncodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return false;
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) {
        ::close(dirfd);
        return false;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
        visit(dirfd, *e);
    }
    ::closedir(dir);
    return true;
}

}  // namespace

std::vector<FolderEntry> ListFolder(const QString& folder) {
    std::vector<FolderEntry> entries;
    ForEachEntry(folder, [&entries](int dirfd, const dirent& e) {
        // d_type rules out devices, pipes and sockets without a system call. fstatat then follows
        // links, so a link counts as its target and a broken one fails and is skipped. DT_UNKNOWN
        // entries are sorted out by the same fstatat.
        if (e.d_type != DT_REG && e.d_type != DT_DIR && e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return;
        struct stat st {};
        if (::fstatat(dirfd, e.d_name, &st, 0) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return;
        entries.push_back({DecodeName(QByteArray(e.d_name)), S_ISDIR(st.st_mode)});
    });
    return entries;
}

std::optional<QStringList> ListNamesButFolders(const QString& folder) {
    QStringList names;
    const bool read = ForEachEntry(folder, [&names](int dirfd, const dirent& e) {
        struct stat st {};
        // A stat that fails, as for a broken link, keeps the name; only entries known or found to
        // be folders are skipped.
        if (e.d_type == DT_DIR || (::fstatat(dirfd, e.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))) return;
        names << DecodeName(QByteArray(e.d_name));
    });
    if (!read) return std::nullopt;
    return names;
}

int CompareNames(const QCollator& collator, const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    // Walks both names in alternating runs of digits and non-digits. For "img2" against "img10",
    // "img" is compared by the collator, then "2" is compared with "10" by value, giving -1.
    while (i < a.size() && j < b.size()) {
        const bool da = a[i].isDigit(), db = b[j].isDigit();
        qsizetype ei = i, ej = j;
        while (ei < a.size() && a[ei].isDigit() == da) ++ei;
        while (ej < b.size() && b[ej].isDigit() == db) ++ej;
        const QStringView ra = QStringView(a).sliced(i, ei - i), rb = QStringView(b).sliced(j, ej - j);
        int order = 0;
        if (da && db) {
            // By value: leading zeros aside, the longer run is the larger.
            const auto significant = [](QStringView r) {
                while (r.size() > 1 && r.front() == u'0') r = r.sliced(1);
                return r;
            };
            const QStringView va = significant(ra), vb = significant(rb);
            // Digit runs of equal length compare character by character, so "007" and "7" compare
            // equal and the walk goes on.
            order = va.size() != vb.size() ? (va.size() < vb.size() ? -1 : 1) : va.compare(vb);
        } else {
            order = collator.compare(ra, rb);
        }
        if (order != 0) return order;
        i = ei;
        j = ej;
    }
    // When all runs are equal, the name with characters left comes after, so "img" comes before
    // "img2".
    return (a.size() - i > 0) - (b.size() - j > 0);
}

QStringList ListFiles(const QString& folder) {
    QStringList names;
    for (FolderEntry& e : ListFolder(folder))
        if (!e.folder) names << std::move(e.name);
    return names;
}

}  // namespace fileio
