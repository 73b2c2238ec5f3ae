#include "platform/fileio/userattributes.h"

#include "platform/fileio/safefile.h"
#include "tests/support/files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using fileattr::SetUserAttribute;
using fileattr::UserAttribute;

TEST(UserAttributes, ValuesComeBackAndAReplacedFileHasNone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    ASSERT_TRUE(WriteAll(path, "contents"));
    if (!SetUserAttribute(path, "user.test.probe", "1")) GTEST_SKIP() << "no extended attributes here";
    const QByteArray values[] = {QByteArray(), QByteArray("Title \xe6\xb5\xb7"), QByteArray("a\0b", 3)};
    for (const QByteArray& v : values) {
        ASSERT_TRUE(SetUserAttribute(path, "user.test.value", v));
        EXPECT_EQ(UserAttribute(path, "user.test.value"), v);
    }
    EXPECT_FALSE(UserAttribute(path, "user.test.none"));
    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_FALSE(SetUserAttribute(missing, "user.test.value", "x"));
    EXPECT_FALSE(UserAttribute(missing, "user.test.value"));
    // A save puts a new file in the old one's place: what the old one
    // carried is gone, so attributes are written after every save.
    ASSERT_TRUE(CSafeFile::WriteFile(path, "new contents"));
    EXPECT_FALSE(UserAttribute(path, "user.test.value"));
}

}  // namespace
