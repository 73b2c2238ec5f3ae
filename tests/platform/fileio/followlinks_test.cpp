// The question a writer asks before it replaces what is under a name: a
// symbolic link is asked about as the file the write would replace.

#include "platform/fileio/followlinks.h"
#include "platform/fileio/filenames.h"
#include "tests/support/scratchdir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Builds a plain file, a relative link, a dangling link and a link to itself in a scratch folder,
// then expects each name's NameTaken answer and the exact text ReplaceQuestion returns.
TEST(ReplaceQuestion, ALinkIsAskedAboutAsWhatTheWriteReplaces) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    ASSERT_TRUE(QFile(dir.filePath(QStringLiteral("victim.qlx"))).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(dir.filePath(QStringLiteral("plain.qlx"))).open(QIODevice::WriteOnly));
    // The target is relative, so the expected question names it through the folder's canonical
    // path.
    ASSERT_EQ(::symlink("victim.qlx", (root + "/out.qlx").constData()), 0);
    // The target's name holds the byte 0xe9, which is not UTF-8; the question shows it as U+FFFD.
    ASSERT_EQ(::symlink((root + "/new\xe9.qlx").constData(), (root + "/dangling.qlx").constData()), 0);
    // A link to itself still takes the name, but the expected question is the caller's own text
    // unchanged.
    ASSERT_EQ(::symlink("loop.qlx", (root + "/loop.qlx").constData()), 0);
    const QString own = QStringLiteral("own question");
    // `real` is expected where the link's end exists; `shown`, the folder's bytes decoded as
    // UTF-8, where it does not.
    const QString shown = QString::fromUtf8(root), real = QFileInfo(dir.path()).canonicalFilePath();
    const QString fffd(QChar(0xfffd));
    // `question` is the whole expected text; `own` means nothing about links is added.
    struct Case {
        const char* name;
        fileio::Reach reach;
        bool taken;
        QString question;
    } cases[] = {
        {"plain.qlx", fileio::Reach::ThroughLinks, true, own},
        {"none.qlx", fileio::Reach::ThroughLinks, false, own},
        {"out.qlx", fileio::Reach::ThroughLinks, true,
         "out.qlx is a link to " + real + "/victim.qlx.\nDo you want to replace " + real + "/victim.qlx?"},
        {"dangling.qlx", fileio::Reach::ThroughLinks, true,
         "dangling.qlx is a link to " + shown + "/new" + fffd +
             ".qlx, which does not exist yet.\nDo you want to "
             "create " +
             shown + "/new" + fffd + ".qlx?"},
        // The write fails with the reason, which the question need not tell.
        {"loop.qlx", fileio::Reach::ThroughLinks, true, own},
        {"out.qlx", fileio::Reach::NameItself, true,
         own + "\n\nout.qlx is a symbolic link: the link itself is replaced, and the file it leads to stays as it is."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoding the raw bytes keeps every case's name as it is on disk.
        const QString path = fileio::DecodeName(root + '/' + c.name);
        EXPECT_EQ(fileio::NameTaken(path), c.taken);
        EXPECT_EQ(fileio::ReplaceQuestion(path, own, c.reach), c.question);
    }
}

}  // namespace
