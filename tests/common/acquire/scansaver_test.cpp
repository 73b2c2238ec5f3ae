// The scans' format rows: one table, a row found by its format.

#include "common/acquire/scansaver.h"
#include "platform/image/codecs/codectable.h"

#include <gtest/gtest.h>

#include <iterator>

// The stored positions keep their meaning (0 JPG, 1 BMP, 2 TIF, 3 PNG); each
// row is found by its format, and its files are named with an extension the
// codec table gives the format, as it is written.
TEST(ScanFormats, EachRowIsFoundByItsFormatAndNamesItsFiles) {
    const ImageFormat order[] = {ImageFormat::Jpg, ImageFormat::Bmp, ImageFormat::Tif, ImageFormat::Png};
    const char* const extensions[] = {".JPG", ".BMP", ".TIF", ".PNG"};
    ASSERT_EQ(ScanFormats().size(), std::size(order));
    for (int i = 0; i < int(std::size(order)); ++i) {
        const ScanFormat& row = ScanFormats()[size_t(i)];
        EXPECT_EQ(row.format, order[i]) << i;
        EXPECT_EQ(ScanFormatIndex(row.format), i);
        EXPECT_EQ(&GetScanFormat(i), &row);
        EXPECT_EQ(QLatin1String(row.extension), QLatin1String(extensions[i]));
        EXPECT_EQ(CxFormatOfName(QStringLiteral("Scan0000") + QLatin1String(row.extension)), row.format) << i;
        EXPECT_NE(QString::fromLatin1(row.label), QString()) << i;
    }
    // An index outside the list scans as JPEG.
    EXPECT_EQ(&GetScanFormat(4), &ScanFormats()[0]);
    EXPECT_EQ(&GetScanFormat(-1), &ScanFormats()[0]);
    EXPECT_EQ(ScanFormatIndex(ImageFormat::Gif), -1);
}
