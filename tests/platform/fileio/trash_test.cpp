// Moving files to the desktop's trash, also those whose names (or whose
// folders' names) are not valid UTF-8: they land in the home trash with an
// information file that names them by their bytes, as file managers read it.

#include "platform/fileio/trash.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"
#include "tests/support/scratchdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace
