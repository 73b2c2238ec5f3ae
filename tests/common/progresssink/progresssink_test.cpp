/*
 * Checks that ProgressWindow() answers with a silent default until a window is installed.
 * Installing routes calls to the new window and returns the one it replaced, and a scoped install
 * puts back the earlier window when its scope ends.
 */
#include "common/progresssink.h"
#include "tests/support/scopedinstall.h"

#include <gtest/gtest.h>

namespace {

// Reports cancelled from the start and counts pumps, so the test can tell calls routed here from
// calls to the silent default.
struct CancelledWindow : IProgressWindow {
    bool GoModal(const QString&, bool) override { return true; }
    void SetRange(int, int, int) override {}
    int SetPos(int) override { return 0; }
    int StepIt() override { return 0; }
    void SetText(const QString&) override {}
    void PeekAndPump(bool) override { ++pumps; }
    bool IsCancelled() const override { return true; }
    int pumps = 0;
};

TEST(ProgressWindow, SilentDefaultAndInstalledWindow) {
    IProgressWindow& silent = ProgressWindow();
    EXPECT_TRUE(silent.GoModal("Export"));
    silent.SetRange(0, 10, 2);
    silent.SetPos(4);
    EXPECT_EQ(silent.StepIt(), 4);  // previous positions, as a window answers
    // StepIt moved the position from 4 by the step of 2, so SetPos hands back 6.
    EXPECT_EQ(silent.SetPos(0), 6);
    silent.PeekAndPump();
    EXPECT_FALSE(silent.IsCancelled());

    CancelledWindow window;
    {
        ScopedInstall guard(InstallProgressWindow, &window);
        ProgressWindow().PeekAndPump();
        EXPECT_TRUE(ProgressWindow().IsCancelled());
        // Nested installs hand back what they replaced.
        EXPECT_EQ(InstallProgressWindow(nullptr), &window);
        // Installing null falls back to the silent default.
        EXPECT_EQ(&ProgressWindow(), &silent);
        EXPECT_EQ(InstallProgressWindow(&window), nullptr);
    }
    // Only the pump made while installed reached this window; the earlier one went to the default.
    EXPECT_EQ(window.pumps, 1);
    EXPECT_EQ(&ProgressWindow(), &silent);
}

}  // namespace
