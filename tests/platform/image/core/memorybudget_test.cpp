// The memory budget the worker pools share: who waits, in what order, who
// is refused, and that a stop wakes a waiter. Threads are told apart by
// what the budget reports (Waiting, InUse), never by timing.

#include "platform/image/memorybudget.h"
#include "platform/image/imageerror.h"
#include "platform/image/ximage.h"
#include "platform/sync/stop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Until the budget has `n` threads waiting.
void UntilWaiting(const CxMemoryBudget& budget, size_t n) {
    while (budget.Waiting() != n) std::this_thread::yield();
}

TEST(MemoryBudget, ChargesWhatFitsAndGivesItBackOnce) {
    CxMemoryBudget budget(100);
    {
        CxMemoryReservation a = budget.Reserve(60);
        ASSERT_TRUE(a.Granted());
        EXPECT_EQ(budget.InUse(), 60u);
        EXPECT_TRUE(budget.Reserve(0).Granted());
        // A reservation moved on is given back once, by its last holder.
        CxMemoryReservation moved = std::move(a);
        // The moved-from reservation holds nothing to give back.
        // NOLINTNEXTLINE(bugprone-use-after-move)
        a.Release();
        EXPECT_EQ(budget.InUse(), 60u);
        CxMemoryReservation b;
        b = std::move(moved);
        EXPECT_EQ(budget.InUse(), 60u);
    }
    EXPECT_EQ(budget.InUse(), 0u);
    // More than the whole budget is charged the whole budget: it runs alone.
    const CxMemoryReservation huge = budget.Reserve(1000);
    ASSERT_TRUE(huge.Granted());
    EXPECT_EQ(budget.InUse(), 100u);
}

// The budget follows the machine: a quarter of it, at least one picture at
// the limit, and on a machine without twice that, half of it.
// A decode holds its picture and its work buffers within its limit, and
// what passes the reservation of its thread is charged to the budget while
// the decode runs.
TEST(MemoryBudget, ADecodeIsChargedForEverythingItHolds) {
    CxMemoryBudget& shared = CxMemoryBudget::Shared();
    const uint64_t before = shared.InUse();
    const uint64_t picture = CxImage::PixelBytes(20, 20, 8);
    {
        CxMemoryReservation reserved = shared.Reserve(2000);
        ASSERT_TRUE(reserved.Granted());
        CxDecodeMemory decode(4000);
        CxDecodeCharge work;
        ASSERT_TRUE(work.Take(3000));
        EXPECT_EQ(shared.InUse(), before + 3000);
        CxImage img;
        EXPECT_FALSE(img.Create(20, 20, 8));
        EXPECT_EQ(img.GetLastErrorKind(), CxImageError::OverMemory);
        work.Release();
        ASSERT_TRUE(img.Create(20, 20, 8));
        EXPECT_EQ(decode.Held(), picture);
        EXPECT_FALSE(work.Take(4000 - picture + 1));
        EXPECT_TRUE(work.Take(4000 - picture));
        work.Release();
        img.Destroy();
        EXPECT_EQ(decode.Held(), 0u);
        EXPECT_EQ(decode.Peak(), 4000u);
    }
    EXPECT_EQ(shared.InUse(), before);
}

TEST(MemoryBudget, DefaultFollowsTheMachine) {
    constexpr uint64_t MB = 1u << 20, GB = 1u << 30, limit = 512 * MB;
    const struct {
        uint64_t physical, perPicture, budget;
    } cases[] = {
        {0, limit, limit},              // the system does not tell
        {512 * MB, limit, 256 * MB},    // small: still bounds the sum
        {1 * GB, limit, limit},         // one picture at the limit
        {3 * GB, limit, 768 * MB},      // a quarter
        {23 * GB, limit, 23 * GB / 4},  // four 100 MP photos side by side
        {23 * GB, 8 * GB, 8 * GB},      // a raised picture limit
        {12 * GB, 8 * GB, 6 * GB},      // ... beyond half of the machine
        {64 * GB, 8 * GB, 16 * GB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CxMemoryBudget::LimitFor(c.physical, c.perPicture), c.budget) << c.physical << " " << c.perPicture;
}

// A picture the shared budget could never hold is refused by the decoder's
// check, in the words for a picture beyond the memory limit, naming the
// budget.
TEST(MemoryBudget, APictureLargerThanTheWholeBudgetIsRefusedInWords) {
    struct Restore {
        ~Restore() { CxMemoryBudget::Shared().SetLimit(0); }
    } restore;
    ASSERT_TRUE(CxImage::CheckDimensions(800, 600, 24));
    CxMemoryBudget::Shared().SetLimit(1u << 20);
    QString error;
    CxImageError kind = CxImageError::None;
    EXPECT_FALSE(CxImage::CheckDimensions(800, 600, 24, false, &error, &kind));
    EXPECT_EQ(kind, CxImageError::OverMemory);
    EXPECT_TRUE(ImageErrorForUser(kind).contains(QLatin1String(" 1 MB"))) << error.toStdString();
    EXPECT_TRUE(CxImage::CheckDimensions(400, 300, 24));
}

// A large picture that does not fit what is left waits, and the small
// one after it waits behind it although it would fit: first come, first
// served, so the large one is never starved. Giving memory back lets both
// run, in that order (the small one does not fit beside the large one, so
// it runs only once the large one is done, and the order is certain).
TEST(MemoryBudget, WaitersAreServedInTurn) {
    CxMemoryBudget budget(100);
    CxMemoryReservation held = budget.Reserve(60);
    std::mutex orderMutex;
    std::vector<int> order;
    const auto worker = [&](int id, uint64_t bytes) {
        return std::thread([&budget, &orderMutex, &order, id, bytes] {
            const CxMemoryReservation r = budget.Reserve(bytes);
            ASSERT_TRUE(r.Granted());
            const std::lock_guard lock(orderMutex);
            order.push_back(id);
        });
    };
    std::thread large = worker(1, 90);
    UntilWaiting(budget, 1);
    std::thread small = worker(2, 20);
    UntilWaiting(budget, 2);
    EXPECT_EQ(budget.InUse(), 60u);
    held.Release();
    large.join();
    small.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(budget.InUse(), 0u);
}

// A thread that holds memory never waits for more: what it would wait for
// may be its own.
TEST(MemoryBudget, AHolderNeverWaits) {
    CxMemoryBudget budget(100);
    CxMemoryReservation other;
    std::thread([&] { other = budget.Reserve(50); }).join();
    const CxMemoryReservation mine = budget.Reserve(40);
    ASSERT_TRUE(mine.Granted());
    const CxMemoryReservation more = budget.Reserve(30);
    EXPECT_TRUE(more.Granted());
    EXPECT_EQ(budget.InUse(), 120u);
}

// Raising a stop wakes the waiter that watches it, which gives up; the one
// behind it moves up.
TEST(MemoryBudget, AStopWakesAWaiter) {
    CxMemoryBudget budget(100);
    CxMemoryReservation held = budget.Reserve(80);
    CStop stop;
    CxMemoryReservation::Outcome stopped = CxMemoryReservation::Outcome::Granted;
    std::thread waiter([&] { stopped = budget.Reserve(50, &stop).GetOutcome(); });
    UntilWaiting(budget, 1);
    bool behindGranted = false;
    std::thread behind([&] { behindGranted = budget.Reserve(20).Granted(); });
    UntilWaiting(budget, 2);
    stop.Raise();
    waiter.join();
    behind.join();
    EXPECT_EQ(stopped, CxMemoryReservation::Outcome::Stopped);
    EXPECT_TRUE(behindGranted);
    // A stop raised before the wait ends it at once.
    std::thread([&] { stopped = budget.Reserve(90, &stop).GetOutcome(); }).join();
    EXPECT_EQ(stopped, CxMemoryReservation::Outcome::Stopped);
}

}  // namespace
