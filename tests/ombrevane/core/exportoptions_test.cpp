/*
 * Tests the export options model: loading from the profile's "Export Option" section, first-start
 * defaults, which dialog controls are enabled, the example file-name line, the table of export
 * formats, saving, integer parsing and prefix validation. Each test that touches stored values
 * first creates a CTestProfile and reads or writes through CProfile, so Store, Load and Save all
 * meet in the same section. Controls() and UpdateExample() are read after Load(). The On...
 * handlers change both the fields and the control states that Controls() then reports.
 */
#include "ombrevane/core/exportoptions.h"
#include "platform/image/codecs/codectable.h"
#include "tests/support/testprofile.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

using namespace ombrevane;

namespace {
// Every key these tests store or check lives under this one section; the save test reads the same
// group straight from the INI file.
const QString kSection = QStringLiteral("Export Option");
// Writes a raw string as the profile would hold it, so Load has to parse text rather than receive
// typed values.
void Store(const char* key, const QString& value) { CProfile::WriteProfileString(kSection, QLatin1String(key), value); }
}  // namespace

TEST(ExportOptions, FirstStartTakesTheDefaults) {
    CTestProfile profile;
    CExportOptions o;
    // With nothing stored, Load falls back to the values checked below.
    o.Load();
    EXPECT_EQ(o.m_nFolderChoice, 1);
    EXPECT_TRUE(o.m_strFolder.isEmpty());
    EXPECT_EQ(o.m_nNameChoice, 0);
    EXPECT_EQ(o.m_strPrefix, QStringLiteral("Photo"));
    EXPECT_EQ(o.m_nFormat, 0);
    EXPECT_EQ(o.m_nJpegQuality, 90);
    EXPECT_EQ(o.m_nXResolution, 72);
    EXPECT_EQ(o.m_nYResolution, 72);
    EXPECT_FALSE(o.m_bResize);
    EXPECT_EQ(o.m_strWidth, QStringLiteral("800"));
    EXPECT_EQ(o.m_strHeight, QStringLiteral("600"));
    EXPECT_EQ(o.m_nUnit, 0);
    EXPECT_TRUE(o.m_bAllowStretch);
    EXPECT_FALSE(o.m_bAspectRatio);
    EXPECT_TRUE(o.m_bRestrictWidth);
    EXPECT_FALSE(o.m_bRestrictHeight);
    EXPECT_EQ(o.m_nQuality, 1);
    EXPECT_TRUE(o.m_bUpright);
    // Folder choice 1 enables the folder edit and its browse button, and name choice 0 disables
    // the prefix edit. With resizing off, every control of the resize group is off, and format 0
    // leaves the option button disabled.
    const ExportControlStates& c = o.Controls();
    EXPECT_FALSE(c.prefixEdit);
    EXPECT_TRUE(c.folderEdit);
    EXPECT_TRUE(c.selectFolder);
    EXPECT_FALSE(c.widthEdit || c.heightEdit || c.unitList || c.allowStretch || c.aspectRatio || c.restrictWidth ||
                 c.restrictHeight || c.qualityList);
    EXPECT_FALSE(c.optionButton);
    // Format 0 has no extension of its own, so the example shows "###" in its place.
    EXPECT_EQ(o.UpdateExample(), QStringLiteral("Example:Photo0000.###,Photo0001.###,Photo0002.###,..."));
}

TEST(ExportOptions, StoredValuesAndTheEnablingRules) {
    CTestProfile profile;
    // A stored "-1" for the folder loads as folder choice 0, which disables the folder edit and
    // browse button; a stored prefix selects name choice 1 and enables the prefix edit.
    Store("SaveFolder", QStringLiteral("-1"));
    Store("SavePrifix", QStringLiteral("Trip"));
    Store("SaveFormat", QStringLiteral("1"));
    // Only leading digits count, as AtoI reads them: "75abc" loads as 75 and "x" as 0.
    Store("JpegQuality", QStringLiteral("75abc"));
    Store("XResolution", QStringLiteral("x"));
    Store("ResizeImage", QStringLiteral("1"));
    Store("AspectRatio", QStringLiteral("1"));
    // With the aspect ratio kept and the width restricted, the width edit is off and the height
    // edit on; format 1 enables the option button.
    Store("RestrictWidth", QStringLiteral("1"));
    Store("AllowStretch", QStringLiteral("0"));
    Store("Upright", QStringLiteral("0"));
    CExportOptions o;
    o.Load();
    EXPECT_FALSE(o.m_bUpright);
    EXPECT_EQ(o.m_nFolderChoice, 0);
    EXPECT_EQ(o.m_nNameChoice, 1);
    EXPECT_EQ(o.m_strPrefix, QStringLiteral("Trip"));
    EXPECT_EQ(o.m_nJpegQuality, 75);
    EXPECT_EQ(o.m_nXResolution, 0);
    EXPECT_FALSE(o.m_bAllowStretch);
    const ExportControlStates& c = o.Controls();
    EXPECT_FALSE(c.folderEdit);
    EXPECT_FALSE(c.selectFolder);
    EXPECT_TRUE(c.prefixEdit);
    EXPECT_FALSE(c.widthEdit);
    EXPECT_TRUE(c.heightEdit);
    EXPECT_TRUE(c.restrictWidth && c.restrictHeight && c.unitList && c.qualityList);
    EXPECT_TRUE(c.optionButton);
    EXPECT_EQ(o.UpdateExample(), QStringLiteral("Example:Trip0000.JPG,Trip0001.JPG,Trip0002.JPG,..."));

    // A typed width survives a click on "Restrict height".
    o.m_strWidth = QStringLiteral("1234");
    // Restricting the height clears the width restriction and swaps which edit is enabled, without
    // touching text already typed.
    o.OnRestrictHeight();
    EXPECT_EQ(o.m_strWidth, QStringLiteral("1234"));
    EXPECT_TRUE(o.m_bRestrictHeight);
    EXPECT_FALSE(o.m_bRestrictWidth);
    EXPECT_TRUE(o.Controls().widthEdit);
    EXPECT_FALSE(o.Controls().heightEdit);
    // The two restrict boxes act as a pair of radio buttons, so clicking the one already set does
    // not clear it.
    o.OnRestrictHeight();  // a click on the set box leaves it set
    EXPECT_TRUE(o.m_bRestrictHeight);

    o.OnAspectRatio();  // off: both edits, no restrict checks
    EXPECT_TRUE(o.Controls().widthEdit && o.Controls().heightEdit);
    EXPECT_FALSE(o.Controls().restrictWidth || o.Controls().restrictHeight);
    o.OnResizeImage();  // off: everything of the group disabled
    EXPECT_FALSE(o.Controls().widthEdit || o.Controls().aspectRatio || o.Controls().qualityList);
}

TEST(ExportOptions, ExampleLabelPerFormat) {
    const char* expected[] = {"###", "JPG", "GIF", "BMP", "TIF", "PNG", "PCX", "TGA"};
    // Index 0 stands for no format and shows "###"; 1 to 7 show their extension in capitals.
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(CExportOptions::ExampleText(f, QStringLiteral("P")),
                  QStringLiteral("Example:P0000.%1,P0001.%1,P0002.%1,...").arg(QLatin1String(expected[f])));
    // Indexes outside 0..7 give an empty string rather than a label.
    EXPECT_EQ(CExportOptions::ExampleText(9, QStringLiteral("P")), QString());
    EXPECT_EQ(CExportOptions::ExampleText(-1, QStringLiteral("P")), QString());
}

// The stored positions keep their meaning; each row is found by its format,
// and its files are named with an extension the codec table gives the
// format, as it is written.
TEST(ExportOptions, EachFormatRowIsFoundByItsFormatAndNamesItsFiles) {
    using F = ImageFormat;
    // SaveFormat stores the row position, so each row must keep its index. The first row has an
    // empty extension and is not checked against the codec table.
    const std::pair<ImageFormat, const char*> rows[] = {{F::Unknown, ""}, {F::Jpg, ".JPG"}, {F::Gif, ".GIF"},
                                                        {F::Bmp, ".BMP"}, {F::Tif, ".TIF"}, {F::Png, ".PNG"},
                                                        {F::Pcx, ".PCX"}, {F::Tga, ".TGA"}};
    ASSERT_EQ(ExportFormats().size(), std::size(rows));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const ExportFormat& row = ExportFormats()[size_t(i)];
        EXPECT_EQ(row.format, rows[i].first) << i;
        EXPECT_STREQ(row.extension, rows[i].second) << i;
        // ExportFormatIndex and GetExportFormat must be inverses for every row.
        EXPECT_EQ(ExportFormatIndex(row.format), i);
        EXPECT_EQ(GetExportFormat(i), &row);
        if (row.format != F::Unknown) {
            // The extension written into file names must map back to the row's format when the
            // codec table reads the name.
            EXPECT_EQ(CxFormatOfName(QStringLiteral("Photo0000") + QLatin1String(row.extension)), row.format) << i;
        }
    }
    // One past the last row gives null, and a format with no row gives -1.
    EXPECT_EQ(GetExportFormat(kExportFormatCount), nullptr);
    EXPECT_EQ(ExportFormatIndex(F::Wbmp), -1);
}

TEST(ExportOptions, SaveWritesTheSixteenValuesUnderTheirNames) {
    CTestProfile profile;
    CExportOptions o;
    o.Load();
    o.m_strFolder = QStringLiteral("/tmp/out");
    o.m_nFormat = 5;
    o.m_bResize = true;
    o.m_bRestrictHeight = true;
    // Save writes the loaded defaults plus the four fields changed above.
    ASSERT_TRUE(o.Save());
    CProfile::Flush();
    QSettings ini(profile.FilePath(), QSettings::IniFormat);
    ini.beginGroup(kSection);
    const QStringList keys = ini.childKeys();
    // Exactly sixteen keys, so no key is left out and none is written twice under another
    // spelling.
    EXPECT_EQ(keys.size(), 16);
    // With name choice 0 the prefix key holds "-1" rather than the prefix, the same form the load
    // test above turns back into a name choice.
    const std::pair<const char*, const char*> values[] = {
        {"SaveFolder", "/tmp/out"}, {"SavePrifix", "-1"},    {"SaveFormat", "5"},   {"JpegQuality", "90"},
        {"XResolution", "72"},      {"YResolution", "72"},   {"ResizeImage", "1"},  {"ResizeWidth", "800"},
        {"ResizeHeight", "600"},    {"Unit", "0"},           {"AllowStretch", "1"}, {"AspectRatio", "0"},
        {"RestrictWidth", "1"},     {"RestrictHeight", "1"}, {"Quality", "1"},      {"Upright", "1"},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(CProfile::GetProfileString(kSection, QLatin1String(key)), QLatin1String(value)) << key;
    CExportOptions back;
    back.Load();
    EXPECT_EQ(back.m_strFolder, QStringLiteral("/tmp/out"));
    // Load keeps the stored folder both as the current folder and as the remembered one.
    EXPECT_EQ(back.m_strRememberedFolder, QStringLiteral("/tmp/out"));
    EXPECT_EQ(back.m_nFormat, 5);
}

TEST(ExportOptions, IntegerReading) {
    // Leading blanks are skipped, parsing stops at the first non-digit, text without digits gives
    // 0, and a value past the int range clamps to INT32_MAX.
    EXPECT_EQ(AtoI(QStringLiteral("  -42x")), -42);
    EXPECT_EQ(AtoI(QStringLiteral("abc")), 0);
    EXPECT_EQ(AtoI(QStringLiteral("99999999999")), INT32_MAX);
    // Quality 0 and 1 map to modes 1 and 0, 2 stays 2, and any other value falls back to mode 0.
    EXPECT_EQ(ResampleModeForQuality(0), 1);
    EXPECT_EQ(ResampleModeForQuality(1), 0);
    EXPECT_EQ(ResampleModeForQuality(2), 2);
    EXPECT_EQ(ResampleModeForQuality(7), 0);
}

// A prefix is the start of a file name in the output folder: one that names
// another folder or cannot be part of a name is refused before the run.
TEST(ExportOptions, OnlyAPlainPrefixCanRun) {
    // Each case pairs a prefix with whether Validate accepts it once an output folder is set. Each
    // character 0x7167 takes three UTF-8 bytes, so 82 of them make 246 bytes, the limit, and 83
    // make 249.
    const struct {
        QString prefix;
        bool runs;
    } cases[] = {
        {QStringLiteral("Photo"), true},
        {QStringLiteral("Trip 2026-12 ."), true},
        {QStringLiteral("..x"), true},  // a name of its own in the folder
        {QStringLiteral("照片"), true},
        {QString(246, u'a'), true},
        {QString(), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral(".."), true},
        {QStringLiteral("/tmp/x"), false},
        {QStringLiteral("a/"), false},
        {QStringLiteral("..\\x"), false},
        {QStringLiteral("a\nb"), false},
        {QStringLiteral("a\tb"), false},
        {QString(247, u'a'), false},
        {QString(124, QChar(0x7167)), false},  // 372 bytes of UTF-8
        {QString(82, QChar(0x7167)), true},    // 246 bytes
        {QString(83, QChar(0x7167)), false},   // 249 bytes
    };
    for (const auto& c : cases) {
        CExportOptions o;
        o.m_strFolder = QStringLiteral("/out");
        // OnSpecifyName puts the prefix in use, so Validate checks it.
        o.OnSpecifyName();
        o.m_strPrefix = c.prefix;
        EXPECT_EQ(o.Validate().isEmpty(), c.runs) << c.prefix.toStdString();
        // A prefix that is not used is not checked.
        o.OnKeepName();
        EXPECT_TRUE(o.Validate().isEmpty()) << c.prefix.toStdString();
    }
    CExportOptions o;
    o.m_strPrefix = QStringLiteral("../x");
    o.OnSpecifyName();
    // A missing folder is reported before the prefix, even when the prefix would also be refused.
    EXPECT_EQ(o.Validate(), QStringLiteral("You must specify output folder!"));
    o.m_strFolder = QStringLiteral("/out");
    EXPECT_TRUE(o.Validate().contains(QStringLiteral("can't contain \"/\"")));
    // The limit counts bytes, and says so.
    o.m_strPrefix = QString(83, QChar(0x7167));
    EXPECT_TRUE(o.Validate().contains(QStringLiteral("at most 246 bytes"))) << o.Validate().toStdString();
}
