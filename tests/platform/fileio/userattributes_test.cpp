#include "platform/fileio/userattributes.h"

#include "platform/fileio/safefile.h"
#include "tests/support/fileattributes.h"
#include "tests/support/files.h"
#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

namespace {

using fileattr::SetUserAttribute;
using fileattr::UserAttribute;

TEST(UserAttributes, ValuesComeBackAndAReplacedFileHasNone) {
    CScratchDir dir;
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
    // A save puts a new file in the old one's place: it carries what others
    // put on the old one, but not the programs' own attributes, which are
    // written after every save.
    ASSERT_TRUE(SetUserAttribute(path, "user.quillane.test", "own"));
    ASSERT_TRUE(CSafeFile::WriteFile(path, "new contents"));
    EXPECT_EQ(UserAttribute(path, "user.test.value"), values[2]);
    EXPECT_FALSE(UserAttribute(path, "user.quillane.test"));
}

// The permission bits of a copy that cannot be given the ACL: the group
// gets what the owning group's entry and the mask both allow, never the
// mask alone, which is what the named users may have.
TEST(UserAttributes, APermissionModeWithoutTheAclGrantsNoMoreThanTheAcl) {
    QByteArray shared = testattr::SharedWithUser(12345);  // group r--, mask rw-
    QByteArray noMask = shared;
    noMask.remove(4 + 3 * 8, 8);  // group r-- alone
    QByteArray narrowMask = shared;
    narrowMask[4 + 3 * 8 + 2] = 0;  // mask ---
    const struct {
        unsigned mode;
        QByteArray acl;
        unsigned expected;
    } cases[] = {
        {0660, shared, 0640},
        {06770, shared, 06740},  // set-id bits stay
        {0640, noMask, 0640},
        {0600, narrowMask, 0600},
        {0664, QByteArray(), 0604},
        {0664, shared.left(10), 0604},  // no ACL at all: the group gets nothing
        {0664, QByteArray(shared).replace(0, 1, "\x03"), 0604},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileattr::ModeWithoutAcl(c.mode, c.acl), c.expected)
            << std::oct << c.mode << " " << c.acl.toHex().toStdString();
}

}  // namespace
