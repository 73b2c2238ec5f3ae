// The main frame's parts other windows use: status panes, the splitter's
// divider limits, the folder history, the bar layout and the bars.

#include "quillane/shell/mainframe.h"

#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/shell/colortoolbar.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainsplitterwnd.h"
#include "quillane/shell/thumblist.h"
#include "tests/quillane/shell/app/shelltest.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/urlcatcher.h"

#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QSplitterHandle>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace quillane;

namespace {

// Fixture that builds a frame over a fresh document with a global undo manager installed. Members
// are destroyed in reverse order of declaration, so the profile and scripted message boxes outlive
// the frame and the document, and m_undo outlives m_doc.
class FrameTest : public testing::Test {
protected:
    FrameTest() {
        m_undo = std::make_unique<UndoManager>();
        // The global is set before the frame is constructed and cleared only in the destructor, so
        // it points at a live manager for the frame's whole life.
        g_pUndoManager = m_undo.get();
        m_frame = std::make_unique<CMainFrame>(m_doc);
    }
    ~FrameTest() override {
        // Tear-down order matters: the frame goes first, then the document is unregistered while
        // both it and the manager still exist, then the global is cleared.
        m_frame.reset();
        g_pUndoManager->Unregister(&m_doc);
        g_pUndoManager = nullptr;
    }

    // Declared first so it is destroyed last, after the frame that these tests show writing
    // history entries into the profile.
    CTestProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    std::unique_ptr<UndoManager> m_undo;
    CQuillaneDoc m_doc;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(FrameTest, StatusSettersSetTextThenWidth) {
    ASSERT_TRUE(m_frame->Create());
    // Widths at creation, every pane empty.
    const int created[] = {179, -1, 80, 100, 180};
    // Pane 1 is skipped; its -1 entry in created is never compared.
    for (int pane : {0, 2, 3, 4}) {
        EXPECT_EQ(m_frame->GetPaneWidth(pane), created[pane]) << pane;
        EXPECT_TRUE(m_frame->GetPaneText(pane).isEmpty()) << pane;
    }
    // Each row pairs a setter, called through a member-function pointer, with the pane it should
    // fill, the text and the width that pane must have afterwards.
    struct Row {
        void (CMainFrame::*setter)(const QString&);
        int pane;
        const char* text;
        int width;
    };
    const Row rows[] = {
        {&CMainFrame::SetThumbListInfoText, CMainFrame::kPaneThumbInfo, "12 images, 3 selected", 179},
        {&CMainFrame::SetImageSizeText, CMainFrame::kPaneImageSize, "101.6 x 152.4 mm", 190},
        {&CMainFrame::SetImagePositionText, CMainFrame::kPaneImagePosition, "(10.0,20.0)-(111.6,172.4)", 198},
        {&CMainFrame::SetPositionText, CMainFrame::kPanePosition, "(12.5,30.0) mm (1/3) page", 180},
    };
    for (const Row& r : rows) {
        (m_frame.get()->*r.setter)(QString::fromUtf8(r.text));
        EXPECT_EQ(m_frame->GetPaneText(r.pane), r.text);
        EXPECT_EQ(m_frame->GetPaneWidth(r.pane), r.width) << r.text;
    }
    // A text longer than the pane's width widens it instead of being cut.
    const QString longText = QStringLiteral("(1234.5,2345.6) mm (123/456) page");
    m_frame->SetPositionText(longText);
    const QLabel* position = m_frame->GetPane(CMainFrame::kPanePosition);
    // The hint is wider than the text's pixel advance, and the maximum width is at least the hint,
    // so nothing caps the label below what the whole text needs.
    EXPECT_GT(position->sizeHint().width(), position->fontMetrics().horizontalAdvance(longText));
    EXPECT_GE(position->maximumWidth(), position->sizeHint().width());
    // The thumbnail list's status text reaches its pane.
    emit m_frame->GetListContainer()->m_pThumbList->statusTextChanged("3 images");
    EXPECT_EQ(m_frame->GetPaneText(CMainFrame::kPaneThumbInfo), "3 images");

    // The icon pane: manual, automatic, cleared.
    QLabel* icon = m_frame->GetPane(CMainFrame::kPaneIcon);
    // Each tuple is the mode requested, whether a pixmap shows and the mode reported back: 0 is
    // kept as 0, 2 and 1 are both reported as 1, and -1 clears the pixmap and reports -1.
    for (auto [mode, shown, kept] : {std::tuple{0, true, 0}, {2, true, 1}, {1, true, 1}, {-1, false, -1}}) {
        m_frame->SetStatusIcon(mode);
        EXPECT_EQ(m_frame->GetStatusIconMode(), kept) << mode;
        EXPECT_EQ(!icon->pixmap().isNull(), shown) << mode;
    }
}

TEST_F(FrameTest, DividerKeepsItsLimits) {
    // Raised to 105 first, then lowered to width - 210, which wins when the
    // splitter is narrower than both.
    const int cases[][3] = {{0, 800, 105},   {105, 800, 105}, {400, 800, 400}, {590, 800, 590},
                            {700, 800, 590}, {200, 300, 90},  {-50, 300, 90}};
    // Each case is {position, width, expected}. For {700, 800}, 800 - 210 = 590 wins. For {200,
    // 300}, the position passes 105 and is then lowered to 300 - 210 = 90. For {-50, 300}, it is
    // raised to 105 and then lowered to 90.
    for (const auto& c : cases) EXPECT_EQ(CMainSplitterWnd::ClampDivider(c[0], c[1]), c[2]) << c[0] << "/" << c[1];

    // Dragging the bar with the mouse.
    ASSERT_TRUE(m_frame->Create());
    CMainSplitterWnd* splitter = m_frame->GetSplitter();
    // Detached from the frame so it can be sized on its own; having no parent, the test deletes it
    // itself at the end.
    splitter->setParent(nullptr);
    splitter->resize(800, 400);
    splitter->show();
    QSplitterHandle* bar = splitter->handle(1);
    ASSERT_NE(bar, nullptr);
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    for (auto [to, expected] : {std::pair{-400, 105}, {300, 300}, {+790, 590}}) {
        // The target is an offset of `to` plus the grip in the splitter's coordinates, mapped into
        // the handle's, since the event goes to the handle. -400 clamps to 105, 300 passes, and
        // +790 clamps to 800 - 210 = 590.
        const QPoint target = bar->mapFromParent(QPoint(to + grip.x(), grip.y()));
        QMouseEvent move(QEvent::MouseMove, target, bar->mapToGlobal(target), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &move);
        EXPECT_EQ(splitter->DividerPos(), expected) << to;
    }
    QTest::mouseRelease(bar, Qt::LeftButton);
    delete splitter;
}

TEST_F(FrameTest, FolderHistoryIsKeptMostRecentFirstUpToTen) {
    // Two entries are stored before Create, so the frame starts with them in key order.
    CProfile::WriteProfileString("Example History Combos", "HistoryItem0", "/photos/b");
    CProfile::WriteProfileString("Example History Combos", "HistoryItem1", "/photos/a");
    ASSERT_TRUE(m_frame->Create());
    EXPECT_FALSE(m_frame->GetFolderHistoryCombo()->isVisible());
    EXPECT_EQ(m_frame->GetFolderHistory(), (QStringList{"/photos/b", "/photos/a"}));

    // Re-adding a folder already listed moves it to the front without duplicating it.
    m_frame->AddFolderToHistory("/photos/a");
    EXPECT_EQ(m_frame->GetFolderHistory(), (QStringList{"/photos/a", "/photos/b"}));
    // After /more/0 to /more/11 the list keeps the newest ten, /more/11 down to /more/2. /more/0,
    // /more/1 and both /photos entries drop off.
    for (int i = 0; i < 12; ++i) m_frame->AddFolderToHistory(QStringLiteral("/more/%1").arg(i));
    const QStringList history = m_frame->GetFolderHistory();
    ASSERT_EQ(history.size(), 10);
    EXPECT_EQ(history.front(), "/more/11");
    EXPECT_EQ(history.back(), "/more/2");
    EXPECT_EQ(CProfile::GetProfileString("Example History Combos", "HistoryItem0"), "/more/11");
    EXPECT_EQ(CProfile::GetProfileString("Example History Combos", "HistoryItem9"), "/more/2");
    // The bare HistoryItem key also holds the newest entry.
    EXPECT_EQ(CProfile::GetProfileString("Example History Combos", "HistoryItem"), "/more/11");

    // The drop-down of Browse Images lists them, the stored folder checked.
    CProfile::WriteProfileString("Browse", "DefaultPath", "/more/9");
    QMenu* menu = m_frame->DropDownMenu(cmd::kBrowseImages);
    ASSERT_NE(menu, nullptr);
    // The menu is filled when it is about to show, so emitting the signal builds the items without
    // opening it. Items are numbered from &1, newest first.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 10);
    EXPECT_EQ(menu->actions()[0]->text(), "&1 /more/11");
    // The stored /more/9 is third in the list, after /more/11 and /more/10, so action 2 is the
    // checked one.
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
}

TEST_F(FrameTest, EmptyHistoryDropDownShowsOneDisabledItem) {
    ASSERT_TRUE(m_frame->Create());
    QMenu* menu = m_frame->DropDownMenu(cmd::kBrowseImages);
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    // An empty history still gives the menu one item, a disabled placeholder.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Image Folder List");
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
}

TEST_F(FrameTest, HiddenExtendBarStaysHiddenAfterRestart) {
    ASSERT_TRUE(m_frame->Create());
    m_frame->show();
    EXPECT_TRUE(m_frame->GetExtendBar()->isVisible());
    // Hiding the bar through its command also unchecks the command's action.
    shelltest::ActionOf(*m_frame, cmd::kExtendToolBar)->trigger();
    EXPECT_FALSE(m_frame->GetExtendBar()->isVisible());
    EXPECT_FALSE(shelltest::ActionOf(*m_frame, cmd::kExtendToolBar)->isChecked());
    m_frame->close();

    // A second frame over the same document and profile must start with the bar hidden; it is a
    // stack object, destroyed before the fixture's frame.
    CMainFrame again(m_doc);
    ASSERT_TRUE(again.Create());
    again.show();
    EXPECT_FALSE(again.GetExtendBar()->isVisible());
    shelltest::ActionOf(again, cmd::kExtendToolBar)->trigger();
    EXPECT_TRUE(again.GetExtendBar()->isVisible());
}

TEST_F(FrameTest, BarsCarryTheirButtonsImagesAndDropDowns) {
    ASSERT_TRUE(m_frame->Create());
    // Counts the actions that are buttons, leaving out separators.
    auto buttons = [](QToolBar* bar) {
        int n = 0;
        for (QAction* a : bar->actions()) n += a->isSeparator() ? 0 : 1;
        return n;
    };
    EXPECT_EQ(buttons(m_frame->GetStandardBar()), 16);
    EXPECT_EQ(buttons(m_frame->GetExtendBar()), 28);
    for (QAction* a : m_frame->GetStandardBar()->actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
        }
    }
    // These five commands show split buttons: the button runs the action and its arrow opens a
    // menu.
    for (int id : {cmd::kOpen, cmd::kPageViews, cmd::kBrowseImages, cmd::kChangeLayout, cmd::kPageSetup}) {
        auto* b = qobject_cast<QToolButton*>(
            m_frame->GetStandardBar()->widgetForAction(shelltest::ActionOf(*m_frame, id)));
        ASSERT_NE(b, nullptr) << id;
        EXPECT_EQ(b->popupMode(), QToolButton::MenuButtonPopup) << id;
    }
    EXPECT_EQ(shelltest::ActionOf(*m_frame, cmd::kOpen)->text(), "&Open...");
    EXPECT_EQ(shelltest::ActionOf(*m_frame, cmd::kOpen)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(shelltest::ActionOf(*m_frame, cmd::kInsertPage)->shortcut(), QKeySequence("Ctrl+Insert"));
    // The expected tooltip contains a literal double quote.
    EXPECT_EQ(shelltest::ActionOf(*m_frame, 33071)->toolTip(), "Rotate 180\"");
    // Commands nobody handles yet are disabled; the shell's own are not.
    for (const CommandInfo& c : Commands())
        if (!c.built) {
            EXPECT_FALSE(shelltest::ActionOf(*m_frame, c.id)->isEnabled()) << c.id;
        }
    EXPECT_TRUE(shelltest::ActionOf(*m_frame, cmd::kBrowseImages)->isEnabled());
    for (int id : {cmd::kHelp, cmd::kHomePage, cmd::kExit, cmd::kAbout, cmd::kTipOfTheDay, cmd::kOpen})
        EXPECT_TRUE(shelltest::ActionOf(*m_frame, id) && shelltest::ActionOf(*m_frame, id)->isEnabled()) << id;
}

TEST(ColorToolBar, StripsCutIntoWholeImagesWithTheirKeyTransparent) {
    // 449 pixels of 16-pixel images: 28 images, the last column ignored;
    // the bottom-left pixel's colour is transparent, in 8-bit strips too.
    QImage strip(449, 16, QImage::Format_RGB32);
    // The fill is also what the bottom-left pixel holds, so every unpainted pixel should come out
    // transparent, which the (0,0) check relies on.
    strip.fill(QColor(255, 0, 255));
    strip.setPixelColor(3, 4, Qt::red);
    // 16 * 27 + 5 = 437 is x = 5 inside image 27, the last whole image, since 449 / 16 = 28 with 1
    // column left over.
    strip.setPixelColor(16 * 27 + 5, 5, Qt::blue);
    const QString dir = shelltest::TempRoot();
    // The same strip is saved once as true colour and once as an 8-bit palette image, with the
    // format number in the file name to keep the two apart.
    for (auto format : {QImage::Format_RGB32, QImage::Format_Indexed8}) {
        const QString path = dir + QStringLiteral("/strip%1.png").arg(int(format));
        ASSERT_TRUE(strip.convertToFormat(format).save(path));
        const QList<QPixmap> images = CColorToolBar::LoadTrueColorList(path, 16);
        ASSERT_EQ(images.size(), 28);
        const QImage first = images[0].toImage();
        EXPECT_EQ(first.pixelColor(3, 4), QColor(Qt::red));
        EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(images[27].toImage().pixelColor(5, 5), QColor(Qt::blue));
    }
    // An unreadable path yields an empty list.
    EXPECT_TRUE(CColorToolBar::LoadTrueColorList(dir + "/no-such-strip.png", 16).isEmpty());

    // A missing strip leaves the looks set before it.
    CColorToolBar bar("t");
    QAction a("a");
    bar.SetButtons({&a});
    const QString path = dir + QStringLiteral("/strip%1.png").arg(int(QImage::Format_RGB32));
    // The call fails because the second strip is missing, yet the button keeps an icon; with both
    // strips readable the same call succeeds.
    EXPECT_FALSE(bar.SetTrueColorImages(16, path, dir + "/missing.png", QString()));
    EXPECT_FALSE(a.icon().isNull());
    EXPECT_TRUE(bar.SetTrueColorImages(16, path, path, QString()));
}

TEST_F(FrameTest, ListContainerKeepsTheFolderWithASeparator) {
    ASSERT_TRUE(m_frame->Create());
    CListContainerWnd* list = m_frame->GetListContainer();
    const QString root = shelltest::TempRoot();
    list->SetFolder(root);
    // A folder without a trailing separator gets one, and the thumbnail list's core receives the
    // same string.
    EXPECT_EQ(list->GetFolder(), root + "/");
    EXPECT_EQ(list->m_pThumbList->Core().GetFolder(), root + "/");
    // A folder that already ends in "/" is not given a second one, and an empty folder stays
    // empty.
    list->SetFolder(root + "/");
    EXPECT_EQ(list->GetFolder(), root + "/");
    list->SetFolder(QString());
    EXPECT_TRUE(list->GetFolder().isEmpty());
}

}  // namespace

namespace {

TEST_F(FrameTest, HomePageAndHelpGoToTheDesktopAsAddressesOnly) {
    ASSERT_TRUE(m_frame->Create());
    // Addresses with these schemes are caught into catcher.urls instead of being opened.
    UrlCatcher catcher({"https", "http", "file"});

    // The stored address, handed over as it is; anything but a web address
    // is refused with a message.
    struct Row {
        const char* stored;
        bool opened;
    };
    // https and percent-encoded http addresses open unchanged. An http address with a raw space, a
    // file address, another scheme and plain text are each refused with one message box.
    const Row rows[] = {{"https://www.example.org/quillane/", true},
                        {"http://example.org/a%20b?x=1", true},
                        {"http://example.org/a b", false},
                        {"file:///etc/passwd", false},
                        {"x-shell:rm -rf ~", false},
                        {"not an address", false}};
    for (const Row& r : rows) {
        CProfile::WriteProfileString("Settings", "HomePage", r.stored);
        // Both counters are reset per row, so every row is judged on its own trigger.
        catcher.urls.clear();
        m_boxes.Clear();
        shelltest::ActionOf(*m_frame, cmd::kHomePage)->trigger();
        EXPECT_EQ(catcher.urls.size(), r.opened ? 1 : 0) << r.stored;
        EXPECT_EQ(m_boxes.Count(), r.opened ? 0 : 1) << r.stored;
        if (r.opened && !catcher.urls.isEmpty()) {
            EXPECT_EQ(catcher.urls.front(), QUrl(r.stored));
        }
    }
    // No stored address: the maker's page.
    CProfile::DeleteProfileKey("Settings", "HomePage");
    catcher.urls.clear();
    shelltest::ActionOf(*m_frame, cmd::kHomePage)->trigger();
    ASSERT_EQ(catcher.urls.size(), 1);
    // With the key deleted, the command still opens one address, and it uses https.
    EXPECT_EQ(catcher.urls.front().scheme(), "https");

    // Help: the pages beside the program, as a file address.
    const QString helpDir = QCoreApplication::applicationDirPath() + "/help";
    // The help folder is made beside the executable; removing it afterwards makes Help show a
    // message instead of opening anything.
    QDir().mkpath(helpDir);
    ASSERT_TRUE(shelltest::WriteText(helpDir + "/index.html", "<html></html>"));
    catcher.urls.clear();
    shelltest::ActionOf(*m_frame, cmd::kHelp)->trigger();
    ASSERT_EQ(catcher.urls.size(), 1);
    // The page is handed over as a file address built from its local path.
    EXPECT_EQ(catcher.urls.front(), QUrl::fromLocalFile(helpDir + "/index.html"));
    QDir(helpDir).removeRecursively();
    m_boxes.Clear();
    shelltest::ActionOf(*m_frame, cmd::kHelp)->trigger();
    EXPECT_EQ(m_boxes.Count(), 1);
}

}  // namespace
