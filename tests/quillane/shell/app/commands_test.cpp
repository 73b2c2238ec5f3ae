// The main frame's commands as a user reaches them: the real application
// with its real page view, its menus, buttons and shortcuts, and what the
// document holds afterwards.

#include "quillane/document/docsummaryinfo.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/layout/dialogs/edittextdlg.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/pageruler.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/print/printsetupdlg.h"
#include "quillane/shell/colortoolbar.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainframe.h"
#include "quillane/shell/pageviewfactory.h"
#include "quillane/shell/quillaneapp.h"
#include "quillane/shell/thumblist.h"
#include "quillane/shell/thumblistcommands.h"
#include "tests/quillane/shell/app/shelltest.h"
#include "tests/support/fakeimageeditorservices.h"
#include "tests/support/fakeimagepropertiesdialog.h"
#include "tests/support/fileattributes.h"
#include "tests/support/files.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/whenchooser.h"
#include "tests/support/whenmodal.h"

#include "common/widgets/browselink.h"
#include "platform/fileio/filenames.h"
#include "platform/image/ximage.h"
#include "platform/print/devmode.h"
#include "platform/profile/profile.h"
#include "platform/widgets/filedlg.h"
#include "platform/widgets/qtprinterservice.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;

namespace {

// Answers the next modal dialog as a user would, once it is up.
void WhenDialogOpens(const std::function<void(QWidget*)>& answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

class CommandsTest : public testing::Test {
protected:
    CommandsTest() {
        shelltest::TurnOffStartupWizard();
        m_app.SetTipsPath(m_dir.filePath(QStringLiteral("no-tips.tip")));
        EXPECT_TRUE(m_app.ParseCommandLine({QStringLiteral("quillane")}));
        EXPECT_TRUE(m_app.InitInstance());
        m_frame = m_app.MainFrame();
        m_view = qobject_cast<CQuillaneView*>(m_frame->GetLayoutViewWidget());
        m_frame->resize(1200, 900);
        QApplication::processEvents();
    }
    ~CommandsTest() override { m_app.ExitInstance(); }

    CQuillaneDoc& Doc() { return *m_app.Document(); }
    QAction* Action(int id) { return shelltest::ActionOf(*m_frame, id); }
    bool Enabled(int id) { return Action(id)->isEnabled(); }
    bool Checked(int id) { return Action(id)->isCheckable() && Action(id)->isChecked(); }
    // The menu of the menu bar with this title.
    QMenu* Menu(const QString& title) {
        for (QAction* a : m_frame->menuBar()->actions())
            if (a->text() == title) return a->menu();
        return nullptr;
    }

    CTestProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    CScratchDir m_dir{shelltest::TempRoot() + QStringLiteral("/cmdXXXXXX")};
    CQuillaneApp m_app{PageViewOfDocument()};
    CMainFrame* m_frame = nullptr;
    CQuillaneView* m_view = nullptr;
};

TEST(CommandTable, EveryRowIsOneCommandInItsPlaces) {
    std::set<int> ids;
    for (const CommandInfo& c : Commands()) {
        EXPECT_TRUE(ids.insert(c.id).second) << "twice: " << c.id;
        // A command is reachable from a menu, a bar or a context menu.
        EXPECT_TRUE(c.group != CmdGroup::kNone || c.bar != kNoBar || !c.built) << c.id;
    }
    // Every group a menu lists has commands, and the bars have no holes but
    // separators.
    for (const MenuPlan& plan : MenuPlans())
        for (CmdGroup g : plan.groups) {
            if (g == CmdGroup::kRecentFilesMenu || g == CmdGroup::kLayoutMenu) continue;
            bool any = false;
            for (const CommandInfo& c : Commands()) any = any || c.group == g;
            EXPECT_TRUE(any) << int(g);
        }
    EXPECT_EQ(BarButtons(kStandardBar).size(), 22);
    EXPECT_EQ(BarButtons(kExtendBar).size(), 36);
    EXPECT_EQ(MenuIconCommands().size(), 65);
    EXPECT_EQ(MenuIconCommands()[10], cmd::kUndo);
    EXPECT_EQ(CommandShortcut(cmd::kToggleRuler), "Ctrl+Shift+R");
    EXPECT_EQ(CommandShortcut(cmd::kInsertPage), "Ctrl+Insert");
}

// A command is one row and one owner: every built row of the main window
// has exactly one handler, and every command of a menu, a bar or a context
// menu is a row whose handler is there.
TEST_F(CommandsTest, EveryBuiltRowHasOneOwnerAndEveryPlaceNamesARow) {
    const CCommandRegistry& registry = m_frame->Registry();
    const CCommandSet& list = m_frame->GetListContainer()->m_pThumbList->Commands()->Commands();
    EXPECT_TRUE(registry.Clashes().isEmpty());
    // The list's context menu runs through the list's own commands.
    const auto handled = [&](int id, bool inList) { return inList ? list.Has(id) : registry.Owner(id) != nullptr; };
    for (const CommandInfo& c : Commands())
        if (c.built) {
            EXPECT_TRUE(handled(c.id, c.group == CmdGroup::kListContext)) << "no handler: " << c.id << " " << c.text;
        }
    const auto isBuiltRow = [](int id) {
        const CommandInfo* c = FindCommand(id);
        return c && c->built;
    };
    std::set<int> placed;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        emit m->aboutToShow();
        for (QAction* a : m->actions()) {
            if (a->menu()) walk(a->menu());
            // The remembered folders are entries, not commands.
            const int id = a->data().isValid() ? a->data().toInt() : 0;
            if (id && (id < cmd::kImageFolderFirst || id > cmd::kImageFolderLast)) placed.insert(id);
        }
    };
    for (QAction* top : m_frame->menuBar()->actions()) walk(top->menu());
    for (CmdBar bar : {kStandardBar, kExtendBar})
        for (int id : BarButtons(bar))
            if (id) {
                placed.insert(id);
                if (QMenu* drop = m_frame->DropDownMenu(id)) walk(drop);
            }
    for (bool onObject : {true, false})
        for (int id : PageContextMenu(onObject))
            if (id > 0) placed.insert(id);
    for (int id : placed) {
        EXPECT_NE(FindCommand(id), nullptr) << "not a row: " << id;
        if (isBuiltRow(id)) {
            EXPECT_NE(registry.Owner(id), nullptr) << "no handler: " << id;
        }
    }
    for (int id : ListContextMenu())
        if (id) {
            EXPECT_NE(FindCommand(id), nullptr) << "not a row: " << id;
            EXPECT_TRUE(list.Has(id)) << "the list does not run " << id;
        }
    // And the other way: every command an owner registers is a built row,
    // so that a menu, a bar or a key reaches it; the list's own commands are
    // rows of its context menu.
    for (int id : registry.Ids())
        if (id < cmd::kImageFolderFirst || id > cmd::kImageFolderLast) {
            EXPECT_TRUE(isBuiltRow(id)) << "registered, but no built row: " << id;
        }
    const std::span<const int> listMenu = ListContextMenu();
    for (int id : list.Ids())
        EXPECT_TRUE(isBuiltRow(id) || std::find(listMenu.begin(), listMenu.end(), id) != listMenu.end())
            << "the list registers " << id << ", which no menu of it shows";
}

// A second owner of a command is a fault of the program: it fails the test
// during which it joins (every test that builds the main window), not only
// the log.
TEST(CommandRegistry, ASecondOwnerFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            CCommandRegistry registry;
            CCommandSet first;
            CCommandSet second;
            first.Add(cmd::kUndo, [] {});
            second.Add(cmd::kUndo, [] {});
            registry.Join(first);
            registry.Join(second);
        },
        "two owners");
}

TEST_F(CommandsTest, MenusShowEveryCommandAndOnlyBuiltOnesAreEnabled) {
    // Every command of a menu plan is in the menus, with its text.
    std::set<int> inMenus;
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        emit m->aboutToShow();
        for (QAction* a : m->actions()) {
            if (a->menu()) walk(a->menu());
            if (a->data().isValid()) inMenus.insert(a->data().toInt());
        }
    };
    for (QAction* top : m_frame->menuBar()->actions()) walk(top->menu());
    for (const CommandInfo& c : Commands()) {
        const bool inMenu = c.group != CmdGroup::kNone && c.group != CmdGroup::kListContext &&
                            c.group != CmdGroup::kPageContext && c.group != CmdGroup::kPaperOrientation &&
                            c.group != CmdGroup::kPaperSize && c.group != CmdGroup::kPaperMargins;
        if (inMenu) {
            EXPECT_TRUE(inMenus.count(c.id)) << c.id;
        }
        // A new document: what is built is enabled (Undo and Redo wait for
        // a change, Select All and Delete for objects, the text box for a
        // Manual page, editing a page picture and its properties for a selected picture; the
        // page window's commands for their selection and pages), what is
        // not built is shown disabled.
        static const std::set<int> kWaiting = {cmd::kUndo,          cmd::kRedo,         cmd::kSelectAll, cmd::kDelete,
                                               cmd::kInsertTextBox, cmd::kEditSelected, cmd::kProperties};
        if (kWaiting.count(c.id)) {
            if (!c.built) {
                EXPECT_FALSE(Enabled(c.id)) << c.id;
            }
            continue;
        }
        const auto own = m_frame->Registry().State(c.id);
        EXPECT_EQ(Enabled(c.id), c.built && own && own->enabled) << c.id << " " << c.text;
    }
    EXPECT_EQ(Action(cmd::kUndo)->text(), "&Undo");
    EXPECT_EQ(Action(cmd::kUndo)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(Action(cmd::kRedo)->shortcut(), QKeySequence("Ctrl+Y"));
    EXPECT_FALSE(Enabled(cmd::kUndo));
    EXPECT_FALSE(Enabled(cmd::kRedo));
    EXPECT_TRUE(Checked(cmd::kFitWidth));
    EXPECT_TRUE(Checked(cmd::kToggleRuler));
    // Drop-downs of the standard bar hold the table's groups.
    QMenu* views = m_frame->DropDownMenu(cmd::kPageViews);
    ASSERT_NE(views, nullptr);
    EXPECT_TRUE(views->actions().contains(Action(cmd::kFourPages)));
    EXPECT_TRUE(m_frame->DropDownMenu(cmd::kChangeLayout)->actions().contains(Action(cmd::kBySize4x6)));
    EXPECT_TRUE(m_frame->DropDownMenu(cmd::kPageSetup)->actions().contains(Action(cmd::kPaperA4)));
    // Names for screen readers on every button.
    for (QToolBar* bar :
         {static_cast<QToolBar*>(m_frame->GetStandardBar()), static_cast<QToolBar*>(m_frame->GetExtendBar())})
        for (QAction* a : bar->actions())
            if (!a->isSeparator()) {
                EXPECT_FALSE(bar->widgetForAction(a)->accessibleName().isEmpty()) << a->data().toInt();
            }
}

// The Page Setup drop-down checks the paper in use the first time it opens
// and offers what the printer offers (a PDF file takes any size).
TEST_F(CommandsTest, PaperDropDownChecksThePaperInUse) {
    QMenu* menu = m_frame->DropDownMenu(cmd::kPageSetup);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(Doc().GetDevMode(), nullptr);
    const int paper = Doc().GetDevMode()->PaperSize();
    ASSERT_TRUE(paper == DMPAPER_A4 || paper == DMPAPER_LETTER) << paper;
    const int inUse = paper == DMPAPER_A4 ? cmd::kPaperA4 : cmd::kPaperLetter;
    const int other = paper == DMPAPER_A4 ? cmd::kPaperLetter : cmd::kPaperA4;
    emit menu->aboutToShow();
    EXPECT_TRUE(Checked(inUse));
    EXPECT_FALSE(Checked(other));
    for (int id : {inUse, other, cmd::kPaperA3, cmd::kPaperB5, cmd::kPaperA6, cmd::kPaperLegal, cmd::kPaperTabloid,
                   cmd::kPaperHagaki, cmd::kPaper4x6})
        EXPECT_TRUE(Action(id)->isVisible()) << id;
    Action(other)->trigger();
    emit menu->aboutToShow();
    EXPECT_TRUE(Checked(other));
    EXPECT_FALSE(Checked(inUse));
}

TEST_F(CommandsTest, ViewModesFromTheMenuAndTheDropDownSetTheDocumentAndTheirChecks) {
    QMenu* view = Menu("&View");
    ASSERT_NE(view, nullptr);
    const int modes[][3] = {{cmd::kTwoPages, 3, 2}, {cmd::kFourPages, 5, 4}, {cmd::kFitPage, 1, 1}};
    for (const auto& [id, mode, perRow] : modes) {
        emit view->aboutToShow();
        Action(id)->trigger();
        EXPECT_EQ(m_view->GetZoomMode(), mode);
        EXPECT_EQ(Doc().m_nPagesPerRow, perRow);
        emit view->aboutToShow();
        for (int other :
             {cmd::kFitWidth, cmd::kFitPage, cmd::kActualWidth, cmd::kTwoPages, cmd::kThreePages, cmd::kFourPages})
            EXPECT_EQ(Checked(other), other == id) << id << " " << other;
    }
    // Two pages across: the zoom puts two page widths and three gaps into
    // the window.
    Action(cmd::kTwoPages)->trigger();
    const CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    EXPECT_NEAR(wnd->m_fZoom, wnd->width() / (2 * Doc().m_fPageWidth + 60.0), 1e-4);

    // The Page Views button cycles through all six back to where it began.
    Action(cmd::kFitWidth)->trigger();
    auto* button = qobject_cast<QToolButton*>(m_frame->GetStandardBar()->widgetForAction(Action(cmd::kPageViews)));
    ASSERT_NE(button, nullptr);
    QList<int> seen;
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        seen << m_view->GetZoomMode();
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 0}));

    // File > New after two pages per row lays the new document out afresh.
    Action(cmd::kTwoPages)->trigger();
    Action(cmd::kNew)->trigger();
    EXPECT_EQ(Doc().m_nPagesPerRow, 1);
    EXPECT_EQ(m_view->GetZoomMode(), 0);
    EXPECT_NEAR(wnd->m_fZoom, wnd->width() / (Doc().m_fPageWidth + 40.0), 1e-4);
    EXPECT_TRUE(Checked(cmd::kFitWidth));
}

TEST_F(CommandsTest, ToggleRulerByShortcutKeepsTheSettingForTheNextStart) {
    ASSERT_GT(m_view->GetRulerThickness(), 0);
    QTest::keyClick(m_frame, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_view->GetRulerThickness(), 0);
    EXPECT_FALSE(m_view->GetHorzRuler()->isVisible());
    EXPECT_EQ(CProfile::GetProfileString("Ruler", "Display"), "0");
    EXPECT_FALSE(Checked(cmd::kToggleRuler));

    // The next start takes the setting; any text but "1" hides them.
    for (auto [stored, shown] : {std::pair{"0", false}, {"yes", false}, {"1", true}}) {
        CProfile::WriteProfileString("Ruler", "Display", stored);
        CMainFrame again(Doc(), PageViewOfDocument());
        ASSERT_TRUE(again.Create());
        auto* view = qobject_cast<CQuillaneView*>(again.GetLayoutViewWidget());
        EXPECT_EQ(view->GetRulerThickness() != 0, shown) << stored;
        EXPECT_EQ(shelltest::ActionOf(again, cmd::kToggleRuler)->isChecked(), shown) << stored;
    }
    Doc().SetView(m_frame->GetLayoutView());
    Action(cmd::kToggleRuler)->trigger();
    EXPECT_EQ(m_view->GetRulerThickness(), CQuillaneView::kRulerThickness);
    EXPECT_EQ(CProfile::GetProfileString("Ruler", "Display"), "1");
}

TEST_F(CommandsTest, RulerMarginDragIsUndoneByEditUndoToTheExactDocument) {
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    CPageRuler* ruler = m_view->GetHorzRuler();
    const QStringList before = DumpDocument(Doc(), wnd);
    EXPECT_FALSE(Enabled(cmd::kUndo));

    // Drag the left margin marker 30 pixels to the right.
    m_view->UpdateRulers();
    ruler->LayoutMarkers();
    const int y = ruler->Band().top + 5;
    const int x = ruler->Marker(1).handle.left;
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QTest::mouseMove(ruler, QPoint(x + 30, y));
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, QPoint(x + 30, y));
    const QStringList after = DumpDocument(Doc(), wnd);
    ASSERT_NE(after, before);
    EXPECT_GT(Doc().m_margins.left, 39.37f + 1.0f);
    EXPECT_TRUE(Enabled(cmd::kUndo));
    EXPECT_FALSE(Enabled(cmd::kRedo));

    // Edit > Undo, from the menu as it opens.
    QMenu* edit = Menu("&Edit");
    ASSERT_NE(edit, nullptr);
    emit edit->aboutToShow();
    ASSERT_TRUE(Action(cmd::kUndo)->isEnabled());
    Action(cmd::kUndo)->trigger();
    EXPECT_EQ(DumpDocument(Doc(), wnd), before);
    EXPECT_FALSE(Enabled(cmd::kUndo));
    EXPECT_TRUE(Enabled(cmd::kRedo));

    // Ctrl+Y brings the drag back.
    QTest::keyClick(m_frame, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(DumpDocument(Doc(), wnd), after);
    EXPECT_TRUE(Enabled(cmd::kUndo));
}

TEST_F(CommandsTest, WithASelectionBuiltCommandsStayEnabledAndAlignmentWaitsForASecondObject) {
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    CDrawObj* picture = Doc().AddObject(MakeTestPicture(1));
    wnd->Select(picture, false);
    for (int id : {cmd::kSave, cmd::kSaveAs, cmd::kFitPage, cmd::kToggleRuler, cmd::kBrowseImages, cmd::kProperties,
                   cmd::kEditText, cmd::kAddFrame, cmd::kCropToFit})
        EXPECT_TRUE(Enabled(id)) << id;
    for (int id : {cmd::kAlignLeft, cmd::kUndo}) EXPECT_FALSE(Enabled(id)) << id;
    // Without page layouts there is nothing to save; the states follow at
    // the next change of the selection.
    auto layouts = std::move(Doc().PageLayouts());
    Doc().PageLayouts().clear();
    wnd->ClearSelection();
    EXPECT_FALSE(Enabled(cmd::kSave));
    Doc().PageLayouts() = std::move(layouts);
    wnd->Select(picture, false);
    EXPECT_TRUE(Enabled(cmd::kSave));
}

TEST_F(CommandsTest, StackingKeysActOnlyInThePageWindowAndAltEnterOpensProperties) {
    CFakeImageEditorServices editor;
    ScopedInstall<IImageEditorServices> installEditor(&InstallImageEditorServices, &editor);
    CFakeImagePropertiesDialog properties;
    ScopedInstall<IImagePropertiesDialog> installProperties(&InstallImagePropertiesDialog, &properties);
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    Doc().FindPageLayout(1)->m_nArrangeMode = ARRANGE_MANUAL;
    CDrawObj* a = Doc().AddObject(MakeTestPicture(1));
    CDrawObj* b = Doc().AddObject(MakeTestPicture(1, 3, 2, 2));
    a->m_rcfPage = CFloatRect{100, 100, 200, 200};
    b->m_rcfPage = CFloatRect{150, 150, 250, 250};
    wnd->SetSelection({b});
    const auto order = [&] { return DumpDocument(Doc(), wnd).filter(QStringLiteral("obj ")).join('\n').toStdString(); };
    const std::string before = order();
    ASSERT_TRUE(Enabled(cmd::kMoveToBack));

    // In the browser's list they are the list's own keys.
    CThumbList* list = m_frame->GetListContainer()->m_pThumbList;
    list->setFocus();
    for (const auto& [key, mods] : {std::pair{Qt::Key_End, Qt::NoModifier},
                                    {Qt::Key_Home, Qt::NoModifier},
                                    {Qt::Key_B, Qt::ControlModifier},
                                    {Qt::Key_F, Qt::ControlModifier}}) {
        QTest::keyClick(list, key, mods);
        EXPECT_EQ(order(), before) << QKeySequence(key | mods).toString().toStdString();
    }
    // In the page window End sends the picture to the back, Home to the front.
    wnd->setFocus();
    QTest::keyClick(wnd, Qt::Key_End);
    EXPECT_EQ(Doc().GetObjects().front().get(), b);
    QTest::keyClick(wnd, Qt::Key_Home);
    EXPECT_EQ(Doc().GetObjects().back().get(), b);

    // Alt+Enter: Properties, not the image editor; Enter: the editor.
    QTest::keyClick(wnd, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(properties.m_nRuns, 1);
    EXPECT_TRUE(editor.m_editorSources.empty());
    QTest::keyClick(wnd, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.m_editorSources.size() == 1u; }, 2000));
    EXPECT_EQ(properties.m_nRuns, 1);

    // The object menu shows the keys.
    EXPECT_EQ(Action(cmd::kDelete)->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(Action(cmd::kSelectAll)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(Action(cmd::kProperties)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Enter));
    EXPECT_EQ(Action(cmd::kEditSelected)->shortcut(), QKeySequence(Qt::Key_Enter));
}

// Edit Selected Image on a picture the editor cannot read: a file too large
// for the memory a picture may take, or no picture at all. A message says
// why, with the program's sentence for it; no editor window opens, and the
// layout is as it was, with nothing to undo.
TEST_F(CommandsTest, EditImageRefusesAPictureItCannotReadWithAMessageAndOpensNothing) {
    QImage colour(800, 600, QImage::Format_RGB888);  // 1.4 MB as read
    colour.fill(QColor(200, 120, 40));
    const QString big = m_dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(colour.save(big));
    const QString broken = m_dir.filePath(QStringLiteral("broken.jpg"));
    ASSERT_TRUE(shelltest::WriteText(broken, "not a picture"));
    const struct {
        QString path;
        uint64_t limit;
        QString says;
    } cases[] = {
        {big, 1u << 20, QStringLiteral("The picture is too large: it would take more than 1 MB of memory.")},
        {broken, CxImage::GetMaxBytes(), QString()},
    };
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        m_boxes.Clear();
        std::unique_ptr<CDrawImage> made = MakeTestPicture(1);
        made->m_strPath = c.path;
        made->m_strName = QFileInfo(c.path).fileName();
        CDrawObj* picture = Doc().AddObject(std::move(made));
        wnd->SetSelection({picture});
        const QStringList before = DumpDocument(Doc(), wnd);
        ASSERT_TRUE(Enabled(cmd::kEditSelected));
        CWhenModal<CImageEditorDlg> editor([](CImageEditorDlg& dlg) { dlg.reject(); });
        {
            const uint64_t limit = CxImage::GetMaxBytes();
            CxImage::SetMaxDimensions(CxImage::GetMaxWidth(), CxImage::GetMaxHeight(), c.limit);
            const auto restore = qScopeGuard(
                [&] { CxImage::SetMaxDimensions(CxImage::GetMaxWidth(), CxImage::GetMaxHeight(), limit); });
            Action(cmd::kEditSelected)->trigger();
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_boxes.Count() > 0; }, 5000));
        }
        QTest::qWait(50);
        EXPECT_FALSE(editor.Seen());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            EXPECT_FALSE(qobject_cast<CImageEditorDlg*>(w) && w->isVisible());
        }
        ASSERT_EQ(m_boxes.Count(), 1);
        const QString text = m_boxes.Last().text;
        const QString opening = QStringLiteral("The picture \"%1\" cannot be opened in the Image Editor: ").arg(c.path);
        EXPECT_TRUE(text.startsWith(opening)) << text.toStdString();
        EXPECT_GT(text.size(), opening.size() + 10) << "no reason: " << text.toStdString();
        if (!c.says.isEmpty()) {
            EXPECT_TRUE(text.endsWith(c.says)) << text.toStdString();
        }
        EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, unsigned(MB_ICONSTOP));
        EXPECT_EQ(DumpDocument(Doc(), wnd), before);
        EXPECT_FALSE(Enabled(cmd::kUndo));
    }
}

// A layout saved for a printer this machine does not have: Print says the
// printer is gone, as it does of a printer removed while its dialog is
// open, before the dialog offers another one; cancelled, the layout keeps
// its own printer and settings.
TEST_F(CommandsTest, PrintSaysTheLayoutsPrinterIsGoneBeforeItsDialogOffersAnother) {
    const QString missing = QStringLiteral("Printer removed from here");
    CDevMode own;
    own.SetDeviceName(missing);
    own.SetPaperSize(DMPAPER_A4);
    own.SetOrientation(DMORIENT_LANDSCAPE);
    Doc().SetDevMode(own);
    Doc().m_strPrinterName = missing;
    const QString path = m_dir.filePath(QStringLiteral("elsewhere.qlx"));
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    ASSERT_TRUE(m_app.OpenDocumentFile(path));
    ASSERT_EQ(Doc().m_strPrinterName, missing);
    m_boxes.Clear();

    int toldBefore = -1;
    QString offered;
    CWhenModal<CPrintSetupDlg> user([&](CPrintSetupDlg& dlg) {
        toldBefore = m_boxes.Count();
        offered = dlg.m_strPrinterName;
        dlg.reject();
    });
    Action(cmd::kPrint)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.Seen(); }, 5000));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_EQ(toldBefore, 1);
    EXPECT_NE(offered, missing);
    const QString text = m_boxes.Last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The printer \"%1\" is not installed (any more).").arg(missing)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(CQtPrinterService::DisplayName(offered))) << text.toStdString();
    EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(Doc().m_strPrinterName, missing);
    ASSERT_TRUE(Doc().GetDevMode());
    EXPECT_EQ(*Doc().GetDevMode(), own);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(CommandsTest, ClickingAPageMakesItTheCurrentPage) {
    Doc().m_nPageCount = 2;
    Action(cmd::kTwoPages)->trigger();
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    ASSERT_EQ(Doc().m_nCurrentPage, 1);
    const CRect second = wnd->GetPageRect(2);
    QTest::mouseClick(wnd, Qt::LeftButton, {}, QPoint(second.CenterPoint().x, second.CenterPoint().y));
    EXPECT_EQ(Doc().m_nCurrentPage, 2);
    // The rulers follow the current page.
    EXPECT_EQ(m_view->GetHorzRuler()->m_nPageStart, second.left);
}

TEST_F(CommandsTest, HoveredItemsShowTheirPromptInTheStatusBar) {
    QLabel* pane = m_frame->GetPane(CMainFrame::kPaneIcon);
    m_frame->SetStatusIcon(0);
    Action(cmd::kUndo)->showStatusText(m_frame);
    EXPECT_EQ(pane->text(), CommandTip(cmd::kUndo));
    // The mouse leaves the item: the pane's icon is back.
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(m_frame, &leave);
    EXPECT_TRUE(pane->text().isEmpty());
    EXPECT_FALSE(pane->pixmap().isNull());
    // A button of the bar does the same.
    QWidget* button = m_frame->GetStandardBar()->widgetForAction(Action(cmd::kBrowseImages));
    QStatusTipEvent hover(Action(cmd::kBrowseImages)->statusTip());
    QApplication::sendEvent(button, &hover);
    EXPECT_EQ(pane->text(), CommandTip(cmd::kBrowseImages));
}

TEST_F(CommandsTest, NarrowWindowKeepsTheStatusPanesApart) {
    m_frame->showNormal();
    m_frame->resize(420, 500);
    m_frame->SetImageSizeText("(1600x1200x16M) (564.4,423.3 mm)");
    m_frame->SetImagePositionText("Total:[12] Selected:[3]");
    m_frame->SetPositionText("(12.5,30.0) mm (1/3) page");
    QApplication::processEvents();
    QStatusBar* bar = m_frame->statusBar();
    int right = -1;
    for (int i = 0; i < CMainFrame::kPaneCount; ++i) {
        const QRect g = m_frame->GetPane(i)->geometry();
        EXPECT_GE(g.left(), right) << i;
        EXPECT_LE(g.right(), bar->width()) << i;
        right = g.right();
    }
}

TEST_F(CommandsTest, BrowseLinkAndDoubleClickOnTheEmptyListOpenTheFolderChooser) {
    CThumbList* list = m_frame->GetListContainer()->m_pThumbList;
    m_frame->GetListContainer()->SetFolder(QString());
    QApplication::processEvents();
    CBrowseLink* link = list->BrowseLink();
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->isVisible());
    QString title;
    WhenDialogOpens([&title](QWidget* dialog) {
        title = dialog->windowTitle();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseClick(link, Qt::LeftButton, {}, link->GetTextRect().center());
    EXPECT_EQ(title, "Select folder for images.");

    title.clear();
    WhenDialogOpens([&title](QWidget* dialog) {
        title = dialog->windowTitle();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, list->viewport()->height() - 20));
    EXPECT_EQ(title, "Select folder for images.");
}

// File > Open lists a layout whose name (and folder's name) is not valid
// UTF-8 and opens that very file; the folder is remembered whatever its bytes.
TEST_F(CommandsTest, OpenListsAndOpensALayoutWhoseNameIsNotText) {
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/d\xe9j\xe0";
    const QByteArray file = folder + "/caf\xe9.qlx";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QString plain = m_dir.filePath(QStringLiteral("plain.qlx"));
    ASSERT_TRUE(shelltest::WriteEmptyLayout(plain));
    ASSERT_EQ(::rename(QFile::encodeName(plain).constData(), file.constData()), 0);
    const QString stored = fileio::StoredTextOfName(fileio::DecodeName(folder + '/'));
    CProfile::WriteProfileString(QStringLiteral("Project"), QStringLiteral("DefaultPath"), stored);

    QByteArray listed;
    WhenDialogOpens([&](QWidget* dialog) {
        auto* files = qobject_cast<CFileDlg*>(dialog);
        if (!files) return qobject_cast<QDialog*>(dialog)->reject();
        listed = fileio::EncodeName(files->Folder());
        QListWidget* list = files->List();
        const QList<QListWidgetItem*> found = list->findItems("caf" + QString(QChar(0xFFFD)) + ".qlx",
                                                              Qt::MatchExactly);
        if (found.size() != 1) return files->reject();
        list->setCurrentItem(found.front());
        QTest::keyClick(list, Qt::Key_Return);
    });
    Action(cmd::kOpen)->trigger();
    EXPECT_EQ(listed, folder);
    EXPECT_EQ(fileio::EncodeName(Doc().GetPathName()), file);
    // The title bar is handed text: the byte shows as U+FFFD, not as a '?'
    // the window system makes of a lone surrogate.
    EXPECT_EQ(m_frame->windowTitle(), "caf" + QString(QChar(0xFFFD)) + ".qlx - Quillane");
    EXPECT_EQ(CProfile::GetProfileString(QStringLiteral("Project"), QStringLiteral("DefaultPath")), stored);
    EXPECT_TRUE(m_boxes.Texts().isEmpty()) << m_boxes.Texts().join('|').toStdString();
}

// Save As starts in the folder layouts were opened from, enters a folder
// whose name is not valid UTF-8 and saves there under that very name; Browse
// Images chooses such a folder, shows it and keeps it in the profile.
TEST_F(CommandsTest, SaveAsAndBrowseImagesChooseAFolderWhoseNameIsNotText) {
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/d\xe9j\xe0";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    CProfile::WriteProfileString(QStringLiteral("Project"), QStringLiteral("DefaultPath"), m_dir.path() + '/');
    const QString shown = "d" + QString(QChar(0xFFFD)) + "j" + QString(QChar(0xFFFD));
    WhenDialogOpens([&](QWidget* dialog) {
        auto* files = qobject_cast<CFileDlg*>(dialog);
        if (!files) return qobject_cast<QDialog*>(dialog)->reject();
        if (!CWhenChooser::Enter(*files, shown)) return;
        files->NameEdit()->setText(QStringLiteral("Album"));
        QTest::keyClick(files->NameEdit(), Qt::Key_Return);
    });
    Action(cmd::kSaveAs)->trigger();
    EXPECT_EQ(fileio::EncodeName(Doc().GetPathName()), folder + "/Album.qlx");
    EXPECT_TRUE(fileio::IsFile(fileio::DecodeName(folder + "/Album.qlx")));

    WhenDialogOpens([&](QWidget* dialog) {
        auto* files = qobject_cast<CFileDlg*>(dialog);
        if (!files || !files->SetFolder(m_dir.path())) return qobject_cast<QDialog*>(dialog)->reject();
        if (!CWhenChooser::Enter(*files, shown)) return;
        files->accept();  // the folder listed
    });
    Action(cmd::kBrowseImages)->trigger();
    EXPECT_EQ(fileio::EncodeName(QDir::cleanPath(m_frame->GetListContainer()->GetFolder())), folder);
    EXPECT_EQ(fileio::EncodeName(CMainFrame::StoredImageFolder()), folder);
    // Kept in the form the settings file can hold; the folder drop-down
    // shows it as text and opens it again by its bytes.
    const QString stored = fileio::StoredTextOfName(fileio::DecodeName(folder));
    EXPECT_EQ(CProfile::GetProfileString(QStringLiteral("Browse"), QStringLiteral("DefaultPath")), stored);
    EXPECT_EQ(CProfile::GetProfileString(QStringLiteral("Example History Combos"), QStringLiteral("HistoryItem0")),
              stored);
    QMenu* menu = m_frame->DropDownMenu(cmd::kBrowseImages);
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions()[0]->text(), "&1 " + fileio::ShownName(fileio::DecodeName(folder)));
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    m_frame->GetListContainer()->SetFolder(m_dir.path());
    menu->actions()[0]->trigger();
    EXPECT_EQ(fileio::EncodeName(QDir::cleanPath(m_frame->GetListContainer()->GetFolder())), folder);
    EXPECT_TRUE(m_boxes.Texts().isEmpty()) << m_boxes.Texts().join('|').toStdString();
}

TEST_F(CommandsTest, SaveAsAddsTheLayoutExtensionToATypedName) {
    const QString typed = m_dir.filePath(QStringLiteral("Album"));
    WhenDialogOpens([&typed](QWidget* dialog) {
        auto* files = qobject_cast<CFileDlg*>(dialog);
        ASSERT_NE(files, nullptr);
        QLineEdit* name = files->NameEdit();
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    Action(cmd::kSaveAs)->trigger();
    EXPECT_EQ(Doc().GetPathName(), typed + ".qlx");
    EXPECT_TRUE(QFileInfo::exists(typed + ".qlx"));
    EXPECT_FALSE(QFileInfo::exists(typed));
    EXPECT_EQ(m_frame->windowTitle(), "Album.qlx - Quillane");
}

// Ctrl+S on a new layout: a full path typed over the proposed name and one
// Return save the layout there. The window is drawn again before the
// layout is written, so that the closed dialog does not stay on the screen
// over a long save as if its Save had gone unheard.
TEST_F(CommandsTest, OneReturnInSaveAsSavesANewLayoutWithTheWindowDrawnFirst) {
    Doc().AddObject(MakeTestPicture(1));
    const QString path = m_dir.filePath(QStringLiteral("Album.qlx"));
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    // Each paint of the page window once the dialog is closed, until it
    // goes: whether the file was there yet.
    struct PaintWatch : QObject {
        QPointer<QWidget> dialog;
        QList<bool> savedAtPaint;
        QString path;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && dialog && !dialog->isVisible()) savedAtPaint << fileio::Exists(path);
            return false;
        }
    } watch;
    watch.path = path;
    m_view->GetLayoutWnd()->installEventFilter(&watch);
    int dialogs = 0;
    WhenDialogOpens([&](QWidget* dialog) {
        ++dialogs;
        auto* files = qobject_cast<CFileDlg*>(dialog);
        if (!files) return qobject_cast<QDialog*>(dialog)->reject();
        watch.dialog = files;
        files->NameEdit()->selectAll();
        QTest::keyClicks(files->NameEdit(), path);
        QTest::keyClick(files->NameEdit(), Qt::Key_Return);
    });
    QTest::keyClick(m_frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Doc().GetPathName(), path);
    EXPECT_TRUE(fileio::IsFile(path));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(watch.savedAtPaint, QList<bool>{false});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(m_boxes.Texts().isEmpty()) << m_boxes.Texts().join('|').toStdString();
}

// Ctrl+S over a layout that is shared with one other person by an ACL and
// tagged by the file manager: that person can still open it, the owning
// group still only reads it, and the tags stay.
TEST_F(CommandsTest, SaveKeepsTheLayoutsAclAndTags) {
    if (const QString why = testattr::Unsupported(m_dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString path = m_dir.filePath(QStringLiteral("Shared.qlx"));
    ASSERT_TRUE(Doc().DoSave(path));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(testattr::SetAttribute(path, testattr::kAccessAcl, testattr::SharedWithUser(12345)));
    ASSERT_TRUE(testattr::SetAttribute(path, "user.xdg.tags", "album"));
    const std::map<QByteArray, QByteArray> before = testattr::Attributes(path);
    Doc().AddObject(MakeTestPicture(1));
    ASSERT_TRUE(Enabled(cmd::kSave));
    QTest::keyClick(m_frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Doc().IsModified());
    std::map<QByteArray, QByteArray> after = testattr::Attributes(path);
    EXPECT_EQ(after.at("user.quillane.revision"), "2");
    std::erase_if(after, [&before](const auto& a) { return !before.count(a.first); });
    EXPECT_EQ(after.at(testattr::kAccessAcl), before.at(testattr::kAccessAcl));
    EXPECT_EQ(after.at("user.xdg.tags"), "album");
    EXPECT_EQ(testattr::Mode(path), 0660u);  // the ACL's mask, with the group's own entry read-only
    EXPECT_TRUE(m_boxes.Texts().isEmpty()) << m_boxes.Texts().join('|').toStdString();
}

// Ctrl+S with a comment longer than the file system keeps beside a file
// (ext4: about 4 KiB for all of a file's attributes): the save is refused
// in words before the layout is replaced, and the layout stays modified
// with its texts.
TEST_F(CommandsTest, SaveRefusesPropertiesTheFileSystemHasNoRoomFor) {
    if (const QString why = testattr::Unsupported(m_dir.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const QString path = m_dir.filePath(QStringLiteral("Notes.qlx"));
    ASSERT_TRUE(Doc().DoSave(path));
    if (testattr::SetAttribute(path, "user.quillane.probe", QByteArray(6000, 'c')))
        GTEST_SKIP() << "this file system keeps 6000 bytes beside a file";
    const QByteArray saved = ReadAll(path);
    const std::map<QByteArray, QByteArray> stored = testattr::Attributes(path);
    quillane::CSummaryTexts texts = Doc().m_pSummInfo->Texts();
    texts.comments = QString(6000, QLatin1Char('c'));
    Doc().m_pSummInfo->SetTexts(texts);
    Doc().AddObject(MakeTestPicture(1));
    ASSERT_TRUE(Enabled(cmd::kSave));
    QTest::keyClick(m_frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().m_pSummInfo->Texts(), texts);
    ASSERT_EQ(m_boxes.Texts().size(), 1);
    EXPECT_TRUE(m_boxes.Texts().front().contains(
        QStringLiteral("This file system keeps only about 4 KB of document properties with a file.")))
        << m_boxes.Texts().front().toStdString();
    EXPECT_EQ(ReadAll(path), saved);
    EXPECT_EQ(testattr::Attributes(path), stored);
}

TEST_F(CommandsTest, ArrangeAndLayoutCommandsFromTheMenusChangeTheDocumentAndUndo) {
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    Doc().FindPageLayout(1)->m_nArrangeMode = ARRANGE_MANUAL;
    CDrawObj* a = Doc().AddObject(MakeTestPicture(1));
    CDrawObj* b = Doc().AddObject(MakeTestPicture(1));
    a->m_rcfPage = CFloatRect{100, 100, 200, 200};
    b->m_rcfPage = CFloatRect{300, 400, 350, 450};
    wnd->SetSelection({a, b});
    // The objects and pages (the first line holds the modified flag, which
    // the history of a new document decides).
    const auto objects = [&] { return DumpDocument(Doc(), wnd).mid(1).join(QLatin1Char('\n')).toStdString(); };
    const std::string before = objects();
    ASSERT_TRUE(Enabled(cmd::kAlignLeft));
    EXPECT_FALSE(Enabled(cmd::kSpaceAcross));
    Action(cmd::kAlignLeft)->trigger();
    EXPECT_EQ(a->m_rcfPage.left, 300.0f);
    EXPECT_TRUE(Enabled(cmd::kUndo));
    QTest::keyClick(m_frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(objects(), before);

    // A preset of the Layout menu, for every page, with its check mark.
    EXPECT_TRUE(Checked(cmd::kManual));
    m_boxes.Answer(IDYES);
    Action(cmd::kLayout2x2)->trigger();
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Do changes apply for all pages?"));
    EXPECT_EQ(Doc().FindPageLayout(1)->m_nRows, 2);
    EXPECT_TRUE(Checked(cmd::kLayout2x2));
    EXPECT_FALSE(Checked(cmd::kManual));
    // On a grid page the arrangement commands wait.
    EXPECT_FALSE(Enabled(cmd::kAlignLeft));
}

// No Space keeps the grid or the print size of the current page and takes
// the gaps out, on every page when the user says so; Undo gives them back.
TEST_F(CommandsTest, NoSpaceTakesTheGapsOutOfEveryPageAskedForAndUndoes) {
    ASSERT_TRUE(Enabled(cmd::kNoSpace));
    m_boxes.Answer(IDYES);
    Action(cmd::kLayout2x2)->trigger();
    CPageLayout* first = Doc().FindPageLayout(1);
    ASSERT_GT(first->m_fRowSpacing, 0.0f);
    const float gap = first->m_fRowSpacing;
    m_boxes.Answer(IDYES);
    Action(cmd::kNoSpace)->trigger();
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Do changes apply for all pages?"));
    EXPECT_EQ(first->m_nRows, 2);
    EXPECT_EQ(first->m_fRowSpacing, 0.0f);
    EXPECT_EQ(first->m_fColSpacing, 0.0f);
    Action(cmd::kUndo)->trigger();
    EXPECT_EQ(Doc().FindPageLayout(1)->m_fRowSpacing, gap);

    // By Size on two pages: both lose their spacing, not only the current one.
    m_boxes.Answer(IDYES);
    Action(cmd::kBySize4x6)->trigger();
    auto second = std::make_unique<CPageLayout>(*Doc().FindPageLayout(1));
    second->m_nPage = 2;
    Doc().PageLayouts().push_back(std::move(second));
    Doc().m_nPageCount = 2;
    for (int page : {1, 2})
        Doc().FindPageLayout(page)->m_fSizeColSpacing = Doc().FindPageLayout(page)->m_fSizeRowSpacing = 5.0f;
    m_boxes.Answer(IDYES);
    Action(cmd::kNoSpace)->trigger();
    for (int page : {1, 2}) {
        const CPageLayout* rec = Doc().FindPageLayout(page);
        EXPECT_EQ(rec->m_nArrangeMode, ARRANGE_BY_SIZE) << page;
        EXPECT_FLOAT_EQ(rec->m_fCellWidth, 101.6f) << page;
        EXPECT_EQ(rec->m_fSizeColSpacing, 0.0f) << page;
        EXPECT_EQ(rec->m_fSizeRowSpacing, 0.0f) << page;
    }
    Action(cmd::kUndo)->trigger();
    for (int page : {1, 2}) EXPECT_EQ(Doc().FindPageLayout(page)->m_fSizeColSpacing, 5.0f) << page;
    // "No": the current page only.
    m_boxes.Answer(IDNO);
    Action(cmd::kNoSpace)->trigger();
    EXPECT_EQ(Doc().FindPageLayout(1)->m_fSizeRowSpacing, 0.0f);
    EXPECT_EQ(Doc().FindPageLayout(2)->m_fSizeRowSpacing, 5.0f);
}

// Image > Rotate and Flip (and the page's context menu) open their dialogs
// on the first selected picture and turn or flip the whole selection.
TEST_F(CommandsTest, RotateAndFlipDialogsTurnTheSelectedPictures) {
    CFakeImageEditorServices dialogs;
    ScopedInstall<IImageEditorServices> install(&InstallImageEditorServices, &dialogs);
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    auto* a = static_cast<CDrawImage*>(Doc().AddObject(MakeTestPicture(1)));
    auto* b = static_cast<CDrawImage*>(Doc().AddObject(MakeTestPicture(1)));
    EXPECT_FALSE(Enabled(cmd::kPageRotateDialog));
    wnd->SetSelection({a, b});
    ASSERT_TRUE(Enabled(cmd::kPageRotateDialog));
    ASSERT_TRUE(Enabled(cmd::kPageFlipDialog));

    Action(cmd::kPageRotateDialog)->trigger();  // cancelled
    EXPECT_TRUE(a->m_editOps.empty());
    dialogs.m_rotateAnswer = CRotateChoice{ImageEditOp::EncodeFreeRotation(45000), RGB(255, 0, 0)};
    Action(cmd::kPageRotateDialog)->trigger();
    EXPECT_EQ(dialogs.m_rotateSources, (std::vector<int>{DIALOG_SOURCE_PAGE_PICTURE, DIALOG_SOURCE_PAGE_PICTURE}));
    for (CDrawImage* p : {a, b}) {
        ASSERT_EQ(p->m_editOps.size(), 2u);
        EXPECT_EQ(*p->m_editOps[1], ImageEditOp(ImageEditOp::OpRotate, 45000, 255, 0, 0));
    }
    dialogs.m_flipAnswer = CFlipChoice{false, true};
    Action(cmd::kPageFlipDialog)->trigger();
    ASSERT_EQ(a->m_editOps.size(), 3u);
    EXPECT_EQ(*a->m_editOps[2], ImageEditOp(ImageEditOp::OpFlip, 0, 1));
    Action(cmd::kUndo)->trigger();
    Action(cmd::kUndo)->trigger();
    EXPECT_TRUE(b->m_editOps.empty());

    // The page's keys: F5 and F6 open the dialogs, Ctrl+R and Ctrl+L turn.
    wnd->setFocus();
    QTest::keyClick(wnd, Qt::Key_F5);
    EXPECT_EQ(dialogs.m_rotateSources.size(), 3u);
    QTest::keyClick(wnd, Qt::Key_F6);
    EXPECT_EQ(dialogs.m_flipSources.size(), 2u);
    a->m_editOps.clear();
    QTest::keyClick(wnd, Qt::Key_R, Qt::ControlModifier);
    ASSERT_FALSE(a->m_editOps.empty());
    EXPECT_EQ(a->m_editOps.back()->p1, ImageEditOp::kTurnRight);
}

// The status bar tells the selected picture's size as the page shows it:
// after Image > Rotate Right of a 400 x 300 picture it is 300 x 400, at
// once and once the turned picture is drawn.
TEST_F(CommandsTest, TheStatusBarTellsTheSizeOfATurnedPicture) {
    const QString path = m_dir.filePath(QStringLiteral("wide.png"));
    QImage wide(400, 300, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    wide.setDotsPerMeterX(2835);  // 72 dpi
    wide.setDotsPerMeterY(2835);
    ASSERT_TRUE(wide.save(path));
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    Doc().FindPageLayout(1)->m_nArrangeMode = ARRANGE_MANUAL;
    QAction* rotateRight = nullptr;
    for (QAction* a : Menu(QStringLiteral("&Image"))->actions())
        if (a == Action(cmd::kPageRotateRight)) rotateRight = a;
    ASSERT_NE(rotateRight, nullptr);
    QLabel* size = m_frame->GetPane(CMainFrame::kPaneImageSize);
    CDrawImage* picture = AddFilePicture(Doc(), 1, CRect(100, 100, 500, 400), path);
    wnd->SetSelection({picture});
    wnd->InvalidateAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return size->text() == "(400x300x16M) (141.1,105.8 mm)"; }, 10000))
        << size->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->m_bRendered != 0; }, 10000));
    rotateRight->trigger();
    ASSERT_EQ(picture->m_editOps.back()->p1, ImageEditOp::kTurnRight);
    const QString turned = QStringLiteral("(300x400x16M) (105.8,141.1 mm)");
    EXPECT_EQ(wnd->ComputeStatusTexts().size.toStdString(), turned.toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->m_bRendered != 0 && size->text() == turned; }, 10000))
        << size->text().toStdString();
    QApplication::processEvents();
    EXPECT_EQ(size->text().toStdString(), turned.toStdString());

    // A free turn (Image > Rotate...): the size the rotated corners take,
    // the same before and after the turned picture is drawn.
    CFakeImageEditorServices dialogs;
    ScopedInstall<IImageEditorServices> install(&InstallImageEditorServices, &dialogs);
    dialogs.m_rotateAnswer = CRotateChoice{ImageEditOp::EncodeFreeRotation(30000), RGB(255, 255, 255)};
    Action(cmd::kPageRotateDialog)->trigger();
    const QString free = wnd->ComputeStatusTexts().size;
    EXPECT_TRUE(free.startsWith(QStringLiteral("(460x497x16M)"))) << free.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->m_bRendered != 0 && size->text() == free; }, 10000))
        << size->text().toStdString();
}

// "Placing pictures: n of total ready..." shows in the status bar's wide
// pane, a label that a screen reader reads by its accessible name: the
// name follows the count, and the message goes once they are placed.
TEST_F(CommandsTest, AScreenReaderReadsThePlacingProgressInTheStatusBar) {
    std::vector<std::unique_ptr<CThumbListItem>> items;
    for (int i = 0; i < 3; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("p%1.png").arg(i));
        QImage img(24, 16, QImage::Format_RGB32);
        img.fill(QColor::fromHsv(i * 90, 200, 200));
        ASSERT_TRUE(img.save(path));
        items.push_back(std::make_unique<CThumbListItem>(path));
    }
    QLabel* pane = m_frame->GetPane(CMainFrame::kPaneIcon);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(pane);
    ASSERT_NE(reader, nullptr);
    const auto read = [reader] { return reader->text(QAccessible::Name); };
    Doc().FindPageLayout(1)->m_nArrangeMode = ARRANGE_MANUAL;
    Doc().FindPageLayout(1)->m_bNotChosen = 0;
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    wnd->PlaceChosenPictures(std::move(items));
    EXPECT_TRUE(read().startsWith(QStringLiteral("Placing pictures: "))) << read().toStdString();
    EXPECT_TRUE(read().endsWith(QStringLiteral(" of 3 ready..."))) << read().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Doc().GetObjects().size() == 3; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane->text().isEmpty(); }, 5000));
    EXPECT_FALSE(read().startsWith(QStringLiteral("Placing pictures: "))) << read().toStdString();
}

// The page's Edit image caption/text box (its context menu, and a
// double-click on a text box) edits every selected box from the first one's
// settings, as one undoable change.
TEST_F(CommandsTest, EditCaptionGivesTheFirstBoxSettingsToEverySelectedBox) {
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    Doc().FindPageLayout(1)->m_nArrangeMode = ARRANGE_MANUAL;
    auto* a = static_cast<CDrawText*>(Doc().AddObject(std::make_unique<CDrawText>(CRect(0, 0, 50, 20))));
    auto* b = static_cast<CDrawText*>(Doc().AddObject(std::make_unique<CDrawText>(CRect(0, 0, 50, 20))));
    a->m_nFrameStyle = 2;
    b->m_nFrameStyle = 0;
    EXPECT_FALSE(Enabled(cmd::kEditCaptionText));
    wnd->SetSelection({a, b});
    ASSERT_TRUE(Enabled(cmd::kEditCaptionText));
    {
        CWhenModal<CEditTextDlg> user([](CEditTextDlg& dlg) { dlg.accept(); });
        Action(cmd::kEditCaptionText)->trigger();
        EXPECT_TRUE(user.Seen());
    }
    EXPECT_EQ(b->m_nFrameStyle, 2);
    Action(cmd::kUndo)->trigger();
    EXPECT_EQ(b->m_nFrameStyle, 0);
}

// The extend bar's picture commands ask for a selection, change the
// selected pictures as one undoable step and check the first one's state.
TEST_F(CommandsTest, PagePictureCommandsChangeTheSelectedPicturesAndSayWhatToSelect) {
    CPageLayoutWnd* wnd = m_view->GetLayoutWnd();
    Doc().FindPageLayout(1)->m_nArrangeMode = ARRANGE_MANUAL;
    Action(cmd::kCropToFit)->trigger();
    EXPECT_TRUE(m_boxes.Last().text.startsWith(QStringLiteral("Please add one or more images to preview pane")));
    // Edit Text edits texts too, and says so.
    Action(cmd::kEditText)->trigger();
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Please add one or more images or texts to preview pane from image "
                                                  "list at first!\r\nTo add images to preview pane,you should click "
                                                  "Add images to page button in extend toolbar."));
    auto* a = static_cast<CDrawImage*>(Doc().AddObject(MakeTestPicture(1)));
    auto* b = static_cast<CDrawImage*>(Doc().AddObject(MakeTestPicture(1)));
    a->m_nFitMode = b->m_nFitMode = FIT_SHRINK;
    Action(cmd::kCropToFit)->trigger();
    EXPECT_EQ(m_boxes.Last().text,
              QStringLiteral("Please select at least one image to crop to fit image in preview pane!"));

    wnd->SetSelection({a, b});
    EXPECT_TRUE(Checked(cmd::kShrinkToFit));
    EXPECT_FALSE(Checked(cmd::kCropToFit));
    Action(cmd::kCropToFit)->trigger();
    EXPECT_EQ(a->m_nFitMode, FIT_CROP);
    EXPECT_EQ(b->m_nFitMode, FIT_CROP);
    EXPECT_TRUE(Checked(cmd::kCropToFit));
    const int alpha = a->m_bUseAlpha;
    Action(cmd::kAlphaTransparency)->trigger();
    EXPECT_EQ(b->m_bUseAlpha, !alpha);
    EXPECT_EQ(Checked(cmd::kAlphaTransparency), !alpha);
    Action(cmd::kUndo)->trigger();
    Action(cmd::kUndo)->trigger();
    EXPECT_EQ(a->m_nFitMode, FIT_SHRINK);
    EXPECT_EQ(b->m_bUseAlpha, alpha);

    // Scrolling a picture needs exactly one.
    const int before = m_boxes.Count();
    Action(cmd::kScrollImage)->trigger();
    EXPECT_EQ(m_boxes.Count(), before + 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Please only select one image to scroll image!"));
    wnd->SetSelection({a});
    Action(cmd::kScrollImage)->trigger();
    EXPECT_TRUE(Checked(cmd::kScrollImage));
}

// Ctrl+P runs the view's Print command (its dialog), and the paper items of
// the Page Setup drop-down change the page and show their checks.
TEST_F(CommandsTest, CtrlPPrintsTheLayoutAndThePaperItemsSetThePage) {
    EXPECT_EQ(m_frame->Registry().Owner(cmd::kPrint), &m_view->Commands());
    int dialogs = 0;
    QString title;
    WhenDialogOpens([&](QWidget* dialog) {
        ++dialogs;
        title = dialog->windowTitle();
        static_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(m_frame, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(title.startsWith(QStringLiteral("Print [Paper:"))) << title.toStdString();

    Action(cmd::kLandscape)->trigger();
    EXPECT_TRUE(Checked(cmd::kLandscape));
    EXPECT_FALSE(Checked(cmd::kPortrait));
    EXPECT_GT(Doc().m_fPageWidth, Doc().m_fPageHeight);
    Action(cmd::kUndo)->trigger();
    EXPECT_TRUE(Checked(cmd::kPortrait));
    EXPECT_LT(Doc().m_fPageWidth, Doc().m_fPageHeight);
}

// File > Document Properties: the sheet's title reaches the document as one
// undoable change; Print Setup sits in the File menu, the page colour in
// the Page menu.
TEST_F(CommandsTest, DocumentPropertiesFromTheFileMenuKeepTheTitleAndUndo) {
    QMenu* file = Menu("&File");
    ASSERT_NE(file, nullptr);
    emit file->aboutToShow();
    EXPECT_TRUE(file->actions().contains(Action(cmd::kDocumentProperties)));
    EXPECT_TRUE(file->actions().contains(Action(cmd::kPrintSetup)));
    EXPECT_TRUE(Enabled(cmd::kDocumentProperties));
    EXPECT_TRUE(Enabled(cmd::kPrintSetup));
    EXPECT_TRUE(Menu("&Page")->actions().contains(Action(cmd::kPageBackground)));
    EXPECT_TRUE(Enabled(cmd::kPageBackground));
    QString title;
    WhenDialogOpens([&](QWidget* dialog) {
        title = dialog->windowTitle();
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->accessibleName() == QStringLiteral("Title")) QTest::keyClicks(edit, QStringLiteral("Summer"));
        static_cast<QDialog*>(dialog)->accept();
    });
    Action(cmd::kDocumentProperties)->trigger();
    EXPECT_EQ(title, QStringLiteral("Document Properties"));
    EXPECT_EQ(Doc().m_pSummInfo->Texts().title, QStringLiteral("Summer"));
    EXPECT_TRUE(Doc().IsModified());
    ASSERT_TRUE(Enabled(cmd::kUndo));
    Action(cmd::kUndo)->trigger();
    EXPECT_TRUE(Doc().m_pSummInfo->Texts().title.isEmpty());
    EXPECT_FALSE(Doc().IsModified());
}

}  // namespace
