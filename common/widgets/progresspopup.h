#pragma once
// The small pop-up every long task of both programs shows: its title with
// the percentage done, a few lines of message text, a progress bar and a
// Cancel button. The task drives it through IProgressWindow and pumps its
// messages between units of work; Cancel, a click on it or (when the task
// asks) Escape cancel the task.
//
// Ending a task: IProgressWindow has no call that says the task is over, so
// the popup notices it itself. Tasks run on the user-interface thread and
// reach the event loop only through PeekAndPump; when an event loop runs
// anywhere else (the task returned, or it waits in a message box), the popup
// hides and gives the main window back. A later SetPos or StepIt shows it
// again (in modal mode the main window is disabled again), and GoModal
// starts a new task from a clean state: not cancelled, position and title
// percentage reset. So a task that stops early on an error never leaves a
// disabled main window behind.
//
// In modal mode the popup is the one window that takes input while it is
// up, over every other window of the program, its dialogs included, and it
// is centred over its owner each time a task starts. While the task pumps,
// Escape belongs to the popup whatever widget has the focus, and a left
// button released over Cancel cancels wherever it was pressed.

#include "common/progresswindow.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class CProgressPopup : public QWidget, public IProgressWindow {
    Q_OBJECT
public:
    // Creates the window at once (centred, shown) when `create` is set, as
    // the task-owned popup does; the process-wide one is created by its
    // first GoModal.
    CProgressPopup(QWidget* owner, const QString& title, bool smooth = false, bool create = true);
    ~CProgressPopup() override;

    bool Create(QWidget* owner, const QString& title, bool smooth);
    bool IsCreated() const { return m_bCreated; }

    // IProgressWindow.
    bool GoModal(const QString& title, bool smooth = false) override;
    void SetRange(int lower, int upper, int step = 1) override;
    int SetPos(int position) override;
    int StepIt() override;
    void SetText(const QString& text) override;
    void PeekAndPump(bool escapeCancels = true) override;
    bool IsCancelled() const override { return m_bCancelled; }
    void ShowCounts(bool counts) override;
    void EndTask() override;
    void KeepUpOnCancel(bool keep) override { m_bKeepUpOnCancel = keep; }

    void Show();
    void Hide();
    void OnCancel();

    int GetPos() const { return m_nPos; }
    int GetPercent() const { return m_nPercent; }
    bool IsModal() const { return m_bModal; }
    // The message as the task gave it, and as the window shows it (long
    // lines shortened to its width).
    QString GetText() const;
    QString GetShownText() const;
    // The widest a line of the tooltip is, which holds the whole message
    // when the window shortens it: two thirds of the screen's width.
    int TipWidth() const;
    QPushButton* CancelButton() const { return m_wndCancel; }
    // The window it is centred over and modal to (null: the main window).
    QWidget* Owner() const { return m_owner; }
    QProgressBar* ProgressBar() const { return m_wndProgress; }

    // Message text kept at most this long (the rest is dropped).
    static constexpr int kMaxText = 511;
    // The percentage shown for position p of lower..upper.
    static int Percent(int position, int lower, int upper);

    int m_bSavePosition = 1;
    int m_nTextLines = 4;
    QString m_strCancelLabel = tr("Cancel");

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Layout();
    void CentreOverOwner();
    void SetModalOwner(bool disabled);
    void ArmTaskEndCheck();
    void CheckTaskEnded();
    QWidget* MainWindow() const;

    bool m_bCreated = false;
    bool m_bCancelled = false;
    bool m_bModal = false;
    bool m_bEscapeCancels = false;
    bool m_bKeepUpOnCancel = false;
    int m_nPumpDepth = 0;
    bool m_bCheckArmed = false;
    int m_nPos = 0;
    int m_nPercent = 0;
    int m_nStep = 1;
    int m_nUpper = 100;
    int m_nLower = 0;
    QString m_strTitle = tr("Progress");
    QString m_strText;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_disabledWindow;
    QLabel* m_wndText = nullptr;
    QProgressBar* m_wndProgress = nullptr;
    QPushButton* m_wndCancel = nullptr;
};
