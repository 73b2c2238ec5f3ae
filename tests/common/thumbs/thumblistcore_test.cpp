// The list core with its real loader thread: the load order, the hand-over
// to the list, the cache file across visits, files that go away or do not
// decode, pausing, stopping, and refreshes from the watcher.

#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumbcache.h"

#include "tests/common/thumbs/thumbtestutil.h"
#include "tests/support/files.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class ThumbListCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path() + QLatin1Char('/');
        SetThumbnailSize(70, 65);
    }
    QString Path(const QString& name) const { return m_folder + name; }
    QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }
    QString CachePath() const { return m_folder + kThumbCacheFileName; }

    // count small pictures p00.png, p01.png, ...
    void MakePictures(int count, int w = 16, int h = 12) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(
                WritePicture(Path(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'))), w, h, ImageFormat::Png));
    }
    static bool AllLoaded(const CThumbListCore& core) {
        for (int i = 0; i < core.GetItemCount(); ++i)
            if (!core.GetItem(i)->IsLoaded()) return false;
        return true;
    }
    // Loads the folder in a new core and waits until the pass is over.
    void Visit(CThumbListCore& core) {
        core.StartLoader();
        core.LoadFolder(m_folder);
        core.ShowThumbnails();
        ASSERT_TRUE(WaitUntil([&] { return AllLoaded(core) && core.GetLoadedCount() == 0; }));
        PumpFor(20);
    }
    // Moves the file's modification time by `seconds` from now.
    static void Touch(const QString& path, int seconds) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }

    QTemporaryDir m_dir;
    QString m_folder;
    CRecordingHost m_host;
};

TEST_F(ThumbListCoreTest, LoadsFromTheFirstVisibleItemForwardThenBackward) {
    MakePictures(30);
    m_host.firstVisible = 20;
    CThumbListCore core(&m_host);
    Visit(core);

    std::vector<int> want;
    for (int i = 20; i < 30; ++i) want.push_back(i);
    for (int i = 19; i >= 0; --i) want.push_back(i);
    EXPECT_EQ(m_host.ready, want);
    ASSERT_EQ(core.GetItemCount(), 30);
    for (int i = 0; i < 30; ++i) {
        const CThumbObj* obj = core.GetItem(i)->GetThumbObj();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetPath(), core.GetItem(i)->GetFullPath());
        EXPECT_EQ(obj->GetFileName(), QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(obj->HasImage());
    }
    EXPECT_EQ(core.GetDecodedCount(), 30);
    EXPECT_TRUE(m_host.statusTexts.contains(QStringLiteral("Loading [3/30] Images...")));
    EXPECT_EQ(m_host.statusTexts.last(), QStringLiteral("Total:[30] Selected:[0]"));
    // The pass ended with a new cache file holding every thumbnail.
    const ThumbCacheRead cache = ReadThumbCache(m_folder);
    ASSERT_EQ(cache.status, ThumbCacheRead::Read);
    EXPECT_EQ(cache.objects.size(), 30u);
}

TEST_F(ThumbListCoreTest, NothingIsMadeBeforeThumbnailsAreShown) {
    MakePictures(3);
    CThumbListCore core(&m_host);
    core.StartLoader();
    core.LoadFolder(m_folder);
    PumpFor(200);
    EXPECT_EQ(core.GetItemCount(), 3);
    EXPECT_EQ(core.GetDecodedCount(), 0);
    EXPECT_TRUE(core.ShowThumbnails());
    EXPECT_FALSE(core.ShowThumbnails());
    EXPECT_TRUE(WaitUntil([&] { return AllLoaded(core); }));
}

TEST_F(ThumbListCoreTest, SecondVisitTakesTheCacheAndLeavesItAlone) {
    MakePictures(10);
    {
        CThumbListCore first(&m_host);
        Visit(first);
    }
    ASSERT_TRUE(QFileInfo::exists(CachePath()));
    Touch(CachePath(), -3600);
    const QDateTime written = QFileInfo(CachePath()).lastModified();
    const QByteArray bytes = ReadAll(CachePath());

    CRecordingHost host;
    CThumbListCore second(&host);
    Visit(second);
    EXPECT_EQ(second.GetDecodedCount(), 0);
    EXPECT_EQ(second.GetCachedCount(), 10);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(second.GetItem(i)->IsLoaded());
        EXPECT_FALSE(second.GetItem(i)->HasThumbnail());
        EXPECT_TRUE(second.GetItem(i)->GetThumbObj()->HasImage());
    }
    EXPECT_EQ(QFileInfo(CachePath()).lastModified(), written);
    EXPECT_EQ(ReadAll(CachePath()), bytes);
}

TEST_F(ThumbListCoreTest, ReplacedPictureIsMadeAgainAndTheCacheRewritten) {
    MakePictures(2);
    {
        CThumbListCore first(&m_host);
        Visit(first);
    }
    // p01 replaced by a larger picture with a newer time.
    ASSERT_TRUE(WritePicture(Path("p01.png"), 160, 40, ImageFormat::Png));
    Touch(Path("p01.png"), 60);
    CRecordingHost host;
    CThumbListCore second(&host);
    Visit(second);
    EXPECT_EQ(second.GetDecodedCount(), 1);
    EXPECT_EQ(second.GetCachedCount(), 1);
    const ThumbCacheRead cache = ReadThumbCache(m_folder);
    ASSERT_EQ(cache.status, ThumbCacheRead::Read);
    ASSERT_EQ(cache.objects.size(), 2u);
    for (const auto& obj : cache.objects)
        if (obj->GetFileName() == QLatin1String("p01.png")) {
            EXPECT_EQ(obj->GetImage()->GetWidth(), 85u);
        }
}

TEST_F(ThumbListCoreTest, FilesThatGoAwayOrDoNotDecodeLeaveTheList) {
    MakePictures(2);
    ASSERT_TRUE(WriteAll(Path("bad.tif"), QByteArray(500, 'x')));
    ASSERT_TRUE(WriteAll(Path("notes.txt"), "not listed"));
    CThumbListCore core(&m_host);
    Visit(core);
    ASSERT_EQ(core.GetItemCount(), 2);
    EXPECT_EQ(m_host.removed.size(), 1u);
    EXPECT_EQ(core.GetItem(0)->GetFileName(), QStringLiteral("p00.png"));
    // (Each rescan lists it again and drops it again.)
    ASSERT_TRUE(QFile::remove(Path("bad.tif")));

    // A file deleted after its thumbnail was made goes with the next pass.
    ASSERT_TRUE(QFile::remove(Path("p00.png")));
    core.RefreshKey(0);
    ASSERT_TRUE(WaitUntil([&] { return core.GetItemCount() == 1 && AllLoaded(core); }));
    EXPECT_EQ(core.GetItem(0)->GetFileName(), QStringLiteral("p01.png"));

    // A file that no longer decodes keeps the thumbnail it shows, and the
    // pass ends instead of asking for it again and again.
    ASSERT_TRUE(WriteAll(Path("p01.png"), QByteArray(100, 'y')));
    Touch(Path("p01.png"), 60);
    const int decoded = core.GetDecodedCount();
    core.RefreshKey(0);
    PumpFor(300);
    EXPECT_EQ(core.GetDecodedCount(), decoded + 1);
    ASSERT_EQ(core.GetItemCount(), 1);
    EXPECT_TRUE(core.GetItem(0)->IsLoaded());
    EXPECT_TRUE(core.GetItem(0)->GetThumbObj()->HasImage());
}

TEST_F(ThumbListCoreTest, NoNewJobWhileTheScrollThumbIsDragged) {
    MakePictures(12);
    CThumbListCore core(&m_host);
    core.StartLoader();
    core.LoadFolder(m_folder);
    core.ShowThumbnails();
    core.SuspendLoader();
    PumpFor(300);
    // At most the job already handed over comes back.
    EXPECT_LE(m_host.ready.size(), 1u);
    core.ResumeLoader();
    EXPECT_TRUE(WaitUntil([&] { return AllLoaded(core); }));
    EXPECT_EQ(m_host.ready.size(), 12u);
}

TEST_F(ThumbListCoreTest, GoingAwayWhileDecodingOrWithAResultUnclaimed) {
    ASSERT_TRUE(WritePicture(Path("big1.jpg"), 4000, 3000, ImageFormat::Jpg));
    ASSERT_TRUE(QFile::copy(Path("big1.jpg"), Path("big2.jpg")));
    for (int wait : {0, 5, 300}) {
        SCOPED_TRACE(wait);
        {
            CThumbListCore core(&m_host);
            core.StartLoader();
            core.LoadFolder(m_folder);
            core.ShowThumbnails();
            // Without pumping: the result, if any, waits in the block and a
            // queued hand-back is pending when the core goes.
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
        PumpFor(50);
    }
    QFile::remove(CachePath());
}

TEST_F(ThumbListCoreTest, DamagedCacheIsReportedOnceAndReplaced) {
    MakePictures(3);
    QByteArray bad = ThumbCacheBytes(m_folder, {});
    bad.chop(2);
    bad += QByteArray("\x05\x00\xff\xff\x00\x00\x09\x00CThumbObj", 13) + QByteArray(600, '\x7f');
    ASSERT_TRUE(WriteAll(CachePath(), bad));

    CScriptedMessageBoxes boxes;
    CThumbListCore core(&m_host);
    Visit(core);
    EXPECT_EQ(core.GetDecodedCount(), 3);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(boxes.Last().text.isEmpty());
    const ThumbCacheRead cache = ReadThumbCache(m_folder);
    ASSERT_EQ(cache.status, ThumbCacheRead::Read);
    EXPECT_EQ(cache.objects.size(), 3u);

    // A cache file of another folder, copied along, is ignored silently.
    QByteArray foreign = ThumbCacheBytes(QStringLiteral("/elsewhere/"), {});
    ASSERT_TRUE(WriteAll(CachePath(), foreign));
    CRecordingHost host;
    CThumbListCore again(&host);
    Visit(again);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(again.GetDecodedCount(), 3);
}

TEST_F(ThumbListCoreTest, SortsByNameTypeSizeAndTime) {
    // Sorting reads names and file sizes only: the files need not decode.
    ASSERT_TRUE(WriteAll(Path("b.png"), QByteArray(300, 'b')));
    ASSERT_TRUE(WriteAll(Path("A.jpg"), QByteArray(100, 'a')));
    ASSERT_TRUE(WriteAll(Path("c.bmp"), QByteArray(200, 'c')));
    CThumbListCore core(&m_host);
    core.LoadFolder(m_folder);
    auto order = [&] {
        QStringList out;
        for (int i = 0; i < core.GetItemCount(); ++i) out << core.GetItem(i)->GetFileName();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(order(), QStringLiteral("A.jpg,b.png,c.bmp"));  // names without regard to case
    core.m_bSortByType = true;
    core.Sort(CThumbListCore::kSortName);
    EXPECT_EQ(order(), QStringLiteral("c.bmp,A.jpg,b.png"));
    // A new column starts descending; the same column keeps the direction.
    core.Sort(CThumbListCore::kSortSize);
    EXPECT_EQ(order(), QStringLiteral("b.png,c.bmp,A.jpg"));
    core.m_bAscending = true;
    core.Sort(CThumbListCore::kSortSize);
    EXPECT_EQ(order(), QStringLiteral("A.jpg,c.bmp,b.png"));
}

TEST_F(ThumbListCoreTest, WatcherRefreshesButNotForTheListsOwnCache) {
    MakePictures(4);
    CThumbListCore core(&m_host);
    core.WatchFolder(m_folder);
    Visit(core);
    ASSERT_TRUE(QFileInfo::exists(CachePath()));
    const int scans = m_host.Scans();
    PumpFor(1200);
    EXPECT_EQ(m_host.Scans(), scans);

    // A new file: added at the top (the watcher's refresh keeps the order).
    ASSERT_TRUE(WritePicture(Path("zz.png"), 8, 8, ImageFormat::Png));
    ASSERT_TRUE(WaitUntil([&] { return core.GetItemCount() == 5 && AllLoaded(core); }, 3000));
    EXPECT_EQ(core.GetItem(0)->GetFileName(), QStringLiteral("zz.png"));
    // A deleted one goes.
    ASSERT_TRUE(QFile::remove(Path("p02.png")));
    ASSERT_TRUE(WaitUntil([&] { return core.GetItemCount() == 4; }, 3000));
    for (int i = 0; i < core.GetItemCount(); ++i) EXPECT_NE(core.GetItem(i)->GetFileName(), QStringLiteral("p02.png"));

    // Watching another folder drops this one.
    QTemporaryDir other;
    core.WatchFolder(other.path() + QLatin1Char('/'));
    EXPECT_FALSE(core.Watcher().IsWatching(m_folder));
    EXPECT_EQ(core.Watcher().GetDirectoryCount(), 1);
}

}  // namespace
