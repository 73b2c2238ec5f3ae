#include "common/backgroundjob.h"

#include <gtest/gtest.h>

#include <QtCore/qtestsupport_core.h>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// A gate the jobs' work waits at until the test opens it (or their stop is
// raised), so that a test decides what is running when.
class Gate {
public:
    // Waits until opened or `stop` is raised; true when stopped.
    bool Wait(const CStop& stop) {
        // Watched before the lock is taken and given up after it is let go,
        // as the budget and the thumbnail hub do: a raise calls Poke under
        // the stop's lock, and the watch's end takes that lock, so neither
        // may happen while this gate's lock is held.
        const CStop::Watch watch(
            &stop, [](void* g) { static_cast<Gate*>(g)->Poke(); }, this);
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_open || stop.Raised(); });
        return stop.Raised();
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool WaitArrived(int n) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_arrived >= n; });
    }

private:
    void Poke() {
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived = 0;
    bool m_open = false;
};

// Starting a job stops the one running (its work sees its stop at once)
// and drops its result: only the latest job's result arrives, on the
// owner's thread.
TEST(BackgroundJob, TheLatestJobWins) {
    EnsureApplication();
    auto gate = std::make_shared<Gate>();
    std::atomic<bool> firstStopped{false};
    std::vector<int> got;
    CBackgroundJob job;
    job.Start<int>(
        [gate, &firstStopped](const CStop& stop) {
            firstStopped = gate->Wait(stop);
            return 1;
        },
        [&](int& r) { got.push_back(r); });
    ASSERT_TRUE(gate->WaitArrived(1));
    job.Start<int>([](const CStop&) { return 2; },
                   [&](int& r) {
                       EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                       got.push_back(r);
                   });
    EXPECT_TRUE(job.Busy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !job.Busy(); }, 20000));
    EXPECT_TRUE(firstStopped);
    QCoreApplication::processEvents();
    EXPECT_EQ(got, std::vector<int>{2});
}

// A cancelled job's result never arrives, though its work ran to its end.
TEST(BackgroundJob, ACancelledResultNeverArrives) {
    EnsureApplication();
    auto gate = std::make_shared<Gate>();
    bool arrived = false;
    CBackgroundJob job;
    job.Start<int>([gate](const CStop& stop) { return gate->Wait(stop) ? 0 : 1; }, [&](int&) { arrived = true; });
    ASSERT_TRUE(gate->WaitArrived(1));
    job.Cancel();
    EXPECT_FALSE(job.Busy());
    // A job started later still delivers: the stop was the cancelled one's.
    bool later = false;
    job.Start<int>([](const CStop& stop) { return stop.Raised() ? 0 : 1; }, [&](int& r) { later = r == 1; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !job.Busy(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(arrived);
    EXPECT_TRUE(later);
}

// The owner going stops the job and waits for its thread; what the job
// made is never handed to the owner that is gone.
TEST(BackgroundJob, NothingArrivesAfterTheOwnerIsGone) {
    EnsureApplication();
    auto gate = std::make_shared<Gate>();
    std::atomic<bool> stopped{false};
    bool arrived = false;
    {
        CBackgroundJob job;
        job.Start<int>(
            [gate, &stopped](const CStop& stop) {
                stopped = gate->Wait(stop);
                return 1;
            },
            [&](int&) { arrived = true; });
        ASSERT_TRUE(gate->WaitArrived(1));
    }
    EXPECT_TRUE(stopped);
    QCoreApplication::processEvents();
    EXPECT_FALSE(arrived);
}

}  // namespace
