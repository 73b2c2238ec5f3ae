// The language of the interface: Chinese for a Simplified Chinese locale
// only, Qt's own dialogs and the shared windows with it, and English back
// once the translations go.

#include "common/widgets/uitranslations.h"

#include "common/widgets/progresspopup.h"
#include "tests/support/translationcatalog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

namespace {

// Each row pairs a locale name with whether it must count as Simplified Chinese, so Singapore's
// zh_SG passes as well as zh_CN, while Taiwan, Hong Kong, other languages and the bare "C" locale
// do not.
TEST(UiTranslations, OnlyASimplifiedChineseLocaleAsksForChinese) {
    const struct {
        const char* name;
        bool chinese;
    } rows[] = {
        {"zh_CN", true},  {"zh_SG", true},  {"zh_TW", false}, {"zh_HK", false},
        {"en_US", false}, {"de_DE", false}, {"C", false},     {"ja_JP", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CUiTranslations::IsSimplifiedChinese(QLocale(QString::fromLatin1(r.name))), r.chinese) << r.name;
    // A locale built for China but with the Traditional Han script must still fail, so the check
    // has to look at the script and not only at the country.
    EXPECT_FALSE(
        CUiTranslations::IsSimplifiedChinese(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::China)));
}

// Builds a progress window, creates it and returns the text of the first push button among its
// children, or an empty string when it has none; the test reads the Cancel label through it.
QString CancelOfProgressWindow() {
    CProgressPopup popup(nullptr, QStringLiteral("t"), false, false);
    popup.Create(nullptr, QStringLiteral("t"), false);
    for (const QPushButton* b : popup.findChildren<QPushButton*>()) return b->text();
    return {};
}

TEST(UiTranslations, ChineseCoversQtsOwnButtonsAndTheSharedWindowsUntilItGoes) {
    {
        // This object lives only inside the braces, and its destruction is what the checks after
        // them rely on to bring the English texts back.
        const CUiTranslations chinese(QStringLiteral("nosuchprogram"), QLocale(QStringLiteral("zh_CN")));
        // No catalog of that name: the program's own texts stay English.
        EXPECT_FALSE(chinese.IsInstalled());
        // Qt's own dialog texts turn Chinese even though the program catalog is missing, so they
        // are loaded independently of it.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        EXPECT_EQ(CancelOfProgressWindow(), QStringLiteral("取消"));
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(CancelOfProgressWindow(), QStringLiteral("Cancel"));

    // An English locale must leave Qt's texts untranslated.
    const CUiTranslations english(QStringLiteral("nosuchprogram"), QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(UiTranslations, EveryCatalogKeepsThePlaceholdersOfItsTexts) {
    for (const char* ts : {"/common/translations/common_zh_CN.ts", "/ombrevane/res/translations/ombrevane_zh_CN.ts",
                           "/quillane/res/translations/quillane_zh_CN.ts"}) {
        // The catalog path is built from the test data directory two levels up, plus each
        // project's relative path.
        const TranslationCatalog catalog = ReadTranslationCatalog(QStringLiteral(QL_TEST_DATA_DIR "/../..") + ts);
        ASSERT_TRUE(catalog.error.isEmpty()) << catalog.error.toStdString();
        // Requiring at least one message keeps an empty or misread catalog from passing the
        // placeholder check with nothing compared.
        EXPECT_GT(catalog.messages, 0) << ts;
        EXPECT_TRUE(catalog.placeholderMismatch.isEmpty()) << catalog.placeholderMismatch.join(u'\n').toStdString();
    }
}

}  // namespace
