// The folder watcher: its folder bookkeeping, changes reported within a
// second, suspension, stopping, and the thumbnail list's F5.

#include "common/thumbs/thumbfolderwatcher.h"

#include "tests/common/thumbs/thumbtestutil.h"
#include "tests/support/files.h"

#include <QtCore/qtestsupport_core.h>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Queues every reported change under a mutex, so OnChange and Next can run on different threads.
class CRecordingWatcher : public CFolderWatcher {
public:
    // Stops the watcher while the mutex, condition variable and queue still exist; the base
    // destructor only runs after they are destroyed.
    ~CRecordingWatcher() override { Stop(); }

    struct Change {
        int kind;
        QString path;
    };
    // Waits up to `ms` for a change and takes the oldest.
    bool Next(Change& out, int ms = 1000) {
        std::unique_lock lock(m_mutex);
        // The predicate guards against spurious wake-ups; false means nothing arrived within ms
        // milliseconds. Changes are taken oldest first.
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !m_changes.empty(); })) return false;
        out = m_changes.front();
        m_changes.erase(m_changes.begin());
        return true;
    }
    // Drops changes left from earlier steps so the next Next sees only what follows.
    void Forget() {
        std::lock_guard lock(m_mutex);
        m_changes.clear();
    }

protected:
    void OnChange(QObject*, int kind, const QString& path) override {
        {
            std::lock_guard lock(m_mutex);
            m_changes.push_back({kind, path});
        }
        // The lock is already released, so the woken waiter can take it at once.
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<Change> m_changes;
};

// Records the repeat count of each folder refresh event it receives; any other event goes to
// QObject.
class RefreshTarget : public QObject {
public:
    std::vector<int> refreshes;  // repeat counts
    bool event(QEvent* e) override {
        if (e->type() == CFolderRefreshEvent::Type()) {
            refreshes.push_back(static_cast<CFolderRefreshEvent*>(e)->RepeatCount());
            return true;
        }
        return QObject::event(e);
    }
};

class FolderWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The trailing '/' lets Path append a name directly and lets AddFile(m_folder) watch the
        // folder itself.
        m_folder = m_dir.path() + QLatin1Char('/');
    }
    QString Path(const char* name) const { return m_folder + QString::fromUtf8(name); }
    QTemporaryDir m_dir;
    QString m_folder;
};

// x.jpg and y.jpg share one folder, so it is watched once; adding y.jpg a second time still
// succeeds.
TEST_F(FolderWatcherTest, OneWatchPerFolderWhileAnyOfItsPathsIsWatched) {
    CFolderWatcher w;
    EXPECT_TRUE(w.AddFile(Path("x.jpg")));
    EXPECT_TRUE(w.AddFile(Path("y.jpg")));
    EXPECT_TRUE(w.AddFile(Path("y.jpg")));
    EXPECT_EQ(w.GetDirectoryCount(), 1);
    w.RemoveFile(Path("x.jpg"));
    EXPECT_FALSE(w.IsWatching(Path("x.jpg")));
    // The folder stays watched while y.jpg is still listed; removing the last path drops it.
    EXPECT_EQ(w.GetDirectoryCount(), 1);
    w.RemoveFile(Path("y.jpg"));
    EXPECT_EQ(w.GetDirectoryCount(), 0);
    // Watched again after it was removed.
    EXPECT_TRUE(w.AddFile(m_folder));
    EXPECT_EQ(w.GetDirectoryCount(), 1);
    // A file in a folder that does not exist cannot be watched and is not recorded.
    EXPECT_FALSE(w.AddFile(Path("missing/z.jpg")));
    EXPECT_FALSE(w.IsWatching(Path("missing/z.jpg")));
}

TEST_F(FolderWatcherTest, RefusesMoreFoldersThanItWatches) {
    CFolderWatcher w;
    // Runs kMaxDirectories + 1 times; only the last folder, one over the limit, is refused.
    for (int i = 0; i <= CFolderWatcher::kMaxDirectories; ++i) {
        const QString sub = m_folder + QStringLiteral("d%1/").arg(i);
        ASSERT_TRUE(QDir().mkpath(sub));
        EXPECT_EQ(w.AddFile(sub), i < CFolderWatcher::kMaxDirectories) << i;
    }
    EXPECT_EQ(w.GetDirectoryCount(), CFolderWatcher::kMaxDirectories);
}

TEST_F(FolderWatcherTest, ReportsNewChangedAndDeletedFilesWithinASecond) {
    CRecordingWatcher w;
    ASSERT_TRUE(w.AddFile(m_folder));
    ASSERT_TRUE(w.Start());
    CRecordingWatcher::Change c;

    const std::function<void()> edits[] = {
        [&] { ASSERT_TRUE(WriteAll(Path("new.jpg"), "a")); },
        [&] { ASSERT_TRUE(WriteAll(Path("new.jpg"), "changed")); },
        [&] { ASSERT_TRUE(QFile::rename(Path("new.jpg"), Path("renamed.jpg"))); },
        [&] { ASSERT_TRUE(QFile::remove(Path("renamed.jpg"))); },
    };
    // Create, rewrite, rename and delete must each be reported within a second as kPathChanged
    // with an empty path, since the watched path is the folder, not a file in it.
    for (const auto& edit : edits) {
        w.Forget();
        QElapsedTimer t;
        t.start();
        edit();
        ASSERT_TRUE(w.Next(c, 1000));
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_EQ(c.kind, CFolderWatcher::kPathChanged);
        EXPECT_EQ(c.path, QString());
    }

    // A watched file that goes away is reported with its path and dropped;
    // the folder stays watched for its other path.
    ASSERT_TRUE(WriteAll(Path("file.jpg"), "x"));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(w.AddFile(Path("file.jpg")));
    w.Forget();
    ASSERT_TRUE(QFile::remove(Path("file.jpg")));
    bool gone = false;
    // Folder-level kPathChanged reports for the deletion may come too; they are skipped until
    // kPathGone arrives or a second passes with nothing.
    while (w.Next(c, 1000))
        if (c.kind == CFolderWatcher::kPathGone) {
            EXPECT_EQ(c.path, Path("file.jpg"));
            gone = true;
            break;
        }
    EXPECT_TRUE(gone);
    EXPECT_FALSE(w.IsWatching(Path("file.jpg")));
    EXPECT_TRUE(w.IsWatching(m_folder));
    EXPECT_EQ(w.GetDirectoryCount(), 1);
}

TEST_F(FolderWatcherTest, ChangesWhileSuspendedAreDropped) {
    CRecordingWatcher w;
    ASSERT_TRUE(w.AddFile(m_folder));
    ASSERT_TRUE(w.Start());
    // Writes made while suspended are not reported, not even after Resume: the 400 ms wait shows
    // none arrives late, and the later write shows reporting is back.
    w.Suspend();
    ASSERT_TRUE(WriteAll(Path("own.brw"), "cache"));
    w.Resume();
    CRecordingWatcher::Change c;
    EXPECT_FALSE(w.Next(c, 400));
    ASSERT_TRUE(WriteAll(Path("other.jpg"), "x"));
    EXPECT_TRUE(w.Next(c, 1000));
}

TEST_F(FolderWatcherTest, StopWakesTheThreadAtOnce) {
    CRecordingWatcher w;
    ASSERT_TRUE(w.AddFile(m_folder));
    ASSERT_TRUE(w.Start());
    // Gives the thread time to start waiting before Stop is timed.
    std::this_thread::sleep_for(50ms);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(w.Stop());
    // Stop must wake the thread at once; a second Stop returns false because nothing is running.
    EXPECT_LT(t.elapsed(), 200);
    EXPECT_FALSE(w.Stop());
    // Stopped means silent, and it can start again.
    ASSERT_TRUE(WriteAll(Path("a.jpg"), "x"));
    CRecordingWatcher::Change c;
    // A stopped watcher reports nothing; Start runs it again with the same folder list.
    EXPECT_FALSE(w.Next(c, 300));
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(WriteAll(Path("b.jpg"), "x"));
    EXPECT_TRUE(w.Next(c, 1000));
}

TEST_F(FolderWatcherTest, ThumbnailWatcherPostsF5HalfASecondLater) {
    // Posting and delivering the refresh event needs an application object; qWaitFor processes
    // events while it waits.
    EnsureGuiApplication();
    RefreshTarget target;
    QElapsedTimer t;
    {
        CThumbFolderWatcher w;
        w.SetTargetWindow(&target);
        ASSERT_TRUE(w.AddFile(m_folder));
        ASSERT_TRUE(w.Start());
        t.start();
        ASSERT_TRUE(WriteAll(Path("new.jpg"), "x"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !target.refreshes.empty(); }, 2000));
        // The refresh is posted no sooner than kRefreshDelayMs after the change, less 20 ms of
        // timing tolerance, and well within 1.5 s.
        EXPECT_GE(t.elapsed(), CThumbFolderWatcher::kRefreshDelayMs - 20);
        EXPECT_LT(t.elapsed(), 1500);
        EXPECT_EQ(target.refreshes.front(), CThumbFolderWatcher::kRefreshRepeatCount);

        // A stop during the half-second wait ends it early and posts nothing.
        target.refreshes.clear();
        ASSERT_TRUE(WriteAll(Path("other.jpg"), "x"));
        // 150 ms into the delay, so Stop lands while the refresh is pending and must return
        // without waiting out the rest.
        std::this_thread::sleep_for(150ms);
        t.restart();
        w.Stop();
        EXPECT_LT(t.elapsed(), 300);
    }
    // Events are processed for 700 ms after the watcher is destroyed, longer than the delay; an
    // empty list shows the pending refresh was never posted.
    QTest::qWait(700);
    EXPECT_TRUE(target.refreshes.empty());
}

}  // namespace
