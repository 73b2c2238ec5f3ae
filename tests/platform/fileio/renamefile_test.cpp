#include "platform/fileio/renamefile.h"

#include "platform/fileio/filenames.h"
#include "tests/support/scratchdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A free name takes the file; whatever already holds the new name (a
// file, a folder, a dangling link) stays and the file keeps its old name.
TEST(RenameFile, TakesAFreeNameAndNeverReplacesWhatHoldsIt) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString from = dir.filePath(QStringLiteral("a.png"));
    const QString other = dir.filePath(QStringLiteral("b.png"));
    const QString folder = dir.filePath(QStringLiteral("sub"));
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(Write(from, "a"));
    ASSERT_TRUE(Write(other, "b"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), link));

    for (const QString& taken : {other, folder, link}) {
        SCOPED_TRACE(taken.toStdString());
        EXPECT_FALSE(fileio::RenameWithoutReplacing(from, taken));
        EXPECT_EQ(Read(from), "a");
    }
    EXPECT_EQ(Read(other), "b");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    const QString to = dir.filePath(QStringLiteral("my holiday.png"));
    EXPECT_TRUE(fileio::RenameWithoutReplacing(from, to));
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(Read(to), "a");
    // The old name is free now: a second rename from it finds nothing.
    EXPECT_FALSE(fileio::RenameWithoutReplacing(from, dir.filePath(QStringLiteral("c.png"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("c.png"))));
}

// A file whose name is not valid UTF-8 (as the folder listing gives it)
// is renamed by that name.
TEST(RenameFile, RenamesAFileWhoseNameIsNotUtf8) {
    CScratchDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.jpg";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QStringList names = fileio::ListFiles(dir.path());
    ASSERT_EQ(names.size(), 1);
    const QString to = dir.filePath(QStringLiteral("cafe.jpg"));
    EXPECT_TRUE(fileio::RenameWithoutReplacing(dir.path() + QLatin1Char('/') + names.front(), to));
    EXPECT_TRUE(QFileInfo::exists(to));
    EXPECT_EQ(::access(raw.constData(), F_OK), -1);
}

}  // namespace
