// A reader of a file that a save rewrites in place: what it cannot see
// whole within its wait it refuses in words, and never hands on a mix of
// the old and the new content.

#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"
#include "tests/support/files.h"
#include "tests/support/scratchdir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace readfile_cases {

// A rewrite in place, as another save makes it: the lock on the file,
// then its writes.
int g_rewriter = -1;

void BeginRewrite() {
    ASSERT_EQ(::flock(g_rewriter, LOCK_EX), 0);
    ASSERT_EQ(::pwrite(g_rewriter, "new", 3, 0), 3);
}

class CShortWait {
public:
    explicit CShortWait(int (*step)(safefile_testing::Step, int) = nullptr) {
        safefile_testing::SetHooks({step, 0, 50});
    }
    ~CShortWait() { safefile_testing::SetHooks({}); }
    CShortWait(const CShortWait&) = delete;
    CShortWait& operator=(const CShortWait&) = delete;
};

// A rewrite that holds the file past the wait, begun before the open or
// while the file is read, fails the read in words with nothing read;
// once it ends the file is read as it left it.
TEST(ReadFile, ARewriteThatOutlastsTheWaitIsNeverReadAsTheFile) {
    CScratchDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    ASSERT_TRUE(WriteAll(path, "old content"));
    g_rewriter = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(g_rewriter, 0);
    const struct {
        const char* name;
        bool beforeOpen;
    } cases[] = {{"begun before the open", true}, {"begun while read", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteAll(path, "old content"));
        if (c.beforeOpen) BeginRewrite();
        CShortWait wait(c.beforeOpen ? nullptr : +[](safefile_testing::Step step, int count) {
            if (step == safefile_testing::Step::ReaderRead && count == 1) BeginRewrite();
            return 0;
        });
        QByteArray read = "left over";
        QString error;
        EXPECT_EQ(fileio::ReadWholeFile(path, 1 << 20, &read, &error), fileio::ReadStatus::BeingSaved);
        EXPECT_TRUE(read.isEmpty()) << read.constData();
        EXPECT_EQ(error, QStringLiteral("It is being saved; try again when the save has finished"));

        // Read a part at a time, the same file is not whole either.
        fileio::CReadFile file;
        ASSERT_TRUE(file.Open(path));
        char bytes[16];
        EXPECT_EQ(file.ReadAt(bytes, sizeof bytes, 0), 11);
        EXPECT_FALSE(file.ReadWhole());
        EXPECT_EQ(file.Status(), fileio::ReadStatus::BeingSaved);
        EXPECT_FALSE(file.WaitForSave());

        ASSERT_EQ(::flock(g_rewriter, LOCK_UN), 0);
        EXPECT_TRUE(file.WaitForSave());
        EXPECT_EQ(file.ReadAt(bytes, sizeof bytes, 0), 11);
        EXPECT_TRUE(file.ReadWhole());
        CShortWait noRewrite;
        EXPECT_EQ(fileio::ReadWholeFile(path, 1 << 20, &read), fileio::ReadStatus::Ok);
        EXPECT_EQ(read, "new content");
    }
    ::close(g_rewriter);
    g_rewriter = -1;
}

}  // namespace readfile_cases
