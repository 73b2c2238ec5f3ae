// The batch program started as its main starts it, with no fixture and no
// fake: while its main dialog runs, every window seam holds the program's
// real window, and after it has closed every seam is back to its default.

#include "ombrevane/ui/dialogs/exportoptiondlg.h"
#include "ombrevane/ui/tessivarapp.h"
#include "ombrevane/ui/tessivardlg.h"

#include "common/acquire/sourcechooser.h"
#include "common/fontchooser.h"
#include "common/progresswindow.h"
#include "common/widgets/progresspopup.h"
#include "common/widgets/qtfontchooser.h"
#include "common/widgets/qtsourcechooser.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/qtmessagebox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

namespace {

template <class Real, class Seam>
bool Holds(Seam& seam) {
    return dynamic_cast<Real*>(&seam) != nullptr;
}

TEST(OmbrevaneWiring, EverySeamHoldsTheProgramsOwnWindowWhileItRuns) {
    // A scratch home keeps the settings of the run away from the user's own.
    const QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    QTemporaryDir home(root + QStringLiteral("/wiringXXXXXX"));
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    // Qt takes the settings folder from the environment once per process:
    // named here, each run's settings go into its own home, never into the
    // home of an earlier run after it was removed, and are closed before
    // this one goes.
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home.filePath(QStringLiteral("config")));
    const auto closeSettings = qScopeGuard([] { CProfile::Shutdown(); });

    int argc = 1;
    char name[] = "ombrevane";
    char* argv[] = {name, nullptr};
    ombrevane::CTessivarApp app(argc, argv);

    bool checked = false;
    QTimer::singleShot(0, &app, [&] {
        ombrevane::CTessivarDlg* dlg = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<ombrevane::CTessivarDlg*>(w)) dlg = d;
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(Holds<CQtMessageBoxes>(MessageBoxes()));
        EXPECT_EQ(MessageBoxCaption(), "Ombrevane 2.00");
        EXPECT_TRUE(Holds<CQtFontChooser>(FontChooser()));
        EXPECT_TRUE(Holds<CQtSourceChooser>(SourceChooser()));
        // One progress window for the export, the card copy and the scan,
        // modal over the main dialog and centred on it.
        auto* progress = dynamic_cast<CProgressPopup*>(&ProgressWindow());
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->Owner(), dlg);
        // The export's folder chooser is the file dialog (nothing installed
        // in its place).
        EXPECT_EQ(ombrevane::CExportOptionDlg::InstallFolderBrowser(nullptr), nullptr);
        checked = true;
        dlg->reject();
    });
    EXPECT_EQ(app.InitInstance(), 0);
    EXPECT_TRUE(checked);

    // Closed, the program leaves nothing of its own behind the seams.
    EXPECT_FALSE(Holds<CQtMessageBoxes>(MessageBoxes()));
    EXPECT_FALSE(Holds<CQtFontChooser>(FontChooser()));
    EXPECT_FALSE(Holds<CQtSourceChooser>(SourceChooser()));
    EXPECT_FALSE(Holds<CProgressPopup>(ProgressWindow()));
}

}  // namespace
