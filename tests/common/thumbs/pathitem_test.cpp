// Path splitting in both path styles, the argument parser, the extension
// filter and the file queries.

#include "common/thumbs/pathitem.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One row of the split table: each expected part as its getter returns it, ext without the dot,
// and parts the folder names GetDir(i) returns in order.
struct SplitCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* title;
    const char* ext;  // without dot
    const char* fileName;
    const char* driveDir;
    bool relative;
    bool absolute;
    std::vector<const char*> parts;
};

class PathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, SplitsIntoParts) {
    const SplitCase& c = GetParam();
    const CPathItem item(QString::fromUtf8(c.path));
    // GetFullPath gives the text as passed, quotes included, while GetPath rebuilds it from drive,
    // folder and file name.
    EXPECT_EQ(item.GetFullPath(), QString::fromUtf8(c.path));
    EXPECT_EQ(item.GetDrive(), QString::fromUtf8(c.drive));
    EXPECT_EQ(item.GetDir(), QString::fromUtf8(c.dir));
    EXPECT_EQ(item.GetFileTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(item.GetRawExtension(), QString::fromUtf8(c.ext));
    // GetExtension is the raw extension with a leading dot, or empty when there is none.
    EXPECT_EQ(item.GetExtension(), *c.ext ? QLatin1Char('.') + QString::fromUtf8(c.ext) : QString());
    EXPECT_EQ(item.GetFileName(), QString::fromUtf8(c.fileName));
    EXPECT_EQ(item.GetDriveDir(), QString::fromUtf8(c.driveDir));
    EXPECT_EQ(item.GetPath(), QString::fromUtf8(c.driveDir) + QString::fromUtf8(c.fileName));
    EXPECT_EQ(item.IsRelative(), c.relative);
    EXPECT_EQ(item.IsAbsolute(), c.absolute);
    ASSERT_EQ(item.GetDirCount(), int(c.parts.size()));
    for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(item.GetDir(int(i)), QString::fromUtf8(c.parts[i]));
    // One index past the last folder gives an empty string.
    EXPECT_EQ(item.GetDir(int(c.parts.size())), QString());
}

// The rows show that the last dot splits title from extension ("a.b.JPG"); drive paths accept both
// separators but give folders back with backslashes; UNC and drive-less backslash-rooted paths are
// neither relative nor absolute; in native paths a backslash is an ordinary character; a dot in a
// folder name is no extension; a dot file or a trailing '/' leaves title and extension empty;
// surrounding quotes are stripped from every part; the empty path has no parts and is neither
// relative nor absolute.
INSTANTIATE_TEST_SUITE_P(
    Table, PathSplit,
    ::testing::Values(
        // Windows style, as stored by the programs on Windows.
        SplitCase{"C:\\Photos\\a.b.JPG",
                  "C:",
                  "\\Photos\\",
                  "a.b",
                  "JPG",
                  "a.b.JPG",
                  "C:\\Photos\\",
                  false,
                  true,
                  {"Photos"}},
        SplitCase{"C:\\README", "C:", "\\", "README", "", "README", "C:\\", false, true, {}},
        SplitCase{"C:/Mixed/dir\\f.gif",
                  "C:",
                  "\\Mixed\\dir\\",
                  "f",
                  "gif",
                  "f.gif",
                  "C:\\Mixed\\dir\\",
                  false,
                  true,
                  {"Mixed", "dir"}},
        SplitCase{"photos\\x.png", "", "photos\\", "x", "png", "x.png", "photos\\", true, false, {"photos"}},
        SplitCase{"\\\\server\\share\\f.jpg",
                  "",
                  "\\\\server\\share\\",
                  "f",
                  "jpg",
                  "f.jpg",
                  "\\\\server\\share\\",
                  false,
                  false,
                  {"server", "share"}},
        SplitCase{"\\Photos\\f.jpg", "", "\\Photos\\", "f", "jpg", "f.jpg", "\\Photos\\", false, false, {"Photos"}},
        // Native paths: only '/' separates.
        SplitCase{"/home/u/a.b.JPG", "", "/home/u/", "a.b", "JPG", "a.b.JPG", "/home/u/", false, true, {"home", "u"}},
        SplitCase{"photos/x.png", "", "photos/", "x", "png", "x.png", "photos/", true, false, {"photos"}},
        SplitCase{"/tmp/we\\ird.jpg", "", "/tmp/", "we\\ird", "jpg", "we\\ird.jpg", "/tmp/", false, true, {"tmp"}},
        SplitCase{
            "/tmp/dir.d/file", "", "/tmp/dir.d/", "file", "", "file", "/tmp/dir.d/", false, true, {"tmp", "dir.d"}},
        // No title: the extension stays empty (a dot file has no extension).
        SplitCase{"/tmp/.hidden", "", "/tmp/", "", "", "", "/tmp/", false, true, {"tmp"}},
        SplitCase{"/photos/", "", "/photos/", "", "", "", "/photos/", false, true, {"photos"}},
        SplitCase{"\"/tmp/My Photos/a.jpg\"",
                  "",
                  "/tmp/My Photos/",
                  "a",
                  "jpg",
                  "a.jpg",
                  "/tmp/My Photos/",
                  false,
                  true,
                  {"tmp", "My Photos"}},
        SplitCase{"", "", "", "", "", "", "", false, false, {}}));

TEST(PathArguments, ParsesSwitchesValuesAndQuotes) {
    // The second argument turns on argument parsing: the first token is the path and the rest are
    // arguments.
    const CPathItem item(QStringLiteral("C:\\prog.exe -a 1 /b \"x y\" -c"), true);
    EXPECT_EQ(item.GetPath(), QStringLiteral("C:\\prog.exe"));
    // Index -1 returns all the text after the path, as written.
    EXPECT_EQ(item.GetArgument(-1), QStringLiteral("-a 1 /b \"x y\" -c"));
    // "-a 1" and "/b "x y"" each take the next token as their value, quotes removed, and "-c" at
    // the end has none: three arguments.
    ASSERT_EQ(item.GetArgumentCount(), 3);
    const struct {
        const char* name;
        const char* value;
    } want[] = {{"a", "1"}, {"b", "x y"}, {"c", ""}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(item.GetArgument(i, true), QString::fromUtf8(want[i].name));
        EXPECT_EQ(item.GetArgument(i, false), QString::fromUtf8(want[i].value));
    }
    EXPECT_EQ(item.GetArgument(3, true), QString());

    // Here the leading '/' belongs to the path, and "v" is an argument with a value but no name;
    // GetArgument without a flag returns the value.
    const CPathItem value(QStringLiteral("/usr/bin/tool v"), true);
    ASSERT_EQ(value.GetArgumentCount(), 1);
    EXPECT_EQ(value.GetArgument(0, true), QString());
    EXPECT_EQ(value.GetArgument(0), QStringLiteral("v"));

    // Without parsing, spaces belong to the path.
    const CPathItem plain(QStringLiteral("/tmp/My Photos/a b.jpg"));
    // Without parsing, the whole text, spaces included, is the path.
    EXPECT_EQ(plain.GetFileName(), QStringLiteral("a b.jpg"));
    EXPECT_EQ(plain.GetArgumentCount(), 0);
}

TEST(PathArguments, RecordsComposeAndTakeTheirSwitch) {
    // SetSwitch takes a leading '-' off the name and makes it the switch, replacing the '/' given.
    CPathArgument a('/', QStringLiteral("-name"), QStringLiteral("x y"));
    a.SetSwitch();
    EXPECT_EQ(a.m_switch, '-');
    EXPECT_EQ(a.m_name, QStringLiteral("name"));
    // ToString starts with a space, writes switch and name, then the value, quoted because it
    // holds a space.
    EXPECT_EQ(a.ToString(), QStringLiteral(" -name \"x y\""));
    // A value alone is written without a switch, and a name alone without a value.
    EXPECT_EQ(CPathArgument('/', QString(), QStringLiteral("v")).ToString(), QStringLiteral(" v"));
    EXPECT_EQ(CPathArgument('/', QStringLiteral("b"), QString()).ToString(), QStringLiteral(" /b"));
}

TEST(PathItem, ExpandsEnvironmentReferences) {
    // qputenv changes the environment of this process only.
    qputenv("QL_THUMBS_TEST_DIR", "/data/pics");
    // With the second flag set, both $NAME and %NAME% references are replaced by the variable's
    // value; with it clear the reference stays as literal text.
    EXPECT_EQ(CPathItem(QStringLiteral("$QL_THUMBS_TEST_DIR/a.jpg"), true, false).GetPath(),
              QStringLiteral("/data/pics/a.jpg"));
    EXPECT_EQ(CPathItem(QStringLiteral("%QL_THUMBS_TEST_DIR%/a.jpg"), true, false).GetDir(),
              QStringLiteral("/data/pics/"));
    EXPECT_EQ(CPathItem(QStringLiteral("$QL_THUMBS_TEST_DIR/a.jpg"), false, false).GetDir(),
              QStringLiteral("$QL_THUMBS_TEST_DIR/"));
}

TEST(ExtensionFilter, MatchesWithoutRegardToCase) {
    const struct {
        const char* path;
        const char* list;
        bool match;
    } cases[] = {
        {"x.JpG", "bmp;gif;jpg", true}, {"x.jpeg", "bmp;gif;jpg", false}, {"/a/x", "*", true},
        {"/a/x.psd", "*", true},        {"/a/x.png", "", false},          {"/a/x.png", ";;png;", true},
        {"C:\\P\\x.TIF", "tif", true},  {"/a.jpg/x", "jpg", false},       {"/a/x.", "jpg", false},
    };
    // ';' separates the list and case is ignored; "*" matches any path, even one without an
    // extension; an empty list matches nothing; empty entries are skipped; a dot in a folder name
    // or a trailing dot gives no extension to match.
    for (const auto& c : cases) {
        EXPECT_EQ(MatchExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.list)), c.match)
            << c.path << " " << c.list;
    }
}

TEST(PathItem, TrailingSeparator) {
    // The flag false added a backslash to "C:\P" and true a slash to "/p"; a path already ending
    // in either separator comes back unchanged whatever the flag.
    EXPECT_EQ(AddTrailingSeparator(QStringLiteral("C:\\P"), false), QStringLiteral("C:\\P\\"));
    EXPECT_EQ(AddTrailingSeparator(QStringLiteral("/p"), true), QStringLiteral("/p/"));
    EXPECT_EQ(AddTrailingSeparator(QStringLiteral("/p/"), false), QStringLiteral("/p/"));
    EXPECT_EQ(AddTrailingSeparator(QStringLiteral("C:\\P\\"), true), QStringLiteral("C:\\P\\"));
    // An empty path gets no separator.
    EXPECT_EQ(AddTrailingSeparator(QString(), true), QString());
}

TEST(PathItem, FileQueries) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A sparse file beyond 4 GB reports its whole size.
    const QString big = dir.filePath(QStringLiteral("big.bin"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 5 GiB + 7 bytes (5,368,709,127) is past 32 bits, so the size must be read as 64 bits;
        // resize extends the file without writing data, and where that is refused the test is
        // skipped.
        if (!f.resize((qint64(5) << 30) + 7)) GTEST_SKIP() << "no sparse files here";
    }
    CPathItem item(big);
    EXPECT_TRUE(item.Exists());
    uint64_t size = 0;
    EXPECT_TRUE(item.GetFileSize(size));
    EXPECT_EQ(size, (uint64_t(5) << 30) + 7);
    QDateTime written;
    // Mode 2 is checked against QFileInfo::lastModified, so it gives the modification time.
    EXPECT_TRUE(item.GetFileTime(written, 2));
    EXPECT_EQ(written, QFileInfo(big).lastModified());
    QFile::remove(big);

    CPathItem missing(dir.filePath(QStringLiteral("missing.jpg")));
    EXPECT_FALSE(missing.Exists());
    // Preset to 99 to show that a failed GetFileSize sets the size to 0.
    size = 99;
    EXPECT_FALSE(missing.GetFileSize(size));
    EXPECT_EQ(size, 0u);
    // A folder is not a file with a size.
    CPathItem folder(dir.path() + QLatin1Char('/'));
    // A folder path with a trailing '/' counts as not existing and has no size.
    EXPECT_FALSE(folder.Exists());
    EXPECT_FALSE(folder.GetFileSize(size));
}

TEST(PathItem, IconIndicesAreStablePerType) {
    const CPathItem a(QStringLiteral("/x/a.png")), b(QStringLiteral("/y/b.png")), c(QStringLiteral("/x/c.txt"));
    // Two PNG files in different folders share an index and a text file gets another, so the index
    // depends on the type, not the path.
    EXPECT_EQ(a.GetSysIconIndex(), b.GetSysIconIndex());
    EXPECT_NE(a.GetSysIconIndex(), c.GetSysIconIndex());
    // SysIconName gives an icon theme name for an index, and an empty string for -1.
    EXPECT_EQ(SysIconName(a.GetSysIconIndex()), QStringLiteral("image-png"));
    EXPECT_FALSE(a.GetFileTypeName().isEmpty());
    EXPECT_EQ(SysIconName(-1), QString());
}

// A JBIG file's first bytes (00 00 01 00) are an icon's to the desktop's
// content rules; its type goes by the format our codecs read under its name.
TEST(PathItem, AJbigFileIsNoIcon) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scan.jbg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Twenty head bytes, then 16 zero bytes added below.
    const char head[] = {0, 0, 1, 0, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0, 0};
    f.write(head, sizeof head);
    f.write(QByteArray(16, 0));
    f.close();
    const CPathItem item(path), icon(dir.filePath(QStringLiteral("x.ico")));
    // The type name comes from the image format read under the file's name, and the icon is the
    // generic image one, unlike a real .ico file's.
    EXPECT_EQ(item.GetFileTypeName(), QStringLiteral("JBIG image"));
    EXPECT_EQ(SysIconName(item.GetSysIconIndex()), QStringLiteral("image-x-generic"));
    EXPECT_NE(item.GetSysIconIndex(), icon.GetSysIconIndex());
}

}  // namespace
