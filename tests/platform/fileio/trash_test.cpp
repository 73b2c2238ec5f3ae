// Moving files to the desktop's trash, also those whose names (or whose
// folders' names) are not valid UTF-8: they land in the home trash with an
// information file that names them by their bytes, as file managers read it.

#include "platform/fileio/trash.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"
#include "tests/support/otheruser.h"
#include "tests/support/scratchdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace {

// The home trash lives in the scratch folder while the test runs.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Bytes() + "/data");
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_previous); }
    QByteArray Bytes() const { return QFile::encodeName(m_dir.path()); }
    static bool Exists(const QByteArray& path) {
        struct stat st {};
        return ::lstat(path.constData(), &st) == 0;
    }
    static QByteArray Read(const QByteArray& path) {
        QByteArray bytes;
        fileio::ReadWholeFile(fileio::DecodeName(path), 4096, &bytes);
        return bytes;
    }

    CScratchDir m_dir;
    QByteArray m_previous;
};

TEST_F(TrashTest, NamesOfAnyBytesGoToTheHomeTrashAndCanBeFoundThere) {
    const QByteArray folder = Bytes() + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray trash = Bytes() + "/data/Trash";
    struct Case {
        QByteArray file;     // the file trashed
        QByteArray entry;    // its name in the trash
        QByteArray content;  // what it holds
    } cases[] = {
        {folder + "/plain.jpg", "plain.jpg", "one"},
        {folder + "/IMG_\xe9.jpg", "IMG_\xe9.jpg", "two"},
        {Bytes() + "/IMG_\xe9.jpg", "IMG_\xe9.2.jpg", "three"},  // the same name again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        const QString path = fileio::DecodeName(c.file);
        ASSERT_TRUE(CSafeFile::WriteFile(path, c.content));
        QString where;
        ASSERT_TRUE(fileio::MoveToTrash(path, &where));
        EXPECT_FALSE(Exists(c.file));
        EXPECT_EQ(fileio::EncodeName(where), trash + "/files/" + c.entry);
        EXPECT_EQ(Read(trash + "/files/" + c.entry), c.content);
        const QByteArray info = Read(trash + "/info/" + c.entry + ".trashinfo");
        EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + c.file.toPercentEncoding("/") + "\nDeletionDate="))
            << info.toStdString();
    }
    // What is not there stays not there, and claims no name.
    EXPECT_FALSE(fileio::MoveToTrash(fileio::DecodeName(folder + "/gone\xe9.jpg")));
    EXPECT_FALSE(Exists(trash + "/info/gone\xe9.jpg.trashinfo"));
}

// The trash's own folders are this user's folders, never a link to
// somewhere else, whichever of them it is and whatever the file's name: a
// link in their place keeps the file where it is, and the reason names the
// folder.
TEST_F(TrashTest, ATrashFolderThatIsALinkIsNotUsed) {
    const QByteArray elsewhere = Bytes() + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.constData(), 0700), 0);
    for (const char* linked : {"Trash", "Trash/files", "Trash/info"}) {
        for (const QByteArray& name : {QByteArray("photo.jpg"), QByteArray("caf\xe9.jpg")}) {
            SCOPED_TRACE(linked + (" " + name.toStdString()));
            const QByteArray data = Bytes() + "/data", link = data + '/' + linked;
            ASSERT_TRUE(fileio::MakeFolders(fileio::DecodeName(data + "/Trash/files")));
            ASSERT_TRUE(fileio::MakeFolders(fileio::DecodeName(data + "/Trash/info")));
            std::filesystem::remove_all(link.toStdString());
            ASSERT_EQ(::symlink(elsewhere.constData(), link.constData()), 0);
            const QByteArray file = Bytes() + '/' + name;
            ASSERT_TRUE(CSafeFile::WriteFile(fileio::DecodeName(file), "kept"));
            QString error;
            EXPECT_FALSE(fileio::MoveToTrash(fileio::DecodeName(file), nullptr, &error));
            EXPECT_EQ(error, "The trash folder \"" + QString::fromUtf8(link) + "\" is a symbolic link");
            EXPECT_EQ(Read(file), "kept");
            EXPECT_EQ(fileio::ListNamesButFolders(fileio::DecodeName(elsewhere)).value_or(QStringList{"?"}),
                      QStringList());
            EXPECT_TRUE(fileio::ListFolder(fileio::DecodeName(elsewhere)).empty());
            std::filesystem::remove_all(data.toStdString());
        }
    }
}

// A picture on another file system than the home trash goes to the trash
// at that file system's top, here a folder standing for one, shared as such
// disks are (world-writable, sticky). Another user may have made any of the
// trash folders there beforehand: a shared ".Trash" is taken only where it
// is a real folder with the sticky bit and its folder for this user is
// this user's real, private folder; else ".Trash-<uid>" under the same
// conditions; else the picture stays, with the reason, and nothing reaches
// the folder a link led to. This user's own real folder that others can
// look into but not write to is closed to them (0700) and used.
TEST_F(TrashTest, TheTrashAtAFileSystemsTopIsTakenOnlyWhereNoOtherUserCanReachIt) {
    const QByteArray top = Bytes() + "/top", elsewhere = Bytes() + "/elsewhere";
    const QByteArray uid = QByteArray::number(::geteuid());
    const QByteArray shared = top + "/.Trash", sharedOwn = shared + '/' + uid, own = top + "/.Trash-" + uid;
    const auto folder = [](const QByteArray& path, mode_t mode) {
        return ::mkdir(path.constData(), 0700) == 0 && ::chmod(path.constData(), mode) == 0;
    };
    const auto link = [&](const QByteArray& path) { return ::symlink(elsewhere.constData(), path.constData()) == 0; };
    const auto stickyShared = [&] { return folder(shared, 01777); };
    struct Case {
        const char* what;
        std::function<bool()> make;  // the folders another user (or this one) made
        QByteArray trash;            // where the picture goes; empty: it stays
        QString error;               // why it stays
        bool otherUser = false;      // needs a file of another user
    } cases[] = {
        {"nothing yet", [] { return true; }, own, {}},
        {"a shared trash", stickyShared, sharedOwn, {}},
        {"a shared trash without the sticky bit", [&] { return folder(shared, 0777); }, own, {}},
        {"a shared trash that is a link",
         [&] { return ::chmod(elsewhere.constData(), 01777) == 0 && link(shared); },
         own,
         {}},
        {"a link for this user in the shared trash", [&] { return stickyShared() && link(sharedOwn); }, own, {}},
        // This user's own folder that others could only look into (made
        // with the usual umask) is closed to them and used.
        {"an open folder in the shared trash",
         [&] { return stickyShared() && folder(sharedOwn, 0755); },
         sharedOwn,
         {}},
        {"a folder others may write to in the shared trash",
         [&] { return stickyShared() && folder(sharedOwn, 0775); },
         own,
         {}},
        {"another user's folder in the shared trash",
         [&] { return stickyShared() && folder(sharedOwn, 0700) && ::chown(sharedOwn.constData(), 2001, 2001) == 0; },
         own,
         {},
         true},
        {"a link for this user's trash",
         [&] { return link(own); },
         {},
         "The trash folder \"" + QString::fromUtf8(own) + "\" is a symbolic link"},
        {"an open folder for this user's trash", [&] { return folder(own, 0755); }, own, {}},
        {"a folder others may write to for this user's trash",
         [&] { return folder(own, 0757); },
         {},
         "The trash folder \"" + QString::fromUtf8(own) + "\" is open to other users"},
        {"another user's folder for this user's trash",
         [&] { return folder(own, 0700) && ::chown(own.constData(), 2001, 2001) == 0; },
         {},
         "The trash folder \"" + QString::fromUtf8(own) + "\" belongs to another user",
         true},
        {"a link for its information",
         [&] { return folder(own, 0700) && link(own + "/info"); },
         {},
         "The trash folder \"" + QString::fromUtf8(own) + "/info\" is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherUser && !testuser::CanSwitchUsers()) continue;
        std::filesystem::remove_all(top.toStdString());
        std::filesystem::remove_all(elsewhere.toStdString());
        ASSERT_TRUE(folder(top, 01777) && folder(top + "/sub", 0700) && folder(elsewhere, 0700));
        ASSERT_TRUE(c.make());
        const QByteArray picture = top + "/sub/caf\xe9.jpg";
        const int fd = ::open(picture.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "picture", 7), 7);
        ::close(fd);
        QString where, error;
        const bool moved = fileio::MoveToTrashAtTop(fileio::DecodeName(picture), fileio::DecodeName(top), &where,
                                                    &error);
        EXPECT_EQ(moved, !c.trash.isEmpty());
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(fileio::ListFolder(fileio::DecodeName(elsewhere)).empty());
        if (!moved) {
            EXPECT_EQ(Read(picture), "picture");
            continue;
        }
        EXPECT_FALSE(Exists(picture));
        EXPECT_EQ(fileio::EncodeName(where), c.trash + "/files/caf\xe9.jpg");
        EXPECT_EQ(Read(c.trash + "/files/caf\xe9.jpg"), "picture");
        // The place to restore it to is told from the top.
        EXPECT_TRUE(Read(c.trash + "/info/caf\xe9.jpg.trashinfo").startsWith("[Trash Info]\nPath=sub/caf%E9.jpg\n"));
        struct stat st {};
        EXPECT_EQ(::lstat(c.trash.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
}

}  // namespace
