/*
 * Turns a path string into drive, directory, title and extension: SetPath may first cut off
 * trailing command-line arguments and surrounding quotes, then keeps SplitPath's parts with the
 * separator of the path's style. Directory components and argument records are parsed only when
 * first asked for, and stay cached in mutable members until the next SetPath. Icons and type names
 * come from the desktop's MIME database, except for names that only the codec table knows; icon
 * names sit in one process-wide list under a mutex. File size and times are read from disk again
 * on every request.
 */
#include "common/thumbs/pathitem.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/readfile.h"
#include "platform/image/codecs/codectable.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <mutex>
#include <vector>

namespace {

// A backslash separates only in Windows style, so "/home/a\b.jpg" keeps "a\b.jpg" as its name.
bool IsSeparator(QChar c, bool windowsStyle) {
    return c == QLatin1Char('/') || (windowsStyle && c == QLatin1Char('\\'));
}

// Text after the first space outside double quotes (empty when none).
qsizetype ArgumentStart(const QString& s) {
    // Quotes toggle, so in `"/a b/c.jpg" -x` the quoted space is skipped and the result is the
    // index of "-x".
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (s[i] == QLatin1Char(' ') && !quoted)
            return i + 1;
    }
    // With no unquoted space the size is returned, so the caller's mid() yields empty text.
    return s.size();
}

QString ExpandReferences(QString path) {
    // Only "~/" is expanded; mid(1) keeps the slash, so "~/x" with HOME=/home/u becomes
    // "/home/u/x".
    if (path.startsWith(QLatin1String("~/"))) path = qEnvironmentVariable("HOME") + path.mid(1);
    // Three forms with one capture group each: ${NAME}, $NAME and %NAME%; only the group of the
    // matching form is filled, and the lines below take the first non-empty one.
    static const QRegularExpression ref(
        QStringLiteral(R"(\$\{([A-Za-z_][A-Za-z0-9_]*)\}|\$([A-Za-z_][A-Za-z0-9_]*)|%([A-Za-z_][A-Za-z0-9_]*)%)"));
    QString out;
    qsizetype from = 0;
    for (auto it = ref.globalMatch(path); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString name = m.captured(1);
        if (name.isEmpty()) name = m.captured(2);
        if (name.isEmpty()) name = m.captured(3);
        // Copies the literal text between the previous match and this one before the replacement.
        out += path.mid(from, m.capturedStart() - from);
        // Unknown names stay as written, as the shell leaves them.
        out += qEnvironmentVariableIsSet(name.toLocal8Bit().constData())
                   ? qEnvironmentVariable(name.toLocal8Bit().constData())
                   : m.captured(0);
        from = m.capturedEnd();
    }
    // The tail after the last match; with no match at all this is the whole path.
    return out + path.mid(from);
}

std::mutex& IconNamesMutex() {
    static std::mutex m;
    return m;
}

// The index of a name is its position, and names are only ever appended, so an index once handed
// out names the same icon for the life of the process.
std::vector<QString>& IconNames() {
    static std::vector<QString> names;
    return names;
}

}  // namespace

PathParts SplitPath(const QString& path) {
    PathParts parts;
    QString rest = path;
    // A drive needs a letter and then a colon: "C:x" gives drive "C:" and rest "x".
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter()) {
        parts.drive = path.left(2);
        rest = path.mid(2);
    }
    // Example: "dir\a.jpg" is Windows style, while "dir\a/b.jpg" is native, so only its '/'
    // separates.
    parts.windowsStyle = !parts.drive.isEmpty() ||
                         (path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/')));
    qsizetype lastSep = -1;
    for (qsizetype i = 0; i < rest.size(); ++i)
        if (IsSeparator(rest[i], parts.windowsStyle)) lastSep = i;
    // With no separator lastSep stays -1, so the directory is empty and the whole rest is the
    // name.
    parts.dir = rest.left(lastSep + 1);
    const QString name = rest.mid(lastSep + 1);
    // The last dot splits, so "photo.tar.gz" gives "photo.tar" and ".gz", and ".bashrc" gives an
    // empty name with extension ".bashrc".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        parts.fname = name;
    } else {
        parts.fname = name.left(dot);
        parts.ext = name.mid(dot);
    }
    return parts;
}

CPathItem::CPathItem(const QString& path, bool parseArguments) { SetPath(path, parseArguments); }

CPathItem::CPathItem(const QString& path, bool expand, bool parseArguments) {
    // Expansion comes first, so m_fullPath holds the expanded text, not the string as passed.
    SetPath(expand ? ExpandReferences(path) : path, parseArguments);
}

void CPathItem::SetPath(const QString& path, bool parseArguments) {
    // Every part is reset, including cached directory components and argument records, so a reused
    // item keeps nothing of its previous path.
    m_drive.clear();
    m_dir.clear();
    m_title.clear();
    m_ext.clear();
    m_relative = false;
    m_windowsStyle = false;
    m_sep = QLatin1Char('/');
    m_dirSplit = false;
    m_dirParts.clear();
    m_args.clear();
    m_arguments.clear();
    m_info = FileInfo{};
    m_fullPath = path;

    QString buffer = path;
    if (parseArguments) {
        const qsizetype start = ArgumentStart(buffer);
        m_arguments = buffer.mid(start);
        // start < size means arguments follow, and truncate(start - 1) also drops the space that
        // ended the path; a lone trailing space gives start == size and is chopped instead.
        if (start < buffer.size())
            buffer.truncate(start - 1);
        else if (buffer.endsWith(QLatin1Char(' ')))
            buffer.chop(1);
    }
    // Quotes are removed only after the arguments are cut off, so `"/a b/c.jpg" -x` becomes `"/a
    // b/c.jpg"` and then `/a b/c.jpg`.
    if (buffer.size() >= 2 && buffer.startsWith(QLatin1Char('"')) && buffer.endsWith(QLatin1Char('"')))
        buffer = buffer.mid(1, buffer.size() - 2);
    // An empty or quotes-only path leaves every part empty and keeps only the full path.
    if (buffer.isEmpty()) return;

    const PathParts parts = SplitPath(buffer);
    m_windowsStyle = parts.windowsStyle;
    m_drive = parts.drive;
    m_dir = parts.dir;
    if (m_windowsStyle) {
        // Example: "C:/a/b.jpg" gives the directory "\a\", so GetPath returns "C:\a\b.jpg".
        m_dir.replace(QLatin1Char('/'), QLatin1Char('\\'));
        m_sep = QLatin1Char('\\');
    }
    // A bare name such as "a.jpg" has no directory and so is neither relative nor absolute; "C:a\"
    // is relative and "\a\" is not.
    if (!m_dir.isEmpty()) m_relative = m_dir[0] != m_sep;
    m_title = parts.fname;
    // The extension is kept only with a title, so ".bashrc" has neither a title nor an extension.
    if (!m_title.isEmpty()) m_ext = QString(parts.ext).remove(QLatin1Char('.'));
}

QString CPathItem::GetPath() const { return m_drive + m_dir + GetFileName(); }

QString CPathItem::GetExtension() const { return m_ext.isEmpty() ? QString() : QLatin1Char('.') + m_ext; }

bool CPathItem::IsAbsolute() const {
    if (m_relative) return false;
    // A native path is absolute from its root; a Windows one needs a drive.
    return !m_drive.isEmpty() || (!m_windowsStyle && m_dir.startsWith(QLatin1Char('/')));
}

// Without a title, as for a folder path ending in a separator, this is false without asking the
// file system.
bool CPathItem::Exists() const { return HasFileTitle() && fileio::Exists(GetPath()); }

void CPathItem::SplitDir() const {
    if (m_dirSplit || m_dir.isEmpty()) return;
    m_dirSplit = true;
    // Absolute: skip the root separator; relative: start at once; a
    // network path ("\\server\share\") skips both leading separators.
    qsizetype start = 0;
    // Example: "/home/u/" starts at 1 and gives "home" and "u"; a relative "a/b/" starts at 0.
    if (IsAbsolute())
        start = 1;
    else if (!m_relative)
        start = m_dir.size() >= 2 && m_dir[1] == m_sep ? 2 : 1;
    qsizetype from = start;
    for (qsizetype i = start; i < m_dir.size(); ++i) {
        // A non-empty m_dir always ends with its separator, so the last component is closed here
        // as well; doubled separators yield empty components.
        if (m_dir[i] == m_sep) {
            m_dirParts << m_dir.mid(from, i - from);
            from = i + 1;
        }
    }
}

QString CPathItem::GetDir(int index) const {
    if (index < 0) return m_dir;
    SplitDir();
    return index < m_dirParts.size() ? m_dirParts[index] : QString();
}

int CPathItem::GetDirCount() const {
    SplitDir();
    return int(m_dirParts.size());
}

namespace {

// The format of a picture our codecs read that the desktop's type list does
// not know by its name, or Unknown. The list's content rules must not decide
// for it: a JBIG file's first bytes look like an icon's to them.
ImageFormat OwnFormatOnly(const QString& path, const QMimeDatabase& db) {
    const ImageFormat format = CxFormatOfName(path);
    // isDefault() means the database has no type for the extension; with MatchExtension only the
    // name is consulted, not the file's content.
    if (format == ImageFormat::Unknown || !db.mimeTypeForFile(path, QMimeDatabase::MatchExtension).isDefault())
        return ImageFormat::Unknown;
    return format;
}

const QString kPictureIcon = QStringLiteral("image-x-generic");

}  // namespace

int CPathItem::GetSysIconIndex() const {
    const QMimeDatabase db;
    const QString name = OwnFormatOnly(m_fullPath, db) != ImageFormat::Unknown
                             ? kPictureIcon
                             : db.mimeTypeForFile(m_fullPath).iconName();
    // An earlier name returns its position and a new one is appended, so equal icon names always
    // share one index.
    std::lock_guard lock(IconNamesMutex());
    std::vector<QString>& names = IconNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    names.push_back(name);
    return int(names.size() - 1);
}

QString SysIconName(int index) {
    std::lock_guard lock(IconNamesMutex());
    const std::vector<QString>& names = IconNames();
    return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : QString();
}

QIcon CPathItem::GetIcon() const {
    const QMimeDatabase db;
    if (OwnFormatOnly(m_fullPath, db) != ImageFormat::Unknown) return QIcon::fromTheme(kPictureIcon);
    const QMimeType type = db.mimeTypeForFile(m_fullPath);
    // The type's generic icon is the fallback when the theme lacks its specific icon.
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
}

QString CPathItem::GetFileTypeName() const {
    const QMimeDatabase db;
    // Formats only the codecs know get a translated "<format> image" name; every other file gets
    // the MIME type's description.
    if (const ImageFormat own = OwnFormatOnly(m_fullPath, db); own != ImageFormat::Unknown)
        return QCoreApplication::translate("CPathItem", "%1 image").arg(CxFormatName(own));
    return db.mimeTypeForFile(m_fullPath).comment();
}

bool CPathItem::RefreshFileInfo() {
    // Resetting first means a failure leaves size 0 and invalid times behind.
    m_info = FileInfo{};
    // Opened for reading as the size and times are only meaningful for a
    // file this program can read. Only regular files count: opening a FIFO
    // to look at it would wait for a writer.
    fileio::CReadFile file;
    if (!file.Open(GetPath())) return false;
    const QFileInfo info(GetPath());
    // (A name that is not valid UTF-8 is opened above but is none to
    // QFileInfo: its size is the open file's, its time the name's bytes'.)
    m_info.size = uint64_t(info.exists() ? info.size() : file.Size());
    // Filesystems that record no birth time give an invalid birthTime, so the metadata change time
    // stands in.
    m_info.created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    m_info.written = info.exists() ? info.lastModified() : fileio::LastModified(GetPath());
    m_info.accessed = info.lastRead();
    return true;
}

bool CPathItem::GetFileSize(uint64_t& size) {
    // Reads the disk on every call; on failure size is 0, because RefreshFileInfo has reset
    // m_info.
    const bool ok = RefreshFileInfo();
    size = m_info.size;
    return ok;
}

uint64_t CPathItem::GetFileSize() {
    uint64_t size = 0;
    GetFileSize(size);
    return size;
}

QDateTime CPathItem::GetFileTime(int kind) {
    QDateTime time;
    return GetFileTime(time, kind) ? time : QDateTime();
}

bool CPathItem::GetFileTime(QDateTime& time, int kind) {
    const bool ok = RefreshFileInfo();
    time = kind == 0 ? m_info.created : kind == 2 ? m_info.written : m_info.accessed;
    return ok;
}

void CPathItem::ParseArguments() const {
    // Parsed only once: if records already exist or there is no argument text, this returns at
    // once; SetPath clears both.
    if (m_arguments.isEmpty() || !m_args.empty()) return;
    CPathArgument current;  // keeps its switch character from record to record
    auto append = [&] {
        current.SetSwitch();
        m_args.push_back(current);
        current.m_name.clear();
        current.m_value.clear();
    };
    // The trimmed text gets a closing space so that the last token ends like every other one.
    QString text = m_arguments.trimmed() + QLatin1Char(' ');
    for (;;) {
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        const qsizetype quote = text.indexOf(QLatin1Char('"'));
        if (space < 0 && quote < 0) break;
        qsizetype next;
        // A quote before the next space starts a quoted value that runs to the closing quote; an
        // unclosed quote ends parsing, and the rest is dropped.
        if (quote >= 0 && (space < 0 || quote < space)) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), quote + 1);
            if (close < 0) break;
            current.m_value = text.mid(quote + 1, close - quote - 1);
            next = close + 1;
        } else {
            const QString token = text.left(space);
            // A token starting with '/' or '-' is a name; a name still waiting for a value first
            // becomes a record of its own, as "-a" does in "-a -b".
            if (token.startsWith(QLatin1Char('/')) || token.startsWith(QLatin1Char('-'))) {
                if (!current.m_name.isEmpty()) append();
                current.m_name = token;
            } else {
                current.m_value = token;
            }
            next = space + 1;
        }
        // Each value closes a record, with or without a name; a value alone keeps the previous
        // switch character and has an empty name.
        if (!current.m_value.isEmpty()) append();
        // The rest, without its leading spaces.
        qsizetype from = next;
        while (from < text.size() && text[from].isSpace()) ++from;
        text = text.mid(from);
    }
    // Example: `-a 1 /b "x y" -c` gives the records (-,a,1) and (/,b,x y) in the loop, and (-,c,)
    // here.
    if (!current.m_name.isEmpty()) append();
}

int CPathItem::GetArgumentCount() const {
    ParseArguments();
    return int(m_args.size());
}

QString CPathItem::GetArgument(int index, bool wantName) const {
    ParseArguments();
    if (index < 0) {
        // With records but no text, the text is rebuilt from each record's ToString with its
        // leading space dropped, for example `-a 1 /b "x y"`.
        if (m_arguments.isEmpty() && !m_args.empty()) {
            QString composed;
            for (const CPathArgument& a : m_args) composed += a.ToString();
            qsizetype from = 0;
            while (from < composed.size() && composed[from].isSpace()) ++from;
            m_arguments = composed.mid(from);
        }
        return m_arguments;
    }
    if (size_t(index) >= m_args.size()) return QString();
    const CPathArgument& a = m_args[size_t(index)];
    return wantName ? a.m_name : a.m_value;
}

bool MatchExtension(const QString& path, const QString& extensions) {
    // The extension without its dot is compared with bare tokens such as "jpg"; empty tokens are
    // skipped, so a path without an extension matches only a '*' token.
    const QString ext = SplitPath(path).ext.mid(1);
    for (const QString& token : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1Char('*'))) return true;
        if (ext.compare(token, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString AddTrailingSeparator(const QString& text, bool useSlash) {
    // Empty text stays empty rather than becoming a lone separator.
    if (text.isEmpty() || text.endsWith(QLatin1Char('\\')) || text.endsWith(QLatin1Char('/'))) return text;
    return text + (useSlash ? QLatin1Char('/') : QLatin1Char('\\'));
}
