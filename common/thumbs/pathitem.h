#pragma once
// A file path split into drive, directory, title and extension, with the
// file's size, times, icon and type name.
//
// Both path styles are understood. A path with a drive ("C:\Photos\a.jpg")
// or with backslashes and no forward slash is Windows style: both slashes
// separate and the directory is kept with backslashes, as such paths are
// stored in layouts and caches written on Windows. Any other path is native:
// only '/' separates, so a backslash inside a Linux file name stays part of
// the name.

#include "common/thumbs/pathargument.h"

#include <QDateTime>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdint>

class CPathItem {
public:
    CPathItem() = default;
    explicit CPathItem(const QString& path, bool parseArguments = false);
    // expand: environment references in the path ($NAME, ${NAME}, %NAME%)
    // and a leading "~/" are replaced before splitting.
    CPathItem(const QString& path, bool expand, bool parseArguments);
    virtual ~CPathItem() = default;
    CPathItem(const CPathItem&) = default;
    CPathItem& operator=(const CPathItem&) = default;

    // Splits `path`; with parseArguments, text after the first space outside
    // double quotes is cut off as the argument text.
    void SetPath(const QString& path, bool parseArguments = false);

    QString GetFullPath() const { return m_fullPath; }       // as given
    QString GetPath() const;                                 // drive + directory + file name
    QString GetDriveDir() const { return m_drive + m_dir; }  // the folder, ending in a separator
    QString GetDrive() const { return m_drive; }
    // index < 0: the whole directory; 0..count-1: one component; else empty.
    QString GetDir(int index = -1) const;
    int GetDirCount() const;
    QString GetFileTitle() const { return m_title; }
    QString GetFileName() const { return m_title + GetExtension(); }
    QString GetExtension() const;                      // ".jpg", empty when none
    QString GetRawExtension() const { return m_ext; }  // "jpg"
    bool HasFileTitle() const { return !m_title.isEmpty(); }
    bool IsRelative() const { return m_relative; }
    bool IsAbsolute() const;
    bool Exists() const;

    // Shell information: a process-wide index of the file's icon (see
    // SysIconName), the icon itself and the type name ("JPEG image").
    int GetSysIconIndex() const;
    QIcon GetIcon() const;
    QString GetFileTypeName() const;

    // Reads the file's size and times again; false (and zeros) when the
    // file cannot be read.
    bool RefreshFileInfo();
    bool GetFileSize(uint64_t& size);
    uint64_t GetFileSize();  // 0 when the file cannot be read
    // kind 0 creation, 2 last write, anything else last access; local time.
    bool GetFileTime(QDateTime& time, int kind);
    QDateTime GetFileTime(int kind);  // invalid when the file cannot be read

    int GetArgumentCount() const;
    // index < 0: the whole argument text; else the name (wantName) or the
    // value of that record; empty out of range.
    QString GetArgument(int index, bool wantName = false) const;

private:
    void SplitDir() const;
    void ParseArguments() const;

    QString m_fullPath;
    QString m_drive;
    QString m_dir;
    QString m_title;
    QString m_ext;
    QChar m_sep = QLatin1Char('/');  // the directory's separator
    bool m_windowsStyle = false;
    bool m_relative = false;
    mutable bool m_dirSplit = false;
    mutable QStringList m_dirParts;
    mutable QString m_arguments;
    mutable CPathArgumentArray m_args;

    struct FileInfo {
        uint64_t size = 0;
        QDateTime created, written, accessed;
    };
    FileInfo m_info;
};

// The parts of a path as the C run-time path splitter gives them: drive
// ("C:" or empty), directory up to and including its last separator, file
// name without extension, extension with its dot. windowsStyle: see above.
struct PathParts {
    QString drive, dir, fname, ext;
    bool windowsStyle = false;
};
PathParts SplitPath(const QString& path);

// The icon theme name behind an index of GetSysIconIndex (empty when unknown).
QString SysIconName(int index);

// True when the path's extension is one of the ';'-separated tokens
// (without regard to case); a token starting with '*' matches every path.
bool MatchExtension(const QString& path, const QString& extensions);

// text plus a backslash (a slash with useSlash) unless it is empty or
// already ends in either.
QString AddTrailingSeparator(const QString& text, bool useSlash);
