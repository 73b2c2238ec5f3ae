#include "platform/sync/stop.h"

#include <gtest/gtest.h>

namespace {

// A raise reaches every watch alive at that moment, once, and none that
// has gone; a null stop watches nothing.
TEST(Stop, ARaiseWakesTheWatchesAliveThen) {
    CStop stop;
    EXPECT_FALSE(stop.Raised());
    EXPECT_FALSE(Raised(nullptr));
    int first = 0, second = 0, gone = 0;
    const auto count = [](void* n) { ++*static_cast<int*>(n); };
    { const CStop::Watch early(&stop, count, &gone); }
    const CStop::Watch a(&stop, count, &first);
    const CStop::Watch b(&stop, count, &second);
    const CStop::Watch none(nullptr, count, &gone);
    stop.Raise();
    EXPECT_TRUE(stop.Raised());
    EXPECT_TRUE(Raised(&stop));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(gone, 0);
}

}  // namespace
