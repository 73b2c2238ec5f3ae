#include "common/progresswindow.h"

#include "platform/ui/installslot.h"

#include <atomic>

namespace {

// Shows nothing and is never cancelled; it keeps the position so that
// SetPos and StepIt answer as a window would.
class CSilentProgressWindow final : public IProgressWindow {
public:
    bool GoModal(const QString&, bool) override { return true; }
    void SetRange(int, int, int step) override { m_step = step; }
    int SetPos(int position) override { return m_pos.exchange(position); }
    int StepIt() override { return m_pos.fetch_add(m_step); }
    void SetText(const QString&) override {}
    void PeekAndPump(bool) override {}
    bool IsCancelled() const override { return false; }

private:
    std::atomic<int> m_pos{0};
    std::atomic<int> m_step{1};
};

CInstallSlot<IProgressWindow, CSilentProgressWindow> s_window;

}  // namespace

IProgressWindow& ProgressWindow() { return s_window.Get(); }

IProgressWindow* InstallProgressWindow(IProgressWindow* window) { return s_window.Install(window); }
