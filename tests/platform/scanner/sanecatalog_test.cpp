/*
 * Tests CSaneCatalog, which loads a compiled message catalog and translates texts, and its PathFor
 * lookup of a catalog for a locale. MakeMo builds a catalog in memory and Write saves it under a
 * temporary directory. Load can then be tried on good, truncated and corrupted files, with
 * Translate checked after each.
 */
#include "platform/scanner/sanecatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Appends the four bytes of v in the machine's own byte order.
void Put(QByteArray& b, uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }

// A compiled catalog of (original, translation) pairs, little-endian.
QByteArray MakeMo(const std::vector<std::pair<QByteArray, QByteArray>>& pairs) {
    // The layout is seven 32-bit header words (28 bytes), then n (length, offset) pairs for the
    // originals, n pairs for the translations, then the NUL-terminated strings. With four pairs,
    // the tables start at 28 and 60 and the strings at 92.
    const uint32_t n = uint32_t(pairs.size());
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t at = translations + 8 * n;
    QByteArray head, tables, strings;
    Put(head, 0x950412de);
    // Revision 0, the count, both table offsets, and an empty hash table with size and offset 0.
    for (uint32_t v : {0u, n, originals, translations, 0u, 0u}) Put(head, v);
    QByteArray origTable, transTable;
    for (const auto& [o, t] : pairs) {
        Put(origTable, uint32_t(o.size()));
        Put(origTable, at);
        strings += o + '\0';
        // Lengths exclude the NUL but offsets count it: the empty original sits at 92 and Scan
        // mode at 93.
        at += uint32_t(o.size()) + 1;
    }
    for (const auto& [o, t] : pairs) {
        Put(transTable, uint32_t(t.size()));
        Put(transTable, at);
        strings += t + '\0';
        at += uint32_t(t.size()) + 1;
    }
    return head + origTable + transTable + strings;
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

}  // namespace

// The drivers' catalog translates their texts; what it lacks stays English,
// and a damaged catalog translates nothing (and never reads past its end).
TEST(SaneCatalog, TranslatesTheDriversTextsAndSurvivesDamage) {
    QTemporaryDir dir;
    // The empty original maps to the catalog's header text. The last original holds a singular and
    // a plural separated by a NUL.
    const QByteArray good = MakeMo({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                    {"Scan mode", "扫描模式"},
                                    {"Gray", "灰度"},
                                    {QByteArray("%d page\0%d pages", 16), "%d 页"}});
    CSaneCatalog c;
    ASSERT_TRUE(c.Load(Write(dir, "good.mo", good)));
    EXPECT_EQ(c.Translate("Scan mode"), QStringLiteral("扫描模式"));
    EXPECT_EQ(c.Translate("Gray"), QStringLiteral("灰度"));
    EXPECT_EQ(c.Translate("Resolution"), "Resolution");
    EXPECT_EQ(c.Translate(""), "");
    EXPECT_EQ(c.Translate("%d page"), "%d page");  // plural forms are not option texts

    QByteArray offsetOut = good;
    // Byte 40 (28 + 8 * 1 + 4) lies in the offset word of entry 1, Scan mode. Either way that byte
    // is read, the changed word points past the 193-byte file.
    offsetOut[28 + 8 + 4] = char(0xF0);  // "Scan mode" said to lie past the end
    QByteArray countHuge = good;
    // Bytes 8 to 10 belong to the count word, which now claims far more entries than 193 bytes can
    // hold.
    countHuge[8] = char(0xFF), countHuge[9] = char(0xFF), countHuge[10] = char(0xFF);
    QByteArray notMo = good;
    notMo[0] = 'x';
    for (const QByteArray& bad :
         {QByteArray(), good.left(20), good.left(good.size() - 12), offsetOut, countHuge, notMo}) {
        CSaneCatalog d;
        EXPECT_FALSE(d.Load(Write(dir, "bad.mo", bad))) << bad.size();
        EXPECT_EQ(d.Translate("Scan mode"), "Scan mode");
    }
    EXPECT_FALSE(c.Load(dir.filePath("missing.mo")));
}

TEST(SaneCatalog, TheCatalogOfTheUserInterfaceLanguage) {
    QTemporaryDir root;
    const QString zhCN = Write(root, "zh_CN/LC_MESSAGES/sane-backends.mo", "x");
    const QString de = Write(root, "de/LC_MESSAGES/sane-backends.mo", "x");
    // Only zh_CN and de exist under root. Chinese (China) finds zh_CN and German (Austria) falls
    // back to de, while English and French find nothing.
    EXPECT_EQ(CSaneCatalog::PathFor(QLocale(QLocale::Chinese, QLocale::China), root.path()), zhCN);
    EXPECT_EQ(CSaneCatalog::PathFor(QLocale(QLocale::German, QLocale::Austria), root.path()), de);
    EXPECT_EQ(CSaneCatalog::PathFor(QLocale(QLocale::English, QLocale::UnitedStates), root.path()), QString());
    EXPECT_EQ(CSaneCatalog::PathFor(QLocale(QLocale::French, QLocale::France), root.path()), QString());
}
