#pragma once
// The modal Image Editor: menus, a toolbar, the canvas with the picture
// being edited, the selection panel and a status bar with a progress bar.
// Every picture operation is one record of the edit history, run on a
// worker thread while the progress bar follows it. Apply (OK, Enter, a
// double click on the picture) hands the picture and the records to the
// source; Cancel hands nothing. The picture is decoded off the
// user-interface thread: the window opens at once and waits for it with
// every command that needs it disabled.

#include "common/imageeditop.h"
#include "platform/geometry/geometry.h"
#include "platform/image/imagetypes.h"
#include "quillane/document/editsource.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class CBackgroundJob;
class CStop;
class CxImage;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace quillane {

namespace editorcmd {
struct Command;
}

class CImageEditWnd;
class CSelectionPanelDlg;

class CImageEditorDlg : public QDialog {
    Q_OBJECT
public:
    // Starts decoding the source's picture from its file on a thread of its
    // own (under the shared memory budget); the history opens on it when it
    // comes, and its records are replayed once the window is up, with the
    // progress bar. A file whose header already refuses it is not decoded.
    explicit CImageEditorDlg(std::unique_ptr<IEditSource> source, QWidget* parent = nullptr);
    ~CImageEditorDlg() override;

    // Opens the editor; a picture that cannot be read is refused with a
    // message instead, and the editor does not show. One whose decode fails
    // after the window showed gets the same message, and the editor closes
    // as cancelled.
    int exec() override;
    // Whether the source's picture is still being decoded.
    bool IsLoading() const { return m_bLoading; }
    // Whether the source took the edits (OK, Enter or a double click).
    bool Applied() const { return m_bApplied; }

    CImageEditWnd* Canvas() const { return m_pCanvas; }
    CSelectionPanelDlg* Panel() const { return m_pPanel; }
    QAction* Action(int id) const { return m_actions.value(id); }
    QToolBar* ToolBar() const { return m_pToolBar; }
    QString StatusText(int pane) const;
    QLabel* FileIcon() const { return m_pFileIcon; }

    // --- operations ---------------------------------------------------------------
    // Runs one operation on the picture (worker thread, progress bar) and
    // appends its record.
    void RunOperation(int op, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0);
    // Whether a long operation, replay, undo or redo is under way: the
    // window then takes no command but Stop (Esc, Cancel or the button
    // beside the progress bar), which leaves the picture as it was.
    bool IsBusy() const { return m_bBusy; }
    void StopOperation();
    QPushButton* StopButton() const { return m_pStop; }
    QProgressBar* ProgressBar() const { return m_pProgress; }
    // Whether the source's records have been replayed since the window
    // came up (stopped or not).
    bool HasReplayedSource() const { return m_bReplayed; }
    // Called on the worker thread before each record runs, with the picture
    // it runs on (tests make operations long with it).
    using WorkerHook = std::function<void(CxImage& image, const ImageEditOp& record)>;
    void SetWorkerHook(WorkerHook hook) { m_workerHook = std::move(hook); }
    // Op 21: the transparent colour from pixel (x, y), or none (clear).
    void SetTransparency(bool clear, int x, int y);
    // Runs a command as its menu item, toolbar button or key does.
    void OnCommand(int id);
    void UpdateCommandStates();

    // --- apply, cancel, export ------------------------------------------------------
    void OnOK();
    // Hands the picture and its records to the source. False when nothing
    // was handed: the user stopped the replay of the saved edits Apply keeps,
    // or declined to drop them.
    bool ApplyToSource();
    // Cancel, Esc or closing the window: stops a running operation, leaves
    // full screen, and asks before edits that are not applied are lost.
    void reject() override;
    bool ExportImage();
    bool SaveEditedImage(const QString& path);
    unsigned m_nExportQuality = 255, m_nExportXDPI = 255, m_nExportYDPI = 255;
    unsigned m_dwExportOption = 0;

    // --- what the canvas and the panel ask -------------------------------------------
    void ShowPanel(bool show);
    bool IsPanelShown() const { return m_bPanelShown; }
    void UpdateSelectionPanel(int left, int top, int width, int height, bool cropMode);
    // The selection as it will be applied (picture pixels, right and bottom
    // exclusive): its position and size in the status bar.
    void ShowSelectionPosition(const CRect& pixels, int ratioW, int ratioH);
    // A passing note in the status bar, and the one it shows now.
    void ShowStatusMessage(const QString& text);
    QString StatusMessage() const;
    void FillCanvasMenu(QMenu* menu);
    void FillSelectionMenu(QMenu* menu);
    bool IsFullScreen() const { return m_bFullScreen; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildCommands();
    void BuildMenus(QMenuBar* bar);
    void BuildToolBar();
    void AddToolButton(const editorcmd::Command& c);
    QAction* AddTo(QMenu* menu, int id);
    void UpdateStatus();
    void ToggleFullScreen();
    void OpenHelp();
    // The export's save dialog over `proposed`; the chosen name, or none.
    std::optional<QString> PromptExportName(const QString& proposed);
    QString SourceRefusal(const QString& path) const;
    void RefuseSourceAsTarget(const QString& path);
    // Makes the copy to be saved as `format` hold what the canvas shows (the
    // transparency in an alpha channel where the format has one) and asks
    // the user when the format loses part of it; false: do not save.
    bool PrepareForFormat(CxImage& copy, ImageFormat format);
    // Runs `record` on `image` on a worker thread while the progress bar
    // follows it; false when the user stopped it.
    bool RunOnWorker(CxImage& image, const ImageEditOp& record);
    void SetBusy(CStop* working);
    // Replays the source's records once: when the window first shows, or
    // before anything else uses the history.
    void ReplaySource();
    // Apply keeps the saved edits whose replay was stopped: replays them, or
    // asks when the user undid steps before them. False: do not apply.
    bool KeepUnreplayedEdits();
    // Before Apply or a new edit: replays the saved edits whose replay was
    // stopped (unless the user undid steps before them). False when the user
    // stopped it again.
    bool ReplayUnreplayedEdits();
    // Whether command `id` begins a change of the picture (an operation, a
    // crop or red-eye selection, an effect dialog).
    static bool StartsAnEdit(int id);
    // The canvas, the status bar and the commands after the history moved.
    void ShowHistoryStep();
    // The decoded picture (or why there is none) has come: the history
    // opens on it.
    void TakeLoadedPicture(std::unique_ptr<CxImage> picture, const QString& failure);
    // Tells the user why the source's picture cannot be edited.
    void TellLoadFailure();

    std::unique_ptr<IEditSource> m_pSource;
    CImageEditWnd* m_pCanvas = nullptr;
    CSelectionPanelDlg* m_pPanel = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    QStatusBar* m_pStatusBar = nullptr;
    QLabel* m_pFileIcon = nullptr;
    QLabel* m_panes[4] = {};
    bool m_bSelectionShown = false;  // the last pane shows a selection
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pStop = nullptr;
    CStop* m_pWorking = nullptr;  // the stop of the operation the worker runs
    WorkerHook m_workerHook;
    QHash<int, QAction*> m_actions;
    QString m_strPath, m_strFileName, m_strSize, m_strDims;
    QString m_strSourcePath;   // the picture being edited
    QString m_strLoadFailure;  // why the source's picture cannot be read, in a user's words
    bool m_bPanelShown = false;
    bool m_bFullScreen = false;
    bool m_bApplied = false;
    bool m_bFirstShow = true;
    bool m_bBusy = false;
    bool m_bReplayed = false;
    bool m_bLoading = false;
    std::unique_ptr<CBackgroundJob> m_pLoad;  // the decode of the source's picture
};

}  // namespace quillane
