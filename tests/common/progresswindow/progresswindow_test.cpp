/*
 * Checks that the silent default progress window answers like a real window, never cancelling. It
 * also checks that installing a window routes calls to it, and that nested installs return what
 * they replaced. A scoped install restores the default when it ends.
 */
#include "common/progresswindow.h"
#include "tests/support/fakeprogress.h"
#include "tests/support/scopedinstall.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressWindow, SilentDefaultAndInstalledWindow) {
    IProgressWindow& silent = ProgressWindow();
    EXPECT_TRUE(silent.GoModal("Export"));
    silent.SetRange(0, 10, 2);
    silent.SetPos(4);
    EXPECT_EQ(silent.StepIt(), 4);  // previous positions, as a window answers
    EXPECT_EQ(silent.SetPos(0), 6);
    silent.PeekAndPump();
    EXPECT_FALSE(silent.IsCancelled());

    CFakeProgress window;
    // The test expects the fake to read as cancelled after being pumped once.
    window.cancelAtPump = 1;
    {
        ScopedInstall guard(InstallProgressWindow, &window);
        ProgressWindow().PeekAndPump();
        EXPECT_TRUE(ProgressWindow().IsCancelled());
        // Nested installs hand back what they replaced.
        EXPECT_EQ(InstallProgressWindow(nullptr), &window);
        EXPECT_EQ(&ProgressWindow(), &silent);
        EXPECT_EQ(InstallProgressWindow(&window), nullptr);
    }
    // The earlier pump on the default never reached the fake.
    EXPECT_EQ(window.pumps, 1);
    EXPECT_EQ(&ProgressWindow(), &silent);
}

}  // namespace
