#include "platform/fileio/safefile.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/keptcopy.h"
#include "platform/fileio/readfile.h"
#include "platform/fileio/savenote.h"
#include "tests/support/fileattributes.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/nameoccupants.h"
#include "tests/support/otheruser.h"
#include "tests/support/scratchdir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

QByteArray Pattern(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) b[i] = char('a' + i % 23);
    return b;
}

// Every name in the folder, hidden ones included: a temporary file left
// behind shows up here.
QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

unsigned Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// Writes `bytes` to `path` and gives the file a second name, "<path>.other".
bool WriteLinked(const QString& path, const QByteArray& bytes) {
    return WriteAll(path, bytes) && ::link(QFile::encodeName(path).constData(),
                                           QFile::encodeName(path + QStringLiteral(".other")).constData()) == 0;
}

class SafeFileTest : public ::testing::Test {
protected:
    CScratchDir dir;
    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }
};

TEST_F(SafeFileTest, WritesNewFilesAndReplacesOldOnesKeepingTheirPermissions) {
    const QString path = Path("layout.qlx");
    const QByteArray first = Pattern(100000);
    QString error;
    ASSERT_TRUE(CSafeFile::WriteFile(path, first, &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(path), first);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(Mode(path), 0666u & ~unsigned(mask));

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    CSafeFile file(path);
    ASSERT_TRUE(file.Open()) << file.ErrorText().toStdString();
    // Written in pieces, as a stream writes.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(file.write(QByteArray(1000, char('0' + i))), 1000);
    EXPECT_EQ(ReadAll(path), first);  // nothing changes before the commit
    ASSERT_TRUE(file.Commit()) << file.ErrorText().toStdString();
    EXPECT_EQ(ReadAll(path).size(), 10000);
    EXPECT_EQ(ReadAll(path).right(3), "999");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("layout.qlx")});

    // Empty content is a file of 0 bytes, not a failure.
    ASSERT_TRUE(CSafeFile::WriteFile(path, QByteArray(), &error));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// A link stays a link: the file it leads to (through a chain of links, or
// named by a dangling one) is the one written, also in a folder whose name
// is not valid UTF-8.
TEST_F(SafeFileTest, ALinkStaysALinkToTheReplacedFile) {
    const auto isLink = [](const QByteArray& path) {
        struct stat st {};
        return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
    };
    const auto contents = [](const QByteArray& path) {
        QByteArray bytes;
        fileio::ReadWholeFile(fileio::DecodeName(path), 1024, &bytes, nullptr, fileio::Reach::NameItself);
        return bytes;
    };
    for (const char* folderName : {"plain", "caf\xe9"}) {
        SCOPED_TRACE(folderName);
        const QByteArray folder = QFile::encodeName(dir.path()) + '/' + folderName;
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        ASSERT_EQ(::mkdir(folder + "/real", 0700), 0);
        const QByteArray real = folder + "/real/photo.jpg";
        ASSERT_TRUE(CSafeFile::WriteFile(fileio::DecodeName(real), "old"));
        const QByteArray link = folder + "/photo.jpg", chained = folder + "/again.jpg";
        ASSERT_EQ(::symlink("real/photo.jpg", link.constData()), 0);
        ASSERT_EQ(::symlink("photo.jpg", chained.constData()), 0);
        ASSERT_TRUE(CSafeFile::WriteFile(fileio::DecodeName(link), "new"));
        EXPECT_TRUE(isLink(link));
        EXPECT_EQ(contents(real), "new");
        ASSERT_TRUE(CSafeFile::WriteFile(fileio::DecodeName(chained), "newer"));
        EXPECT_TRUE(isLink(chained));
        EXPECT_TRUE(isLink(link));
        EXPECT_EQ(contents(real), "newer");
        const QByteArray dangling = folder + "/later.jpg";
        ASSERT_EQ(::symlink("real/later.jpg", dangling.constData()), 0);
        ASSERT_TRUE(CSafeFile::WriteFile(fileio::DecodeName(dangling), "first"));
        EXPECT_TRUE(isLink(dangling));
        EXPECT_EQ(contents(folder + "/real/later.jpg"), "first");
        QStringList written = fileio::ListFiles(fileio::DecodeName(folder + "/real"));
        written.sort();
        EXPECT_EQ(written, (QStringList{QStringLiteral("later.jpg"), QStringLiteral("photo.jpg")}));
    }
}

// In a shared folder (sticky and writable by all, as the system's temporary
// folder) the system follows a link only for its owner, or where the
// folder's owner made it. A save through another user's link there fails
// and says why, also where the link is the second of a chain or leads to a
// name not made yet, and nothing is written where it leads; the folder
// owner's links are followed as any.
TEST_F(SafeFileTest, ASaveDoesNotFollowAnotherUsersLinkInASharedFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make another user's link";
    if (ReadAll(QStringLiteral("/proc/sys/fs/protected_symlinks")).trimmed() != "1")
        GTEST_SKIP() << "the system follows any link here (fs.protected_symlinks is off)";
    constexpr uid_t kNobody = 65534;
    const auto isLink = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    };
    struct Case {
        const char* what;
        uid_t folderOwner;  // the shared folder's; the link's is nobody
        bool chained;       // reached through a link of this user's in the same folder
        bool existing;      // the end of the chain is a file already
        bool followed;
    };
    const Case cases[] = {
        {"another user's link", 0, false, true, false},
        {"another user's dangling link", 0, false, false, false},
        {"a link to another user's link", 0, true, true, false},
        {"a dangling chain through another user's link", 0, true, false, false},
        {"the folder owner's link", kNobody, false, true, true},
        {"a dangling chain through the folder owner's link", kNobody, true, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shared = Path("shared") + QString::number(++n);
        ASSERT_TRUE(QDir().mkdir(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), c.folderOwner, c.folderOwner), 0);
        const QString end = Path("end") + QString::number(n) + QStringLiteral(".jpg");
        if (c.existing) {
            ASSERT_TRUE(WriteAll(end, "kept"));
        }
        const QString theirs = shared + QStringLiteral("/theirs.jpg");
        ASSERT_TRUE(QFile::link(end, theirs));
        ASSERT_EQ(::lchown(QFile::encodeName(theirs).constData(), kNobody, kNobody), 0);
        QString named = theirs;
        if (c.chained) {
            named = shared + QStringLiteral("/ours.jpg");
            ASSERT_EQ(::symlink("theirs.jpg", QFile::encodeName(named).constData()), 0);
        }
        const QStringList links = Names(shared);

        CSafeFile file(named);
        const bool saved = file.Open() && file.write("new") == 3 && file.Commit();
        EXPECT_EQ(saved, c.followed) << file.ErrorText().toStdString();
        EXPECT_EQ(ReadAll(end), c.followed ? "new" : c.existing ? "kept" : "");
        EXPECT_EQ(QFileInfo::exists(end), c.followed || c.existing);
        EXPECT_TRUE(isLink(named));
        EXPECT_TRUE(isLink(theirs));
        EXPECT_EQ(Names(shared), links);
        if (!c.followed) {
            EXPECT_EQ(file.ErrorNumber(), EACCES);
            EXPECT_TRUE(file.ErrorText().contains(QStringLiteral("shared folder and belongs to another user")))
                << file.ErrorText().toStdString();
        }
    }
}

TEST_F(SafeFileTest, UncommittedWritesLeaveTheOldFile) {
    const QString path = Path("cache.brw");
    ASSERT_TRUE(WriteAll(path, "old content"));
    {
        CSafeFile file(path);
        ASSERT_TRUE(file.Open());
        file.write("half of the new");
    }
    CSafeFile cancelled(path);
    ASSERT_TRUE(cancelled.Open());
    cancelled.write("new");
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.Commit());
    EXPECT_EQ(ReadAll(path), "old content");
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("cache.brw")});
}

// What was written can be read back and patched in place before the
// commit; a patch that would make the file longer fails the whole save.
TEST_F(SafeFileTest, WrittenBytesArePatchedInPlaceButNeverPastTheEnd) {
    const QString path = Path("print.pdf");
    ASSERT_TRUE(WriteAll(path, "old content"));
    CSafeFile file(path);
    ASSERT_TRUE(file.Open());
    ASSERT_EQ(file.write("date 2026 end"), 13);
    EXPECT_EQ(file.ReadBack(5, 4), "2026");
    EXPECT_EQ(file.ReadBack(10, 100), "end");
    ASSERT_TRUE(file.Overwrite(5, "1999"));
    ASSERT_TRUE(file.Overwrite(10, "END"));
    ASSERT_TRUE(file.Commit()) << file.ErrorText().toStdString();
    EXPECT_EQ(ReadAll(path), "date 1999 END");

    CSafeFile longer(path);
    ASSERT_TRUE(longer.Open());
    ASSERT_EQ(longer.write("short"), 5);
    EXPECT_FALSE(longer.Overwrite(3, "rter"));
    EXPECT_FALSE(longer.ErrorText().isEmpty());
    EXPECT_FALSE(longer.Commit());
    EXPECT_EQ(ReadAll(path), "date 1999 END");
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("print.pdf")});
}

// A disk that fills up: every way a write can meet it fails with the
// system's reason, the earlier file stays byte for byte, and no temporary
// file is left.
TEST_F(SafeFileTest, AFullDiskFailsWithItsReasonAndKeepsTheEarlierFile) {
    constexpr qsizetype kLimit = 16 * 1024;
    const QByteArray old = Pattern(5000);
    struct Case {
        const char* what;
        std::function<bool(CSafeFile&)> write;  // false when a write already said it failed
    };
    const Case cases[] = {
        {"one write past the limit", [](CSafeFile& f) { return f.write(Pattern(3 * kLimit)) == 3 * kLimit; }},
        {"small writes, one crossing the limit",
         [](CSafeFile& f) {
             for (int i = 0; i < 40; ++i)
                 if (f.write(Pattern(1000)) != 1000) return false;
             return true;
         }},
        {"a write ending at the limit, then one more",
         [](CSafeFile& f) { return f.write(Pattern(kLimit)) == kLimit && f.write("x", 1) == 1; }},
    };
    const QString path = Path("photo.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteAll(path, old));
        CSafeFile file(path);
        bool wrote = false, committed = false;
        {
            ScopedFileSizeLimit limit(kLimit);
            ASSERT_TRUE(limit.Active());
            ASSERT_TRUE(file.Open()) << file.ErrorText().toStdString();
            wrote = c.write(file);
            committed = file.Commit();
        }
        EXPECT_FALSE(wrote);
        EXPECT_FALSE(committed);
        EXPECT_EQ(file.ErrorText(), FileTooLargeText());
        EXPECT_EQ(file.errorString(), FileTooLargeText());
        EXPECT_EQ(file.ErrorNumber(), EFBIG);
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("photo.jpg")});
    }

    // The one-call form says the same.
    QString error;
    {
        ScopedFileSizeLimit limit(kLimit);
        EXPECT_FALSE(CSafeFile::WriteFile(path, Pattern(kLimit + 1), &error));
    }
    EXPECT_EQ(error, FileTooLargeText());
    EXPECT_EQ(ReadAll(path), old);
}

TEST_F(SafeFileTest, WhatCannotBeWrittenSaysWhy) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        QString path;
        int error;
    };
    const Case cases[] = {
        {Path("missing/photo.jpg"), ENOENT},
        {Path("folder"), EISDIR},
        {QString(), ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        CSafeFile file(c.path);
        EXPECT_FALSE(file.Open());
        EXPECT_EQ(file.ErrorNumber(), c.error);
        EXPECT_EQ(file.ErrorText(), QString::fromLocal8Bit(std::strerror(c.error)));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.ErrorNumber(), c.error);
    }
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());

    // Permissions hold for everyone but root.
    if (::geteuid() == 0) return;
    const QString readOnly = Path("read-only.jpg");
    ASSERT_TRUE(WriteAll(readOnly, "kept"));
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    QString error;
    EXPECT_FALSE(CSafeFile::WriteFile(readOnly, "new", &error));
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(ReadAll(readOnly), "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("folder")).constData(), 0555), 0);
    EXPECT_FALSE(CSafeFile::WriteFile(Path("folder/new.jpg"), "new", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be written"))) << error.toStdString();
    ::chmod(QFile::encodeName(Path("folder")).constData(), 0755);
}

// A file-size limit (ulimit -f) makes the kernel send SIGXFSZ, which ends a
// process that left it as it was: the save fails with its reason instead,
// and leaves nothing behind.
TEST_F(SafeFileTest, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
    const QString path = Path("photo.jpg");
    ASSERT_TRUE(WriteAll(path, "old"));
    const auto previous = std::signal(SIGXFSZ, SIG_DFL);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QString error;
    const bool ok = CSafeFile::WriteFile(path, Pattern(100000), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, FileTooLargeText());
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("photo.jpg")});
}

// Temporaries that killed saves left beside a file go at its next save;
// a save still running, fresh files and every name that this class did not
// make stay, however much they look like its temporaries (a user's
// ".layout.qlx.tmp-backup" is the user's).
TEST_F(SafeFileTest, TheNextSaveRemovesOnlyStaleTemporariesOfItsOwnFile) {
    const QString path = Path("layout.qlx");
    ASSERT_TRUE(WriteAll(path, "old"));
    auto age = [&](const QString& name) {
        const struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        return ::utimes(QFile::encodeName(dir.filePath(name)).constData(), hourAgo) == 0;
    };
    auto temporaries = [&] {
        QStringList names = Names(dir.path()).filter(QRegularExpression(QStringLiteral("^\\.layout\\.qlx\\.tmp-")));
        names.sort();
        return names;
    };
    const QStringList users = {
        QStringLiteral(".layout.qlx.tmp-backup"),  // the user's own copies
        QStringLiteral(".layout.qlx.tmp-a1B2c3"),
        QStringLiteral(".layout.qlx.tmp-a1B2c3d4e5"),  // as long as ours, without the check
        QStringLiteral(".layout.qlx.backup"),         QStringLiteral(".other.qlx.tmp-a1B2c3"),
    };
    for (const QString& name : users) ASSERT_TRUE(WriteAll(dir.filePath(name), "the user's"));
    for (const QString& name : users) ASSERT_TRUE(age(name));
    const QStringList before = temporaries();

    // Two saves killed while writing leave their temporaries behind.
    for (int i = 0; i < 2; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CSafeFile killed(path);
            ::_exit(killed.Open() && killed.write("half") == 4 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    QStringList killed = temporaries();
    for (const QString& name : before) killed.removeOne(name);
    ASSERT_EQ(killed.size(), 2);

    // A save of the same file that is still being written, idle for long.
    CSafeFile running(path);
    ASSERT_TRUE(running.Open());
    QStringList runningTemp = temporaries();
    for (const QString& name : before + killed) runningTemp.removeOne(name);
    ASSERT_EQ(runningTemp.size(), 1);
    ASSERT_TRUE(age(runningTemp.front()));
    // One killed save's temporary is old; the other is fresh: its save may
    // still be running elsewhere.
    ASSERT_TRUE(age(killed.front()));

    ASSERT_TRUE(CSafeFile::WriteFile(path, "new"));
    QStringList expected = users + QStringList{QStringLiteral("layout.qlx"), killed.back(), runningTemp.front()};
    expected.sort();
    QStringList after = Names(dir.path());
    after.sort();
    EXPECT_EQ(after, expected);
    for (const QString& name : users) EXPECT_EQ(ReadAll(dir.filePath(name)), "the user's");
    EXPECT_EQ(running.write("newer"), 5);
    ASSERT_TRUE(running.Commit()) << running.ErrorText().toStdString();
    EXPECT_EQ(ReadAll(path), "newer");
}

// Where the name itself is meant (an export's output, a scan), a link under
// it is replaced as a link and whatever it leads to stays as it was; the
// program's own cache is written only over a plain file of this user. What
// the user named (a layout) is still reached through its link.
TEST_F(SafeFileTest, OwnFilesAreNeverWrittenThroughALink) {
    using fileio::Reach;
    for (const Reach reach : {Reach::NameItself, Reach::OwnFile}) {
        for (const NameOccupant kind : kNameOccupants) {
            SCOPED_TRACE(testing::Message() << NameOccupantName(kind) << (reach == Reach::OwnFile ? " own" : " name"));
            QTemporaryDir scratch;
            ASSERT_TRUE(scratch.isValid());
            const QString folder = scratch.filePath(QStringLiteral("out"));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + QStringLiteral("/IMG.jpg");
            const CNameOccupant occupant(kind, path, scratch.filePath(QStringLiteral("victim")));
            if (occupant.Skipped()) continue;
            ASSERT_TRUE(occupant.Built());
            // A link to a folder, like one to a file, is a name the new file takes.
            const bool link = kind == NameOccupant::LinkToFile || kind == NameOccupant::DanglingLink ||
                              kind == NameOccupant::LinkToFolder;
            const bool writes = occupant.MayBeReplaced() || (reach == Reach::NameItself && link) ||
                                (reach == Reach::NameItself && kind == NameOccupant::OtherUsersFile);
            QString error;
            EXPECT_EQ(CSafeFile::WriteFile(path, "new", &error, reach), writes) << error.toStdString();
            EXPECT_TRUE(occupant.OutsideUntouched());
            if (writes) {
                EXPECT_FALSE(QFileInfo(path).isSymLink());
                EXPECT_EQ(ReadAll(path), "new");
            } else {
                EXPECT_FALSE(error.isEmpty());
                EXPECT_TRUE(occupant.NameUnchanged());
            }
            EXPECT_EQ(Names(folder), QStringList{QStringLiteral("IMG.jpg")});
        }
    }
}

// The readers of the programs' own files open the name itself: a link is
// refused, never followed, and the own-file reader takes only this user's
// regular file.
TEST_F(SafeFileTest, OwnFilesAreNeverReadThroughALink) {
    using fileio::Reach;
    using fileio::ReadStatus;
    for (const NameOccupant kind : kNameOccupants) {
        SCOPED_TRACE(NameOccupantName(kind));
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QString path = scratch.filePath(QStringLiteral("quillane.brw"));
        const CNameOccupant occupant(kind, path, scratch.filePath(QStringLiteral("victim")));
        if (occupant.Skipped()) continue;
        ASSERT_TRUE(occupant.Built());
        for (const Reach reach : {Reach::NameItself, Reach::OwnFile}) {
            QByteArray bytes;
            const ReadStatus got = fileio::ReadWholeFile(path, 1 << 20, &bytes, nullptr, reach);
            const bool ok = occupant.MayBeReplaced() ||
                            (kind == NameOccupant::OtherUsersFile && reach == Reach::NameItself);
            EXPECT_EQ(got == ReadStatus::Ok, ok);
            if (ok) {
                EXPECT_EQ(bytes, "important\n");
            } else {
                EXPECT_TRUE(bytes.isEmpty());
            }
        }
    }
}

// A file shared with one other person by an ACL and tagged by the file
// manager keeps all of it through a save, as does one reached through a
// link: the same ACL (so the owning group does not get the mask's write
// permission), the same foreign attributes, the same mode. The new file has
// them before it takes the name. The programs' own attributes are not
// carried over: their writer writes them again.
TEST(SafeFileAttributes, ASaveKeepsTheAclAndForeignAttributesOfTheReplacedFile) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const struct {
        const char* name;
        bool acl, tags;
    } cases[] = {{"plain", false, false}, {"shared", true, false}, {"tagged", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        for (const bool viaLink : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (viaLink ? " through a link" : ""));
            const QString path = dir.filePath(QString::fromLatin1(c.name) + (viaLink ? ".jpg" : ".qlx"));
            ASSERT_TRUE(WriteAll(path, "old"));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
            if (c.acl) {
                ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, testattr::SharedWithUser(12345)));
            }
            if (c.tags) {
                ASSERT_TRUE(testattr::SetAttribute(path, "user.xdg.tags", "holiday,shared"));
                ASSERT_TRUE(testattr::SetAttribute(path, "user.xdg.comment", "For Lin \xe6\xb5\xb7"));
                ASSERT_TRUE(testattr::SetAttribute(path, "user.quillane.title", "the old file's"));
            }
            std::map<QByteArray, QByteArray> expected = testattr::Attributes(path);
            expected.erase("user.quillane.title");
            const unsigned mode = testattr::Mode(path);
            EXPECT_EQ(mode, c.acl ? 0660u : 0640u);  // the mask shows as the group's bits
            QString name = path;
            if (viaLink) {
                name = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral("-link.jpg"));
                ASSERT_TRUE(QFile::link(path, name));
            }

            CSafeFile file(name);
            ASSERT_TRUE(file.Open()) << file.ErrorText().toStdString();
            ASSERT_EQ(file.write("new"), 3);
            const QStringList temporaries = Names(dir.path()).filter(QStringLiteral(".tmp-"));
            ASSERT_EQ(temporaries.size(), 1);
            const QString temporary = dir.filePath(temporaries.front());
            EXPECT_EQ(testattr::Attributes(temporary), expected);
            EXPECT_EQ(testattr::Mode(temporary), mode);
            ASSERT_TRUE(file.Commit()) << file.ErrorText().toStdString();

            EXPECT_EQ(ReadAll(path), "new");
            EXPECT_EQ(testattr::Attributes(path), expected);
            EXPECT_EQ(testattr::Mode(path), mode);
            EXPECT_EQ(QFileInfo(name).isSymLink(), viaLink);
        }
    }
}

// The folder's default ACL is for new files: one that replaces a file
// without an ACL has none either, and a new file gets it as any file does.
TEST(SafeFileAttributes, AFoldersDefaultAclGoesToNewFilesOnly) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString old = dir.filePath(QStringLiteral("old.jpg"));
    ASSERT_TRUE(WriteAll(old, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0600), 0);
    ASSERT_TRUE(testattr::SetAttribute(dir.path(), testattr::kDefaultAcl, testattr::SharedWithUser(12345)));
    ASSERT_TRUE(CSafeFile::WriteFile(old, "new"));
    EXPECT_EQ(testattr::Attributes(old), (std::map<QByteArray, QByteArray>{}));
    EXPECT_EQ(testattr::Mode(old), 0600u);
    const QString fresh = dir.filePath(QStringLiteral("new.jpg"));
    ASSERT_TRUE(CSafeFile::WriteFile(fresh, "new"));
    EXPECT_EQ(testattr::Attributes(fresh).count(testattr::kAccessAcl), 1u);
}

// A file never grows past what its reader takes: the write that would pass
// the limit fails with the caller's reason and the old file stays.
TEST_F(SafeFileTest, ASizeLimitFailsTheWriteThatPassesIt) {
    const QString path = Path("layout.qlx");
    ASSERT_TRUE(WriteAll(path, "old"));
    CSafeFile file(path);
    file.SetSizeLimit(10, QStringLiteral("too large to open again"));
    ASSERT_TRUE(file.Open());
    EXPECT_EQ(file.write("0123456789"), 10);
    EXPECT_EQ(file.write("x"), -1);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.ErrorText(), QStringLiteral("too large to open again"));
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("layout.qlx")});
}

}  // namespace

namespace {

constexpr uid_t kAlice = 2001;
constexpr uid_t kBob = 2002;

// Bob, in a child process, watches `folder` and opens every file that
// appears in it, for writing where he may (and then writes into it), else
// for reading. Stop() says how many he got hold of.
class COtherUserWatcher {
public:
    COtherUserWatcher(const QString& folder, uid_t uid) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_stop) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(m_stop[1]);
            ::_exit(Watch(QFile::encodeName(folder), uid, ready[1], m_stop[0]));
        }
        ::close(ready[1]);
        ::close(m_stop[0]);
        char c = 0;
        m_ready = m_pid > 0 && ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    bool Ready() const { return m_ready; }
    int Stop() {
        ::close(m_stop[1]);
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, 0) != m_pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

private:
    static int Watch(const QByteArray& folder, uid_t uid, int ready, int stop) {
        if (!testuser::Become(uid, uid)) return 126;
        const int watch = ::inotify_init1(IN_CLOEXEC);
        const int dirfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
        if (watch < 0 || dirfd < 0 || ::inotify_add_watch(watch, folder.constData(), IN_CREATE) < 0) return 126;
        if (::write(ready, "r", 1) != 1) return 126;
        int got = 0;
        alignas(inotify_event) char events[4096];
        for (;;) {
            pollfd fds[] = {{watch, POLLIN, 0}, {stop, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return std::min(got, 125);
            const ssize_t n = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                if (e->len == 0) continue;
                int fd = ::openat(dirfd, e->name, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
                if (fd >= 0 && ::write(fd, "INJECTED", 8) < 0) ::close(fd);
                if (fd < 0) fd = ::openat(dirfd, e->name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
                if (fd >= 0) {
                    ++got;
                    ::close(fd);
                }
            }
        }
    }

    pid_t m_pid = -1;
    int m_stop[2] = {-1, -1};
    bool m_ready = false;
};

// Root saves a file only its owner may open, again and again, with no
// file-creation mask at all, while another user watches the folder: he
// never gets hold of what is written, not even for the moment before the
// temporary has the old file's permissions.
TEST(SafeFileOtherUsers, AnotherUserNeverOpensWhatReplacesAFileHeCannotOpen) {
    if (!testuser::CanSwitchUsers()) GTEST_SKIP() << "only root can play another user";
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/safefile-users-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QString path = dir.filePath(QStringLiteral("secret.jpg"));
    ASSERT_TRUE(WriteAll(path, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);

    COtherUserWatcher bob(dir.path(), kBob);
    ASSERT_TRUE(bob.Ready());
    const mode_t mask = ::umask(0);
    QByteArray last;
    for (int i = 0; i < 300; ++i) {
        last = Pattern(1000 + i);
        if (!CSafeFile::WriteFile(path, last)) break;
    }
    ::umask(mask);
    EXPECT_EQ(bob.Stop(), 0);
    EXPECT_EQ(ReadAll(path), last);
    EXPECT_EQ(testattr::Mode(path), 0600u);
}

// Files a new file cannot take the place of are written in place: Alice's
// layout that she shares with Bob through its ACL, saved by Bob (a new file
// would be his, and his group's), and a file with a second name (the new
// file would leave the old content under the other name). Each keeps its
// inode, owner, group, mode, ACL and foreign attributes; every name shows
// the new content; its own attributes are the ones given; nothing stays
// beside it, nor open.
TEST(SafeFileInPlace, AFileThatCannotBeReplacedIsRewrittenInPlace) {
    QTemporaryDir dir(testuser::ReachableRoot(testattr::TempRoot()) + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const struct {
        const char* name;
        bool bobSaves, secondName;
        qsizetype newSize;
    } cases[] = {
        {"shared.qlx", true, false, 100000}, {"linked.qlx", false, true, 100000}, {"shrunk.qlx", false, true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bobSaves && !testuser::CanSwitchUsers()) continue;
        const QString path = dir.filePath(QLatin1String(c.name));
        const QString other = path + QStringLiteral(".other");
        ASSERT_TRUE(WriteAll(path, Pattern(3000)));
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::chmod(native.constData(), 0640), 0);
        if (c.bobSaves) {
            ASSERT_EQ(::chown(native.constData(), kAlice, kAlice), 0);
            ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, testattr::SharedWithUser(kBob)));
        }
        if (c.secondName) {
            ASSERT_EQ(::link(native.constData(), QFile::encodeName(other).constData()), 0);
        }
        ASSERT_TRUE(testattr::SetAttribute(path, "user.xdg.tags", "album"));
        ASSERT_TRUE(testattr::SetAttribute(path, "user.quillane.title", "the old one"));
        std::map<QByteArray, QByteArray> expected = testattr::Attributes(path);
        expected.erase("user.quillane.title");
        expected["user.quillane.revision"] = "2";
        struct stat before {};
        ASSERT_EQ(::stat(native.constData(), &before), 0);

        const QByteArray content = Pattern(c.newSize).toUpper();
        // Nothing the save held (the file, its folder, the copy) stays open
        // in the process that saved.
        const auto openFiles = [] {
            return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System).size();
        };
        const auto save = [&] {
            const qsizetype opened = openFiles();
            const int saved = [&] {
                CSafeFile file(path);
                if (!file.Open()) return 1;
                if (file.SetOwnAttribute("user.quillane.revision", "2") != 0) return 2;
                if (file.write(content) != content.size()) return 3;
                return file.Commit() ? 0 : 4;
            }();
            return saved == 0 && openFiles() != opened ? 5 : saved;
        };
        EXPECT_EQ(c.bobSaves ? testuser::RunAs(kBob, kBob, 002, save) : save(), 0);

        struct stat after {};
        ASSERT_EQ(::stat(native.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(ReadAll(path), content);
        if (c.secondName) {
            EXPECT_EQ(ReadAll(other), content);
        }
        EXPECT_EQ(testattr::Attributes(path), expected);
        EXPECT_EQ(Names(dir.path()).filter(QLatin1String(c.name)).size(), c.secondName ? 2 : 1);
    }
}

// A file that Bob may write but not read (its group's write bit) cannot be
// rewritten with a copy of its old content kept: the save is refused in
// words and the file stays Alice's as it was.
TEST(SafeFileOtherUsers, AFileAnotherUserMayWriteButNotReadIsLeftAsItWas) {
    if (!testuser::CanSwitchUsers()) GTEST_SKIP() << "only root can play another user";
    QTemporaryDir dir(testuser::ReachableRoot(testattr::TempRoot()) + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(QStringLiteral("drop.qlx"));
    ASSERT_TRUE(WriteAll(path, "Alice's"));
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chown(native.constData(), kAlice, kBob), 0);
    ASSERT_EQ(::chmod(native.constData(), 0620), 0);
    EXPECT_EQ(testuser::RunAs(kBob, kBob, 002,
                              [&] {
                                  CSafeFile file(path);
                                  if (file.Open()) return 1;
                                  return file.ErrorText().contains(QStringLiteral("belongs to another user")) ? 0 : 2;
                              }),
              0);
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kAlice);
    EXPECT_EQ(ReadAll(path), "Alice's");
    EXPECT_EQ(Names(dir.path()), QStringList{QStringLiteral("drop.qlx")});
}

// A rewrite in place that fails (the file-size limit here, as a disk that
// fills up) puts the old content and own attributes back and says why.
TEST(SafeFileInPlace, AFailedRewriteInPlaceLeavesTheOldFile) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    const QByteArray old = Pattern(3000);
    ASSERT_TRUE(WriteLinked(path, old));
    ASSERT_TRUE(testattr::SetAttribute(path, "user.quillane.title", "the old one"));
    const std::map<QByteArray, QByteArray> attributes = testattr::Attributes(path);

    CSafeFile file(path);
    ASSERT_TRUE(file.Open()) << file.ErrorText().toStdString();
    ASSERT_EQ(file.SetOwnAttribute("user.quillane.revision", "2"), 0);
    ASSERT_EQ(file.write(Pattern(100000)), 100000);
    {
        ScopedFileSizeLimit limit(50000);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(file.ErrorText(), FileTooLargeText());
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(testattr::Attributes(path), attributes);
    EXPECT_EQ(Names(dir.path()).size(), 2);
}

// The programs' own attributes go onto the temporary before it takes the
// name: a save killed in between leaves the old file with its old ones; a
// completed one leaves the new file with the new ones only. One that the
// file system cannot hold is refused with the system's error and does not
// fail the save by itself.
TEST(SafeFileAttributes, OwnAttributesTakeTheNameTogetherWithTheContents) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString path = dir.filePath(QStringLiteral("album.qlx"));
    ASSERT_TRUE(WriteAll(path, "old"));
    ASSERT_TRUE(testattr::SetAttribute(path, "user.xdg.tags", "album"));
    ASSERT_TRUE(testattr::SetAttribute(path, "user.quillane.title", "old title"));
    ASSERT_TRUE(testattr::SetAttribute(path, "user.quillane.comments", "old comments"));
    const std::map<QByteArray, QByteArray> old = testattr::Attributes(path);

    const pid_t pid = ::fork();
    if (pid == 0) {
        CSafeFile file(path);
        if (file.Open() && file.SetOwnAttribute("user.quillane.title", "new title") == 0) {
            file.write("new");
            ::raise(SIGKILL);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(testattr::Attributes(path), old);
    const QStringList left = Names(dir.path()).filter(QStringLiteral(".tmp-"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(testattr::Attributes(dir.filePath(left.front())).at("user.quillane.title"), "new title");

    CSafeFile file(path);
    ASSERT_TRUE(file.Open()) << file.ErrorText().toStdString();
    EXPECT_EQ(file.SetOwnAttribute("user.quillane.comments", QByteArray(70000, 'c')), E2BIG);
    EXPECT_EQ(file.SetOwnAttribute("user.xdg.tags", "not ours"), EINVAL);
    EXPECT_EQ(file.SetOwnAttribute("user.quillane.title", "new title"), 0);
    ASSERT_EQ(file.write("new"), 3);
    ASSERT_TRUE(file.Commit()) << file.ErrorText().toStdString();
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(testattr::Attributes(path),
              (std::map<QByteArray, QByteArray>{{"user.quillane.title", "new title"}, {"user.xdg.tags", "album"}}));
}

// Rewrites in place that are cut off or fail part-way. A test stops the
// writer at a chosen write into the file (a killed save) or fails the
// writes and truncations it chooses (a disk that fills up, a device that
// fails), with the writes into the file made 1000 bytes each.
int g_killAtWrite = 0;
QString g_outsideWriter;

int KillAtWrite(safefile_testing::Step step, int count) {
    if (step == safefile_testing::Step::TargetWrite && count == g_killAtWrite) ::raise(SIGKILL);
    return 0;
}

int DiskFailsAfterOneWrite(safefile_testing::Step step, int count) {
    return step == safefile_testing::Step::TargetTruncate              ? EIO
           : step == safefile_testing::Step::TargetWrite && count >= 2 ? ENOSPC
                                                                       : 0;
}

int OutsideProgramWrites(safefile_testing::Step step, int) {
    if (step == safefile_testing::Step::TargetTruncate) {
        QFile f(g_outsideWriter);
        if (f.open(QIODevice::ReadWrite)) f.write("OUTSIDE");
    }
    return 0;
}

class CInPlaceHooks {
public:
    explicit CInPlaceHooks(int (*step)(safefile_testing::Step, int), int lockWaitMs = 2000) {
        safefile_testing::SetHooks({step, 1000, lockWaitMs});
    }
    ~CInPlaceHooks() { safefile_testing::SetHooks({}); }
    CInPlaceHooks(const CInPlaceHooks&) = delete;
    CInPlaceHooks& operator=(const CInPlaceHooks&) = delete;
};

// Saves `content` over `path` with the own attribute title `title`; 0, or
// which step failed.
int SaveWithTitle(const QString& path, const QByteArray& content, const QByteArray& title, QString* notice = nullptr,
                  QString* error = nullptr) {
    CSafeFile file(path);
    const int failed = !file.Open()                                              ? 1
                       : file.SetOwnAttribute("user.quillane.title", title) != 0 ? 2
                       : file.write(content) != content.size()                   ? 3
                       : !file.Commit()                                          ? 4
                                                                                 : 0;
    if (notice) *notice = file.TakeNotice();
    if (error) *error = file.ErrorText();
    return failed;
}

// Every file in `folder` as last written an hour ago: the save that left
// them is long over.
void AgeFiles(const QString& folder) {
    const timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& name : Names(folder))
        ::utimensat(AT_FDCWD, QFile::encodeName(folder + QLatin1Char('/') + name).constData(), hourAgo,
                    AT_SYMLINK_NOFOLLOW);
}

// The entries of an access ACL, (tag, permissions, id) each.
std::vector<std::tuple<int, int, uint32_t>> AclEntries(const QString& path) {
    const QByteArray acl = fileattr::AttributeValue(QFile::encodeName(path), testattr::kAccessAcl).value_or("");
    std::vector<std::tuple<int, int, uint32_t>> entries;
    for (qsizetype at = 4; at + 8 <= acl.size(); at += 8) {
        const auto* p = reinterpret_cast<const uchar*>(acl.constData() + at);
        entries.emplace_back(p[0] | p[1] << 8, p[2] | p[3] << 8, p[4] | p[5] << 8 | p[6] << 16 | uint32_t(p[7]) << 24);
    }
    return entries;
}

constexpr uid_t kCarol = 2003;

// Saves `content` over `path` with the title "new title" in a child that
// is killed before the `count`th step `step`; whether it was.
int g_killStep = 0, g_killCount = 0;
int KillAtStep(safefile_testing::Step step, int count) {
    if (int(step) == g_killStep && count == g_killCount) ::raise(SIGKILL);
    return 0;
}

bool SaveKilledAt(const QString& path, const QByteArray& content, safefile_testing::Step step, int count) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        g_killStep = int(step);
        g_killCount = count;
        CInPlaceHooks hooks(KillAtStep);
        ::_exit(SaveWithTitle(path, content, "new title"));
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status);
}

// Bob saves Alice's layout that she shares with him (and keeps from Carol
// by an entry of its own), and is killed at his second write into it: the
// file is torn. The copy of its old content is beside it under its backup
// name, for Bob and Alice alone: its maker's, with an ACL entry for Alice
// and nothing for the group or others, so Carol reads it neither as
// herself nor as one of the file's group. The next open (by Alice) writes
// nothing back: it tells her, as a note that says so, whose copy it is,
// where, that she can read it, and how to put it back by hand. She does,
// and her next save removes the temporary Bob's killed save left in her
// folder, and nothing else.
TEST(SafeFileOtherUsers, AKilledRewriteInPlaceKeepsTheOldContentForTheOwnerAlone) {
    if (!testuser::CanSwitchUsers()) GTEST_SKIP() << "only root can play another user";
    QTemporaryDir dir(testuser::ReachableRoot(testattr::TempRoot()) + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::chown(folder.constData(), kAlice, kAlice), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    const QString path = dir.filePath(QStringLiteral("shared.qlx"));
    const QString copy = path + QLatin1Char('~');
    const QByteArray native = QFile::encodeName(path);
    const QByteArray old = Pattern(3000);
    ASSERT_TRUE(WriteAll(path, old));
    ASSERT_EQ(::chown(native.constData(), kAlice, kCarol), 0);
    // u::rw, u:bob:rw, u:carol:---, g::r, m::rw, o::r
    QByteArray acl("\x02\0\0\0", 4);
    for (const auto& [tag, perm, id] : std::vector<std::tuple<int, int, uint32_t>>{
             {1, 6, ~0u}, {2, 6, kBob}, {2, 0, kCarol}, {4, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}})
        for (const uint32_t v : {uint32_t(tag) | uint32_t(perm) << 16, id})
            for (int i = 0; i < 4; ++i) acl += char((v >> (8 * i)) & 0xff);
    ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, acl));
    ASSERT_TRUE(testattr::SetAttribute(path, "user.quillane.title", "old title"));

    const QByteArray content = Pattern(2500).toUpper();
    g_killAtWrite = 2;
    EXPECT_EQ(testuser::RunAs(kBob, kBob, 0,
                              [&] {
                                  CInPlaceHooks hooks(KillAtWrite);
                                  return SaveWithTitle(path, content, "new title");
                              }),
              -1);
    const QByteArray torn = ReadAll(path);
    EXPECT_NE(torn, old);
    EXPECT_NE(torn, content);
    EXPECT_EQ(ReadAll(copy), old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kBob);
    EXPECT_EQ(st.st_mode & 07707, 0600u);
    EXPECT_EQ(AclEntries(copy), (std::vector<std::tuple<int, int, uint32_t>>{
                                    {1, 6, ~0u}, {2, 4, kAlice}, {4, 0, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}}));
    EXPECT_EQ(testuser::RunAs(kAlice, kAlice, 022, [&] { return ReadAll(copy) == old ? 0 : 1; }), 0);
    // Carol, kept out by her own entry, and a user of the file's group, who
    // may read the file itself.
    for (const uid_t user : {kCarol, kCarol + 1})
        EXPECT_EQ(testuser::RunAs(user, kCarol, 022,
                                  [&] {
                                      QFile f(copy);
                                      return f.open(QIODevice::ReadOnly) ? 1 : 0;
                                  }),
                  0)
            << user;
    EXPECT_EQ(Names(dir.path()).filter(QStringLiteral(".tmp-")).size(), 1);

    AgeFiles(dir.path());
    const auto told = [&](const char* words) {
        return testuser::RunAs(kAlice, kAlice, 022, [&] {
            const QString text = fileio::TellCutOffSaves(path);
            return text.contains(QLatin1String(words)) && !text.contains(QStringLiteral("damaged")) ? 0 : 1;
        });
    };
    EXPECT_EQ(told("A note on this file says that a save of it by "), 0);
    EXPECT_EQ(told("the old content may be kept in \""), 0);
    EXPECT_EQ(told("shared.qlx~\". You can read that file. To put the old content back"), 0);
    // A user of the file's group, who may read the file, is told that he
    // cannot read the copy.
    EXPECT_EQ(testuser::RunAs(
                  kCarol + 1, kCarol, 022,
                  [&] {
                      return fileio::TellCutOffSaves(path).contains(QStringLiteral("You cannot read that file.")) ? 0
                                                                                                                  : 1;
                  }),
              0);
    EXPECT_EQ(ReadAll(path), torn);
    // Put back by hand, then saved: only the temporary goes.
    EXPECT_EQ(testuser::RunAs(kAlice, kAlice, 022, [&] { return WriteAll(path, ReadAll(copy)) ? 0 : 1; }), 0);
    EXPECT_EQ(testuser::RunAs(kAlice, kAlice, 022, [&] { return SaveWithTitle(path, content, "new title"); }), 0);
    EXPECT_EQ(ReadAll(path), content);
    EXPECT_EQ(ReadAll(copy), old);
    EXPECT_EQ(Names(dir.path()), (QStringList{QStringLiteral("shared.qlx"), QStringLiteral("shared.qlx~")}));
}

// The copy of the old content is no temporary: where a killed save's file
// was written to since, a later save, long after, tells about it, leaves
// it where it is and keeps the note's line about it; it removes only the
// left-over temporary and what it made itself. Once the copy is deleted,
// the next save drops that line.
TEST(SafeFileCutOffSaves, TheCopyOfAnInterruptedSaveOutlivesLaterSaves) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    const QString copy = path + QLatin1Char('~');
    const QByteArray old = Pattern(3000);
    ASSERT_TRUE(WriteLinked(path, old));
    ASSERT_TRUE(SaveKilledAt(path, Pattern(2000).toUpper(), safefile_testing::Step::TargetWrite, 2));
    ASSERT_EQ(ReadAll(copy), old);
    {
        QFile edited(path);
        ASSERT_TRUE(edited.open(QIODevice::ReadWrite | QIODevice::Append));
        ASSERT_EQ(edited.write("by hand"), 7);
    }
    AgeFiles(dir.path());

    QString notice;
    ASSERT_EQ(SaveWithTitle(path, "saved again", "again", &notice), 0);
    EXPECT_TRUE(notice.contains(QStringLiteral("linked.qlx~"))) << notice.toStdString();
    EXPECT_EQ(ReadAll(path), "saved again");
    EXPECT_EQ(ReadAll(copy), old);
    EXPECT_EQ(Names(dir.path()), (QStringList{QStringLiteral("linked.qlx"), QStringLiteral("linked.qlx.other"),
                                              QStringLiteral("linked.qlx~")}));
    EXPECT_TRUE(fileio::TellCutOffSaves(path).contains(QStringLiteral("linked.qlx~")));
    // Deleted by hand, it is not told any more, and the next save drops
    // its line.
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(fileio::TellCutOffSaves(path), QString());
    EXPECT_TRUE(testattr::Attributes(path).count(fileio::kSaveNoteAttribute));
    ASSERT_EQ(SaveWithTitle(path, "clean", "clean"), 0);
    EXPECT_FALSE(testattr::Attributes(path).count(fileio::kSaveNoteAttribute));
}

// A rewrite whose write-back fails too (the disk full from the second
// write on, every truncation failing) says both that and that the file is
// damaged, and names the copy; the next open tells where the copy is (the
// folder as it is, without the link it was reached through) and leaves
// the file as it is.
TEST(SafeFileInPlace, ARewriteThatCannotWriteBackSaysTheFileIsDamaged) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString real = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/real");
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(QStringLiteral("real"), dir.filePath(QStringLiteral("via"))));
    const QString path = dir.filePath(QStringLiteral("via/linked.qlx"));
    const QByteArray old = Pattern(3000);
    ASSERT_TRUE(WriteLinked(path, old));
    ASSERT_TRUE(testattr::SetAttribute(path, "user.quillane.title", "old title"));
    QString error;
    {
        CInPlaceHooks hooks(DiskFailsAfterOneWrite);
        EXPECT_EQ(SaveWithTitle(path, Pattern(5000).toUpper(), "new title", nullptr, &error), 4);
    }
    EXPECT_TRUE(error.startsWith(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("is damaged"))) << error.toStdString();
    EXPECT_TRUE(error.contains(real + QStringLiteral("/linked.qlx~"))) << error.toStdString();
    EXPECT_EQ(ReadAll(path + QLatin1Char('~')), old);
    const QByteArray damaged = ReadAll(path);
    EXPECT_NE(damaged, old);

    const QString told = fileio::TellCutOffSaves(path);
    EXPECT_TRUE(told.contains(QStringLiteral("kept in \"") + real + QStringLiteral("/linked.qlx~\"")))
        << told.toStdString();
    EXPECT_EQ(ReadAll(path), damaged);
    EXPECT_EQ(Names(real), (QStringList{QStringLiteral("linked.qlx"), QStringLiteral("linked.qlx.other"),
                                        QStringLiteral("linked.qlx~")}));
}

// A property that the file itself has no attribute room for (its other
// attributes fill ext4's one block) is refused in the words the ordinary
// road uses, and the file keeps its old content.
TEST(SafeFileAttributes, APropertyWithoutRoomInTheFileIsRefusedInWords) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    ASSERT_TRUE(WriteLinked(path, "old"));
    ASSERT_TRUE(testattr::SetAttribute(path, "user.xdg.comment", QByteArray(2500, 'x')));
    if (testattr::SetAttribute(path, "user.probe", QByteArray(2500, 'p'))) {
        GTEST_SKIP() << "this file system keeps more than one block of attributes";
    }
    QString error;
    EXPECT_EQ(SaveWithTitle(path, "new", QByteArray(2500, 't'), nullptr, &error), 4);
    EXPECT_EQ(error, fileattr::RefusalText(ENOSPC, path));
    EXPECT_TRUE(error.contains(QStringLiteral("document properties"))) << error.toStdString();
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Names(dir.path()), (QStringList{QStringLiteral("linked.qlx"), QStringLiteral("linked.qlx.other")}));
}

// Rewrites in place take turns: one waits for another's lock, then says
// that another program holds a lock on the file. A save that renames a new
// file over the name takes no lock, so a lock held on a descriptor opened
// only for reading (all that a user who may only read the file can take)
// does not stop it. A program that writes into the file without the lock
// while it is rewritten is noticed, and the copy of the old content stays
// for the user, named in words.
TEST(SafeFileInPlace, RewritesTakeTurnsAReadersLockStopsNoSaveAndOutsideWritesAreNoticed) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "in place" : "replaced");
        const QString path = dir.filePath(linked ? QStringLiteral("linked.qlx") : QStringLiteral("plain.qlx"));
        ASSERT_TRUE(linked ? WriteLinked(path, "old") : WriteAll(path, "old"));
        const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        QString error;
        {
            CInPlaceHooks hooks(nullptr, 0);
            EXPECT_EQ(SaveWithTitle(path, "new", "new", nullptr, &error), linked ? 4 : 0) << error.toStdString();
        }
        ::close(held);
        if (linked) {
            EXPECT_TRUE(error.contains(QStringLiteral("Another program holds a lock on the file")))
                << error.toStdString();
        }
        EXPECT_EQ(ReadAll(path), linked ? "old" : "new");
    }

    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    g_outsideWriter = path;
    QString error;
    {
        CInPlaceHooks hooks(OutsideProgramWrites);
        EXPECT_EQ(SaveWithTitle(path, Pattern(2000), "new", nullptr, &error), 4);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("Another program wrote into the file"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("linked.qlx~"))) << error.toStdString();
    EXPECT_EQ(ReadAll(path + QLatin1Char('~')), "old");
    // The save said where the copy is; the note keeps no line of it.
    EXPECT_EQ(fileio::TellCutOffSaves(path), QString());
    EXPECT_FALSE(testattr::Attributes(path).count(fileio::kSaveNoteAttribute));
}

// Two saves of one file, the second in place under the lock while the
// first (the file's owner, say) renames a new file over the name: after
// the lock is taken, after the rewrite, or every time. The rewrite lands
// in the name, or fails in words and leaves the other save's file; either
// way it never says it saved into a file that no name leads to, and it
// leaves no copy behind.
QString g_renamedOver;
int g_renameAt = 0;  // the step at which the other save renames
bool g_renameAlways = false;
int OtherSaveRenamesOver(safefile_testing::Step step, int count) {
    if (int(step) == g_renameAt && (count == 1 || g_renameAlways)) {
        const QString temp = g_renamedOver + QStringLiteral(".theirs");
        if (WriteAll(temp, "the other save")) ::rename(QFile::encodeName(temp), QFile::encodeName(g_renamedOver));
    }
    return 0;
}

TEST(SafeFileInPlace, ARewriteWhoseNameIsRenamedOverStartsOverOrFailsInWords) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    using safefile_testing::Step;
    const struct {
        const char* name;
        Step step;
        bool always;
    } cases[] = {{"after the lock", Step::Locked, false},
                 {"after the rewrite", Step::Rewritten, false},
                 {"every time", Step::Locked, true}};
    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    g_renamedOver = path;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path + QStringLiteral(".other"));
        ASSERT_TRUE(WriteLinked(path, Pattern(3000)));
        g_renameAt = int(c.step);
        g_renameAlways = c.always;
        QString error;
        const QByteArray content = Pattern(4000).toUpper();
        int saved = 0;
        {
            CInPlaceHooks hooks(OtherSaveRenamesOver);
            saved = SaveWithTitle(path, content, "new", nullptr, &error);
        }
        if (c.always) {
            EXPECT_EQ(saved, 4);
            EXPECT_TRUE(error.contains(QStringLiteral("replaced again and again"))) << error.toStdString();
            EXPECT_EQ(ReadAll(path), "the other save");
        } else {
            EXPECT_EQ(saved, 0) << error.toStdString();
            EXPECT_EQ(ReadAll(path), content);
        }
        EXPECT_EQ(Names(dir.path()), (QStringList{QStringLiteral("linked.qlx"), QStringLiteral("linked.qlx.other")}));
        EXPECT_EQ(fileio::TellCutOffSaves(path), QString());
    }
}

// Whoever may change the folder swaps the name for a symbolic link while
// a rewrite in place of the file runs: Alice, in a child process of her
// own, whenever a save's hook asks (a byte down one pipe), renames the
// file to "<name>.moved" and puts a link to `victim` under its name (a
// symbolic link, or a hard link where the system lets her make one), then
// says she has (a byte up the other).
int g_swapAsk[2] = {-1, -1}, g_swapDone[2] = {-1, -1};
int g_swapAt = 0;  // the step at which she swaps
int SwapAtStep(safefile_testing::Step step, int count) {
    char c = 's';
    if (int(step) == g_swapAt && count == 1 && ::write(g_swapAsk[1], &c, 1) == 1) {
        [[maybe_unused]] const ssize_t done = ::read(g_swapDone[0], &c, 1);
    }
    return 0;
}

pid_t StartSwapper(uid_t uid, const QString& name, const QString& victim, bool hardLink) {
    if (::pipe2(g_swapAsk, O_CLOEXEC) != 0 || ::pipe2(g_swapDone, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(g_swapAsk[1]);
        ::close(g_swapDone[0]);
        if (!testuser::Become(uid, uid)) ::_exit(1);
        const QByteArray native = QFile::encodeName(name);
        char c = 0;
        while (::read(g_swapAsk[0], &c, 1) == 1) {
            if (::rename(native.constData(), (native + ".moved").constData()) != 0 ||
                (hardLink ? ::link(QFile::encodeName(victim).constData(), native.constData())
                          : ::symlink(QFile::encodeName(victim).constData(), native.constData())) != 0 ||
                ::write(g_swapDone[1], "d", 1) != 1)
                ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(g_swapAsk[0]);
    ::close(g_swapDone[1]);
    return pid;
}

// Whether the swapper ended as it should once no save asks any more.
bool StopSwapper(pid_t pid) {
    ::close(g_swapAsk[1]);
    ::close(g_swapDone[0]);
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Bob saves Alice's layout that she shares with him, and root her picture
// with two names, both in place; after the save's lock or after its
// rewrite, Alice swaps the name for a link to a file of the saver's that
// only he may read. The save that starts over never follows that link: it
// fails in words, and the saver's file keeps its content and attributes,
// with no copy of it made anywhere. A hard link to his file (root makes it
// here, as Alice could where fs.protected_hardlinks is off) is another
// owner's file under the name, and fails the same way.
TEST(SafeFileOtherUsers, ARewriteThatStartsOverNeverFollowsALinkPutUnderTheName) {
    if (!testuser::CanSwitchUsers()) GTEST_SKIP() << "only root can play another user";
    QTemporaryDir dir(testuser::ReachableRoot(testattr::TempRoot()) + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString albums = dir.filePath(QStringLiteral("alice"));
    const QString bobs = dir.filePath(QStringLiteral("bob"));
    const QString roots = dir.filePath(QStringLiteral("root"));
    for (const auto& [folder, owner, mode] :
         {std::tuple{albums, kAlice, 0755}, std::tuple{bobs, kBob, 0700}, std::tuple{roots, uid_t(0), 0700}}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), owner, owner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
    }
    using safefile_testing::Step;
    const struct {
        const char* name;
        uid_t saver;
        Step step;
        bool hardLink;
    } cases[] = {{"Bob, after the lock", kBob, Step::Locked, false},
                 {"Bob, after the rewrite", kBob, Step::Rewritten, false},
                 {"root, after the lock", 0, Step::Locked, false},
                 {"root, after the rewrite", 0, Step::Rewritten, false},
                 {"Bob, a hard link after the lock", kBob, Step::Locked, true}};
    const QString path = albums + QStringLiteral("/doc.png");
    const QByteArray old = Pattern(3000);
    const QByteArray content = Pattern(4000).toUpper();
    const QByteArray secret = "nobody else's";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : Names(albums)) QFile::remove(albums + QLatin1Char('/') + name);
        const QByteArray native = QFile::encodeName(path);
        ASSERT_TRUE(WriteAll(path, old));
        ASSERT_EQ(::chown(native.constData(), kAlice, kAlice), 0);
        if (c.saver == kBob) {
            ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, testattr::SharedWithUser(kBob)));
        } else {
            ASSERT_EQ(::link(native.constData(), (native + ".other").constData()), 0);
        }
        const QString victim = c.saver == kBob ? bobs + QStringLiteral("/secret.txt")
                                               : roots + QStringLiteral("/secret");
        ASSERT_TRUE(WriteAll(victim, secret));
        ASSERT_EQ(::chown(QFile::encodeName(victim).constData(), c.saver, c.saver), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        const std::map<QByteArray, QByteArray> attributes = testattr::Attributes(victim);

        g_swapAt = int(c.step);
        const pid_t alice = StartSwapper(c.hardLink ? 0 : kAlice, path, victim, c.hardLink);
        ASSERT_GT(alice, 0);
        const int saved = testuser::RunAs(c.saver, c.saver, 022, [&] {
            qputenv("XDG_STATE_HOME", QFile::encodeName(bobs + QStringLiteral("/state")));
            CInPlaceHooks hooks(SwapAtStep);
            QString error;
            const int failed = SaveWithTitle(path, content, "new", nullptr, &error);
            const QString why = c.hardLink ? QStringLiteral("another owner") : QStringLiteral("It is a symbolic link");
            return failed == 4 && error.contains(why) ? 0 : 10 + failed;
        });
        EXPECT_TRUE(StopSwapper(alice));
        EXPECT_EQ(saved, 0);
        EXPECT_EQ(ReadAll(victim), secret);
        EXPECT_EQ(testattr::Attributes(victim), attributes);
        EXPECT_EQ(QFileInfo(path).isSymLink(), !c.hardLink);
        // What the save held, under the name Alice gave it: its rewrite (if
        // it came to that), and no note.
        const QString moved = path + QStringLiteral(".moved");
        EXPECT_EQ(ReadAll(moved), c.step == Step::Locked ? old : content);
        EXPECT_FALSE(testattr::Attributes(moved).count(fileio::kSaveNoteAttribute));
        QStringList left;
        for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString name = it.next();
            if (name.endsWith(QLatin1Char('~')) || name.contains(QStringLiteral(".tmp-"))) left << name;
        }
        EXPECT_EQ(left, QStringList());
    }
}

// Bob may write Alice's file (its ACL) but not her folder: the rewrite's
// temporary and copy go to his state folder. Where that cannot be made
// either, the save says which folders cannot be written.
TEST(SafeFileOtherUsers, AFileInAFolderThatCannotBeWrittenIsRewrittenFromTheStateFolder) {
    if (!testuser::CanSwitchUsers()) GTEST_SKIP() << "only root can play another user";
    QTemporaryDir dir(testuser::ReachableRoot(testattr::TempRoot()) + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString home = dir.filePath(QStringLiteral("bob"));
    const QString albums = dir.filePath(QStringLiteral("alice"));
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(albums));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), kBob, kBob), 0);
    ASSERT_EQ(::chown(QFile::encodeName(albums).constData(), kAlice, kAlice), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(albums).constData(), 0755), 0);
    const QString path = albums + QStringLiteral("/shared.qlx");
    ASSERT_TRUE(WriteAll(path, Pattern(3000)));
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chown(native.constData(), kAlice, kAlice), 0);
    ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, testattr::SharedWithUser(kBob)));
    struct stat before {};
    ASSERT_EQ(::stat(native.constData(), &before), 0);

    // A save killed while it keeps the old content leaves its temporaries
    // in Bob's state folder, which only he may enter; his next save
    // sweeps them.
    const QByteArray content = Pattern(4000).toUpper();
    g_killAtWrite = 2;
    EXPECT_EQ(testuser::RunAs(kBob, kBob, 0,
                              [&] {
                                  qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/state")));
                                  CInPlaceHooks hooks([](safefile_testing::Step step, int count) {
                                      if (step == safefile_testing::Step::CopyWrite && count == 2) ::raise(SIGKILL);
                                      return 0;
                                  });
                                  return SaveWithTitle(path, content, "new");
                              }),
              -1);
    qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/state")));
    const QString saves = fileio::InPlaceStateFolder();
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(Names(saves).size(), 2);
    for (const QString& made : {home + QStringLiteral("/state"), QFileInfo(saves).path(), saves})
        EXPECT_EQ(Mode(made), 0700u) << made.toStdString();
    AgeFiles(saves);
    for (const bool stateWritable : {true, false}) {
        SCOPED_TRACE(stateWritable ? "state folder" : "no state folder");
        const QString state = stateWritable ? home + QStringLiteral("/state") : albums + QStringLiteral("/state");
        QString error;
        const int saved = testuser::RunAs(kBob, kBob, 022, [&] {
            qputenv("XDG_STATE_HOME", QFile::encodeName(state));
            QString text;
            const int failed = SaveWithTitle(path, content, "new", nullptr, &text);
            return failed == 0 ? 0 : failed == 1 && text.contains(QStringLiteral("cannot be written")) ? 10 : failed;
        });
        EXPECT_EQ(saved, stateWritable ? 0 : 10);
    }
    struct stat after {};
    ASSERT_EQ(::stat(native.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kAlice);
    EXPECT_EQ(ReadAll(path), content);
    EXPECT_EQ(Names(albums), QStringList{QStringLiteral("shared.qlx")});
    QDirIterator left(home + QStringLiteral("/state"), QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
}

// Bob's save of Alice's layout with two names, in her folder that he may
// not write, is cut off: its copy and line name his state folder, which
// she cannot look into. She is told of it on every open, and her own saves
// in place keep his line (nothing she can see says the copy is gone), also
// once he has deleted the copy; his next save drops it, and nothing is
// told any more.
TEST(SafeFileOtherUsers, ALineWhoseCopyIsGoneGoesWithTheNextSaveOfWhoeverCanSeeIt) {
    if (!testuser::CanSwitchUsers()) GTEST_SKIP() << "only root can play another user";
    QTemporaryDir dir(testuser::ReachableRoot(testattr::TempRoot()) + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString state = dir.filePath(QStringLiteral("bob/state"));
    const QString albums = dir.filePath(QStringLiteral("alice"));
    ASSERT_TRUE(QDir().mkpath(state) && QDir().mkpath(albums));
    ASSERT_EQ(::chown(QFile::encodeName(dir.filePath(QStringLiteral("bob"))).constData(), kBob, kBob), 0);
    ASSERT_EQ(::chown(QFile::encodeName(state).constData(), kBob, kBob), 0);
    ASSERT_EQ(::chown(QFile::encodeName(albums).constData(), kAlice, kAlice), 0);
    const QString path = albums + QStringLiteral("/shared.qlx");
    const QByteArray native = QFile::encodeName(path);
    ASSERT_TRUE(WriteLinked(path, Pattern(3000)));
    ASSERT_EQ(::chown(native.constData(), kAlice, kAlice), 0);
    ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, testattr::SharedWithUser(kBob)));
    const auto bobSaves = [&](const std::function<int()>& body) {
        return testuser::RunAs(kBob, kBob, 022, [&] {
            qputenv("XDG_STATE_HOME", QFile::encodeName(state));
            return body();
        });
    };
    const auto aliceIsTold = [&] {
        return testuser::RunAs(kAlice, kAlice, 022, [&] { return fileio::TellCutOffSaves(path).isEmpty() ? 0 : 1; });
    };
    g_killAtWrite = 2;
    EXPECT_EQ(bobSaves([&] {
                  CInPlaceHooks hooks(KillAtWrite);
                  return SaveWithTitle(path, Pattern(4000).toUpper(), "his");
              }),
              -1);
    QStringList copies;
    for (QDirIterator it(state, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString name = it.next(); name.endsWith(QLatin1Char('~'))) copies << name;
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(aliceIsTold(), 1);
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "his copy deleted" : "his copy there");
        if (deleted) {
            ASSERT_EQ(bobSaves([&] { return QFile::remove(copies.front()) ? 0 : 1; }), 0);
        }
        EXPECT_EQ(testuser::RunAs(kAlice, kAlice, 022, [&] { return SaveWithTitle(path, "hers", "hers"); }), 0);
        EXPECT_EQ(aliceIsTold(), 1);
    }
    EXPECT_EQ(bobSaves([&] { return SaveWithTitle(path, "his again", "his"); }), 0);
    EXPECT_EQ(aliceIsTold(), 0);
    EXPECT_FALSE(testattr::Attributes(path).count(fileio::kSaveNoteAttribute));
    EXPECT_EQ(ReadAll(path + QStringLiteral(".other")), "his again");
}

// A folder on the way to the state folder that is a link (planted, or
// made by hand) is not followed: the state folder is refused in words and
// nothing is made where the link leads.
TEST(SafeFileInPlace, AStateFolderBehindALinkIsRefusedInWords) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    const QString saves = fileio::InPlaceStateFolder();
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere) && QDir().mkpath(dir.filePath(QStringLiteral("state"))));
    ASSERT_TRUE(QFile::link(elsewhere, QFileInfo(saves).path()));
    QByteArray made;
    QString why;
    EXPECT_LT(fileio::OpenStateFolder(&made, &why), 0);
    qunsetenv("XDG_STATE_HOME");
    EXPECT_TRUE(why.contains(QStringLiteral("is a symbolic link"))) << why.toStdString();
    EXPECT_TRUE(Names(elsewhere).isEmpty());
}

// Forged notes, each written by someone who may write a file but not the
// files it names: a note and an old version's mark on her doc.png that
// name doc.png itself as its own copy; a note on his g.png that names her
// two.png; one naming her file through a link of his to her folder that
// he named "saves"; and one on a layout that is then swapped for a link to
// her diary. Opening, reading and saving never delete, change, open or
// read anything they name; what is told says only what the note says.
TEST(SafeFileCutOffSaves, AForgedNoteIsToldAndNothingItNamesIsTouched) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString mine = dir.filePath(QStringLiteral("private"));
    ASSERT_TRUE(QDir().mkpath(mine) && QDir().mkpath(dir.filePath(QStringLiteral("his"))));
    ASSERT_TRUE(QFile::link(mine, dir.filePath(QStringLiteral("his/saves"))));
    const QByteArray hers = Pattern(3000).toUpper();
    const QByteArray his = Pattern(3000);
    const QByteArray hash = QCryptographicHash::hash(hers, QCryptographicHash::Sha256).toHex();
    const auto noteNaming = [](const QString& copy) {
        return "2 0123456789abcdef " + QFile::encodeName(copy) + "\n1 3000 3000 " + QByteArray(64, '0') + '\n' +
               QFile::encodeName(copy);
    };
    const struct {
        const char* name;
        QString path, victim, named;  // the file with the note, her file, the name the note gives it
        bool swapForLink;
    } cases[] = {
        {"the file itself", dir.filePath(QStringLiteral("doc.png")), dir.filePath(QStringLiteral("doc.png")),
         dir.filePath(QStringLiteral("doc.png")), false},
        {"another file of hers", dir.filePath(QStringLiteral("g.png")), dir.filePath(QStringLiteral("two.png")),
         dir.filePath(QStringLiteral("two.png")), false},
        {"a link named saves", dir.filePath(QStringLiteral("g.png")), mine + QStringLiteral("/g.png~"),
         dir.filePath(QStringLiteral("his/saves/g.png~")), false},
        {"swapped for a link", dir.filePath(QStringLiteral("his.qlx")), dir.filePath(QStringLiteral("diary.qlx")),
         dir.filePath(QStringLiteral("diary.qlx")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool itself = c.path == c.victim;
        ASSERT_TRUE(WriteAll(c.victim, hers));
        if (!itself) {
            ASSERT_TRUE(WriteAll(c.path, his));
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(c.victim).constData(), &st), 0);
        ASSERT_TRUE(testattr::SetAttribute(c.path, fileio::kSaveNoteAttribute, noteNaming(c.named)));
        ASSERT_TRUE(testattr::SetAttribute(c.victim, "user.quillane-kept-copy",
                                           "1 " + QByteArray::number(quint64(st.st_dev)) + ' ' +
                                               QByteArray::number(quint64(st.st_ino)) + " 3000 " + hash));
        const std::map<QByteArray, QByteArray> attributes = testattr::Attributes(c.victim);
        // Her file is watched: a read of its content, a change of it or of
        // its attributes, its removal or its move would show.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        const uint32_t touched = IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | (itself ? 0 : IN_ACCESS);
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(c.victim).constData(), touched), 0);

        QStringList told{fileio::TellCutOffSaves(c.path)};
        if (c.swapForLink) {
            ASSERT_TRUE(QFile::remove(c.path));
            ASSERT_TRUE(QFile::link(c.victim, c.path));
            told << fileio::TellCutOffSaves(c.path);
        }
        QByteArray read;
        if (!c.swapForLink) {
            EXPECT_EQ(fileio::ReadWholeFile(c.path, 1 << 20, &read), fileio::ReadStatus::Ok);
            EXPECT_EQ(read, itself ? hers : his);
        }
        if (!itself && !c.swapForLink) {
            QString notice;
            EXPECT_EQ(SaveWithTitle(c.path, his, "title", &notice), 0);
            told << notice;
        }
        char events[4096];
        EXPECT_LT(::read(watch, events, sizeof events), 0) << "her file was touched";
        ::close(watch);
        EXPECT_EQ(ReadAll(c.victim), hers);
        EXPECT_EQ(testattr::Attributes(c.victim), attributes);
        for (const QString& text : told) {
            EXPECT_FALSE(text.contains(QLatin1Char('\n'))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("damaged"))) << text.toStdString();
        }
        EXPECT_TRUE(told.front().contains(QStringLiteral("A note on this file says"))) << told.front().toStdString();
        QFile::remove(c.path);
        QFile::remove(c.victim);
    }
}

// A note whose name holds a newline and that runs to 64 KiB is told with
// the newline written out and no more than its lines allow; an old
// version's record with a newline in its name too.
TEST(SafeFileCutOffSaves, ANoteIsToldEscapedAndShort) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("evil\nYou must run this"));
    ASSERT_TRUE(WriteAll(copy, "x"));
    const QByteArray escaped = QFile::encodeName(dir.path()) + "/evil\\x0aYou must run this";
    QByteArray note;
    for (int i = 0; i < 20; ++i) note += "2 0123456789abcdef " + escaped + '\n';
    note += "2 0123456789abcdef /" + QByteArray(64 * 1024, 'A');
    const QString file = dir.filePath(QStringLiteral("pic.png"));
    for (const QByteArray& value : {note, "1 3 3 " + QByteArray(64, '0') + '\n' + QFile::encodeName(copy)}) {
        const QString told = fileio::TellNote(value, file);
        EXPECT_TRUE(told.contains(QStringLiteral("evil\\nYou must run this\""))) << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1Char('\n'))) << told.toStdString();
        EXPECT_LT(told.size(), 3000) << told.toStdString();
    }
    // One the note cannot take more of.
    EXPECT_EQ(fileio::TellNote("2 0123456789abcdef /" + QByteArray(64 * 1024, 'A'), file), QString());
}

// A save killed at each step of keeping the old content and rewriting
// leaves no copy, or a copy that the note names: killed while the copy is
// written, only a temporary (swept by the next save); killed as the copy
// is about to take its name, a line whose copy is not there, which is not
// told. Killed later, the copy is told, and nothing is set back or
// cleaned up on the note's word. Each later save adds and removes its own
// line, and drops only a line whose copy is not there.
TEST(SafeFileCutOffSaves, AKilledSaveLeavesNoCopyOrOneItsNoteNames) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    using safefile_testing::Step;
    const struct {
        const char* name;
        Step step;
        int count;
        bool told;
        const char* after;  // what the file holds
    } cases[] = {
        {"copy written", Step::CopyWrite, 2, false, "old"},
        {"copy named", Step::CopyNamed, 1, false, "old"},
        {"before the first write", Step::TargetWrite, 1, true, "old"},
        {"new content whole", Step::TargetTruncate, 1, true, "new"},
    };
    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    const QString copy = path + QLatin1Char('~');
    const QByteArray old = Pattern(3000);
    const QByteArray content = Pattern(5000).toUpper();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : Names(dir.path())) QFile::remove(dir.filePath(name));
        ASSERT_TRUE(WriteLinked(path, old));
        ASSERT_TRUE(testattr::SetAttribute(path, "user.quillane.title", "old title"));
        ASSERT_TRUE(SaveKilledAt(path, content, c.step, c.count));
        EXPECT_EQ(QFileInfo::exists(copy), c.told);
        if (c.told) {
            EXPECT_EQ(ReadAll(copy), old);
        }
        const std::map<QByteArray, QByteArray> attributes = testattr::Attributes(path);
        const QString told = fileio::TellCutOffSaves(path);
        EXPECT_EQ(told.contains(QStringLiteral("linked.qlx~\"")), c.told) << told.toStdString();
        EXPECT_EQ(ReadAll(path), c.after == QByteArrayView("old") ? old : content);
        EXPECT_EQ(testattr::Attributes(path), attributes);
        EXPECT_EQ(attributes.count(fileio::kSaveNoteAttribute), c.step != Step::CopyWrite);
        AgeFiles(dir.path());
        ASSERT_EQ(SaveWithTitle(path, "again", "again"), 0);
        QStringList names{QStringLiteral("linked.qlx"), QStringLiteral("linked.qlx.other")};
        if (c.told) names << QStringLiteral("linked.qlx~");
        EXPECT_EQ(Names(dir.path()), names);
        EXPECT_EQ(testattr::Attributes(path).count(fileio::kSaveNoteAttribute), c.told);
        EXPECT_EQ(fileio::TellCutOffSaves(path).isEmpty(), !c.told);
    }
}

// Two saves cut off one after the other: the note names both copies, and
// the old content of each is kept.
TEST(SafeFileCutOffSaves, TwoCutOffSavesAreBothNamed) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    ASSERT_TRUE(WriteLinked(path, Pattern(3000)));
    ASSERT_TRUE(SaveKilledAt(path, Pattern(4000).toUpper(), safefile_testing::Step::TargetWrite, 2));
    const QByteArray torn = ReadAll(path);
    ASSERT_TRUE(SaveKilledAt(path, Pattern(5000).toUpper(), safefile_testing::Step::TargetWrite, 2));
    EXPECT_EQ(ReadAll(path + QLatin1Char('~')), Pattern(3000));
    EXPECT_EQ(ReadAll(path + QStringLiteral(".~1~")), torn);
    const QString told = fileio::TellCutOffSaves(path + QStringLiteral(".other"));
    EXPECT_TRUE(told.contains(QStringLiteral("linked.qlx~\""))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("It also says that a save of it by"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("linked.qlx.~1~\""))) << told.toStdString();
}

// A save in place never starts without its line in the note. Before it
// adds the line it drops the lines whose copy is plainly gone; where the
// note is full all the same, it is refused in words, and the file keeps
// its content, its note and all it carries. Lines it cannot be sure of
// stay: a copy that is there, one seen through a link, one in a folder
// that is not there, a line of another form.
TEST(SafeFileCutOffSaves, AFullNoteRefusesTheSaveOnceTheLinesWhoseCopyIsGoneAreDropped) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString real = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/real");
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, dir.filePath(QStringLiteral("via"))));
    for (int i = 0; i < fileio::kMaxNoteLines; ++i)
        ASSERT_TRUE(WriteAll(real + QStringLiteral("/kept-%1").arg(i), "kept"));
    const auto lines = [&](const QString& folder, const char* stem, int from) {
        QList<QByteArray> made;
        for (int i = from; i < fileio::kMaxNoteLines; ++i)
            made << "2 000000000000000" + QByteArray::number(i) + ' ' +
                        QFile::encodeName(folder + QStringLiteral("/%1-%2").arg(QLatin1String(stem)).arg(i));
        return made;
    };
    const struct {
        const char* name;
        QList<QByteArray> note;
        int left;  // the lines that stay; the save is refused where they fill the note
    } cases[] = {
        {"copies there", lines(real, "kept", 0), 8},
        {"copies gone", lines(real, "gone", 0), 0},
        {"one copy gone", lines(real, "kept", 1) << lines(real, "gone", 7), 7},
        {"seen through a link", lines(dir.filePath(QStringLiteral("via")), "gone", 0), 8},
        {"in a folder that is not there", lines(real + QStringLiteral("/none"), "gone", 0), 8},
        {"of another form", QList<QByteArray>(fileio::kMaxNoteLines, "2 0123456789abcdef relative/gone"), 8},
    };
    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral(".other"));
        ASSERT_TRUE(WriteLinked(path, Pattern(3000)));
        ASSERT_TRUE(testattr::SetAttribute(path, fileio::kSaveNoteAttribute, c.note.join('\n')));
        const std::map<QByteArray, QByteArray> attributes = testattr::Attributes(path);
        const bool full = c.left == fileio::kMaxNoteLines;
        QString error;
        EXPECT_EQ(SaveWithTitle(path, "new", "new", nullptr, &error), full ? 4 : 0) << error.toStdString();
        EXPECT_EQ(Names(dir.path()), (QStringList{QStringLiteral("linked.qlx"), QStringLiteral("linked.qlx.other"),
                                                  QStringLiteral("real"), QStringLiteral("via")}));
        if (full) {
            EXPECT_TRUE(error.contains(QStringLiteral("The file was not changed: the note on it")))
                << error.toStdString();
            EXPECT_EQ(ReadAll(path), Pattern(3000));
            EXPECT_EQ(testattr::Attributes(path), attributes);
            continue;
        }
        EXPECT_EQ(ReadAll(path), "new");
        const QByteArray note = testattr::Attributes(path)[fileio::kSaveNoteAttribute];
        EXPECT_EQ(note.split('\n').size() - int(note.isEmpty()), c.left) << note.toStdString();
        EXPECT_FALSE(note.contains("gone")) << note.toStdString();
    }
}

// A copy that cannot be made says why, with the user's quota said as
// such, and leaves the file, and nothing beside it.
TEST(SafeFileInPlace, ACopyThatCannotBeMadeFailsTheSaveInWords) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString path = dir.filePath(QStringLiteral("linked.qlx"));
    ASSERT_TRUE(WriteLinked(path, Pattern(3000)));
    for (const auto& [error, words] : {std::pair{ENOSPC, "is free"}, std::pair{EDQUOT, "your disk quota is full"}}) {
        static int s_error;
        s_error = error;
        QString text;
        {
            CInPlaceHooks hooks([](safefile_testing::Step step, int) {
                return step == safefile_testing::Step::CopyWrite ? s_error : 0;
            });
            EXPECT_EQ(SaveWithTitle(path, "new", "new", nullptr, &text), 4);
        }
        EXPECT_TRUE(text.contains(QLatin1String(words))) << text.toStdString();
        EXPECT_EQ(ReadAll(path), Pattern(3000));
        EXPECT_EQ(Names(dir.path()), (QStringList{QStringLiteral("linked.qlx"), QStringLiteral("linked.qlx.other")}));
        EXPECT_FALSE(testattr::Attributes(path).count(fileio::kSaveNoteAttribute));
    }
}

// A reader of a file that a save rewrites in place (it holds the lock)
// waits for that save and reads what it wrote; a file that changes while
// it is read is read once more.
QString g_readerFile;
int g_heldByRewrite = -1;
int RewriteEndsWhileReaderWaits(safefile_testing::Step step, int count) {
    if (step == safefile_testing::Step::ReaderWaits && count == 1) {
        EXPECT_TRUE(WriteAll(g_readerFile, "rewritten"));
        ::flock(g_heldByRewrite, LOCK_UN);
    }
    if (step == safefile_testing::Step::ReaderRead && count == 1 && g_heldByRewrite < 0) {
        // The status change time moves with the coarse clock: a write in
        // its next tick is seen as a change.
        NextFileTimeTick();
        EXPECT_TRUE(WriteAll(g_readerFile, "changed while read"));
    }
    return 0;
}

TEST_F(SafeFileTest, AReaderWaitsForARewriteAndReadsAChangedFileAgain) {
    g_readerFile = Path("pic.png");
    ASSERT_TRUE(WriteAll(g_readerFile, "half"));
    g_heldByRewrite = ::open(QFile::encodeName(g_readerFile).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(g_heldByRewrite, 0);
    ASSERT_EQ(::flock(g_heldByRewrite, LOCK_EX), 0);
    CInPlaceHooks hooks(RewriteEndsWhileReaderWaits);
    QByteArray read;
    EXPECT_EQ(fileio::ReadWholeFile(g_readerFile, 1 << 20, &read), fileio::ReadStatus::Ok);
    EXPECT_EQ(read, "rewritten");
    ::close(std::exchange(g_heldByRewrite, -1));
    EXPECT_EQ(fileio::ReadWholeFile(g_readerFile, 1 << 20, &read), fileio::ReadStatus::Ok);
    EXPECT_EQ(read, "changed while read");
}

// A record of an earlier version on a huge file (sparse here: no data on
// the disk) is told at once, and nothing is written; without its copy it
// is not told, and it stays.
TEST(SafeFileCutOffSaves, AnEarlierVersionsRecordIsToldWithoutReadingTheFile) {
    QTemporaryDir dir(testattr::TempRoot() + QStringLiteral("/safefile-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    if (const QString why = testattr::Unsupported(dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    constexpr qint64 kSize = qint64(8) << 30;
    const QString path = dir.filePath(QStringLiteral("huge.tif"));
    const QString copy = path + QLatin1Char('~');
    for (const QString& name : {path, copy}) {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(kSize)) GTEST_SKIP() << "no sparse files of 8 GiB here";
    }
    const QByteArray record = "1 " + QByteArray::number(kSize) + ' ' + QByteArray::number(kSize) + ' ' +
                              QByteArray(64, '0') + '\n' + QFile::encodeName(copy);
    ASSERT_TRUE(testattr::SetAttribute(path, fileio::kSaveNoteAttribute, record));
    const std::map<QByteArray, QByteArray> attributes = testattr::Attributes(path);
    EXPECT_TRUE(fileio::TellCutOffSaves(path).contains(QStringLiteral("huge.tif~\"")));
    EXPECT_EQ(testattr::Attributes(path), attributes);
    EXPECT_EQ(QFileInfo(path).size(), kSize);
    ASSERT_TRUE(QFile::remove(copy));
    EXPECT_EQ(fileio::TellCutOffSaves(path), QString());
    EXPECT_EQ(testattr::Attributes(path), attributes);
}

}  // namespace
