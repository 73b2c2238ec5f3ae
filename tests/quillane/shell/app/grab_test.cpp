// The main window as a user first sees it, 1600 x 1000 with a layout open
// and a folder of photos browsed, saved to <build>/test-tmp for a look.

#include "quillane/shell/pageviewfactory.h"
#include "quillane/shell/quillaneapp.h"

#include "common/widgets/progresspopup.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainframe.h"
#include "quillane/shell/splashwnd.h"
#include "quillane/shell/thumblist.h"
#include "quillane/shell/tipofdaydlg.h"
#include "tests/quillane/shell/app/shelltest.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"

#include "common/widgets/screenfit.h"
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace quillane;

namespace {

// Builds a real start-up from a prepared profile, a saved layout on the command line and a folder
// of generated photos, then grabs the window once thumbnails have had time to load.
TEST(MainWindowGrab, LayoutOpenAndAFolderOfPhotos) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    QTemporaryDir dir(shelltest::TempRoot() + QStringLiteral("/grabXXXXXX"));
    const QString photos = dir.filePath("Photos");
    QDir().mkpath(photos);
    for (int i = 0; i < 24; ++i) {
        QImage img(640, 480, QImage::Format_RGB32);
        QPainter p(&img);
        // Hue steps of 37 wrap modulo 360 (i = 10 gives 10), and the ellipse takes the opposite
        // hue and grows with i, so no two thumbnails look alike.
        p.fillRect(img.rect(), QColor::fromHsv((i * 37) % 360, 120, 220));
        p.setBrush(QColor::fromHsv((i * 37 + 180) % 360, 200, 160));
        p.drawEllipse(QPoint(320, 240), 80 + i * 5, 60 + i * 3);
        p.end();
        // The index is padded to four digits, so i = 7 saves IMG_0007.jpg.
        ASSERT_TRUE(img.save(photos + QStringLiteral("/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')), "JPG"));
    }
    const QString layout = dir.filePath("Summer.qlx");
    // The document saves the layout itself, so the app opens a file in its own format.
    ASSERT_TRUE(shelltest::WriteEmptyLayout(layout));
    // The browser opens this folder at start, and the check below expects it back with a trailing
    // slash.
    CProfile::WriteProfileString("Browse", "DefaultPath", photos);
    // A StartUp of 1 is what OK stores when the start-up box is cleared, so no tip dialog covers
    // the window.
    CProfile::WriteProfileInt("Tip", "StartUp", 1);

    CQuillaneApp app(PageViewOfDocument());
    ASSERT_TRUE(app.ParseCommandLine({"quillane", layout}));
    ASSERT_TRUE(app.InitInstance());
    // Hiding the splash keeps it out of the picture.
    CSplashWnd::Hide();
    CMainFrame* frame = app.MainFrame();
    // Any maximized state is cleared so that the resize below takes effect.
    frame->setWindowState(Qt::WindowNoState);
    // The picture is larger than this test's screen, which the program
    // would otherwise fit the window into.
    CScreenFit::Remove();
    frame->resize(1600, 1000);
    // Let the list scan the folder and its loader make thumbnails.
    QTest::qWait(1500);
    const QImage grab = frame->grab().toImage();
    // A size other than 1600 x 1000 means the window was still fitted to the screen.
    EXPECT_EQ(grab.size(), QSize(1600, 1000));
    EXPECT_TRUE(grab.save(shelltest::TempRoot() + "/quillane-main-1600x1000.png"));
    EXPECT_EQ(frame->GetListContainer()->GetFolder(), photos + "/");
    // The title comes from the layout's file name.
    EXPECT_EQ(frame->windowTitle(), "Summer.qlx - Quillane");
    app.ExitInstance();
}

// Builds the tip dialog, the main window's File menu and a progress popup on their own, without
// starting the app, and saves a picture of each.
TEST(MainWindowGrab, TipMenuAndProgress) {
    CTestProfile profile;
    QTemporaryDir dir(shelltest::TempRoot() + QStringLiteral("/grabXXXXXX"));
    const QString tips = dir.filePath("Tips.tip");
    ASSERT_TRUE(shelltest::WriteText(tips, "Drag the bar between the image list and the pages to give either side "
                                           "more room; it stops 105 pixels from the left edge.\n"));
    CTipOfDayDlg tip(tips);
    tip.show();
    EXPECT_TRUE(tip.grab().save(shelltest::TempRoot() + "/quillane-tip.png"));

    CQuillaneDoc doc;
    CMainFrame frame(doc);
    ASSERT_TRUE(frame.Create());
    frame.resize(900, 600);
    frame.show();
    QMenu* file = frame.menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    // Processing events after the popup lets the menu lay itself out before it is grabbed.
    file->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(file->grab().save(shelltest::TempRoot() + "/quillane-menu-file.png"));
    file->hide();

    CProgressPopup popup(&frame, "Copying Progress");
    popup.SetRange(0, 3, 1);
    popup.StepIt();
    // The text holds a \r\n line break, so the popup is grabbed with a two-line message.
    popup.SetText("Copying image file:\r\n[/media/card/DCIM/100CANON/IMG_0001.JPG]");
    EXPECT_TRUE(popup.grab().save(shelltest::TempRoot() + "/quillane-progress.png"));
}

}  // namespace
