// Start-up and shut-down of the application with the settings a user can
// have: an empty profile, a stored folder, a layout on the command line and
// one that cannot be read.

#include "quillane/shell/quillaneapp.h"

#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainframe.h"
#include "quillane/shell/mainsplitterwnd.h"
#include "quillane/shell/splashwnd.h"
#include "quillane/shell/thumblist.h"
#include "quillane/shell/tipofdaydlg.h"
#include "tests/quillane/shell/app/shelltest.h"
#include "tests/support/files.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/whenmodal.h"

#include "common/progresswindow.h"
#include "common/widgets/progresspopup.h"
#include "platform/fileio/filenames.h"
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace quillane;

namespace {

// Each test gets its own test profile, scripted message boxes and scratch folder, all released
// when the test ends; the start-up wizard is turned off before any application object is made, so
// InitInstance never stops on it.
class AppStartTest : public testing::Test {
protected:
    AppStartTest() { shelltest::TurnOffStartupWizard(); }
    // The program name goes first, as argv[0] would, so ParseCommandLine sees `extra` as the real
    // arguments: Args({"a.qlx"}) gives {"quillane", "a.qlx"}.
    QStringList Args(const QStringList& extra = {}) { return QStringList{QStringLiteral("quillane")} + extra; }

    // A tips file with two tips, or none.
    QString TipsFile(bool exists) {
        // With `exists` false the path is returned unwritten, so the app finds no tips file unless
        // an earlier call in the same test wrote one there.
        QString path = m_dir.filePath(QStringLiteral("Tips.tip"));
        // The tests expect "First tip" as the first tip shown, so the leading line starting with
        // ';' is not read as a tip.
        if (exists) shelltest::WriteText(path, "; tips\nFirst tip\nSecond tip\n");
        return path;
    }

    CTestProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    CScratchDir m_dir{shelltest::TempRoot() + QStringLiteral("/appXXXXXX")};
};

TEST_F(AppStartTest, EmptyProfileShowsTheDocumentsFolderStyleTwoAndTheTip) {
    CQuillaneApp app;
    app.SetTipsPath(TipsFile(true));
    // Every test parses the command line before InitInstance, which starts from what was parsed.
    ASSERT_TRUE(app.ParseCommandLine(Args()));
    ASSERT_TRUE(app.InitInstance());

    // The order of start-up: the splash first, the window shown after the
    // document exists, the folder after the window, the tip last.
    EXPECT_EQ(app.StartupSteps(), (QStringList{"splash", "undo", "profile", "frame", "new", "show", "folder", "tip"}));
    // 2 is the menu style of a profile with no "NewMenu"/"Style" entry; the next test stores 1 and
    // gets 1.
    EXPECT_EQ(app.MenuStyle(), 2);
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_NE(g_pUndoManager, nullptr);
    // While the app runs, the global progress window is the app's popup; after ExitInstance it no
    // longer is.
    EXPECT_EQ(&ProgressWindow(), static_cast<IProgressWindow*>(app.ProgressPopup()));
    // The document is attached to the right-hand pane.
    EXPECT_EQ(app.Document()->GetView(), frame->GetLayoutView());
    EXPECT_EQ(frame->GetSplitter()->widget(0), frame->GetListContainer());
    EXPECT_EQ(frame->GetSplitter()->widget(1), frame->GetLayoutViewWidget());
    EXPECT_EQ(frame->windowTitle(), "Untitled - Quillane");

    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The expected folder uses the same fallback as the app: the Documents location when it names
    // an existing folder, else the home folder.
    if (documents.isEmpty() || !QFileInfo(documents).isDir()) documents = QDir::homePath();
    EXPECT_EQ(frame->m_strImageFolder, documents);
    // The list container and the thumbnail core keep the folder with a trailing slash, the frame
    // without one.
    EXPECT_EQ(frame->GetListContainer()->GetFolder(), documents + "/");
    EXPECT_EQ(frame->GetListContainer()->m_pThumbList->Core().GetFolder(), documents + "/");

    ASSERT_NE(app.StartupTip(), nullptr);
    EXPECT_TRUE(app.StartupTip()->isVisible());
    EXPECT_EQ(app.StartupTip()->Tip(), "First tip");
    // IsEnabled is false after start-up even while the splash itself is still up, as a later test
    // shows by its non-null instance.
    EXPECT_FALSE(CSplashWnd::IsEnabled());

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(g_pUndoManager, nullptr);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    EXPECT_NE(&ProgressWindow(), static_cast<IProgressWindow*>(app.ProgressPopup()));
    // The next run starts at the second tip.
    EXPECT_GT(CProfile::GetProfileInt("Tip", "FilePos", 0), 0);
}

TEST_F(AppStartTest, StoredFolderAndNoTipWhenSwitchedOff) {
    const QString folder = m_dir.filePath(QStringLiteral("pictures"));
    QDir().mkpath(folder);
    // Written before the app is made, so InitInstance reads these values; "Tip"/"StartUp" set to 1
    // is what switches the tip off here.
    CProfile::WriteProfileString("Browse", "DefaultPath", folder);
    CProfile::WriteProfileInt("Tip", "StartUp", 1);
    CProfile::WriteProfileInt("NewMenu", "Style", 1);

    CQuillaneApp app;
    app.SetTipsPath(TipsFile(true));
    ASSERT_TRUE(app.ParseCommandLine(Args()));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.StartupTip(), nullptr);
    EXPECT_FALSE(app.StartupSteps().contains("tip"));
    EXPECT_EQ(app.MenuStyle(), 1);
    EXPECT_EQ(app.MainFrame()->m_strImageFolder, folder);
    EXPECT_EQ(app.MainFrame()->GetListContainer()->GetFolder(), folder + "/");
    app.ExitInstance();
}

TEST_F(AppStartTest, LayoutOnTheCommandLineOpensBeforeTheWindowShows) {
    // A name as the desktop passes it: any bytes, not always UTF-8.
    for (const QByteArray& name : {QByteArray("Holiday.qlx"), QByteArray("Holid\xe4y.qlx")}) {
        SCOPED_TRACE(name.toHex().toStdString());
        // Made inside the loop so each pass has a profile of its own; the recent list below must
        // hold exactly that pass's layout.
        CTestProfile profile;
        // The folder is turned into bytes, the raw name bytes are appended, and the whole is
        // decoded back, so `layout` maps back to exactly those bytes on disk.
        const QString layout = fileio::DecodeName(fileio::EncodeName(m_dir.path()) + '/' + name);
        ASSERT_TRUE(shelltest::WriteEmptyLayout(layout));
        // Messages from the previous pass would otherwise fail the empty-list checks below.
        m_boxes.Clear();

        CQuillaneApp app;
        app.SetTipsPath(TipsFile(false));
        const QByteArray arg = fileio::EncodeName(layout);
        // The bytes are passed as main would get them; the 2 below is argc, counting the program
        // name but not the closing nullptr.
        const char* argv[] = {"quillane", arg.constData(), nullptr};
        ASSERT_TRUE(app.ParseCommandLine(Args(fileio::DecodeArguments(2, argv))));
        EXPECT_EQ(app.LayoutArgument(), layout);
        ASSERT_TRUE(app.InitInstance());
        const QStringList steps = app.StartupSteps();
        ASSERT_TRUE(steps.contains("open")) << steps.join(",").toStdString();
        // A layout from the command line is opened while the window is still hidden, and the
        // folder is browsed only after the window shows.
        EXPECT_LT(steps.indexOf("open"), steps.indexOf("show"));
        EXPECT_LT(steps.indexOf("show"), steps.indexOf("folder"));
        EXPECT_EQ(app.Document()->GetPathName(), layout);
        EXPECT_EQ(app.MainFrame()->windowTitle(), fileio::ShownName(QFileInfo(layout).fileName()) + " - Quillane");
        EXPECT_EQ(app.RecentFiles(), QStringList{layout});
        // The settings file keeps the name's bytes, in a form it can hold.
        EXPECT_EQ(fileio::NameOfStoredText(CProfile::GetProfileString("Recent File List", "File1")), layout);
        // The UTF-8 bytes of U+FFFD in the settings file would mean the stray byte was replaced
        // when it was stored.
        EXPECT_FALSE(ReadAll(profile.FilePath()).contains("\xef\xbf\xbd"));
        EXPECT_EQ(m_boxes.Texts(), QStringList());
        // Opened again from the recent files, by the same bytes.
        EXPECT_TRUE(app.OpenRecentFile(layout));
        EXPECT_EQ(m_boxes.Texts(), QStringList());
        // Opening the same layout again keeps a single entry rather than adding a second.
        EXPECT_EQ(app.RecentFiles(), QStringList{layout});
        app.ExitInstance();
    }
}

TEST_F(AppStartTest, UnreadableLayoutEndsInItsMessageAndAnEmptyDocument) {
    const QString layout = m_dir.filePath(QStringLiteral("broken.qlx"));
    ASSERT_TRUE(shelltest::WriteText(layout, QByteArray("not a layout at all")));

    CQuillaneApp app;
    app.SetTipsPath(TipsFile(false));
    ASSERT_TRUE(app.ParseCommandLine(Args({layout})));
    ASSERT_TRUE(app.InitInstance());
    // The failed open is recorded as its own start-up step, and the scripted boxes catch its
    // message instead of blocking.
    EXPECT_TRUE(app.StartupSteps().contains("open failed"));
    EXPECT_TRUE(m_boxes.Texts().contains("Invalid file format.")) << m_boxes.Texts().join("|").toStdString();
    // An empty default document in a whole window.
    EXPECT_TRUE(app.Document()->GetPathName().isEmpty());
    // The fallback document has page layouts but no objects and is unmodified, so no save prompt
    // follows.
    EXPECT_FALSE(app.Document()->PageLayouts().empty());
    EXPECT_TRUE(app.Document()->GetObjects().empty());
    EXPECT_FALSE(app.Document()->IsModified());
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_NE(app.MainFrame()->GetListContainer(), nullptr);
    EXPECT_EQ(app.MainFrame()->windowTitle(), "Untitled - Quillane");
    EXPECT_TRUE(app.RecentFiles().isEmpty());
    app.ExitInstance();
}

TEST_F(AppStartTest, ClosingTheMainWindowEndsTheProgramWhileTipAndSplashAreUp) {
    CQuillaneApp app;
    app.SetTipsPath(TipsFile(true));
    ASSERT_TRUE(app.ParseCommandLine(Args()));
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.StartupTip(), nullptr);
    ASSERT_NE(CSplashWnd::Instance(), nullptr);
    // The event loop ends when the main window closes; the guard only keeps
    // a broken build from hanging.
    QTimer guard;
    guard.setSingleShot(true);
    // An exit code of 7 marks the guard firing, so exec returning 0 shows the close ended the
    // loop.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(20000);
    // Queued with a zero delay, so the close runs only once exec below has entered the event loop.
    QTimer::singleShot(0, app.MainFrame(), [&app] { app.MainFrame()->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(app.MainFrame()->isVisible());
    // The bar layout was kept for the next run.
    EXPECT_TRUE(CProfile::GetProfileBinary("MyDockState", "State").has_value());
    app.ExitInstance();
}

TEST_F(AppStartTest, UnknownOptionIsRefused) {
    CQuillaneApp app;
    // Parsing alone is checked here; no InitInstance follows, so nothing needs ExitInstance.
    EXPECT_FALSE(app.ParseCommandLine(Args({"--no-such-option"})));
    // An option followed by a plain argument is accepted, the plain one becoming the layout
    // argument.
    EXPECT_TRUE(app.ParseCommandLine(Args({"--quit-after-paint", "a.qlx"})));
    EXPECT_TRUE(app.QuitAfterPaint());
    EXPECT_EQ(app.LayoutArgument(), "a.qlx");
}

TEST_F(AppStartTest, GivenPageViewTakesTheRightPane) {
    QWidget* made = nullptr;
    // The factory gets the pane's parent and the document; `made` keeps the widget so it can be
    // compared with what the frame holds.
    CQuillaneApp app([&made](QWidget* parent, CQuillaneDoc&) {
        made = new QWidget(parent);
        return PageViewPane{made, nullptr};
    });
    app.SetTipsPath(TipsFile(false));
    ASSERT_TRUE(app.ParseCommandLine(Args()));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.MainFrame()->GetLayoutViewWidget(), made);
    EXPECT_EQ(app.MainFrame()->GetSplitter()->widget(1), made);
    app.ExitInstance();
}

TEST_F(AppStartTest, NoPageViewMeansNoWindow) {
    // An empty pane makes InitInstance fail before any frame exists; ExitInstance is still called
    // and still clears the global undo manager.
    CQuillaneApp app([](QWidget*, CQuillaneDoc&) { return PageViewPane{}; });
    ASSERT_TRUE(app.ParseCommandLine(Args()));
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.MainFrame(), nullptr);
    app.ExitInstance();
    EXPECT_EQ(g_pUndoManager, nullptr);
}

TEST_F(AppStartTest, AboutShowsTheSplashUntilAKey) {
    CQuillaneApp app;
    app.SetTipsPath(TipsFile(false));
    ASSERT_TRUE(app.ParseCommandLine(Args()));
    ASSERT_TRUE(app.InitInstance());
    // The start-up splash is still up: About does nothing.
    CSplashWnd* startup = CSplashWnd::Instance();
    ASSERT_NE(startup, nullptr);
    // While the start-up splash is up, About keeps that same instance.
    app.OnAppAbout();
    EXPECT_EQ(CSplashWnd::Instance(), startup);
    // Hide clears the instance, so the next About makes a splash of its own.
    CSplashWnd::Hide();

    app.OnAppAbout();
    CSplashWnd* about = CSplashWnd::Instance();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->Countdown(), 0);
    // With the countdown at 0, five timer ticks leave the same instance up: this splash has no
    // timeout.
    for (int i = 0; i < 5; ++i) about->OnTimer();
    EXPECT_EQ(CSplashWnd::Instance(), about);
    EXPECT_FALSE(about->windowFlags() & Qt::WindowStaysOnTopHint);
    // Esc closes it wherever the keyboard is.
    QTest::keyClick(app.MainFrame(), Qt::Key_Escape);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
    // So does a window coming up, which it would hide: the tip of the day.
    app.OnAppAbout();
    ASSERT_NE(CSplashWnd::Instance(), nullptr);
    // The tips file is written now, so OnTipOfTheDay finds tips and opens its dialog.
    app.SetTipsPath(TipsFile(true));
    // The lambda runs once the dialog is modal; it checks that the splash is already gone, then
    // rejects the dialog so OnTipOfTheDay returns.
    CWhenModal<CTipOfDayDlg> tip([](CTipOfDayDlg& dlg) {
        EXPECT_EQ(CSplashWnd::Instance(), nullptr);
        dlg.reject();
    });
    app.OnTipOfTheDay();
    EXPECT_TRUE(tip.Seen());
    app.ExitInstance();
}

}  // namespace
