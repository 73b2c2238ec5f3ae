/*
 * Checks CEvent in its two forms: auto-reset, where each Set lets exactly one waiter through and
 * is consumed, and manual-reset, where the event stays set for every waiter until Reset. It also
 * checks WaitAny, which gives the index of a set event or -1 on timeout. Wait(0) polls without
 * blocking.
 */
#include "platform/sync/event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Event, AutoResetLetsOneWaiterThroughPerSet) {
    CEvent e;
    EXPECT_FALSE(e.Wait(0));
    EXPECT_FALSE(e.Wait(5));  // timeout
    e.Set();
    EXPECT_TRUE(e.IsSet());
    EXPECT_TRUE(e.Wait(0));
    EXPECT_FALSE(e.IsSet());  // consumed

    std::atomic<int> through{0};
    std::vector<std::thread> waiters;
    waiters.reserve(3);
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (e.Wait(10000)) ++through;
        });
    for (int i = 0; i < 3; ++i) {
        const int before = through;
        e.Set();
        while (through == before) std::this_thread::yield();
        EXPECT_EQ(through, before + 1);
    }
    for (auto& t : waiters) t.join();
    EXPECT_FALSE(e.IsSet());
    EXPECT_EQ(through, 3);
}

TEST(Event, ManualResetStaysSetForEveryWaiter) {
    CEvent e(true);
    std::atomic<int> through{0};
    std::vector<std::thread> waiters;
    waiters.reserve(3);
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (e.Wait()) ++through;
        });
    e.Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(through, 3);
    EXPECT_TRUE(e.Wait(0));
    e.Reset();
    EXPECT_FALSE(e.Wait(0));
    // The second argument starts the event already set.
    EXPECT_TRUE(CEvent(true, true).Wait(0));
}

TEST(Event, WaitAnyReportsWhichEvent) {
    CEvent stop, work;
    EXPECT_EQ(CEvent::WaitAny({&stop, &work}, 1), -1);
    std::thread t([&] { work.Set(); });
    EXPECT_EQ(CEvent::WaitAny({&stop, &work}), 1);
    t.join();
    stop.Set();
    work.Set();
    // With both events set, the lowest index is chosen and consumed, so the next call reports
    // index 1.
    EXPECT_EQ(CEvent::WaitAny({&stop, &work}, 0), 0);  // the first one wins
    EXPECT_EQ(CEvent::WaitAny({&stop, &work}, 0), 1);
}

}  // namespace
