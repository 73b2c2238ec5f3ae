#pragma once
// File names as the system keeps them: bytes, usually UTF-8 but not always
// (a camera card, an archive unpacked from elsewhere, an old disk). A name
// that is not valid UTF-8 still has to be listed and opened. DecodeName
// keeps every byte that is not part of a valid UTF-8 sequence as a lone
// low surrogate (U+DC80 to U+DCFF), which no valid name decodes to, and
// EncodeName turns them back into the same bytes: the round trip gives the
// name the folder holds, whatever it is. Valid names decode exactly as
// QFile::decodeName does.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QCollator;
class QProcess;

namespace fileio {

QString DecodeName(const QByteArray& native);
QByteArray EncodeName(const QString& name);

// A name as a user reads it (a title bar, a menu, a list): U+FFFD for each
// byte that is not text. The bytes a window system is handed for a lone
// surrogate are not what the folder holds, so only this form is shown.
QString ShownName(const QString& name);
// The same for a name as the system's bytes.
QString ShownNativeName(const QByteArray& native);

// A name as text that a UTF-8 store (a settings file) keeps: the name
// itself when it is valid UTF-8; else a file: URL whose %-escapes hold its
// bytes (a stored name is absolute, so no plain name starts like that).
// NameOfStoredText gives the name back from either form.
QString StoredTextOfName(const QString& name);
QString NameOfStoredText(const QString& text);

// The command-line arguments after the program's name, each decoded with
// DecodeName: a file the desktop passes keeps its bytes
// (QCoreApplication::arguments() loses those that are not valid UTF-8).
QStringList DecodeArguments(int argc, const char* const* argv);

// Whether something is at `path` (a link: at its target), as
// QFileInfo::exists says, also for names that are not valid UTF-8.
bool Exists(const QString& path);

// Whether `a` and `b` name the same file (links followed to their targets),
// also for names that are not valid UTF-8; where either is missing, whether
// the two names are the same path.
bool SameFile(const QString& a, const QString& b);

// QProcess hands a child its program and arguments as QFile::encodeName
// gives them, which turns each byte that DecodeName kept apart into other
// bytes: the child would be given another name. Call this after
// setProgram and setArguments, before start(): the child then starts the
// program with the bytes EncodeName gives (execv, the program looked up on
// PATH now when it is no path). It takes the place of a child process
// modifier set before.
void PassExactArguments(QProcess& process);

// When the file at `path` (a link: its target) was last written, as
// QFileInfo::lastModified says, also for names that are not valid UTF-8;
// an invalid time when there is no such file.
QDateTime LastModified(const QString& path);

// Whether anything is under the name `path` itself, a link to nothing
// included: what a writer of that name would replace, or write through.
bool NameTaken(const QString& path);

// Whether `path` is a folder, or a regular file (a link: whether its target
// is one), and whether this user may read it, also for names that are not
// valid UTF-8.
bool IsFolder(const QString& path);
// The size in bytes of the file at `path` (a link: of its target), as
// QFileInfo::size says, also for names that are not valid UTF-8; -1 when
// there is no such file.
int64_t FileSize(const QString& path);
bool IsFile(const QString& path);
bool IsReadable(const QString& path);

// Makes the folder `path` and the folders above it that are missing, by
// their bytes, each with the permissions `mode` (less the umask); true when
// `path` is a folder then.
bool MakeFolders(const QString& path, unsigned mode = 0777);

// The name a text field stands for that was filled with ShownName(`exact`):
// `exact` while the field still shows that, else the text typed there.
QString NameShownAs(const QString& text, const QString& exact);

// One name a folder holds, decoded with DecodeName.
struct FolderEntry {
    QString name;
    bool folder = false;  // a folder, else a regular file
};

// The folders and regular files in `folder`, links as what they lead to
// (a broken link, a device, a pipe or a socket is left out), hidden ones
// included, in the order the folder lists them.
std::vector<FolderEntry> ListFolder(const QString& folder);

// Every name `folder` holds but its folders (links to folders count as
// folders): files, broken links, devices, pipes and sockets, hidden ones
// included, in the order the folder lists them; nothing when the folder
// cannot be read.
std::optional<QStringList> ListNamesButFolders(const QString& folder);

// Names in the order people count: runs of digits by their value ("img2"
// before "img10"), the rest as `collator` says (QCollator's own numeric
// mode does nothing in the C locale). Negative, zero or positive.
int CompareNames(const QCollator& collator, const QString& a, const QString& b);

// The names of the regular files in `folder` (links to regular files
// included, hidden files included), in the order the folder lists them,
// decoded with DecodeName.
QStringList ListFiles(const QString& folder);

}  // namespace fileio
