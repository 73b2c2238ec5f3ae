// The batch program's language: Chinese under a Simplified Chinese locale,
// English under every other, and a Chinese text for every text it shows.

#include "ombrevane/ui/tessivarapp.h"
#include "ombrevane/ui/tessivardlg.h"

#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "tests/support/translationcatalog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {

struct Shown {
    QString caption;
    QStringList buttons;
    QStringList labels;
};

// Starts the program as its main does under `locale` and notes what its
// main dialog shows.
Shown RunUnder(const QLocale& locale) {
    const QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    QTemporaryDir home(root + QStringLiteral("/languageXXXXXX"));
    EXPECT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // Qt takes the settings folder from the environment once per process:
    // named here, each run's settings go into its own home, never into the
    // home of an earlier run after it was removed, and are closed before
    // this one goes.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home.filePath(QStringLiteral("config")));
    const auto closeSettings = qScopeGuard([] { CProfile::Shutdown(); });
    QLocale::setDefault(locale);

    Shown shown;
    {
        int argc = 1;
        char name[] = "ombrevane";
        char* argv[] = {name, nullptr};
        ombrevane::CTessivarApp app(argc, argv);
        QTimer::singleShot(0, &app, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dlg = qobject_cast<ombrevane::CTessivarDlg*>(w);
                if (!dlg) continue;
                shown.caption = MessageBoxCaption();
                for (const QPushButton* b : dlg->findChildren<QPushButton*>()) shown.buttons << b->text();
                for (const QLabel* l : dlg->findChildren<QLabel*>()) shown.labels << l->text();
                dlg->reject();
            }
        });
        EXPECT_EQ(app.InitInstance(), 0);
    }
    QLocale::setDefault(QLocale::system());
    return shown;
}

TEST(OmbrevaneLanguage, ASimplifiedChineseDesktopGetsTheChineseInterfaceAndOthersKeepEnglish) {
    const Shown chinese = RunUnder(QLocale(QLocale::Chinese, QLocale::China));
    EXPECT_TRUE(chinese.buttons.contains(QStringLiteral("导出"))) << chinese.buttons.join(u'|').toStdString();
    EXPECT_TRUE(chinese.buttons.contains(QStringLiteral("退出")));
    EXPECT_TRUE(chinese.labels.contains(QStringLiteral("选择文件夹:")));
    EXPECT_FALSE(chinese.buttons.contains(QStringLiteral("Export")));

    for (const QLocale& other : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                 QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan)}) {
        const Shown english = RunUnder(other);
        EXPECT_TRUE(english.buttons.contains(QStringLiteral("Export"))) << other.name().toStdString();
        EXPECT_EQ(english.caption, "Ombrevane 2.00");
    }
}

TEST(OmbrevaneLanguage, EveryTextOfTheProgramHasAChineseTranslationWithItsPlaceholders) {
    const QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    QTemporaryDir scratch(root + QStringLiteral("/catalogXXXXXX"));
    ASSERT_TRUE(scratch.isValid());
    // The program's own texts and those of the shared code it shows.
    for (const auto& [name, ts] : {std::pair{"ombrevane_zh_CN", "/ombrevane/res/translations/ombrevane_zh_CN.ts"},
                                   std::pair{"common_zh_CN", "/common/translations/common_zh_CN.ts"}}) {
        SCOPED_TRACE(name);
        const TranslationCatalog catalog = RefreshedTranslationCatalog(
            QString::fromLatin1(name), QStringLiteral(QL_TEST_DATA_DIR "/../..") + QLatin1String(ts), scratch.path());
        ASSERT_TRUE(catalog.error.isEmpty()) << catalog.error.toStdString();
        EXPECT_GT(catalog.messages, 50);
        EXPECT_TRUE(catalog.unfinished.isEmpty()) << "run `make translations` and translate:\n"
                                                  << catalog.unfinished.join(u'\n').toStdString();
        EXPECT_TRUE(catalog.placeholderMismatch.isEmpty()) << catalog.placeholderMismatch.join(u'\n').toStdString();
    }
}

}  // namespace
