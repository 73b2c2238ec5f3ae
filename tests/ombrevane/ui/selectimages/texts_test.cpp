// The texts of the thumbnail labels and of the report list's columns, the
// image test of card files, the turn radios and the next scan name.

#include "ombrevane/ui/selectedrowsmodel.h"
#include "ombrevane/ui/selectimagespage.h"
#include "ombrevane/ui/thumblist.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using ombrevane::CSelectImagesPage;
using ombrevane::CThumbList;

// Short names are shown whole; longer ones are cut to eight characters.
TEST(ThumbListTexts, LabelsSizesAndProperties) {
    EXPECT_EQ(CThumbList::LabelText("PICTURE123.JPG"), "PICTURE1");
    EXPECT_EQ(CThumbList::LabelText("a.jpg"), "a.jpg");

    // Digits are grouped by threes with commas, and counts past 32 bits are written in full.
    const std::pair<uint64_t, const char*> sizes[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {2147483648ull, "2,147,483,648"},  // 2^31 and above count on
        {5000000000000ull, "5,000,000,000,000"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(CThumbList::SizeText(bytes), text) << bytes;

    // The colour count is 2 to the bits, written in K for 2^10 or M for 2^20 when large: 16 bits
    // gives 64K, 24 gives 16M, 32 gives 4096M, 48 gives 2^28, that is 268435456M, and 8 gives 256.
    struct Props {
        int w, h, bits;
        const char* text;
    } props[] = {
        {640, 480, 1, "640x480x2"},        {640, 480, 4, "640x480x16"},
        {640, 480, 8, "640x480x256"},      {10, 20, 16, "10x20x64K"},
        {4000, 3000, 24, "4000x3000x16M"}, {4000, 3000, 32, "4000x3000x4096M"},  // counted in 64 bits
        {8, 8, 48, "8x8x268435456M"},
    };
    for (const Props& p : props) EXPECT_EQ(CThumbList::PropertiesText(p.w, p.h, p.bits), p.text) << p.bits;
}

TEST(SelectImagesTexts, TheRotatedColumnShowsTheTurnInDegrees) {
    using ombrevane::QuarterTurn;
    // In the rotate radios' order.
    const std::pair<QuarterTurn, const char*> cases[] = {
        {QuarterTurn::None, "0"}, {QuarterTurn::Left, "-90"}, {QuarterTurn::Right, "90"}, {QuarterTurn::Half, "180"}};
    // The enum's value is the radio's index, so None, Left, Right and Half must be 0 to 3.
    int radio = 0;
    for (const auto& [turn, text] : cases) {
        EXPECT_EQ(int(turn), radio++) << text;
        // A row made from name, path and turn alone is enough for the Rotated cell; Left shows as
        // -90.
        const ombrevane::BatchRow row(QStringLiteral("a.png"), QStringLiteral("/p/a.png"), turn);
        EXPECT_EQ(ombrevane::CSelectedRowsModel::CellText(row, ombrevane::CSelectedRowsModel::ColRotated), text);
    }
}

TEST(SelectImagesTexts, NextScanName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool listed = false;
    // An empty folder gives number 0000, and listed reports that the folder could be read.
    EXPECT_EQ(CSelectImagesPage::NextScanName(dir.path(), "Photo", ".JPG", &listed), "Photo0000.JPG");
    EXPECT_TRUE(listed);
    for (const char* name : {"Photo0000.JPG", "Photo0001.JPG", "Photo0002.JPG"})
        ASSERT_TRUE(WriteAll(dir.filePath(name), "x"));
    // With 0000 to 0002 taken, 0003 comes next; files with another extension take no numbers.
    EXPECT_EQ(CSelectImagesPage::NextScanName(dir.path(), "Photo", ".JPG"), "Photo0003.JPG");
    EXPECT_EQ(CSelectImagesPage::NextScanName(dir.path(), "Photo", ".PNG"), "Photo0000.PNG");

    QTemporaryDir other;
    ASSERT_TRUE(WriteAll(other.filePath("photo0000.jpg"), "x"));
    // The lower-case photo0000.jpg still takes 0000, so names are matched without regard to case.
    EXPECT_EQ(CSelectImagesPage::NextScanName(other.path(), "Photo", ".JPG"), "Photo0001.JPG");

    // A folder that cannot be listed gives an empty name and sets listed to false.
    EXPECT_EQ(CSelectImagesPage::NextScanName(dir.filePath("missing"), "Photo", ".JPG", &listed), "");
    EXPECT_FALSE(listed);
}
