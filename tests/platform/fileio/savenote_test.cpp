// What the note a rewrite in place leaves on a file is told as: a line is
// told as a kept copy only where it names a backup name of this file
// beside it or in a saver's state folder, reached without a link, and no
// name of the file itself; anything else as a name that is no copy, with
// no advice to copy or delete it. Every name is shown as its bytes are.

#include "platform/fileio/savenote.h"
#include "tests/support/files.h"
#include "tests/support/otheruser.h"
#include "tests/support/scratchdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace savenote_cases {

constexpr uid_t kOwner = 2001;
constexpr uid_t kOther = 2002;

QByteArray Line(const QByteArray& copy) { return "2 0123456789abcdef " + copy + '\n'; }

const QString kHandAdvice = QStringLiteral("copy the kept file over this one by hand");

TEST(SaveNoteWords, OnlyABackupOfThisFileIsToldAsAKeptCopy) {
    CScratchDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QString file = dir.filePath(QStringLiteral("doc.png"));
    ASSERT_TRUE(WriteAll(file, "torn"));
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("doc.png~")), "old"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("state/quillane/saves"))));
    NextFileTimeTick();
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("state/quillane/saves/doc.png.~1~")), "older"));
    ASSERT_EQ(::chmod(d + "/state/quillane/saves", 0700), 0);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("open/saves"))));
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("open/saves/doc.png~")), "anyone's"));
    ASSERT_EQ(::chmod(d + "/open/saves", 0777), 0);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), d + "/doc.png.~7~"), 0);
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("other.png~")), "his"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("doc.png~")), dir.filePath(QStringLiteral("doc.png.~2~"))));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("via"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("doc.png.~3~"))));
    ASSERT_TRUE(WriteAll(QString::fromUtf8(d + "/doc.png\u202egnp.exe"), "x"));
    {
        // A name that is not UTF-8, made by its bytes.
        FILE* f = std::fopen((d + "/doc\xff.png~").constData(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }

    const QString copy = QStringLiteral("A note on this file says that a save of it by ");
    const QString notCopy = QStringLiteral("which is not a copy kept of this file.");
    const struct {
        const char* name;
        QByteArray named;
        QString told;  // what the words say of it ("": nothing)
    } cases[] = {
        {"a copy beside it", d + "/doc.png~", copy},
        {"a copy in a saver's state folder", d + "/state/quillane/saves/doc.png.~1~", copy},
        {"the file itself", d + "/doc.png", notCopy},
        {"another name of it, a backup's", d + "/doc.png.~7~", notCopy},
        {"another file's backup", d + "/other.png~", notCopy},
        {"a backup in a saves folder open to others", d + "/open/saves/doc.png~", notCopy},
        {"a file of the system", "/etc/passwd", notCopy},
        {"a link under a backup's name", d + "/doc.png.~2~", notCopy},
        {"a copy through a folder link", d + "/via/doc.png~", notCopy},
        {"a folder", d + "/doc.png.~3~", notCopy},
        {"a name with a direction override", d + "/doc.png\u202egnp.exe", notCopy},
        {"gone", d + "/doc.png.~9~", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString told = fileio::TellNote(Line(c.named), file);
        EXPECT_EQ(told.isEmpty(), c.told.isEmpty()) << told.toStdString();
        if (c.told.isEmpty()) continue;
        EXPECT_TRUE(told.startsWith(QLatin1Char('"') + file + QStringLiteral("\": "))) << told.toStdString();
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        const bool isCopy = c.told == copy;
        EXPECT_EQ(told.contains(kHandAdvice), isCopy) << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("delete")), isCopy) << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("You can read that file.")), isCopy) << told.toStdString();
        EXPECT_FALSE(told.contains(QChar(0x202e))) << told.toStdString();
    }
    // Names shown by their bytes: a control of the writing direction and a
    // byte that is no text written out.
    EXPECT_TRUE(
        fileio::TellNote(Line(d + "/doc.png\u202egnp.exe"), file).contains(QStringLiteral("/doc.png\\u202egnp.exe\"")));
    const QString bytes = fileio::TellNote(Line(d + "/doc\xff.png~"), file);
    EXPECT_TRUE(bytes.contains(QStringLiteral("/doc\\xff.png~\""))) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains(QChar(0xfffd))) << bytes.toStdString();

    // Two copies: the oldest is named, whichever line comes first.
    const QByteArray both[] = {d + "/doc.png~", d + "/state/quillane/saves/doc.png.~1~"};
    for (const QByteArray& note : {Line(both[0]) + Line(both[1]), Line(both[1]) + Line(both[0])}) {
        const QString told = fileio::TellNote(note, file);
        EXPECT_TRUE(told.contains(QStringLiteral("It also says that a save of it by"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("Of these, \"") + dir.path() +
                                  QStringLiteral("/doc.png~\" is the oldest: it holds the content from before the "
                                                 "first save that was cut off.")))
            << told.toStdString();
        EXPECT_EQ(told.count(kHandAdvice), 1) << told.toStdString();
    }
}

// Bob's save of Alice's shared file was cut off: its copy lies in his
// state folder, which she cannot open, or beside the file, where she
// cannot read it. She is told who holds it and to ask him to put it back,
// not to copy it herself.
TEST(SaveNoteWords, ACopyTheOwnerCannotReachNamesItsHolder) {
    if (!testuser::CanSwitchUsers()) GTEST_SKIP() << "only root can play another user";
    CScratchDir dir(testuser::ReachableRoot(QDir::tempPath()) + QStringLiteral("/savenote-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QByteArray d = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(d.constData(), 0755), 0);
    const QString file = dir.filePath(QStringLiteral("doc.png"));
    ASSERT_TRUE(WriteAll(file, "torn"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bob/.local/state/quillane/saves"))));
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("bob/.local/state/quillane/saves/doc.png~")), "old"));
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("doc.png~")), "old"));
    for (const QByteArray& name : {QByteArray("/doc.png"), QByteArray("/doc.png~")})
        ASSERT_EQ(::chown((d + name).constData(), name == "/doc.png" ? kOwner : kOther, kOther), 0);
    ASSERT_EQ(::chmod((d + "/doc.png~").constData(), 0600), 0);
    for (QByteArray folder = d + "/bob/.local/state/quillane/saves"; folder.size() > d.size();
         folder = folder.left(folder.lastIndexOf('/'))) {
        ASSERT_EQ(::chown(folder.constData(), kOther, kOther), 0);
        ASSERT_EQ(::chmod(folder.constData(), folder.endsWith("/bob") ? 0700 : 0755), 0);
    }
    const struct {
        const char* name;
        QByteArray named;
        const char* told;
    } cases[] = {
        {"in his state folder", d + "/bob/.local/state/quillane/saves/doc.png~",
         "You cannot open the folder that holds it."},
        {"beside the file, for him alone", d + "/doc.png~", "You cannot read that file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ask = QStringLiteral("ask the user with the number 2002 to copy the kept file over this one");
        EXPECT_EQ(testuser::RunAs(kOwner, kOwner, 022,
                                  [&] {
                                      const QString told = fileio::TellNote(Line(c.named), file);
                                      return told.contains(QLatin1String(c.told)) && told.contains(ask) &&
                                                     !told.contains(kHandAdvice) &&
                                                     told.contains(QStringLiteral("the user with the number 2002"))
                                                 ? 0
                                                 : 1;
                                  }),
                  0);
    }
}

}  // namespace savenote_cases
