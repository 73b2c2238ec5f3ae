#include "ombrevane/ui/tessivardlg.h"
#include "common/widgets/hyperlinkstatic.h"
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/batchsettingspage.h"
#include "ombrevane/ui/dialogs/aboutboxdlg.h"
#include "ombrevane/ui/pagetabctrl.h"
#include "ombrevane/ui/selectimagespage.h"
#include "ombrevane/ui/splitterbar.h"
#include "ombrevane/ui/tessivarapp.h"
#include "ombrevane/ui/volumewatcher.h"
#include "platform/widgets/foldertreemodel.h"
#include "platform/widgets/richtooltip.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/urlcatcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

using namespace ombrevane;

namespace {

CRect Geo(const QWidget* w) { return CRect::FromQRect(w->geometry()); }

// A main dialog at the given size, shown offscreen.
struct ShownDialog {
    explicit ShownDialog(int w = CTessivarDlg::kMinWidth, int h = CTessivarDlg::kMinHeight) {
        dlg.resize(w, h);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    CTestProfile profile;
    CTessivarDlg dlg;
};

// Drags the splitter bar to x (dialog coordinates) and drops it there.
void DragSplitterTo(CTessivarDlg& dlg, int x) {
    CSplitterBar* bar = dlg.SplitterBar();
    const QPoint grab = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    QTest::mouseMove(bar, QPoint(x - bar->x(), grab.y()));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(x - bar->x(), grab.y()));
}

}  // namespace

TEST(TessivarDlg, LayoutPlacesTreeSplitterTabsAndButtons) {
    struct Case {
        int w, h;
        CRect tree, splitter, tab, exportB, help, about, quit;
    };
    // The template converted to pixels (6 x 13 font): tree 6,29 196 wide;
    // tab control at 209,7; buttons 70 x 27.
    const Case cases[] = {
        {890,
         665,
         {6, 29, 202, 630},
         {203, 28, 207, 629},
         {209, 7, 882, 630},
         {571, 634, 641, 661},
         {652, 634, 722, 661},
         {733, 634, 803, 661},
         {814, 634, 884, 661}},
        {1200,
         800,
         {6, 29, 202, 765},
         {203, 28, 207, 764},
         {209, 7, 1192, 765},
         {881, 769, 951, 796},
         {962, 769, 1032, 796},
         {1043, 769, 1113, 796},
         {1124, 769, 1194, 796}},
    };
    for (const Case& c : cases) {
        ShownDialog s(c.w, c.h);
        CTessivarDlg& d = s.dlg;
        ASSERT_EQ(d.size(), QSize(c.w, c.h));
        EXPECT_EQ(Geo(d.FolderTree()), c.tree) << c.w;
        EXPECT_EQ(Geo(d.SplitterBar()), c.splitter) << c.w;
        EXPECT_EQ(Geo(d.TabCtrl()), c.tab) << c.w;
        EXPECT_EQ(Geo(d.ExportButton()), c.exportB) << c.w;
        EXPECT_EQ(Geo(d.HelpButton()), c.help) << c.w;
        EXPECT_EQ(Geo(d.AboutButton()), c.about) << c.w;
        EXPECT_EQ(Geo(d.QuitButton()), c.quit) << c.w;
        // Both pages fill the tab control to 6 pixels from its right and
        // bottom edges, the hidden one too.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Geo(d.TabCtrl()->Page(i)), CRect(4, 28, c.tab.Width() - 6, c.tab.Height() - 6)) << i;
    }
}

TEST(TessivarDlg, CannotBeMadeSmallerThanItsMinimum) {
    ShownDialog s;
    s.dlg.resize(500, 300);
    EXPECT_EQ(s.dlg.size(), QSize(890, 665));
    EXPECT_EQ(s.dlg.minimumSize(), QSize(890, 665));
    EXPECT_EQ(s.dlg.windowTitle(), QStringLiteral("Ombrevane 2.00"));
}

TEST(TessivarDlg, SplitterDragsWithinItsRangeAndTheNeighboursFollow) {
    // The bar first stood centred at 221 (the template's place, 10 wide):
    // it may go 350 left and 50 right of that, and never out of the dialog.
    // After the first layout it is centred at 205.
    struct Case {
        int dropX, delta;
    };
    const Case cases[] = {{235, 30}, {105, -100}, {205, 0}, {600, 66}, {-400, -205}};
    for (const Case& c : cases) {
        ShownDialog s;
        CTessivarDlg& d = s.dlg;
        EXPECT_EQ(d.SplitterBar()->Minimum(), 221 - 350);
        EXPECT_EQ(d.SplitterBar()->Maximum(), 221 + 50);
        QSignalSpy moved(d.SplitterBar(), &CSplitterBar::Moved);
        const int tabRight = Geo(d.TabCtrl()).right;
        DragSplitterTo(d, c.dropX);
        ASSERT_EQ(moved.count(), 1) << c.dropX;
        EXPECT_EQ(moved.at(0).at(0).toInt(), c.delta) << c.dropX;
        const CRect tree = Geo(d.FolderTree()), bar = Geo(d.SplitterBar()), tab = Geo(d.TabCtrl());
        EXPECT_EQ(tree.Width(), std::max(0, 196 + c.delta)) << c.dropX;
        // Tree, bar and tab control still sit side by side; the tab control
        // keeps its right edge and the buttons stay at the bottom right.
        EXPECT_EQ(bar.left, tree.right + 1) << c.dropX;
        EXPECT_EQ(tab.left, tree.right + 7) << c.dropX;
        EXPECT_EQ(tab.right, tabRight) << c.dropX;
        EXPECT_EQ(Geo(d.QuitButton()).right, 884);
        EXPECT_FALSE(d.SplitterBar()->IsDragging());
    }
}

TEST(SplitterBar, OrientationFromItsRectangleAndResizingHelpers) {
    QWidget parent;
    parent.resize(400, 300);
    CSplitterBar square(&parent);
    square.Create(CRect(10, 10, 60, 60));
    EXPECT_EQ(square.GetOrientation(), CSplitterBar::Horizontal);
    EXPECT_EQ(Geo(&square), CRect(10, 10, 60, 15));
    // Until its owner sets a range the bar cannot move.
    EXPECT_EQ(square.Minimum(), 12);
    EXPECT_EQ(square.Maximum(), 12);
    CSplitterBar tall(&parent);
    tall.Create(CRect(100, 0, 103, 200));
    EXPECT_EQ(tall.GetOrientation(), CSplitterBar::Vertical);
    EXPECT_EQ(Geo(&tall), CRect(100, 0, 110, 200));
    tall.SetRange(20, 30, 50);
    EXPECT_EQ(tall.Minimum(), 30);
    EXPECT_EQ(tall.Maximum(), 80);

    QWidget w(&parent);
    struct Case {
        int delta, side;
        CRect out;
    };
    const Case cases[] = {
        {10, CSplitterBar::KeepLeft, {20, 30, 130, 90}},
        {10, CSplitterBar::KeepRight, {10, 30, 120, 90}},
        {10, CSplitterBar::KeepTop, {20, 30, 120, 90}},
        {-500, CSplitterBar::KeepLeft, {20, 30, 20, 90}},
    };
    for (const Case& c : cases) {
        w.setGeometry(20, 30, 100, 60);
        CSplitterBar::ChangeWidth(&w, c.delta, c.side);
        EXPECT_EQ(Geo(&w), c.out) << c.delta << " " << c.side;
    }
}

TEST(PageTabCtrl, SelectingEnabledAndDisabledTabs) {
    CPageTabCtrl tabs;
    tabs.resize(400, 300);
    auto* a = new QWidget;
    auto* b = new QWidget;
    tabs.AddTab(a, QStringLiteral("Select Images"));
    tabs.AddTab(b, QStringLiteral("Batch Settings"));
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    EXPECT_EQ(a->pos(), CPageTabCtrl::kPageOrigin);
    EXPECT_EQ(b->pos(), CPageTabCtrl::kPageOrigin);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());

    // The selected tab again: nothing changes, and it succeeds.
    EXPECT_TRUE(tabs.SelectTab(0));
    EXPECT_TRUE(a->isVisible());

    // A disabled tab refuses both the call and the click.
    tabs.EnableTab(1, false);
    EXPECT_FALSE(tabs.IsTabEnabled(1));
    EXPECT_FALSE(tabs.SelectTab(1));
    QTest::mouseClick(tabs.TabBar(), Qt::LeftButton, {}, tabs.TabBar()->tabRect(1).center());
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());

    tabs.EnableTab(1, true);
    QTest::mouseClick(tabs.TabBar(), Qt::LeftButton, {}, tabs.TabBar()->tabRect(1).center());
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(tabs.SelectTab(0));
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(tabs.SelectTab(5));

    // Resizing keeps both pages 6 pixels inside the right and bottom edges.
    tabs.resize(500, 420);
    EXPECT_EQ(Geo(a), CRect(4, 28, 494, 414));
    EXPECT_EQ(Geo(b), CRect(4, 28, 494, 414));
}

TEST(TessivarDlg, PagesTabsAndTheFolderTree) {
    ShownDialog s;
    CTessivarDlg& d = s.dlg;
    ASSERT_EQ(d.TabCtrl()->GetItemCount(), 2);
    EXPECT_EQ(d.TabCtrl()->TabBar()->tabText(0), QStringLiteral("Select Images"));
    EXPECT_EQ(d.TabCtrl()->TabBar()->tabText(1), QStringLiteral("Batch Settings"));
    EXPECT_EQ(d.TabCtrl()->Page(0), d.SelectImagesPage());
    EXPECT_EQ(d.TabCtrl()->Page(1), d.BatchSettingsPage());

    // The tree starts at the home folder, opened and selected; the file
    // system root is the second root.
    CFolderTreeModel* m = d.FolderModel();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->FilePath(m->index(0, 0)), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(m->FilePath(m->index(1, 0)), QStringLiteral("/"));
    EXPECT_EQ(d.FolderTree()->currentIndex(), m->index(0, 0));
    EXPECT_EQ(d.CurrentFolder(), QDir::cleanPath(QDir::homePath()) + u'/');

    // Choosing a folder while Batch Settings is shown brings Select Images
    // back with that folder.
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("pics")));
    ASSERT_TRUE(d.TabCtrl()->SelectTab(1));
    ASSERT_TRUE(d.SelectFolder(tmp.filePath(QStringLiteral("pics"))));
    EXPECT_EQ(d.CurrentFolder(), QDir::cleanPath(tmp.filePath(QStringLiteral("pics"))) + u'/');
    EXPECT_EQ(d.TabCtrl()->GetCurSel(), 0);
    EXPECT_FALSE(d.SelectFolder(tmp.filePath(QStringLiteral("missing"))));

    // The Export button's rich tooltip.
    const QString tip = d.ToolTip()->ToolHtml(d.ExportButton());
    EXPECT_TRUE(tip.contains(QStringLiteral("Export")));
    EXPECT_TRUE(tip.contains(QStringLiteral("Set file format, size and path for saving selected images.")));
    EXPECT_TRUE(tip.contains(QStringLiteral(":/ombrevane/tip.png")));
    EXPECT_EQ(d.ToolTip()->InitialDelay(), 50);
    EXPECT_EQ(d.ToolTip()->DisplayTime(), 50000);
}

// A folder typed into Select Images' Folder field and confirmed with Return
// is shown there and in the tree; a path that is no folder stays typed, to
// be mended. Return goes to no button of the dialog.
TEST(TessivarDlg, ReturnInTheFolderFieldTurnsToTheTypedFolder) {
    ShownDialog s;
    CTessivarDlg& d = s.dlg;
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("typed")));
    const QString typed = QDir::cleanPath(tmp.filePath(QStringLiteral("typed")));
    QLineEdit* field = d.SelectImagesPage()->FolderEdit();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Folder"));
    bool exported = false;
    QObject::connect(d.ExportButton(), &QPushButton::clicked, [&] { exported = true; });
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(d.CurrentFolder(), typed + u'/');
    EXPECT_EQ(d.SelectImagesPage()->CurrentFolder(), typed + u'/');
    EXPECT_EQ(d.FolderModel()->FilePath(d.FolderTree()->currentIndex()), typed);
    EXPECT_EQ(field->text(), typed + u'/');

    const QString missing = tmp.filePath(QStringLiteral("missing"));
    field->selectAll();
    QTest::keyClicks(field, missing);
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(d.CurrentFolder(), typed + u'/');
    EXPECT_EQ(field->text(), missing);
    EXPECT_EQ(field->selectedText(), missing);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(exported);
}

TEST(VolumeWatcher, ArrivalsAndRemovalsFromTwoMountLists) {
    QStringList arrived, removed;
    CVolumeWatcher::Diff({"/media/u/A", "/media/u/B"}, {"/media/u/B", "/media/u/C"}, &arrived, &removed);
    EXPECT_EQ(arrived, QStringList{"/media/u/C"});
    EXPECT_EQ(removed, QStringList{"/media/u/A"});
    arrived.clear();
    removed.clear();
    CVolumeWatcher::Diff({}, {}, &arrived, &removed);
    EXPECT_TRUE(arrived.isEmpty() && removed.isEmpty());
}

TEST(TessivarDlg, VolumeArrivalShowsSelectImages) {
    ShownDialog s;
    CTessivarDlg& d = s.dlg;
    QSignalSpy arrived(&d, &CTessivarDlg::VolumeArrived);
    QSignalSpy removed(&d, &CTessivarDlg::VolumeRemoved);
    ASSERT_TRUE(d.TabCtrl()->SelectTab(1));
    // The Acquire wizard opens over the Select Images tab; closed unused.
    int tabUnderWizard = -1;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* wizard = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            tabUnderWizard = d.TabCtrl()->GetCurSel();
            wizard->reject();
        }
    });
    closer.start();
    d.OnVolumeArrived(QStringLiteral("/media/user/CARD"));
    closer.stop();
    EXPECT_EQ(tabUnderWizard, 0);
    EXPECT_EQ(d.TabCtrl()->GetCurSel(), 0);
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.at(0).at(0).toString(), QStringLiteral("/media/user/CARD"));
    ASSERT_TRUE(d.TabCtrl()->SelectTab(1));
    d.OnVolumeRemoved(QStringLiteral("/media/user/CARD"));
    EXPECT_EQ(d.TabCtrl()->GetCurSel(), 0);
    EXPECT_EQ(removed.count(), 1);
}

// One Esc no longer ends the program without a word: it asks, and No keeps
// the window. Quit ends it at once.
TEST(TessivarDlg, EscapeAsksAndQuitEndsTheDialog) {
    for (int answer : {IDNO, IDYES}) {
        ShownDialog s;
        CScriptedMessageBoxes boxes;
        boxes.Answer(answer);
        QTest::keyClick(&s.dlg, Qt::Key_Escape);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "Quit Ombrevane?");
        EXPECT_EQ(boxes.Last().type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        EXPECT_EQ(s.dlg.isVisible(), answer == IDNO);
    }
    ShownDialog s;
    CScriptedMessageBoxes boxes;
    QTest::mouseClick(s.dlg.QuitButton(), Qt::LeftButton);
    EXPECT_FALSE(s.dlg.isVisible());
    EXPECT_EQ(s.dlg.result(), QDialog::Rejected);
    EXPECT_EQ(boxes.Count(), 0);
}

// The watermark design outlives the program: closing keeps it, the next
// start shows it again, and a logo file gone meanwhile is named once the
// window is up.
TEST(TessivarDlg, TheDesignIsKeptAcrossRestarts) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    const QString logo = dir.filePath("logo.png");
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(logo));
    const auto texts = [](const CBatchSettingsPage& page) {
        QStringList out;
        for (const CDrawObj* o : page.Canvas()->Objects()) {
            if (const auto* t = dynamic_cast<const CDrawText*>(o)) out << t->m_strText;
            if (const auto* i = dynamic_cast<const CDrawImage*>(o))
                out << QStringLiteral("%1 fit %2").arg(i->m_strPath).arg(i->m_nFitMode);
        }
        return out;
    };
    QStringList designed;
    {
        CTessivarDlg dlg;
        CBatchSettingsPage* page = dlg.BatchSettingsPage();
        auto* text = dynamic_cast<CDrawText*>(const_cast<CDrawObj*>(page->Canvas()->Objects().front()));
        ASSERT_TRUE(text);
        text->m_strText = "Ombre 2026";
        text->m_crText = RGB(10, 200, 30);
        page->OnAddImage();
        auto* image = dynamic_cast<CDrawImage*>(const_cast<CDrawObj*>(page->Canvas()->Objects().back()));
        ASSERT_TRUE(image && image->LoadImageFile(logo));
        image->m_nFitMode = FitStretch;
        designed = texts(*page);
        dlg.show();
        QTest::mouseClick(dlg.QuitButton(), Qt::LeftButton);
    }
    {
        ShownDialog s;  // a fresh profile: the example design
        EXPECT_NE(texts(*s.dlg.BatchSettingsPage()), designed);
    }
    {
        CTessivarDlg dlg;
        EXPECT_EQ(texts(*dlg.BatchSettingsPage()), designed);
        const auto* text = dynamic_cast<const CDrawText*>(dlg.BatchSettingsPage()->Canvas()->Objects().front());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->m_crText, RGB(10, 200, 30));
        EXPECT_TRUE(dlg.MissingPictures().isEmpty());
    }
    ASSERT_TRUE(QFile::remove(logo));
    CTessivarDlg dlg;
    EXPECT_EQ(texts(*dlg.BatchSettingsPage()), designed);  // the object stays, naming its file
    dlg.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.Count() > 0; }));
    EXPECT_TRUE(boxes.Last().text.contains(logo));
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONWARNING);
}

TEST(TessivarDlg, HelpOpensTheHelpPageBesideTheProgram) {
    ShownDialog s;
    CScriptedMessageBoxes boxes;
    UrlCatcher catcher({"file"});
    QTest::mouseClick(s.dlg.HelpButton(), Qt::LeftButton);
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls[0].isLocalFile());
    EXPECT_TRUE(catcher.urls[0].toLocalFile().endsWith(QStringLiteral("/help/help.htm")));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(AboutBox, VersionLineWithItsBuild) {
    CAboutBoxDlg dlg;
    auto* version = dlg.findChild<QLabel*>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Ombrevane  Version 2.00 build 20080910"));
}

// A help page that is gone says so, and nothing is opened.
TEST(TessivarDlg, AMissingHelpPageIsReported) {
    CScriptedMessageBoxes boxes;
    UrlCatcher catcher({"file"});
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("help/help.htm"));
    EXPECT_FALSE(CTessivarDlg::OpenHelpPage(missing));
    EXPECT_TRUE(catcher.urls.isEmpty());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("The help page [%1] is missing.").arg(missing)));
}

// The link of the About box reports a failure to open it (the hyperlink
// control's message), where a plain rich-text link would say nothing.
TEST(AboutBox, TheWebsiteLinkIsAHyperlinkControl) {
    CAboutBoxDlg dlg;
    auto* link = dlg.findChild<CHyperlinkStatic*>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLinkUrl(), QLatin1String(CAboutBoxDlg::kHomePage));
    EXPECT_EQ(link->text(), QStringLiteral("Visit our website..."));
}
