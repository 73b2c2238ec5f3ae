#pragma once
// Quillane's main window: the standard and extend toolbars, the menus, the
// status bar with its five panes, the hidden folder history and the
// splitter with the thumbnail browser on the left and the page view on the
// right. Other windows reach the panes and the status panes through it.

#include "quillane/document/commandregistry.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/pageviewfactory.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class CColorToolBar;
class CStatusPane;

namespace quillane {

class CAcquireCommand;
class CFocusPictureCommands;
class CListContainerWnd;
class CMainSplitterWnd;
class CPageLayoutWnd;
class CQuillaneDoc;
class CQuillaneView;
class IDocumentView;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Status panes, left to right.
    enum StatusPane { kPaneThumbInfo = 0, kPaneIcon, kPaneImageSize, kPaneImagePosition, kPanePosition, kPaneCount };
    static constexpr int kMaxHistory = 10;

    CMainFrame(CQuillaneDoc& doc, PageViewFactory viewFactory = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds bars, menus, status bar, history and the splitter with both
    // panes; false when a part cannot be made (nothing is shown then).
    bool Create();

    // The page view of the right pane, the browser pane of the left one.
    IDocumentView* GetLayoutView() const { return m_pView; }
    QWidget* GetLayoutViewWidget() const { return m_pViewWidget; }
    CListContainerWnd* GetListContainer() const { return m_pListContainer; }
    CMainSplitterWnd* GetSplitter() const { return m_pSplitter; }
    CColorToolBar* GetStandardBar() const { return m_wndToolBar; }
    CColorToolBar* GetExtendBar() const { return m_wndExtendBar; }
    CQuillaneDoc& GetDocument() const { return m_doc; }

    // Status setters: the pane's text, then its width.
    void SetThumbListInfoText(const QString& text);
    void SetImageSizeText(const QString& text);
    void SetImagePositionText(const QString& text);
    void SetPositionText(const QString& text);
    // -1 clears the icon pane; 0 shows the manual-layout icon, any other
    // arrange mode the automatic-layout one.
    void SetStatusIcon(int mode);
    int GetStatusIconMode() const { return m_nStatusIcon; }
    QString GetPaneText(int pane) const;
    int GetPaneWidth(int pane) const;
    QLabel* GetPane(int pane) const;

    // The action of a command of the command table (null for an unknown id).
    QAction* Action(int id) const { return m_actions.value(id); }
    // The registry the commands of the main window run through: the
    // frame's own set, the document's, the view's and the page window's;
    // the application joins its own.
    CCommandRegistry& Registry() { return m_registry; }
    const CCommandRegistry& Registry() const { return m_registry; }

    // What a command's menu item and button show.
    using CommandState = quillane::CommandState;
    // A command that is not built, or that has no owner, is disabled; the
    // others as their owners say.
    CommandState GetCommandState(int id) const;
    // Every action takes its command's state; asked when a menu opens,
    // after every command and after changes of the selection or document.
    void UpdateCommandUI();
    // Runs a command as a menu item, button or shortcut does, through its
    // owner. A disabled command does nothing.
    void OnCommand(int id);
    // The drop-down menu of a standard-bar button (null for others).
    QMenu* DropDownMenu(int id) const { return m_dropDowns.value(id); }

    // The folder the browser shows, and the folder history (most recent
    // first, at most 10, kept in the profile).
    QString m_strImageFolder;
    QStringList GetFolderHistory() const;
    void AddFolderToHistory(const QString& folder);
    QComboBox* GetFolderHistoryCombo() const { return m_wndFolderHistory; }
    // Shows `path` in the browser and makes it the stored and most recent
    // folder.
    void OpenImageFolder(const QString& path);
    // The stored folder ("Browse"/"DefaultPath"), whatever its bytes.
    static QString StoredImageFolder();
    static void StoreImageFolder(const QString& folder);

    // Bar layout to and from the profile ("MyDockState").
    void SaveBarState();
    bool LoadBarState();

    // The layout files of the Open drop-down, most recent first; the
    // application keeps the list.
    void SetRecentFiles(const QStringList& files);

    void UpdateTitle();
    // File > Acquire, with what it keeps between runs.
    CAcquireCommand& GetAcquireCommand() const { return *m_acquire; }

signals:
    // A recent layout file was chosen from the Open drop-down.
    void recentFileChosen(const QString& path);
    void openRequested();
    void aboutRequested();
    void tipRequested();

public slots:
    void OnBrowseImages();
    void OnExtendToolBar();
    void OnHelp();
    void OnHomePage();
    void OnToggleRuler();
    void OnInsertText();
    void ShowPageContextMenu(const QPoint& globalPos, bool onObject);

protected:
    void closeEvent(QCloseEvent* e) override;
    // The prompt of the menu item or button under the mouse.
    bool event(QEvent* e) override;

private:
    void CreateActions();
    void AddCommands();
    void CreateToolBars();
    void CreateStatusBar();
    void CreateMenus();
    void CreateDropDowns();
    void LoadMenuIcons();
    bool CreateClient();
    void ConnectPageView(CQuillaneView& view);
    void SetPane(int pane, const QString& text, int width);
    void FillFolderMenu(QMenu* menu);
    // Shows the paper commands the document's printer offers, hides the rest.
    void ShowOfferedPapers();
    void FillRecentMenu(QMenu* menu);
    QAction* MakeAction(int id);
    void FillMenu(QMenu* menu, MenuPlace place);
    void ShowPrompt(const QString& prompt);
    CQuillaneView* PageView() const;
    CPageLayoutWnd* PageLayoutWnd() const;
    void SaveHistory();
    void LoadHistory();

    CQuillaneDoc& m_doc;
    PageViewFactory m_viewFactory;
    CMainSplitterWnd* m_pSplitter = nullptr;
    CListContainerWnd* m_pListContainer = nullptr;
    QWidget* m_pViewWidget = nullptr;
    IDocumentView* m_pView = nullptr;
    CColorToolBar* m_wndToolBar = nullptr;
    CColorToolBar* m_wndExtendBar = nullptr;
    QComboBox* m_wndFolderHistory = nullptr;
    std::array<CStatusPane*, kPaneCount> m_panes{};
    QPixmap m_iconBehindPrompt;
    bool m_bPromptShown = false;
    int m_nStatusIcon = -1;
    QHash<int, QAction*> m_actions;
    QHash<int, QMenu*> m_dropDowns;
    QStringList m_recentFiles;
    std::unique_ptr<CFocusPictureCommands> m_pictureCommands;
    std::unique_ptr<CAcquireCommand> m_acquire;
    CCommandRegistry m_registry;
    // The frame's own commands, with those of its picture commands and
    // Acquire.
    CCommandSet m_commands;
};

}  // namespace quillane
