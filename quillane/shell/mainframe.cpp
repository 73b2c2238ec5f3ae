/*
 * Builds and runs Quillane's main window. Create makes one QAction per row of the command table,
 * then the bars, status panes, menus and drop-downs from that table, and finally the splitter that
 * holds the browser's list and the page view. Every action's trigger goes through OnCommand, which
 * asks the command registry whether the id is enabled, runs it, then refreshes the title and the
 * enabled and checked state of all actions. The registry joins the frame's own handlers, the
 * document's, and, once the view exists, those of the page view and its layout window. Status tips
 * are redirected to the icon pane, and the folder history lives in a hidden combo box mirrored to
 * the profile, as do the bar layout, the rulers and the browse folder.
 */
#include "quillane/shell/mainframe.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/pagesettings.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/shell/acceleratorfilter.h"
#include "quillane/shell/acquirecommand.h"
#include "quillane/shell/colortoolbar.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/editimagecommands.h"
#include "quillane/shell/focuspicturecommands.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainsplitterwnd.h"
#include "quillane/shell/statuspane.h"
#include "quillane/shell/thumblist.h"
#include "quillane/shell/thumblistcommands.h"

#include "common/imageeditop.h"
#include "common/widgets/helppages.h"
#include "common/widgets/hyperlinkstatic.h"
#include "platform/fileio/filenames.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/filedlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace quillane {

namespace {

// The stacking keys act where the page layout window has the focus: the
// browser's list keeps Home, End and its other keys for itself.
constexpr int kPageWindowKeys[] = {cmd::kMoveBack, cmd::kMoveForward, cmd::kMoveToBack, cmd::kMoveToFront};
// Keys the page layout window handles itself (Del, Ctrl+A, Alt+Enter,
// Enter): their actions show them in the menus and never take them.
constexpr int kPageWindowHints[] = {cmd::kDelete, cmd::kSelectAll, cmd::kProperties, cmd::kEditSelected};

// Profile names. The history is stored as HistoryItem followed by an index, one key per entry, and
// the bare HistoryItem key holds the current text.
const QString kHistorySection = QStringLiteral("Example History Combos");
const QString kHistoryKey = QStringLiteral("HistoryItem");
const QString kDockSection = QStringLiteral("MyDockState");
const QString kDockKey = QStringLiteral("State");
const QString kRulerSection = QStringLiteral("Ruler");
const QString kRulerKey = QStringLiteral("Display");

// Status pane widths: at creation, and as set by each pane's setter.
constexpr std::array<int, 5> kPaneCreateWidth = {179, 0, 80, 100, 180};
// Both arrays are indexed by pane number, so each needs an entry for every pane index below
// kPaneCount. The setters replace the creation width with these once text arrives.
constexpr std::array<int, 5> kPaneSetWidth = {179, 0, 190, 198, 180};

// The standard-bar buttons with a drop-down menu, and what each shows.
struct DropDown {
    // The standard-bar command whose button gets the drop-down.
    int id;
    // When set, the menu is built once from that plan; when not, it is rebuilt on each opening.
    std::optional<MenuPlace> place;  // none: filled when it opens
};
// Browse's drop-down is rebuilt from the folder history, and Open's from the recent files, each
// time it opens.
const DropDown kDropDowns[] = {{cmd::kOpen, std::nullopt},
                               {cmd::kPageViews, MenuPlace::kPageViewsDrop},
                               {cmd::kBrowseImages, std::nullopt},
                               {cmd::kChangeLayout, MenuPlace::kChangeLayoutDrop},
                               {cmd::kPageSetup, MenuPlace::kPageSetupDrop}};

}  // namespace

// A null factory falls back to PageViewOfDocument(). The helpers take the frame before any widget
// exists, so nothing is usable until Create has run.
CMainFrame::CMainFrame(CQuillaneDoc& doc, PageViewFactory viewFactory, QWidget* parent)
    : QMainWindow(parent),
      m_doc(doc),
      m_viewFactory(viewFactory ? std::move(viewFactory) : PageViewOfDocument()),
      m_pictureCommands(std::make_unique<CFocusPictureCommands>(*this)),
      m_acquire(std::make_unique<CAcquireCommand>(*this)) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/quillane/quillane.png")));
}

// The document gets the view in CreateClient. It is cleared here only when it still points at this
// frame's view, so a view the document took from elsewhere stays.
CMainFrame::~CMainFrame() {
    // The view goes with the splitter; the document must not keep it.
    if (m_pView && m_doc.GetView() == m_pView) m_doc.SetView(nullptr);
}

// The order matters: actions first, since bars and menus look them up by id. Drop-downs need the
// standard bar's buttons. LoadBarState needs the bars to exist under their object names, which
// restoreState matches. Returns false only when the page view cannot be made.
bool CMainFrame::Create() {
    CreateActions();
    CreateToolBars();
    CreateStatusBar();
    CreateMenus();
    CreateDropDowns();
    LoadMenuIcons();
    LoadBarState();
    // The folder history: never shown, it only keeps the recent folders.
    m_wndFolderHistory = new QComboBox(this);
    m_wndFolderHistory->setObjectName(QStringLiteral("FolderHistory"));
    m_wndFolderHistory->setGeometry(10, 10, 190, 90);
    m_wndFolderHistory->hide();
    LoadHistory();
    if (!CreateClient()) return false;
    // The rulers as the profile last left them; without a setting the view
    // keeps its own (shown).
    const QString ruler = CProfile::GetProfileString(kRulerSection, kRulerKey);
    // "1" shows the rulers; any other stored value, such as "0", hides them.
    if (CQuillaneView* view = PageView(); view && !ruler.isEmpty())
        view->SetRulerThickness(ruler == QStringLiteral("1") ? CQuillaneView::kRulerThickness : 0);
    UpdateTitle();
    // Actions are created disabled; this gives them their first real state.
    UpdateCommandUI();
    return true;
}

// Idempotent: an id that already has an action returns it, and an id absent from the table gives
// null. The menu text keeps only the part before the tab, so a text such as "Cu&t\tCtrl+X" becomes
// "Cu&t", and the shortcut is set separately.
QAction* CMainFrame::MakeAction(int id) {
    if (QAction* a = m_actions.value(id)) return a;
    if (!FindCommand(id)) return nullptr;
    const QString text = CommandText(id);
    auto* a = new QAction(text.section(QLatin1Char('\t'), 0, 0), this);
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    a->setData(id);
    a->setToolTip(CommandTip(id));
    a->setStatusTip(CommandTip(id));
    const QString keys = CommandShortcut(id);
    if (!keys.isEmpty()) a->setShortcut(QKeySequence(keys));
    // Stacking keys are scoped to the page window and its children, where ConnectPageView adds
    // them. All other shortcuts keep the default window-wide context.
    if (std::find(std::begin(kPageWindowKeys), std::end(kPageWindowKeys), id) != std::end(kPageWindowKeys))
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    else if (std::find(std::begin(kPageWindowHints), std::end(kPageWindowHints), id) != std::end(kPageWindowHints))
        a->setShortcutContext(Qt::WidgetShortcut);
    // Starts disabled; UpdateCommandUI decides its state.
    a->setEnabled(false);
    // Triggers go through OnCommand, so a stale enabled state is checked again before the handler
    // runs.
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_actions.insert(id, a);
    return a;
}

// The frame's own handlers and the document's join the registry here; the page view's and layout
// window's join later, in ConnectPageView.
void CMainFrame::CreateActions() {
    for (const CommandInfo& c : Commands()) MakeAction(c.id);
    AddCommands();
    m_registry.Join(m_commands);
    m_registry.Join(m_doc.Commands());
}

// Each entry gives the id and the handler and, where passed, an enable test and a check test; {}
// leaves one of them out.
void CMainFrame::AddCommands() {
    m_commands.Add(cmd::kBrowseImages, [this] { OnBrowseImages(); });
    m_commands.Add(cmd::kHelp, [this] { OnHelp(); });
    m_commands.Add(cmd::kHomePage, [this] { OnHomePage(); });
    m_commands.Add(cmd::kOpen, [this] { emit openRequested(); });
    m_commands.Add(cmd::kAbout, [this] { emit aboutRequested(); });
    m_commands.Add(cmd::kTipOfTheDay, [this] { emit tipRequested(); });
    m_commands.Add(cmd::kExit, [this] { close(); });
    // The bars and the rulers, checked while shown.
    m_commands.Add(
        cmd::kExtendToolBar, [this] { OnExtendToolBar(); }, {},
        [this] { return m_wndExtendBar && !m_wndExtendBar->isHidden(); });
    m_commands.Add(
        cmd::kViewToolBar, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); }, {},
        [this] { return m_wndToolBar && !m_wndToolBar->isHidden(); });
    m_commands.Add(
        cmd::kViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); }, {},
        [this] { return !statusBar()->isHidden(); });
    m_commands.Add(
        cmd::kToggleRuler, [this] { OnToggleRuler(); }, [this] { return PageView() != nullptr; },
        [this] {
            const CQuillaneView* view = PageView();
            return view && view->GetRulerThickness() != 0;
        });
    // The image editor on the page's picture. It runs once the menu that
    // chose it has closed and the command has returned to whoever invoked it.
    m_commands.Add(
        cmd::kEditSelected,
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { EditPagePicture(PageLayoutWnd()); }, Qt::QueuedConnection);
        },
        [this] { return CanEditPagePicture(PageLayoutWnd()); }, {});
    // Enabled with a page view and at least one page; the Manual-mode rule is enforced with a
    // message when it runs.
    m_commands.Add(
        cmd::kInsertText, [this] { OnInsertText(); },
        [this] { return PageView() != nullptr && !m_doc.PageLayouts().empty(); }, {});
    // The browser's picture commands and Acquire.
    m_pictureCommands->AddCommands(m_commands);
    m_acquire->AddCommands(m_commands);
}

void CMainFrame::CreateToolBars() {
    m_wndToolBar = new CColorToolBar(tr("Standard"), this);
    m_wndToolBar->setObjectName(QStringLiteral("StandardBar"));
    m_wndExtendBar = new CColorToolBar(tr("Extend"), this);
    m_wndExtendBar->setObjectName(QStringLiteral("ExtendBar"));
    // A zero id in a bar's list becomes a null entry, which SetButtons takes as a separator.
    for (auto [bar, kind] : {std::pair{m_wndToolBar, kStandardBar}, {m_wndExtendBar, kExtendBar}}) {
        QList<QAction*> buttons;
        for (int id : BarButtons(kind)) buttons.push_back(id ? Action(id) : nullptr);
        bar->SetButtons(buttons);
        bar->setAccessibleName(bar->windowTitle());
        // Each button is named after its command.
        for (QAction* a : buttons)
            if (a) bar->widgetForAction(a)->setAccessibleName(CommandTip(a->data().toInt()));
    }
    // Missing strips are no error: the buttons then show their texts.
    m_wndToolBar->SetTrueColorImages(kStandardImageWidth, QStringLiteral(":/quillane/toolbar_std.png"),
                                     QStringLiteral(":/quillane/toolbar_std_hot.png"),
                                     QStringLiteral(":/quillane/toolbar_std_dis.png"));
    m_wndExtendBar->SetTrueColorImages(kExtendImageWidth, QStringLiteral(":/quillane/toolbar_ext.png"),
                                       QStringLiteral(":/quillane/toolbar_ext_hot.png"),
                                       QStringLiteral(":/quillane/toolbar_ext_dis.png"));
    // The extend bar starts in the row under the standard bar.
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    // Without the break, both bars would share one row.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndExtendBar);
    // Bars hidden by their own close or context menu still update the View menu's check marks.
    connect(m_wndExtendBar, &QToolBar::visibilityChanged, this, [this] { UpdateCommandUI(); });
    connect(m_wndToolBar, &QToolBar::visibilityChanged, this, [this] { UpdateCommandUI(); });
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setMinimumHeight(20);
    bar->setSizeGripEnabled(false);
    // The icon pane takes the stretch and all spare width; every other pane gets a fixed width
    // from kPaneCreateWidth.
    for (int i = 0; i < kPaneCount; ++i) {
        auto* pane = new CStatusPane(bar);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        if (i == kPaneIcon) {
            pane->setMinimumWidth(20);
            bar->addPermanentWidget(pane, 1);
        } else {
            pane->SetPaneWidth(kPaneCreateWidth[size_t(i)]);
            bar->addPermanentWidget(pane);
        }
        m_panes[size_t(i)] = pane;
    }
}

// A menu of the table: its groups in order, a separator between two groups
// that show anything.
void CMainFrame::FillMenu(QMenu* menu, MenuPlace place) {
    // anything becomes true after the first group, so each later group is preceded by a separator.
    // Recent Files is filled on each opening, and the Layout group recurses into a sub-menu built
    // once from its own plan.
    const MenuPlan& plan = FindMenuPlan(place);
    bool anything = false;
    for (CmdGroup group : plan.groups) {
        if (anything) menu->addSeparator();
        anything = true;
        if (group == CmdGroup::kRecentFilesMenu) {
            QMenu* recent = menu->addMenu(tr("Recent &Files"));
            recent->setObjectName(QStringLiteral("RecentFiles"));
            connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(recent); });
            continue;
        }
        if (group == CmdGroup::kLayoutMenu) {
            const MenuPlan& sub = FindMenuPlan(MenuPlace::kLayout);
            QMenu* layouts = menu->addMenu(QCoreApplication::translate("CMainFrame", sub.title));
            layouts->setObjectName(QStringLiteral("LayoutMenu"));
            FillMenu(layouts, MenuPlace::kLayout);
            continue;
        }
        // Commands are added in table order, filtered by group.
        for (const CommandInfo& c : Commands())
            if (c.group == group) menu->addAction(Action(c.id));
    }
    // What a menu offers is decided as it opens.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI, Qt::UniqueConnection);
}

void CMainFrame::CreateMenus() {
    for (MenuPlace place : MenuBarPlaces()) {
        QMenu* menu = menuBar()->addMenu(QCoreApplication::translate("CMainFrame", FindMenuPlan(place).title));
        FillMenu(menu, place);
    }
    // A command's Alt shortcut that is also a menu title's mnemonic runs
    // the command.
    auto* accelerators = new CAcceleratorFilter(this, [this](int id) { OnCommand(id); });
    for (QAction* menu : menuBar()->actions())
        for (const CommandInfo& c : Commands())
            if (Action(c.id) && !Action(c.id)->shortcut().isEmpty() &&
                Action(c.id)->shortcut() == QKeySequence::mnemonic(menu->text()))
                accelerators->Add(Action(c.id)->shortcut(), c.id);
}

void CMainFrame::CreateDropDowns() {
    for (const DropDown& d : kDropDowns) {
        // Buttons that are not tool buttons are skipped.
        auto* button = qobject_cast<QToolButton*>(m_wndToolBar->widgetForAction(Action(d.id)));
        if (!button) continue;
        auto* menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("dropDown%1").arg(d.id));
        m_dropDowns.insert(d.id, menu);
        button->setMenu(menu);
        // The button's body runs its command and only the arrow opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        // The papers are those of the document's printer as it is when the
        // menu opens; this runs before the checks are computed.
        if (d.id == cmd::kPageSetup) connect(menu, &QMenu::aboutToShow, this, &CMainFrame::ShowOfferedPapers);
        if (d.place) {
            FillMenu(menu, *d.place);
        } else if (d.id == cmd::kBrowseImages) {
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillFolderMenu(menu); });
        } else {
            // Open's drop-down shows the recent files.
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillRecentMenu(menu); });
        }
    }
}

// The paper actions are shared by every menu that shows them, so a paper the printer does not
// offer is hidden everywhere at once.
void CMainFrame::ShowOfferedPapers() {
    const std::vector<int> offered = CPageSettings::OfferedPapers(m_doc);
    for (const CommandInfo& c : Commands())
        if (c.group == CmdGroup::kPaperSize)
            if (QAction* a = Action(c.id))
                a->setVisible(std::find(offered.begin(), offered.end(), c.id) != offered.end());
}

void CMainFrame::LoadMenuIcons() {
    const QList<QPixmap> images = CColorToolBar::LoadTrueColorList(QStringLiteral(":/quillane/menuicons.png"),
                                                                   kMenuImageWidth);
    for (const CommandInfo& c : Commands()) {
        QAction* a = Action(c.id);
        // The table's icon index is skipped when negative or past the strip's images, and when the
        // command has no action.
        if (c.icon < 0 || c.icon >= images.size() || !a) continue;
        QIcon icon = a->icon();
        // Adds to whatever icon the action already has instead of replacing it.
        icon.addPixmap(images[c.icon]);
        a->setIcon(icon);
    }
}

bool CMainFrame::CreateClient() {
    // The splitter owns the list container, so deleting it on failure removes both.
    m_pSplitter = new CMainSplitterWnd(this);
    m_pSplitter->setObjectName(QStringLiteral("MainSplitter"));
    m_pListContainer = new CListContainerWnd(m_pSplitter);
    const PageViewPane pane = m_viewFactory(m_pSplitter, m_doc);
    // A factory that yields no widget aborts Create.
    if (!pane.widget) {
        delete m_pSplitter;
        m_pSplitter = nullptr;
        m_pListContainer = nullptr;
        return false;
    }
    m_pViewWidget = pane.widget;
    m_pView = pane.view;
    m_pSplitter->addWidget(m_pListContainer);
    m_pSplitter->addWidget(m_pViewWidget);
    // The list keeps its width when the window grows; the page view takes the rest.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->setSizes({CMainSplitterWnd::kLeftPaneWidth, CMainSplitterWnd::kRightPaneWidth});
    setCentralWidget(m_pSplitter);
    if (m_pView) m_doc.SetView(m_pView);
    // Only a CQuillaneView gets the status panes and the layout commands; other widgets from the
    // factory just fill the pane.
    if (auto* view = qobject_cast<CQuillaneView*>(m_pViewWidget)) ConnectPageView(*view);
    connect(m_pListContainer, &CListContainerWnd::statusTextChanged, this, &CMainFrame::SetThumbListInfoText);
    connect(m_pListContainer, &CListContainerWnd::folderDropped, this, &CMainFrame::OpenImageFolder);
    // The empty list's link and a double-click on the empty list browse, as
    // the toolbar's Browse does.
    if (CThumbList* list = m_pListContainer->m_pThumbList) {
        connect(list, &CThumbList::browseImagesRequested, this, [this] { OnCommand(cmd::kBrowseImages); });
        connect(list, &CThumbList::addToPageRequested, this, [this] { OnCommand(cmd::kAddToPage); });
        // Pictures dragged from the list land on the pages.
        if (CQuillaneView* view = PageView(); view && view->GetLayoutWnd()) {
            CPageLayoutWnd* wnd = view->GetLayoutWnd();
            wnd->SetThumbList(list);
            // The Add Images dialog's pictures: the browser shows their
            // folder, selects them and, once loaded, adds them to the page.
            wnd->m_addImagesToBrowser = [this, list](const QString& folder, const QStringList& files, bool add) {
                OpenImageFolder(folder);
                const int selected = list->SelectFiles(files);
                // Pictures are added to the page only when at least one file was found and
                // selected.
                if (selected > 0 && add) list->AddSelectionWhenLoaded();
                return selected;
            };
            wnd->m_browserCellSize = [list] { return CSize(list->gridSize().width(), list->gridSize().height()); };
            // The browser's folder, when the user chose it: the folder it
            // falls back on where no default is stored (documents, home)
            // gives way to the Pictures folder there.
            wnd->m_browserFolder = [this] {
                const QString shown = m_pListContainer ? m_pListContainer->GetFolder() : QString();
                const bool stored =
                    !CProfile::GetProfileString(QStringLiteral("Browse"), QStringLiteral("DefaultPath")).isEmpty();
                // For example, with no stored default, the browser showing exactly
                // m_strImageFolder gives an empty result. A stored default, or any other shown
                // folder, gives the shown one.
                return stored || QDir::cleanPath(shown) != QDir::cleanPath(m_strImageFolder) ? shown : QString();
            };
        }
        // The list's context menu hands Add, Replace and Browse to the frame.
        // Replace also needs a picture among the page's selected objects.
        list->Commands()->frameEnables = [this](int id) {
            // Commands other than Replace take the frame's state.
            if (id != cmd::kReplaceImages) return GetCommandState(id).enabled;
            const CPageLayoutWnd* wnd = PageLayoutWnd();
            const std::vector<CDrawObj*> selection = wnd ? wnd->GetSelection() : std::vector<CDrawObj*>();
            return std::any_of(selection.begin(), selection.end(),
                               [](CDrawObj* obj) { return dynamic_cast<CDrawImage*>(obj) != nullptr; });
        };
        list->Commands()->runOnFrame = [this](int id) { OnCommand(id); };
    }
    return true;
}

CQuillaneView* CMainFrame::PageView() const { return qobject_cast<CQuillaneView*>(m_pViewWidget); }

// The page view reports what the pointer is over and how the page is
// arranged; its panes are the frame's. Changes of the selection and of the
// document decide the commands afresh.
void CMainFrame::ConnectPageView(CQuillaneView& view) {
    // The view's position text goes to the position pane.
    connect(&view, &CQuillaneView::positionTextChanged, this, &CMainFrame::SetPositionText);
    m_registry.Join(view.Commands());
    if (CPageLayoutWnd* wnd = view.GetLayoutWnd()) {
        m_registry.Join(wnd->Commands());
        connect(wnd, &CPageLayoutWnd::statusIconChanged, this, &CMainFrame::SetStatusIcon);
        connect(wnd, &CPageLayoutWnd::imagePositionTextChanged, this, &CMainFrame::SetImagePositionText);
        connect(wnd, &CPageLayoutWnd::imageSizeTextChanged, this, &CMainFrame::SetImageSizeText);
        connect(wnd, &CPageLayoutWnd::selectionChanged, this, &CMainFrame::UpdateCommandUI);
        connect(wnd, &CPageLayoutWnd::documentChanged, this, &CMainFrame::UpdateCommandUI);
        connect(wnd, &CPageLayoutWnd::currentPageChanged, this, &CMainFrame::UpdateCommandUI);
        connect(wnd, &CPageLayoutWnd::commandRequested, this, &CMainFrame::OnCommand);
        connect(wnd, &CPageLayoutWnd::contextMenuRequested, this, &CMainFrame::ShowPageContextMenu);
        // Adding the stacking actions here gives their WidgetWithChildrenShortcut its scope.
        for (int id : kPageWindowKeys)
            if (QAction* a = Action(id)) wnd->addAction(a);
    }
}

// ---------------------------------------------------------------- commands

CPageLayoutWnd* CMainFrame::PageLayoutWnd() const {
    CQuillaneView* view = PageView();
    return view ? view->GetLayoutWnd() : nullptr;
}

// An unknown id, or a row not marked built, gets the default-constructed state, as does an id the
// registry has no handler for.
CMainFrame::CommandState CMainFrame::GetCommandState(int id) const {
    const CommandInfo* c = FindCommand(id);
    if (!c || !c->built) return CommandState{};
    return m_registry.State(id).value_or(CommandState{});
}

void CMainFrame::UpdateCommandUI() {
    // Covers every action made so far, including the folder-list placeholder MakeAction creates on
    // demand.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const CommandState state = GetCommandState(it.key());
        QAction* a = it.value();
        a->setEnabled(state.enabled);
        // Only commands with a check test become checkable.
        a->setCheckable(state.checked.has_value());
        if (state.checked) a->setChecked(*state.checked);
    }
}

void CMainFrame::OnCommand(int id) {
    // A command that has become unavailable since its control was drawn does not run; the controls
    // are corrected instead.
    if (!GetCommandState(id).enabled) {
        UpdateCommandUI();
        return;
    }
    m_registry.Run(id);
    // Any command may change the document, so the title and all states are refreshed after it.
    UpdateTitle();
    UpdateCommandUI();
}

// "I&nsert Text": a text box on the current page, which must be Manual.
void CMainFrame::OnInsertText() {
    CQuillaneView* view = PageView();
    CPageLayoutWnd* wnd = view ? view->GetLayoutWnd() : nullptr;
    if (!wnd || m_doc.PageLayouts().empty()) return;
    // Needs the current page's own layout record: a missing record gets the same message as a
    // non-Manual page.
    const CPageLayout* rec = m_doc.FindPageLayout(m_doc.m_nCurrentPage);
    if (!rec || rec->m_nArrangeMode != ARRANGE_MANUAL) {
        AfxMessageBox(tr("To insert text,you must switch Manual layout mode!\nTo switch Manual layout mode,click "
                         "Manual Mode button in standard toolbar!"),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Text boxes go only onto Manual pages.
    wnd->InsertTextBox();
}

// The page layout window's context menu: the object commands over an
// object, the page commands and layouts over the page. Its items are the
// frame's own actions, so they run and are enabled as the menus' are.
void CMainFrame::ShowPageContextMenu(const QPoint& globalPos, bool onObject) {
    // On the stack, since exec blocks until it closes. The actions belong to the frame and outlive
    // it, while the Layout sub-menu is its child and goes with it.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PageContextMenu"));
    const std::span<const int> items = PageContextMenu(onObject);
    for (int id : items) {
        if (id == 0) {
            menu.addSeparator();
        } else if (id == kLayoutSubMenu) {
            QMenu* layouts = menu.addMenu(CommandText(cmd::kChangeLayout));
            FillMenu(layouts, MenuPlace::kLayout);
        } else if (QAction* a = Action(id)) {
            menu.addAction(a);
        }
    }
    // This menu has no aboutToShow hook of its own, so the states are refreshed before it opens.
    UpdateCommandUI();
    menu.exec(globalPos);
}

bool CMainFrame::event(QEvent* e) {
    // Status tips are taken before QMainWindow would show them as a status-bar message, and go to
    // the icon pane instead.
    if (e->type() == QEvent::StatusTip) {
        ShowPrompt(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

// The prompt takes the wide pane while the mouse is over a menu item or a
// button; the pane's icon comes back afterwards.
void CMainFrame::ShowPrompt(const QString& prompt) {
    CStatusPane* pane = m_panes[kPaneIcon];
    if (!pane) return;
    if (prompt.isEmpty()) {
        // Once the prompt goes, the saved icon returns only if there was one.
        if (!m_bPromptShown) return;
        m_bPromptShown = false;
        pane->clear();
        if (!m_iconBehindPrompt.isNull()) pane->setPixmap(m_iconBehindPrompt);
        return;
    }
    // The icon is saved only on the first prompt: setText clears the label's pixmap, so a later
    // save would keep nothing.
    if (!m_bPromptShown) m_iconBehindPrompt = pane->pixmap();
    m_bPromptShown = true;
    pane->setText(prompt);
}

// ---------------------------------------------------------------- status panes

void CMainFrame::SetPane(int pane, const QString& text, int width) {
    CStatusPane* label = m_panes[size_t(pane)];
    label->setText(text);
    label->SetPaneWidth(width);
    // Repaints at once so the text shows even during long work.
    label->repaint();
}

void CMainFrame::SetThumbListInfoText(const QString& text) {
    SetPane(kPaneThumbInfo, text, kPaneSetWidth[kPaneThumbInfo]);
}
void CMainFrame::SetImageSizeText(const QString& text) { SetPane(kPaneImageSize, text, kPaneSetWidth[kPaneImageSize]); }
void CMainFrame::SetImagePositionText(const QString& text) {
    SetPane(kPaneImagePosition, text, kPaneSetWidth[kPaneImagePosition]);
}
void CMainFrame::SetPositionText(const QString& text) { SetPane(kPanePosition, text, kPaneSetWidth[kPanePosition]); }

void CMainFrame::SetStatusIcon(int mode) {
    // Normalised to -1, 0 or 1: any positive mode, for example 5, shows the automatic icon, and a
    // negative one clears the pane.
    m_nStatusIcon = mode < 0 ? -1 : (mode == 0 ? 0 : 1);
    const QPixmap icon = mode < 0 ? QPixmap()
                                  : QPixmap(mode == 0 ? QStringLiteral(":/quillane/status_manual.png")
                                                      : QStringLiteral(":/quillane/status_auto.png"));
    // Under a prompt the icon waits until the prompt goes.
    if (m_bPromptShown) {
        // Kept for ShowPrompt to restore when the prompt goes.
        m_iconBehindPrompt = icon;
        return;
    }
    CStatusPane* pane = m_panes[kPaneIcon];
    pane->clear();
    if (!icon.isNull()) pane->setPixmap(icon);
}

// pane must be below kPaneCount; the index is not checked here or in the next two accessors.
QString CMainFrame::GetPaneText(int pane) const { return m_panes[size_t(pane)]->text(); }

int CMainFrame::GetPaneWidth(int pane) const { return m_panes[size_t(pane)]->PaneWidth(); }

QLabel* CMainFrame::GetPane(int pane) const { return m_panes[size_t(pane)]; }

// ---------------------------------------------------------------- folders

QStringList CMainFrame::GetFolderHistory() const {
    QStringList list;
    // Most recent first, as AddFolderToHistory orders it.
    for (int i = 0; i < m_wndFolderHistory->count(); ++i) list << m_wndFolderHistory->itemText(i);
    return list;
}

void CMainFrame::LoadHistory() {
    m_wndFolderHistory->clear();
    // Stops at the first empty key, so the entries after a gap are not loaded.
    for (int i = 0; i < kMaxHistory; ++i) {
        const QString item = CProfile::GetProfileString(kHistorySection, kHistoryKey + QString::number(i));
        if (item.isEmpty()) break;
        m_wndFolderHistory->addItem(fileio::NameOfStoredText(item));
    }
    // The current text comes from the bare key, not from one of the numbered entries.
    m_wndFolderHistory->setCurrentText(
        fileio::NameOfStoredText(CProfile::GetProfileString(kHistorySection, kHistoryKey)));
}

void CMainFrame::SaveHistory() {
    // Keys past the current count are deleted, so old entries do not come back at the next load.
    for (int i = 0; i < kMaxHistory; ++i) {
        const QString key = kHistoryKey + QString::number(i);
        if (i < m_wndFolderHistory->count())
            CProfile::WriteProfileString(kHistorySection, key,
                                         fileio::StoredTextOfName(m_wndFolderHistory->itemText(i)));
        else
            CProfile::DeleteProfileKey(kHistorySection, key);
    }
    CProfile::WriteProfileString(kHistorySection, kHistoryKey,
                                 fileio::StoredTextOfName(m_wndFolderHistory->currentText()));
}

void CMainFrame::AddFolderToHistory(const QString& folder) {
    if (folder.isEmpty()) return;
    // Folder names are case-sensitive here: only an identical entry is the
    // same folder.
    const int old = m_wndFolderHistory->findText(folder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A repeated folder moves to the front instead of appearing twice: A, B, C plus B gives B, A,
    // C.
    if (old >= 0) m_wndFolderHistory->removeItem(old);
    m_wndFolderHistory->insertItem(0, folder);
    while (m_wndFolderHistory->count() > kMaxHistory) m_wndFolderHistory->removeItem(kMaxHistory);
    m_wndFolderHistory->setCurrentIndex(0);
    // The history is written to the profile on every change.
    SaveHistory();
}

// Empty when no default folder is stored.
QString CMainFrame::StoredImageFolder() {
    return fileio::NameOfStoredText(
        CProfile::GetProfileString(QStringLiteral("Browse"), QStringLiteral("DefaultPath")));
}

void CMainFrame::StoreImageFolder(const QString& folder) {
    // Kept in a form the settings file holds whatever the folder's bytes.
    CProfile::WriteProfileString(QStringLiteral("Browse"), QStringLiteral("DefaultPath"),
                                 fileio::StoredTextOfName(folder));
}

// Stores, records and remembers the folder before the list loads it.
void CMainFrame::OpenImageFolder(const QString& path) {
    StoreImageFolder(path);
    AddFolderToHistory(path);
    m_strImageFolder = path;
    m_pListContainer->SetFolder(path);
}

void CMainFrame::OnBrowseImages() {
    m_strImageFolder = StoredImageFolder();
    // Without a stored default, the dialog starts in the Pictures folder.
    if (m_strImageFolder.isEmpty())
        m_strImageFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Listed by the folders' bytes: a folder whose name is not valid UTF-8
    // is entered and chosen as it is.
    const QString folder = CFileDlg::GetExistingFolder(this, tr("Select folder for images."), m_strImageFolder);
    // A cancelled dialog gives an empty name and changes nothing.
    if (!folder.isEmpty()) OpenImageFolder(folder);
}

void CMainFrame::FillFolderMenu(QMenu* menu) {
    // Rebuilt on each opening, so the entries always follow the current history.
    menu->clear();
    const QStringList history = GetFolderHistory();
    if (history.isEmpty()) {
        // Shown disabled because no handler is registered for it.
        MakeAction(cmd::kImageFolderList);  // no handler: shown disabled
        menu->addAction(Action(cmd::kImageFolderList));
        return;
    }
    const QString current = StoredImageFolder();
    int checked = 0;
    // The last entry equal to the stored folder is checked; when none matches, the first is.
    for (int i = 0; i < history.size(); ++i)
        if (history[i] == current) checked = i;
    for (int i = 0; i < history.size(); ++i) {
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(fileio::ShownName(history[i])));
        // Each entry's data is kImageFolderFirst plus its index.
        a->setData(cmd::kImageFolderFirst + i);
        a->setCheckable(true);
        a->setChecked(i == checked);
        const QString& folder = history[i];
        // The stored folder changes; the history keeps its order.
        connect(a, &QAction::triggered, this, [this, folder] {
            StoreImageFolder(folder);
            m_pListContainer->SetFolder(folder);
        });
    }
}

// Read each time the Recent Files menus open.
void CMainFrame::SetRecentFiles(const QStringList& files) { m_recentFiles = files; }

void CMainFrame::FillRecentMenu(QMenu* menu) {
    menu->clear();
    if (m_recentFiles.isEmpty()) {
        // With no recent files, one disabled item shows the command's text.
        menu->addAction(CommandText(cmd::kRecentFile))->setEnabled(false);
        return;
    }
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        const QString path = m_recentFiles[i];
        QAction* a = menu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(fileio::ShownName(path))));
        // The frame only reports the choice; opening the file is left to whoever handles
        // recentFileChosen.
        connect(a, &QAction::triggered, this, [this, path] { emit recentFileChosen(path); });
    }
}

// ---------------------------------------------------------------- commands

void CMainFrame::OnExtendToolBar() { m_wndExtendBar->setVisible(m_wndExtendBar->isHidden()); }

void CMainFrame::OnToggleRuler() {
    CQuillaneView* view = PageView();
    if (!view) return;
    // Rulers of zero thickness count as hidden, so the toggle shows them.
    const bool show = view->GetRulerThickness() == 0;
    // Written as "1" or "0", the values Create reads back.
    CProfile::WriteProfileString(kRulerSection, kRulerKey, show ? QStringLiteral("1") : QStringLiteral("0"));
    view->SetRulerThickness(show ? CQuillaneView::kRulerThickness : 0);
}

void CMainFrame::OnHelp() { CHelpPages::Show(QStringLiteral("quillane"), QStringLiteral("help/index.html")); }

// The address comes from the settings, with a built-in default.
void CMainFrame::OnHomePage() {
    const QString address = CProfile::GetProfileString(QStringLiteral("Settings"), QStringLiteral("HomePage"),
                                                       QStringLiteral("https://www.brenmoor.example/quillane/"));
    // StrictMode rejects malformed text instead of guessing a fix for it.
    const QUrl url(address, QUrl::StrictMode);
    // Only web addresses: the setting is text a user may have edited.
    if (!url.isValid() || (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")))
        AfxMessageBox(tr("Cannot open the home page [%1].").arg(address), MB_OK | MB_ICONEXCLAMATION);
    else if (CHyperlinkStatic::OpenAddress(url.toString()) != CHyperlinkStatic::kOpened)
        AfxMessageBox(tr("Cannot open the home page [%1]: no web browser was found.").arg(address),
                      MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------- life cycle

void CMainFrame::SaveBarState() { CProfile::WriteProfileBinary(kDockSection, kDockKey, saveState()); }

// False when nothing is stored or restoreState rejects the data; the bars then keep the layout
// CreateToolBars gave them.
bool CMainFrame::LoadBarState() {
    const std::optional<QByteArray> state = CProfile::GetProfileBinary(kDockSection, kDockKey);
    return state && restoreState(*state);
}

// Shows the document's title through ShownName.
void CMainFrame::UpdateTitle() { setWindowTitle(tr("%1 - Quillane").arg(fileio::ShownName(m_doc.GetTitle()))); }

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (m_doc.IsModified()) {
        const int answer = AfxMessageBox(tr("Save changes to %1?").arg(fileio::ShownName(m_doc.GetTitle())),
                                         MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        // Yes saves to the current path, and a failed save keeps the window open, as Cancel does;
        // No closes without saving.
        if (answer == IDCANCEL || (answer == IDYES && !m_doc.DoSave(m_doc.GetPathName()))) {
            e->ignore();
            return;
        }
    }
    // The bar layout is saved only when the close goes ahead.
    SaveBarState();
    QMainWindow::closeEvent(e);
}

}  // namespace quillane
