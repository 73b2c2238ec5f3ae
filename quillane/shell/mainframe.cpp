#include "quillane/shell/mainframe.h"

#include "quillane/document/quillanedoc.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/shell/colortoolbar.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainsplitterwnd.h"
#include "quillane/shell/menuicons.h"
#include "quillane/shell/placeholderview.h"

#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

namespace quillane {

namespace {

const QString kHistorySection = QStringLiteral("Example History Combos");
const QString kHistoryKey = QStringLiteral("HistoryItem");
const QString kDockSection = QStringLiteral("MyDockState");
const QString kDockKey = QStringLiteral("State");

// Status pane widths: at creation, and as set by each pane's setter.
constexpr std::array<int, 5> kPaneCreateWidth = {179, 0, 80, 100, 180};
constexpr std::array<int, 5> kPaneSetWidth = {179, 0, 190, 198, 180};

QKeySequence ShortcutOf(const QString& text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) return {};
    QString keys = text.mid(tab + 1).trimmed();
    keys.remove(QLatin1Char(' '));
    if (keys.startsWith(QStringLiteral("Dbl"))) return {};
    return QKeySequence(keys.replace(QStringLiteral("Ins"), QStringLiteral("Insert")));
}

// Resources beside the program, or in the data folder of an installed one.
QString ProgramFile(const QString& name) {
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside)) return beside;
    const QString shared = QDir::cleanPath(dir + QStringLiteral("/../share/quillane/") + name);
    return QFileInfo::exists(shared) ? shared : beside;
}

}  // namespace

CMainFrame::CMainFrame(CQuillaneDoc& doc, PageViewFactory viewFactory, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_viewFactory(std::move(viewFactory)) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/quillane/quillane.png")));
}

CMainFrame::~CMainFrame() {
    // The view goes with the splitter; the document must not keep it.
    if (m_pView && m_doc.GetView() == m_pView) m_doc.SetView(nullptr);
}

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
    UpdateTitle();
    return true;
}

QAction* CMainFrame::MakeAction(int id) {
    if (QAction* a = m_actions.value(id)) return a;
    const QString text = CommandText(id);
    auto* a = new QAction(text.section(QLatin1Char('\t'), 0, 0), this);
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    a->setData(id);
    a->setToolTip(CommandTip(id));
    a->setStatusTip(CommandTip(id));
    const QKeySequence keys = ShortcutOf(text);
    if (!keys.isEmpty()) a->setShortcut(keys);
    a->setEnabled(false);
    m_actions.insert(id, a);
    return a;
}

void CMainFrame::CreateActions() {
    for (int id : kStandardBarButtons)
        if (id) MakeAction(id);
    for (int id : kExtendBarButtons)
        if (id) MakeAction(id);

    // Commands the frame and the application handle.
    ConnectCommand(cmd::kBrowseImages, &CMainFrame::OnBrowseImages);
    ConnectCommand(cmd::kHelp, &CMainFrame::OnHelp);
    ConnectCommand(cmd::kHomePage, &CMainFrame::OnHomePage);
    ConnectCommand(cmd::kOpen, &CMainFrame::openRequested);
    ConnectCommand(cmd::kAbout, &CMainFrame::aboutRequested);
    ConnectCommand(cmd::kTipOfTheDay, &CMainFrame::tipRequested);
    ConnectCommand(cmd::kExit, &CMainFrame::close);
    MakeAction(cmd::kExtendToolBar)->setCheckable(true);
    ConnectCommand(cmd::kExtendToolBar, &CMainFrame::OnExtendToolBar);
}

void CMainFrame::CreateToolBars() {
    m_wndToolBar = new CColorToolBar(tr("Standard"), this);
    m_wndToolBar->setObjectName(QStringLiteral("StandardBar"));
    m_wndExtendBar = new CColorToolBar(tr("Extend"), this);
    m_wndExtendBar->setObjectName(QStringLiteral("ExtendBar"));
    QList<QAction*> std, ext;
    for (int id : kStandardBarButtons) std.push_back(id ? MakeAction(id) : nullptr);
    for (int id : kExtendBarButtons) ext.push_back(id ? MakeAction(id) : nullptr);
    m_wndToolBar->SetButtons(std);
    m_wndExtendBar->SetButtons(ext);
    // Missing strips are no error: the buttons then show their texts.
    m_wndToolBar->SetTrueColorImages(kStandardImageWidth, QStringLiteral(":/quillane/toolbar_std.png"),
                                     QStringLiteral(":/quillane/toolbar_std_hot.png"),
                                     QStringLiteral(":/quillane/toolbar_std_dis.png"));
    m_wndExtendBar->SetTrueColorImages(kExtendImageWidth, QStringLiteral(":/quillane/toolbar_ext.png"),
                                       QStringLiteral(":/quillane/toolbar_ext_hot.png"),
                                       QStringLiteral(":/quillane/toolbar_ext_dis.png"));
    // The extend bar starts in the row under the standard bar.
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndExtendBar);
    connect(m_wndExtendBar, &QToolBar::visibilityChanged, this,
            [this](bool visible) { Action(cmd::kExtendToolBar)->setChecked(visible); });
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setMinimumHeight(20);
    for (int i = 0; i < kPaneCount; ++i) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setTextFormat(Qt::PlainText);
        if (i == kPaneIcon) {
            pane->setMinimumWidth(20);
            bar->addPermanentWidget(pane, 1);
        } else {
            pane->setFixedWidth(kPaneCreateWidth[size_t(i)]);
            bar->addPermanentWidget(pane);
        }
        m_panes[size_t(i)] = pane;
    }
}

QMenu* CMainFrame::AddMenu(const QString& title, std::initializer_list<int> ids) {
    QMenu* menu = menuBar()->addMenu(title);
    for (int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(MakeAction(id));
    }
    return menu;
}

void CMainFrame::CreateMenus() {
    using namespace cmd;
    QMenu* file = AddMenu(tr("&File"), {kNew, kOpen, kSave, kSaveAs, 0, kBrowseImages, kAcquire, 0, kPageSetup,
                                        kHeaderFooter, kPrint, 0});
    QMenu* recent = file->addMenu(tr("Recent &Files"));
    recent->setObjectName(QStringLiteral("RecentFiles"));
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(recent); });
    file->addSeparator();
    file->addAction(MakeAction(kExit));

    AddMenu(tr("&Edit"), {kUndo, kRedo, 0, 33075, 33089, 33090, 0, 32785, 32854});

    QMenu* view = AddMenu(tr("&View"), {32793, 32794, 32798, 0, 32795, 32796, 32797, 0, kToggleRuler, kExtendToolBar});
    QAction* statusBarAction = MakeAction(kViewStatusBar);
    statusBarAction->setCheckable(true);
    statusBarAction->setChecked(true);
    statusBarAction->setEnabled(true);
    connect(statusBarAction, &QAction::toggled, statusBar(), &QWidget::setVisible);
    QAction* toolBarAction = MakeAction(kViewToolBar);
    toolBarAction->setCheckable(true);
    toolBarAction->setChecked(true);
    toolBarAction->setEnabled(true);
    connect(toolBarAction, &QAction::toggled, m_wndToolBar, &QWidget::setVisible);
    connect(m_wndToolBar, &QToolBar::visibilityChanged, toolBarAction, &QAction::setChecked);
    view->addAction(toolBarAction);
    view->addAction(statusBarAction);

    QMenu* page = AddMenu(tr("&Page"), {kChangeLayout, 0, kAddPage, kInsertPage, kDeletePage, 0});
    QMenu* layouts = page->addMenu(tr("&Layout"));
    for (int id : {33015, 0, 33013, 33016, 33014, 33021, 33018, 33017, 33022, 33019, 33023, 0, 33060, 33061, 33062,
                   33063, 0, 33020, 33024}) {
        if (id)
            layouts->addAction(MakeAction(id));
        else
            layouts->addSeparator();
    }
    page->addAction(MakeAction(kManualMode));
    page->addAction(MakeAction(33095));

    AddMenu(tr("&Image"), {33069, 33082, 33012, 0,     33042, 33044, 33043, 33047, 33048, 0,     33076,
                           33077, 33081, 0,     33046, 33045, 33086, 33087, 0,     33041, 33040, 32929});
    AddMenu(tr("&Arrange"), {32908, 32910, 32916, 32917, 0, 32918, 32919, 0, 32799, 32903, 0, 32788, 32789, 32792, 0,
                             32782, 32781, 32780, 32779});
    AddMenu(tr("&Help"), {kHelp, kTipOfTheDay, 0, kHomePage, 0, kAbout});
}

void CMainFrame::CreateDropDowns() {
    for (int id : kDropDownButtons) {
        auto* button = qobject_cast<QToolButton*>(m_wndToolBar->widgetForAction(Action(id)));
        if (!button) continue;
        auto* menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("dropDown%1").arg(id));
        m_dropDowns.insert(id, menu);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        switch (id) {
        case cmd::kBrowseImages:
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillFolderMenu(menu); });
            break;
        case cmd::kOpen: connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillRecentMenu(menu); }); break;
        case cmd::kPageViews:
            for (int v : {32793, 32794, 32798, 0, 32795, 32796, 32797}) {
                if (v)
                    menu->addAction(MakeAction(v));
                else
                    menu->addSeparator();
            }
            break;
        case cmd::kChangeLayout:
            for (int v : {33015, 0, 33013, 33016, 33014, 33021, 33018, 33017, 33022, 33019, 33023, 0, 33060, 33061,
                          33062, 33063, 0, 33020}) {
                if (v)
                    menu->addAction(MakeAction(v));
                else
                    menu->addSeparator();
            }
            break;
        case cmd::kPageSetup:
            for (int v : {33037, 33038, 0,     33026, 33027, 33059, 33028, 33032, 33033, 33034,
                          33035, 33036, 33058, 33029, 33030, 33031, 0,     33039, 33064, 33065}) {
                if (!v) {
                    menu->addSeparator();
                } else if (FindCommand(v)) {
                    menu->addAction(MakeAction(v));
                }
            }
            break;
        default: break;
        }
    }
}

void CMainFrame::LoadMenuIcons() {
    const QList<QPixmap> images = CColorToolBar::LoadTrueColorList(QStringLiteral(":/quillane/menuicons.png"),
                                                                   kMenuImageWidth);
    for (qsizetype i = 0; i < images.size() && i < qsizetype(kMenuIconCommands.size()); ++i) {
        QAction* a = Action(kMenuIconCommands[size_t(i)]);
        if (!a) continue;
        QIcon icon = a->icon();
        icon.addPixmap(images[i]);
        a->setIcon(icon);
    }
}

bool CMainFrame::CreateClient() {
    m_pSplitter = new CMainSplitterWnd(this);
    m_pSplitter->setObjectName(QStringLiteral("MainSplitter"));
    m_pListContainer = new CListContainerWnd(m_pSplitter);
    PageViewPane pane;
    if (m_viewFactory) {
        pane = m_viewFactory(m_pSplitter, m_doc);
    } else {
        auto* stand = new CPlaceholderView(m_doc, m_pSplitter);
        pane = {stand, stand};
    }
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
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pSplitter->setSizes({CMainSplitterWnd::kLeftPaneWidth, CMainSplitterWnd::kRightPaneWidth});
    setCentralWidget(m_pSplitter);
    if (m_pView) m_doc.SetView(m_pView);
    if (auto* view = qobject_cast<CQuillaneView*>(m_pViewWidget)) ConnectPageView(*view);
    connect(m_pListContainer, &CListContainerWnd::statusTextChanged, this, &CMainFrame::SetThumbListInfoText);
    return true;
}

// The page view reports what the pointer is over and how the page is
// arranged; its panes are the frame's.
void CMainFrame::ConnectPageView(CQuillaneView& view) {
    connect(&view, &CQuillaneView::positionTextChanged, this, &CMainFrame::SetPositionText);
    if (CPageLayoutWnd* wnd = view.GetLayoutWnd()) {
        connect(wnd, &CPageLayoutWnd::statusIconChanged, this, &CMainFrame::SetStatusIcon);
        connect(wnd, &CPageLayoutWnd::imagePositionTextChanged, this, &CMainFrame::SetImagePositionText);
        connect(wnd, &CPageLayoutWnd::imageSizeTextChanged, this, &CMainFrame::SetImageSizeText);
    }
}

// ---------------------------------------------------------------- status panes

void CMainFrame::SetPane(int pane, const QString& text, int width) {
    QLabel* label = m_panes[size_t(pane)];
    label->setText(text);
    label->setFixedWidth(width);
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
    QLabel* pane = m_panes[kPaneIcon];
    m_nStatusIcon = mode < 0 ? -1 : (mode == 0 ? 0 : 1);
    if (mode < 0) {
        pane->clear();
        return;
    }
    pane->setPixmap(QPixmap(mode == 0 ? QStringLiteral(":/quillane/status_manual.png")
                                      : QStringLiteral(":/quillane/status_auto.png")));
}

QString CMainFrame::GetPaneText(int pane) const { return m_panes[size_t(pane)]->text(); }

int CMainFrame::GetPaneWidth(int pane) const { return m_panes[size_t(pane)]->width(); }

// ---------------------------------------------------------------- folders

QStringList CMainFrame::GetFolderHistory() const {
    QStringList list;
    for (int i = 0; i < m_wndFolderHistory->count(); ++i) list << m_wndFolderHistory->itemText(i);
    return list;
}

void CMainFrame::LoadHistory() {
    m_wndFolderHistory->clear();
    for (int i = 0; i < kMaxHistory; ++i) {
        const QString item = CProfile::GetProfileString(kHistorySection, kHistoryKey + QString::number(i));
        if (item.isEmpty()) break;
        m_wndFolderHistory->addItem(item);
    }
    m_wndFolderHistory->setCurrentText(CProfile::GetProfileString(kHistorySection, kHistoryKey));
}

void CMainFrame::SaveHistory() {
    for (int i = 0; i < kMaxHistory; ++i) {
        const QString key = kHistoryKey + QString::number(i);
        if (i < m_wndFolderHistory->count())
            CProfile::WriteProfileString(kHistorySection, key, m_wndFolderHistory->itemText(i));
        else
            CProfile::DeleteProfileKey(kHistorySection, key);
    }
    CProfile::WriteProfileString(kHistorySection, kHistoryKey, m_wndFolderHistory->currentText());
}

void CMainFrame::AddFolderToHistory(const QString& folder) {
    if (folder.isEmpty()) return;
    // Folder names are case-sensitive here: only an identical entry is the
    // same folder.
    const int old = m_wndFolderHistory->findText(folder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (old >= 0) m_wndFolderHistory->removeItem(old);
    m_wndFolderHistory->insertItem(0, folder);
    while (m_wndFolderHistory->count() > kMaxHistory) m_wndFolderHistory->removeItem(kMaxHistory);
    m_wndFolderHistory->setCurrentIndex(0);
    SaveHistory();
}

void CMainFrame::OpenImageFolder(const QString& path) {
    CProfile::WriteProfileString(QStringLiteral("Browse"), QStringLiteral("DefaultPath"), path);
    AddFolderToHistory(path);
    m_strImageFolder = path;
    m_pListContainer->SetFolder(path);
}

void CMainFrame::OnBrowseImages() {
    m_strImageFolder = CProfile::GetProfileString(QStringLiteral("Browse"), QStringLiteral("DefaultPath"));
    if (m_strImageFolder.isEmpty())
        m_strImageFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Select folder for images."), m_strImageFolder,
                                                             QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty()) OpenImageFolder(folder);
}

void CMainFrame::FillFolderMenu(QMenu* menu) {
    menu->clear();
    const QStringList history = GetFolderHistory();
    if (history.isEmpty()) {
        MakeAction(cmd::kImageFolderList);  // no handler: shown disabled
        menu->addAction(Action(cmd::kImageFolderList));
        return;
    }
    const QString current = CProfile::GetProfileString(QStringLiteral("Browse"), QStringLiteral("DefaultPath"));
    int checked = 0;
    for (int i = 0; i < history.size(); ++i)
        if (history[i] == current) checked = i;
    for (int i = 0; i < history.size(); ++i) {
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(history[i]));
        a->setData(cmd::kImageFolderFirst + i);
        a->setCheckable(true);
        a->setChecked(i == checked);
        const QString folder = history[i];
        // The stored folder changes; the history keeps its order.
        connect(a, &QAction::triggered, this, [this, folder] {
            CProfile::WriteProfileString(QStringLiteral("Browse"), QStringLiteral("DefaultPath"), folder);
            m_pListContainer->SetFolder(folder);
        });
    }
}

void CMainFrame::SetRecentFiles(const QStringList& files) { m_recentFiles = files; }

void CMainFrame::FillRecentMenu(QMenu* menu) {
    menu->clear();
    if (m_recentFiles.isEmpty()) {
        menu->addAction(CommandText(cmd::kRecentFile))->setEnabled(false);
        return;
    }
    for (int i = 0; i < m_recentFiles.size(); ++i) {
        const QString path = m_recentFiles[i];
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        connect(a, &QAction::triggered, this, [this, path] { emit recentFileChosen(path); });
    }
}

// ---------------------------------------------------------------- commands

void CMainFrame::OnExtendToolBar() { m_wndExtendBar->setVisible(!m_wndExtendBar->isVisible()); }

void CMainFrame::OnHelp() {
    // Help pages are HTML beside the program; the desktop's browser shows
    // them.
    const QString index = ProgramFile(QStringLiteral("help/index.html"));
    if (!QFileInfo::exists(index) || !QDesktopServices::openUrl(QUrl::fromLocalFile(index)))
        AfxMessageBox(tr("The help pages cannot be opened [%1].").arg(index), MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnHomePage() {
    const QString address = CProfile::GetProfileString(QStringLiteral("Settings"), QStringLiteral("HomePage"),
                                                       QStringLiteral("https://www.brenmoor.example/quillane/"));
    const QUrl url(address, QUrl::StrictMode);
    // Only web addresses: the setting is text a user may have edited.
    if (!url.isValid() || (url.scheme() != QStringLiteral("https") && url.scheme() != QStringLiteral("http")) ||
        !QDesktopServices::openUrl(url))
        AfxMessageBox(tr("Cannot open the home page [%1].").arg(address), MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------- life cycle

void CMainFrame::SaveBarState() { CProfile::WriteProfileBinary(kDockSection, kDockKey, saveState()); }

bool CMainFrame::LoadBarState() {
    const std::optional<QByteArray> state = CProfile::GetProfileBinary(kDockSection, kDockKey);
    return state && restoreState(*state);
}

void CMainFrame::UpdateTitle() { setWindowTitle(tr("%1 - Quillane").arg(m_doc.GetTitle())); }

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (m_doc.IsModified()) {
        const int answer = AfxMessageBox(tr("Save changes to %1?").arg(m_doc.GetTitle()),
                                         MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (answer == IDCANCEL || (answer == IDYES && !m_doc.DoSave(m_doc.GetPathName()))) {
            e->ignore();
            return;
        }
    }
    SaveBarState();
    QMainWindow::closeEvent(e);
}

}  // namespace quillane
