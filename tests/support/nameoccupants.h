#pragma once
// What can sit under the name of a file that a program writes by itself (a
// thumbnail cache, an export's output): links to a file, to nothing and to
// a folder, another user's file, a FIFO standing in for a device, and a
// plain file of the user. Each case is built inside the test's own folder;
// what a link leads to lies in a folder beside the one written to;
// OutsideUntouched() says whether all of that is as it was, and
// NameUnchanged() whether the name still holds what was put there.

#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>

enum class NameOccupant { LinkToFile, DanglingLink, LinkToFolder, OtherUsersFile, Fifo, RegularFile };

inline const NameOccupant kNameOccupants[] = {NameOccupant::LinkToFile,   NameOccupant::DanglingLink,
                                              NameOccupant::LinkToFolder, NameOccupant::OtherUsersFile,
                                              NameOccupant::Fifo,         NameOccupant::RegularFile};

inline const char* NameOccupantName(NameOccupant o) {
    switch (o) {
    case NameOccupant::LinkToFile: return "LinkToFile";
    case NameOccupant::DanglingLink: return "DanglingLink";
    case NameOccupant::LinkToFolder: return "LinkToFolder";
    case NameOccupant::OtherUsersFile: return "OtherUsersFile";
    case NameOccupant::Fifo: return "Fifo";
    case NameOccupant::RegularFile: return "RegularFile";
    }
    return "?";
}

inline std::ostream& operator<<(std::ostream& os, NameOccupant o) { return os << NameOccupantName(o); }

class CNameOccupant {
public:
    // Puts `kind` under `path`; the files links lead to go to `elsewhere`
    // (created when missing). The other user's file needs root (chown);
    // otherwise SkipReason() says why the case cannot be built.
    CNameOccupant(NameOccupant kind, const QString& path, const QString& elsewhere)
        : m_kind(kind), m_path(path), m_elsewhere(QDir(elsewhere).absolutePath()) {
        QDir().mkpath(m_elsewhere);
        const QByteArray native = QFile::encodeName(path);
        switch (kind) {
        case NameOccupant::LinkToFile: m_built = WriteAll(Victim(), kVictimBytes) && QFile::link(Victim(), path); break;
        case NameOccupant::DanglingLink: m_built = QFile::link(Missing(), path); break;
        case NameOccupant::LinkToFolder: m_built = QDir().mkpath(Folder()) && QFile::link(Folder(), path); break;
        case NameOccupant::OtherUsersFile:
            if (::geteuid() != 0) {
                m_skip = "another user's file can only be made by root";
                return;
            }
            // nobody:nogroup owns it; root may still write anything.
            m_built = WriteAll(path, kVictimBytes) && ::chown(native.constData(), 65534, 65534) == 0 &&
                      ::chmod(native.constData(), 0666) == 0;
            break;
        case NameOccupant::Fifo: m_built = ::mkfifo(native.constData(), 0600) == 0; break;
        case NameOccupant::RegularFile: m_built = WriteAll(path, kVictimBytes); break;
        }
    }

    bool Built() const { return m_built; }
    // True, with the reason on the output, where the case cannot be built
    // here; the table goes on with the next one.
    bool Skipped() const {
        if (m_skip) std::printf("skipped %s: %s\n", NameOccupantName(m_kind), m_skip);
        return m_skip != nullptr;
    }
    // Only a plain file of the user may be replaced.
    bool MayBeReplaced() const { return m_kind == NameOccupant::RegularFile; }

    // Everything outside the folder written to is as it was: the linked file
    // byte for byte, the dangling link's target never created, the linked
    // folder still empty.
    ::testing::AssertionResult OutsideUntouched() const {
        if (ReadAll(Victim()) != (m_kind == NameOccupant::LinkToFile ? kVictimBytes : QByteArray()))
            return ::testing::AssertionFailure() << "the linked file changed";
        if (QFileInfo::exists(Missing())) return ::testing::AssertionFailure() << "the dangling link's target was made";
        if (!QDir(Folder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            return ::testing::AssertionFailure() << "something was written into the linked folder";
        return ::testing::AssertionSuccess();
    }

    // The name still holds what was put there (a link, a FIFO, the other
    // user's file with its bytes).
    ::testing::AssertionResult NameUnchanged() const {
        struct stat st {};
        if (::lstat(QFile::encodeName(m_path).constData(), &st) != 0)
            return ::testing::AssertionFailure() << "the name is gone";
        const bool same = [&] {
            switch (m_kind) {
            case NameOccupant::LinkToFile:
            case NameOccupant::DanglingLink:
            case NameOccupant::LinkToFolder: return S_ISLNK(st.st_mode);
            case NameOccupant::OtherUsersFile:
            case NameOccupant::RegularFile: return S_ISREG(st.st_mode) && ReadAll(m_path) == kVictimBytes;
            case NameOccupant::Fifo: return S_ISFIFO(st.st_mode);
            }
            return false;
        }();
        return same ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "the name holds something else";
    }

private:
    inline static const QByteArray kVictimBytes = QByteArrayLiteral("important\n");
    QString Victim() const { return m_elsewhere + QStringLiteral("/important.txt"); }
    QString Missing() const { return m_elsewhere + QStringLiteral("/created.txt"); }
    QString Folder() const { return m_elsewhere + QStringLiteral("/folder"); }

    NameOccupant m_kind;
    QString m_path;
    QString m_elsewhere;
    bool m_built = false;
    const char* m_skip = nullptr;
};
