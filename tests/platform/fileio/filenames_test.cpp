#include "platform/fileio/filenames.h"

#include "platform/fileio/safefile.h"
#include "tests/support/scratchdir.h"

#include <QFile>

#include <optional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte string comes back as itself; valid UTF-8 decodes as Qt does.
TEST(FileNames, AnyBytesRoundTripAndValidNamesDecodeAsQtDoes) {
    const QByteArray names[] = {
        "photo.jpg",
        "\xe5\x85\x89\xe6\x99\xaf.jpg",  // valid UTF-8
        "\xf0\x9f\x93\xb7 camera.png",   // a character beyond the BMP
        "caf\xe9.jpg",                   // Latin-1
        "\xff\xfe\x80.png",              // no UTF-8 at all
        "\xc0\xaf.jpg",                  // overlong '/'
        "\xed\xb2\x80.jpg",              // an encoded surrogate
        "cut\xe5\x85",                   // a sequence cut short at the end
        "\xf4\x90\x80\x80.jpg",          // beyond U+10FFFF
    };
    for (const QByteArray& raw : names) {
        SCOPED_TRACE(raw.toHex().toStdString());
        const QString decoded = fileio::DecodeName(raw);
        EXPECT_EQ(fileio::EncodeName(decoded), raw);
        if (QString::fromUtf8(raw).toUtf8() == raw) {
            EXPECT_EQ(decoded, QFile::decodeName(raw));
        }
    }
    // A real character whose low surrogate lies in the escape range stays
    // that character.
    const QString pair = QString::fromUtf8("\xf0\x90\x8e\x80");  // U+10380
    EXPECT_EQ(fileio::EncodeName(pair), QByteArray("\xf0\x90\x8e\x80"));
}

// What the desktop passes on the command line keeps its bytes; the
// program's own name is not an argument.
TEST(FileNames, ArgumentsKeepTheirBytes) {
    const char* argv[] = {"quillane", "--quit-after-paint", "/tmp/caf\xe9 album.qlx", "\xe5\x85\x89.qlx", nullptr};
    const QStringList args = fileio::DecodeArguments(4, argv);
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args[0], QStringLiteral("--quit-after-paint"));
    EXPECT_EQ(fileio::EncodeName(args[1]), QByteArray("/tmp/caf\xe9 album.qlx"));
    EXPECT_EQ(args[2], QString::fromUtf8("\xe5\x85\x89.qlx"));
    EXPECT_TRUE(fileio::DecodeArguments(1, argv).isEmpty());
}

// Kept as text in a UTF-8 store: a valid name as itself, any other by its
// bytes; both come back whole.
TEST(FileNames, StoredTextKeepsEveryName) {
    for (const QByteArray& raw : {QByteArray("/p/Holiday 100%.qlx"), QByteArray("/p/\xe5\x85\x89.qlx"),
                                  QByteArray("/p/caf\xe9 %41.qlx"), QByteArray("/\xff/\x80\x81")}) {
        SCOPED_TRACE(raw.toHex().toStdString());
        const QString name = fileio::DecodeName(raw);
        const QString text = fileio::StoredTextOfName(name);
        EXPECT_EQ(QString::fromUtf8(text.toUtf8()), text);  // survives a UTF-8 file
        EXPECT_EQ(text == name, QString::fromUtf8(raw).toUtf8() == raw);
        EXPECT_EQ(fileio::EncodeName(fileio::NameOfStoredText(text)), raw);
    }
}

// The folder's regular files (links to them too), hidden ones included,
// whatever their names.
TEST(FileNames, ListsTheRegularFilesWhateverTheirNames) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    for (const char* name : {"a.jpg", ".hidden.png", "caf\xe9.jpg"})
        ASSERT_TRUE(CSafeFile::WriteFile(fileio::DecodeName(folder + name), "x"));  // by the decoded name
    ASSERT_EQ(::symlink("a.jpg", (folder + "link.jpg").constData()), 0);
    ASSERT_EQ(::symlink("missing.jpg", (folder + "broken.jpg").constData()), 0);
    ASSERT_EQ(::mkfifo((folder + "pipe.jpg").constData(), 0600), 0);
    ASSERT_EQ(::mkdir((folder + "sub.jpg").constData(), 0700), 0);
    QStringList names = fileio::ListFiles(dir.path());
    names.sort();
    QStringList want = {QStringLiteral(".hidden.png"), QStringLiteral("a.jpg"), fileio::DecodeName("caf\xe9.jpg"),
                        QStringLiteral("link.jpg")};
    want.sort();
    EXPECT_EQ(names, want);

    // The folder listing adds the folders, links to them too, and nothing else.
    ASSERT_EQ(::mkdir((folder + "d\xe9j\xe0").constData(), 0700), 0);
    ASSERT_EQ(::symlink("sub.jpg", (folder + "linked").constData()), 0);
    QStringList listed;
    for (const fileio::FolderEntry& e : fileio::ListFolder(dir.path()))
        listed << (e.folder ? QStringLiteral("folder ") : QString()) + e.name;
    listed.sort();
    want << QStringLiteral("folder sub.jpg") << QStringLiteral("folder linked")
         << QStringLiteral("folder ") + fileio::DecodeName("d\xe9j\xe0");
    want.sort();
    EXPECT_EQ(listed, want);
    EXPECT_TRUE(fileio::IsFolder(fileio::DecodeName(folder + "d\xe9j\xe0")));
    EXPECT_TRUE(fileio::IsFolder(fileio::DecodeName(folder + "linked")));
    EXPECT_FALSE(fileio::IsFolder(fileio::DecodeName(folder + "caf\xe9.jpg")));
    EXPECT_FALSE(fileio::IsFolder(fileio::DecodeName(folder + "none")));
    EXPECT_TRUE(fileio::ListFolder(fileio::DecodeName(folder + "none")).empty());

    // Every name but the folders: broken links and pipes too.
    std::optional<QStringList> others = fileio::ListNamesButFolders(dir.path());
    ASSERT_TRUE(others);
    others->sort();
    QStringList files = {QStringLiteral(".hidden.png"), QStringLiteral("a.jpg"),      fileio::DecodeName("caf\xe9.jpg"),
                         QStringLiteral("link.jpg"),    QStringLiteral("broken.jpg"), QStringLiteral("pipe.jpg")};
    files.sort();
    EXPECT_EQ(*others, files);
    EXPECT_FALSE(fileio::ListNamesButFolders(fileio::DecodeName(folder + "none")));

    // Folders are made by their bytes, the missing ones above them too.
    EXPECT_TRUE(fileio::MakeFolders(fileio::DecodeName(folder + "d\xe9j\xe0/n\xe9/e")));
    EXPECT_TRUE(fileio::IsFolder(fileio::DecodeName(folder + "d\xe9j\xe0/n\xe9/e")));
    EXPECT_TRUE(fileio::MakeFolders(fileio::DecodeName(folder + "d\xe9j\xe0")));  // there already
    EXPECT_FALSE(fileio::MakeFolders(fileio::DecodeName(folder + "a.jpg/z")));
    EXPECT_FALSE(fileio::MakeFolders(fileio::DecodeName(folder + "a.jpg")));
}

// A field that shows a name as text stands for the name while it shows it.
TEST(FileNames, AFieldStandsForTheNameItShows) {
    const QString exact = fileio::DecodeName("/tmp/caf\xe9");
    EXPECT_EQ(fileio::NameShownAs(fileio::ShownName(exact), exact), exact);
    EXPECT_EQ(fileio::NameShownAs(QStringLiteral("/tmp/other"), exact), QStringLiteral("/tmp/other"));
    EXPECT_EQ(fileio::NameShownAs(QStringLiteral("/tmp/typed"), QString()), QStringLiteral("/tmp/typed"));
}

}  // namespace
