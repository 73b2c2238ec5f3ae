#pragma once
// What a long task running on the user-interface thread needs of a progress
// window: a title (shown with the percentage done), a message text, a range
// and position, a message pump between units of work, and the cancelled
// flag. The modeless progress window implements it; headless code and tests
// drive it through this interface only.
//
// Long tasks report to the process-wide window (ProgressWindow). The widget
// layer installs the real one at start-up; until then (headless tools,
// tests that install nothing) it is a silent window that is never
// cancelled.

#include <QString>

class IProgressWindow {
public:
    virtual ~IProgressWindow() = default;

    // Makes the window modal over the main window (created with `title` when
    // it does not exist yet). False only when it could not be created.
    virtual bool GoModal(const QString& title, bool smooth = false) = 0;
    virtual void SetRange(int lower, int upper, int step = 1) = 0;
    // Previous position.
    virtual int SetPos(int position) = 0;
    virtual int StepIt() = 0;
    // The message text (already formatted).
    virtual void SetText(const QString& text) = 0;
    // Dispatches pending input; Escape cancels when asked.
    virtual void PeekAndPump(bool escapeCancels = true) = 0;
    virtual bool IsCancelled() const = 0;
    // The range counts items (files, pictures): the window shows "N of M"
    // beside the percentage until the next task starts.
    virtual void ShowCounts(bool /*counts*/) {}
    // The task is over (finished, stopped or cancelled): the window goes and
    // gives the main window back before the task shows its closing message.
    virtual void EndTask() {}
    // The task takes a while to stop once cancelled (it waits for workers):
    // Cancel then leaves the window up, modal, with its button disabled,
    // and the task's pumps keep it drawn while it says what it does, until
    // EndTask. Otherwise Cancel hides it at once. Until the next task.
    virtual void KeepUpOnCancel(bool /*keep*/) {}
};

// The installed progress window, or the silent default.
IProgressWindow& ProgressWindow();
// Installs `window` (not owned; null puts the silent default back) and
// returns what was installed before (null for the default).
IProgressWindow* InstallProgressWindow(IProgressWindow* window);
