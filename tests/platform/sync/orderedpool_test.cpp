#include "platform/sync/orderedpool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every job is worked once and taken in order, whatever the number of
// workers and however unevenly the jobs take their time; no worker runs
// further ahead of the taker than its window.
TEST(OrderedPool, HandsEveryResultOverInOrderWithinTheWindow) {
    for (const int workers : {1, 3, 8}) {
        SCOPED_TRACE(workers);
        constexpr size_t kJobs = 40;
        std::vector<std::atomic<int>> calls(kJobs);
        std::atomic<size_t> taken{0};
        std::atomic<size_t> furthest{0};
        std::atomic<bool> pastWindow{false};
        COrderedPool<std::string> pool(kJobs, workers, [&](size_t i) {
            ++calls[i];
            if (i >= taken.load() + 2 * size_t(workers)) pastWindow = true;
            size_t seen = furthest.load();
            while (i > seen && !furthest.compare_exchange_weak(seen, i)) {
            }
            // Later jobs often finish before earlier ones.
            std::this_thread::sleep_for(std::chrono::microseconds((kJobs - i) % 7 * 200));
            return std::to_string(i);
        });
        EXPECT_EQ(pool.WorkerCount(), workers);
        for (size_t i = 0; i < kJobs; ++i) {
            taken = i + 1;  // never behind the pool's own count
            EXPECT_EQ(pool.Take(i), std::to_string(i));
        }
        EXPECT_EQ(pool.Take(kJobs), std::string());  // past the end: nothing, no wait
        for (size_t i = 0; i < kJobs; ++i) EXPECT_EQ(calls[i].load(), 1) << i;
        EXPECT_FALSE(pastWindow.load());
        EXPECT_EQ(furthest.load(), kJobs - 1);
    }
}

// A pool given up early (a cancelled print or export) joins its workers and
// starts nothing more; a list shorter than the workers starts one a job.
TEST(OrderedPool, StopsEarlyAndNeverStartsMoreThreadsThanJobs) {
    std::atomic<int> started{0};
    {
        COrderedPool<int> pool(1000, 2, [&](size_t i) {
            ++started;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return int(i);
        });
        EXPECT_EQ(pool.Take(0), 0);
    }
    const int atEnd = started.load();
    EXPECT_LE(atEnd, 1 + 2 * 2);  // the taken job and the window past it
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(started.load(), atEnd);

    COrderedPool<int> small(2, 8, [](size_t i) { return int(i) + 1; });
    EXPECT_EQ(small.WorkerCount(), 2);
    EXPECT_EQ(small.Take(0), 1);
    EXPECT_EQ(small.Take(1), 2);
    COrderedPool<int> none(0, 4, [](size_t) { return 1; });
    EXPECT_EQ(none.WorkerCount(), 0);
}

}  // namespace
