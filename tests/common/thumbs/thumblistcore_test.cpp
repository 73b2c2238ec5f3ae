// The list core with its real loader thread: the load order, the hand-over
// to the list, the cache file across visits, files that go away or do not
// decode, pausing, stopping, and refreshes from the watcher.

#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumbcache.h"
#include "common/thumbs/thumbjobhub.h"
#include "common/thumbs/thumblistmodel.h"
#include "platform/fileio/filenames.h"
#include "platform/image/imageerror.h"
#include "platform/image/ximagebmp.h"

#include "platform/image/imagesave.h"
#include "tests/common/thumbs/thumbtestutil.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/flatjpeg.h"
#include "tests/support/nameoccupants.h"
#include "tests/support/orientationcases.h"
#include "tests/support/otheruser.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QtCore/qtestsupport_core.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>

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
        ASSERT_TRUE(QTest::qWaitFor([&] { return AllLoaded(core) && core.GetLoadedCount() == 0; }));
        QTest::qWait(20);
    }
    // Sets the file's modification time to the nanosecond.
    static void SetTime(const QString& path, int64_t seconds, long nanoseconds) {
        const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
    // Moves the file's modification time by `seconds` from now.
    static void Touch(const QString& path, int seconds) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }

    CScratchDir m_dir;
    QString m_folder;
    CRecordingHost m_host;
};

TEST_F(ThumbListCoreTest, LoadsFromTheFirstVisibleItemForwardThenBackward) {
    MakePictures(30);
    EXPECT_EQ(CThumbListCore::DefaultWorkerCount(), std::max(1, int(std::thread::hardware_concurrency()) - 1));
    // However many workers make them, the thumbnails reach the list in
    // screen order.
    for (int workers : {3, 1}) {
        SCOPED_TRACE(workers);
        QFile::remove(CachePath());
        m_host = CRecordingHost();
        m_host.firstVisible = 20;
        CThumbListCore core(&m_host);
        core.SetWorkerCount(workers);
        Visit(core);
        EXPECT_EQ(core.GetWorkerCount(), workers);

        std::vector<int> want;
        for (int i = 20; i < 30; ++i) want.push_back(i);
        for (int i = 19; i >= 0; --i) want.push_back(i);
        EXPECT_EQ(m_host.ready, want);
    }
    m_host = CRecordingHost();
    CThumbListCore core(&m_host);
    Visit(core);
    ASSERT_EQ(core.GetItemCount(), 30);
    for (int i = 0; i < 30; ++i) {
        const CThumbObj* obj = core.GetItem(i)->GetThumbObj();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->GetPath(), core.GetItem(i)->GetFullPath());
        EXPECT_EQ(obj->GetFileName(), QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(obj->HasImage());
    }
    EXPECT_EQ(core.GetCachedCount(), 30);
    EXPECT_TRUE(m_host.statusTexts.contains(QStringLiteral("Loading [3/30] Images...")));
    EXPECT_EQ(m_host.statusTexts.last(), QStringLiteral("Total:[30] Selected:[0]"));
    // The pass ended with a new cache file holding every thumbnail.
    const ThumbCacheRead cache = ReadThumbCache(m_folder);
    ASSERT_EQ(cache.status, ThumbCacheRead::Read);
    EXPECT_EQ(cache.objects.size(), 30u);
}

// Names that are not valid UTF-8 (a card written elsewhere): listed, made
// from the file they name, kept in the cache and found again by it.
TEST_F(ThumbListCoreTest, NamesThatAreNotValidUtf8AreListedAndMade) {
    const QByteArray raw[] = {QByteArray("caf\xe9.png"), QByteArray("\xff\xfe\xc3(.png")};
    for (const QByteArray& name : raw) {
        ASSERT_TRUE(WritePicture(Path("tmp.png"), 16, 12, ImageFormat::Png));
        ASSERT_EQ(
            ::rename(QFile::encodeName(Path("tmp.png")).constData(), (QFile::encodeName(m_folder) + name).constData()),
            0);
    }
    for (int visit = 0; visit < 2; ++visit) {  // made, then from the cache
        SCOPED_TRACE(visit);
        m_host = CRecordingHost();
        CThumbListCore core(&m_host);
        Visit(core);
        ASSERT_EQ(core.GetItemCount(), 2);
        QList<QByteArray> seen;
        for (int i = 0; i < 2; ++i) {
            const CThumbListItem* item = core.GetItem(i);
            EXPECT_TRUE(item->GetThumbObj()->HasImage());
            seen << fileio::EncodeName(item->GetFullPath());
        }
        std::sort(seen.begin(), seen.end());
        QList<QByteArray> want = {QFile::encodeName(m_folder) + raw[0], QFile::encodeName(m_folder) + raw[1]};
        std::sort(want.begin(), want.end());
        EXPECT_EQ(seen, want);
        if (visit == 1) {
            EXPECT_EQ(core.GetCachedCount(), 2);  // found again by the cache
        }
    }
}

// Two lists of one folder at once (the browser and the Add Images dialog):
// each picture is decoded once, whichever list's worker takes it first; the
// other list copies it, from its items or from the job in progress. A third
// list that comes after both gets everything from them, and a list going
// away leaves what it made to a list still waiting. No job is left behind.
TEST_F(ThumbListCoreTest, TwoListsOfOneFolderMakeEachThumbnailOnce) {
    MakePictures(24, 64, 48);
    CRecordingHost hostB;
    CThumbListCore a(&m_host), b(&hostB);
    for (CThumbListCore* core : {&a, &b}) {
        core->SetWorkerCount(3);
        core->StartLoader();
        core->LoadFolder(m_folder);
        core->ShowThumbnails();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return AllLoaded(a) && AllLoaded(b); }));
    EXPECT_EQ(a.GetDecodedCount() + b.GetDecodedCount(), 24);
    for (const CThumbListCore* core : {&a, &b}) {
        EXPECT_EQ(core->GetDecodedCount() + core->GetSharedCount() + core->GetCachedCount(), 24);
        for (int i = 0; i < 24; ++i) EXPECT_TRUE(core->GetItem(i)->GetThumbObj()->HasImage());
    }
    {
        CRecordingHost hostC;
        CThumbListCore c(&hostC);
        c.m_bCaching = false;  // not even the cache file a finished pass wrote
        Visit(c);
        EXPECT_EQ(c.GetDecodedCount(), 0);
        EXPECT_EQ(c.GetSharedCount(), 24);
    }

    // A list whose loader never ran gets the thumbnails of one going away.
    QFile::remove(CachePath());
    auto leaving = std::make_unique<CThumbListCore>(&m_host);
    leaving->m_bCaching = false;
    Visit(*leaving);
    CRecordingHost hostD;
    CThumbListCore waiting(&hostD);
    waiting.m_bCaching = false;
    waiting.LoadFolder(m_folder);
    leaving->StopLoader();
    leaving->LeaveThumbnailsToOtherLists();
    leaving.reset();
    EXPECT_TRUE(AllLoaded(waiting));
    EXPECT_EQ(waiting.GetSharedCount(), 24);
    a.StopLoader();
    b.StopLoader();
    EXPECT_EQ(CThumbJobHub::Instance().EntryCount(), 0u);
}

// "Loading [n/total]" never passes its total: not when the folder changes
// in the middle of a pass (the count starts again), nor when items leave.
TEST_F(ThumbListCoreTest, TheLoadingCountNeverPassesItsTotal) {
    MakePictures(12, 64, 48);
    QTemporaryDir small;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(WritePicture(small.filePath(QStringLiteral("s%1.png").arg(i)), 16, 12, ImageFormat::Png));
    // Another folder once the first thumbnails are in, mid-pass.
    struct CSwitchingHost : CRecordingHost {
        std::function<void()> onFirst;
        void ThumbnailReady(int index) override {
            CRecordingHost::ThumbnailReady(index);
            if (onFirst) std::exchange(onFirst, nullptr)();
        }
    } host;
    CThumbListCore core(&host);
    core.SetWorkerCount(1);
    host.onFirst = [&] {
        QMetaObject::invokeMethod(
            &core, [&] { core.LoadFolder(small.path()); }, Qt::QueuedConnection);
    };
    core.StartLoader();
    core.LoadFolder(m_folder);
    core.ShowThumbnails();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return core.GetFolder().startsWith(small.path()) && AllLoaded(core) && core.GetLoadedCount() == 0; }));
    ASSERT_EQ(core.GetItemCount(), 4);
    ASSERT_FALSE(host.statusTexts.filter(QStringLiteral("/12]")).isEmpty());
    const QRegularExpression count(QStringLiteral("^Loading \\[(\\d+)/(\\d+)\\]"));
    for (const QString& text : host.statusTexts) {
        const QRegularExpressionMatch m = count.match(text);
        if (m.hasMatch()) {
            EXPECT_LE(m.captured(1).toInt(), m.captured(2).toInt()) << text.toStdString();
        }
    }
}

TEST_F(ThumbListCoreTest, NothingIsMadeBeforeThumbnailsAreShown) {
    MakePictures(3);
    CThumbListCore core(&m_host);
    core.StartLoader();
    core.LoadFolder(m_folder);
    QTest::qWait(200);
    EXPECT_EQ(core.GetItemCount(), 3);
    EXPECT_EQ(core.GetDecodedCount(), 0);
    EXPECT_TRUE(core.ShowThumbnails());
    EXPECT_FALSE(core.ShowThumbnails());
    EXPECT_TRUE(QTest::qWaitFor([&] { return AllLoaded(core); }));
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

// A window drawn at two device pixels per unit, on a folder made fresh and
// on one read from the cache file: every thumbnail is shown as it is first
// (the cache file's bytes stay what ratio 1 writes) and the status says done
// when they are in; only then do the items in view get copies made at
// twice the box, which count in no status. Items scrolled away lose theirs,
// the new ones in view get theirs, and a new ratio makes them again. At
// ratio 1 no copy is made.
TEST_F(ThumbListCoreTest, ItemsInViewGetSharpCopiesAfterTheThumbnails) {
    MakePictures(6, 300, 200);  // thumbnails of 85 x 56
    // What reaches the list: the item, whether it showed a sharp copy, and
    // the status texts said by then.
    struct Arrival {
        int index;
        bool sharp;
        qsizetype texts;
    };
    class CArrivalHost : public CRecordingHost {
    public:
        CThumbListCore* core = nullptr;
        std::vector<Arrival> arrivals;
        void ThumbnailReady(int index) override {
            CRecordingHost::ThumbnailReady(index);
            arrivals.push_back(
                {index, core->GetItem(index)->GetThumbObj()->GetSharpImage() != nullptr, statusTexts.size()});
        }
    };
    auto sharpWidths = [](const CThumbListCore& core) {
        std::vector<int> widths;
        for (int i = 0; i < core.GetItemCount(); ++i) {
            const CxImage* sharp = core.GetItem(i)->GetThumbObj()->GetSharpImage();
            widths.push_back(sharp ? int(sharp->GetWidth()) : 0);
        }
        return widths;
    };
    const QString done = QStringLiteral("Total:[6] Selected:[0]");
    QByteArray bytes;  // the cache file as ratio 1 writes it
    for (const bool cached : {false, true}) {
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << (cached ? "cached" : "fresh") << " folder, ratio " << ratio);
            if (!cached && ratio > 1) {
                ASSERT_TRUE(QFile::remove(CachePath()));
            }
            CArrivalHost host;
            host.lastVisible = 2;
            CThumbListCore core(&host);
            host.core = &core;
            // One worker: its queue is short, and a copy asked for too soon
            // would overtake the thumbnails still to come.
            core.SetWorkerCount(1);
            core.SetDrawRatio(ratio);
            Visit(core);
            EXPECT_EQ(cached ? core.GetCachedCount() : core.GetDecodedCount(), 6);
            const std::vector<int> inView = ratio > 1 ? std::vector<int>{170, 170, 170, 0, 0, 0} : std::vector(6, 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return sharpWidths(core) == inView; }));
            QTest::qWait(20);
            if (bytes.isEmpty()) bytes = ReadAll(CachePath());
            EXPECT_EQ(ReadAll(CachePath()), bytes);
            EXPECT_EQ(core.GetSharpMadeCount(), ratio > 1 ? 3 : 0);

            // Each thumbnail first as it is, then (in view) its sharp copy,
            // after the status said done and said nothing else since.
            ASSERT_EQ(host.arrivals.size(), ratio > 1 ? 9u : 6u);
            std::vector<int> shown, sharpened;
            for (const Arrival& a : host.arrivals) {
                (a.sharp ? sharpened : shown).push_back(a.index);
                if (a.sharp) {
                    EXPECT_EQ(host.statusTexts.at(a.texts - 1), done);
                }
            }
            EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5}));
            std::sort(sharpened.begin(), sharpened.end());
            EXPECT_EQ(sharpened, ratio > 1 ? (std::vector<int>{0, 1, 2}) : std::vector<int>());
            EXPECT_EQ(host.statusTexts.last(), done);
            for (const Arrival& a : host.arrivals)
                if (a.sharp) {
                    EXPECT_EQ(host.statusTexts.size(), a.texts);
                }

            // Scrolled on by three: the copies follow the view.
            host.firstVisible = 3;
            host.lastVisible = 5;
            core.VisibleItemsChanged();
            if (ratio > 1) {
                EXPECT_EQ(sharpWidths(core), (std::vector<int>{0, 0, 0, 0, 0, 0}));
            }
            const std::vector<int> scrolled = ratio > 1 ? std::vector<int>{0, 0, 0, 170, 170, 170} : std::vector(6, 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return sharpWidths(core) == scrolled; }));
            if (ratio == 1) {
                QTest::qWait(20);
                EXPECT_EQ(core.GetSharpMadeCount(), 0);
                continue;
            }
            // Another screen: made again at its ratio.
            core.SetDrawRatio(3.0);
            EXPECT_EQ(sharpWidths(core), (std::vector<int>{0, 0, 0, 0, 0, 0}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return sharpWidths(core) == std::vector<int>{0, 0, 0, 255, 255, 255}; }));
            EXPECT_EQ(core.GetSharpMadeCount(), 9);
            EXPECT_EQ(ReadAll(CachePath()), bytes);
        }
    }
}

// A cache file from a program that left camera photos on their side: those
// thumbnails are made anew, upright, and the rewritten cache serves after.
TEST_F(ThumbListCoreTest, SidewaysCameraPhotosOfAnOlderCacheAreMadeAgain) {
    ASSERT_TRUE(orientation::WritePhoto(Path("cam.jpg"), 6));
    ASSERT_TRUE(orientation::WritePhoto(Path("flat.jpg"), 1));
    {
        CThumbObj cam(Path("cam.jpg")), flat(Path("flat.jpg"));
        for (CThumbObj* obj : {&cam, &flat}) {
            auto image = std::make_unique<CxImageBMP>();
            image->Copy(orientation::StoredPicture());  // as stored: 64 x 32
            obj->SetImage(std::move(image));
        }
        ASSERT_EQ(WriteThumbCache(m_folder, {&cam, &flat}), ThumbCacheWrite::Written);
    }
    CThumbListCore core(&m_host);
    Visit(core);
    EXPECT_EQ(core.GetDecodedCount(), 1);
    EXPECT_EQ(core.GetCachedCount(), 1);
    for (int i = 0; i < core.GetItemCount(); ++i) {
        const CThumbObj* obj = core.GetItem(i)->GetThumbObj();
        if (obj->GetFileName() == QLatin1String("cam.jpg"))
            orientation::ExpectUpright(*obj->GetImage(), orientation::Cases()[5]);
    }
    CRecordingHost host;
    CThumbListCore again(&host);
    Visit(again);
    EXPECT_EQ(again.GetDecodedCount(), 0);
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

TEST_F(ThumbListCoreTest, FileSavedAgainWithinTheSameSecondIsMadeAgain) {
    // Every time here falls in one second, S.
    const int64_t S = QDateTime::currentSecsSinceEpoch() - 1000;
    MakePictures(2);
    SetTime(Path("p00.png"), S, 100000000);
    SetTime(Path("p01.png"), S, 100000000);
    CThumbListCore core(&m_host);
    Visit(core);
    ASSERT_EQ(core.GetItem(1)->GetThumbObj()->GetImage()->GetWidth(), 16u);

    // Within the running list: another picture in the same second, of
    // another size, and then one of the same size.
    ASSERT_TRUE(WritePicture(Path("p01.png"), 30, 10, ImageFormat::Png));
    SetTime(Path("p01.png"), S, 300000000);
    core.RefreshKey(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return AllLoaded(core) && core.GetLoadedCount() == 0; }));
    EXPECT_EQ(core.GetItem(1)->GetThumbObj()->GetImage()->GetWidth(), 30u);
    ASSERT_TRUE(WritePicture(Path("p01.png"), 10, 30, ImageFormat::Png));
    SetTime(Path("p01.png"), S, 400000000);
    core.RefreshKey(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return AllLoaded(core) && core.GetLoadedCount() == 0; }));
    EXPECT_EQ(core.GetItem(1)->GetThumbObj()->GetImage()->GetWidth(), 10u);
    EXPECT_EQ(core.GetDecodedCount(), 4);

    // In the cache file: written within S, and the picture saved again
    // after it in the same second while no list looked.
    SetTime(CachePath(), S, 500000000);
    ASSERT_TRUE(WritePicture(Path("p01.png"), 20, 20, ImageFormat::Png));
    SetTime(Path("p01.png"), S, 700000000);
    core.Clear();  // its thumbnails would be copied: this is about the cache file
    CRecordingHost host;
    CThumbListCore again(&host);
    Visit(again);
    EXPECT_EQ(again.GetDecodedCount(), 1);
    EXPECT_EQ(again.GetCachedCount(), 1);  // p00, saved before the cache file
    EXPECT_EQ(again.GetItem(1)->GetThumbObj()->GetImage()->GetWidth(), 20u);
    // The cache file now holds the new thumbnail.
    const ThumbCacheRead cache = ReadThumbCache(m_folder);
    ASSERT_EQ(cache.status, ThumbCacheRead::Read);
    ASSERT_EQ(cache.objects.size(), 2u);
    EXPECT_EQ(cache.objects[1]->GetImage()->GetWidth(), 20u);
}

TEST_F(ThumbListCoreTest, BurstOfChangesStillWritesTheCache) {
    MakePictures(4);
    CThumbListCore core(&m_host);
    core.WatchFolder(m_folder);
    Visit(core);
    ASSERT_TRUE(QFile::remove(CachePath()));
    // New files, then more refreshes before the pass they started is over
    // (each finds nothing new of its own).
    for (const char* name : {"n1.png", "n2.png", "n3.png"})
        ASSERT_TRUE(WritePicture(Path(name), 12, 12, ImageFormat::Png));
    core.RefreshKey(CThumbFolderWatcher::kRefreshRepeatCount);
    core.RefreshKey(CThumbFolderWatcher::kRefreshRepeatCount);
    core.RefreshKey(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return AllLoaded(core) && core.GetLoadedCount() == 0; }));
    QTest::qWait(20);
    const ThumbCacheRead cache = ReadThumbCache(m_folder);
    ASSERT_EQ(cache.status, ThumbCacheRead::Read);
    EXPECT_EQ(cache.objects.size(), 7u);
}

TEST_F(ThumbListCoreTest, FilesThatGoAwayOrDoNotDecodeLeaveTheList) {
    MakePictures(2);
    ASSERT_TRUE(WriteAll(Path("bad.tif"), QByteArray(500, 'x')));
    ASSERT_TRUE(WriteAll(Path("notes.txt"), "not listed"));
    CThumbListCore core(&m_host);
    Visit(core);
    // A picture's name that holds no picture stays, with the reason.
    ASSERT_EQ(core.GetItemCount(), 3);
    EXPECT_TRUE(m_host.removed.empty());
    EXPECT_EQ(core.GetItem(0)->GetFileName(), QStringLiteral("bad.tif"));
    EXPECT_FALSE(core.GetItem(0)->GetThumbObj()->GetFailure().isEmpty());
    ASSERT_TRUE(QFile::remove(Path("bad.tif")));
    core.RefreshKey(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.GetItemCount() == 2 && AllLoaded(core); }));
    EXPECT_EQ(core.GetItem(0)->GetFileName(), QStringLiteral("p00.png"));

    // A file deleted after its thumbnail was made goes with the next pass.
    ASSERT_TRUE(QFile::remove(Path("p00.png")));
    core.RefreshKey(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.GetItemCount() == 1 && AllLoaded(core); }));
    EXPECT_EQ(core.GetItem(0)->GetFileName(), QStringLiteral("p01.png"));

    // A file that no longer decodes keeps the thumbnail it shows, and the
    // pass ends instead of asking for it again and again.
    ASSERT_TRUE(WriteAll(Path("p01.png"), QByteArray(100, 'y')));
    Touch(Path("p01.png"), 60);
    const int decoded = core.GetDecodedCount();
    core.RefreshKey(0);
    QTest::qWait(300);
    EXPECT_EQ(core.GetDecodedCount(), decoded + 1);
    ASSERT_EQ(core.GetItemCount(), 1);
    EXPECT_TRUE(core.GetItem(0)->IsLoaded());
    EXPECT_TRUE(core.GetItem(0)->GetThumbObj()->HasImage());
}

// Panoramas and large scans around the memory limit (512 MB: 178.9 million
// pixels at 24 bits) get their thumbnails like any photo, decoded at an
// eighth of their size. A picture that cannot be read at any size for the
// memory it takes is listed all the same, with the reason as its tooltip,
// as a file under a picture's name that holds no picture is.
TEST_F(ThumbListCoreTest, LargePicturesAreListedWithAThumbnailOrTheReason) {
    MakePictures(1);
    const char* large[] = {"pano178.jpg", "pano180.jpg", "scan201.jpg"};
    ASSERT_TRUE(WriteFlatJpeg(Path(large[0]), 16400, 10850));
    ASSERT_TRUE(WriteFlatJpeg(Path(large[1]), 16400, 11000));
    ASSERT_TRUE(WriteFlatJpeg(Path(large[2]), 16400, 12300));
    ASSERT_TRUE(WriteAll(Path("bad.tif"), QByteArray(500, 'x')));
    CThumbListCore core(&m_host);
    auto rowOf = [&](const char* name) {
        for (int i = 0; i < core.GetItemCount(); ++i)
            if (core.GetItem(i)->GetFileName() == QLatin1String(name)) return i;
        return -1;
    };
    Visit(core);
    ASSERT_EQ(core.GetItemCount(), 5);
    for (const char* name : large) {
        SCOPED_TRACE(name);
        ASSERT_GE(rowOf(name), 0);
        const CThumbListItem* item = core.GetItem(rowOf(name));
        ASSERT_TRUE(item->GetThumbObj()->HasImage());
        EXPECT_EQ(item->GetThumbObj()->GetImage()->GetOrignWidth(), 16400u);
        EXPECT_LE(item->GetThumbObj()->GetImage()->GetWidth(), 85u);
    }
    EXPECT_EQ(m_host.statusTexts.last(), QStringLiteral("Total:[5] Selected:[0]"));

    // An interlaced PNG is decoded whole (its rows come in passes over the
    // whole picture); under a lower limit this one takes too much, and the
    // reason says it is interlaced.
    CxImage interlaced;
    ASSERT_TRUE(interlaced.Create(800, 600, 24));
    interlaced.SetPngInterlaced(true);
    ASSERT_TRUE(ximage::SaveFormat(interlaced, Path("wide.tmp"), ImageFormat::Png));
    struct Limit {
        uint64_t bytes = CxImage::GetMaxBytes();
        Limit() { CxImage::SetMaxDimensions(30000, 30000, 1u << 20); }
        ~Limit() { CxImage::SetMaxDimensions(30000, 30000, bytes); }
    } limit;
    ASSERT_TRUE(QFile::rename(Path("wide.tmp"), Path("wide.png")));
    core.RefreshKey(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.GetItemCount() == 6 && AllLoaded(core); }));
    QTest::qWait(50);
    ASSERT_EQ(core.GetItemCount(), 6);
    const int row = rowOf("wide.png");
    ASSERT_GE(row, 0);
    const CThumbObj* refused = core.GetItem(row)->GetThumbObj();
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(refused->HasImage());
    EXPECT_EQ(refused->GetFailure(), ImageErrorForUser(CxImageError::OverMemoryInterlaced));
    // Every list's tooltip says why.
    CThumbListModel model(core);
    model.Sync();
    model.SetItemTexts([](CThumbListItem&) { return CThumbListModel::ItemTexts{}; });
    const QString tip = model.data(model.index(row), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.startsWith(Path("wide.png"))) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(refused->GetFailure())) << tip.toStdString();
    // Not asked for again: the pass is over.
    const int decoded = core.GetDecodedCount();
    QTest::qWait(100);
    EXPECT_EQ(core.GetDecodedCount(), decoded);
    EXPECT_EQ(core.GetLoadedCount(), 0);
}

// A picture whose header promises more decoding work than a thumbnail is
// worth (a one-bit scan of 12000 x 10000: every pixel is read) is made
// after every other one, however early it lies in the list.
TEST_F(ThumbListCoreTest, HeavyPicturesAreMadeLast) {
    MakePictures(3);
    ASSERT_TRUE(WriteAll(Path("a_scan.png"), PngHead(12000, 10000)));
    CThumbListCore core(&m_host);
    core.SetWorkerCount(1);
    Visit(core);
    ASSERT_EQ(core.GetItemCount(), 4);
    ASSERT_EQ(core.GetItem(0)->GetFileName(), QStringLiteral("a_scan.png"));
    EXPECT_EQ(m_host.ready, (std::vector<int>{1, 2, 3, 0}));
    // Made all the same: listed with the reason it gives no picture.
    EXPECT_TRUE(core.GetItem(0)->IsLoaded());
    EXPECT_FALSE(core.GetItem(0)->GetThumbObj()->GetFailure().isEmpty());
    EXPECT_EQ(m_host.statusTexts.last(), QStringLiteral("Total:[4] Selected:[0]"));
}

// A file with a picture's extension that gives no picture (damaged, cut
// off, empty, another kind of file under the name, or one that cannot be
// opened) stays in the list with the reason in the user's words, in every
// list's tooltip; the cache file stores no thumbnail for it, and the next
// visit lists it again with its reason.
TEST_F(ThumbListCoreTest, PicturesThatCannotBeReadAreListedWithTheReason) {
    MakePictures(1);
    ASSERT_TRUE(WritePicture(Path("whole.jpg"), 64, 48, ImageFormat::Jpg));
    const QByteArray jpeg = ReadAll(Path("whole.jpg"));
    ASSERT_TRUE(QFile::remove(Path("whole.jpg")));
    const QString notAPicture = ImageErrorForUser(CxImageError::NotAPicture);
    const QString cutOff = ImageErrorForUser(CxImageError::CutOff);
    const struct {
        const char* name;
        QByteArray bytes;
        QString reason;  // the start of it
    } cases[] = {
        {"cut.jpg", jpeg.left(jpeg.size() / 3), cutOff},
        {"head.jpg", jpeg.left(20), cutOff},
        {"text.png", "just some notes, not a picture\n", notAPicture},
        {"empty.jpg", {}, QStringLiteral("The file is empty.")},
    };
    for (const auto& c : cases) ASSERT_TRUE(WriteAll(Path(c.name), c.bytes));
    // One cut off below its first rows shows them, marked: the tooltip says
    // it is cut off, and the cache file stores no thumbnail for it either.
    ASSERT_TRUE(WritePicture(Path("tall.tmp"), 256, 192, ImageFormat::Jpg));
    const QByteArray tall = ReadAll(Path("tall.tmp"));
    ASSERT_TRUE(QFile::remove(Path("tall.tmp")));
    ASSERT_TRUE(WriteAll(Path("part.jpg"), tall.left(tall.size() * 2 / 3)));
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        CThumbListCore core(&m_host);
        Visit(core);
        CThumbListModel model(core);
        model.Sync();
        model.SetItemTexts([](CThumbListItem&) { return CThumbListModel::ItemTexts{}; });
        EXPECT_EQ(core.GetItemCount(), 2 + int(std::size(cases)));
        for (int i = 0; i < core.GetItemCount(); ++i) {
            if (core.GetItem(i)->GetFileName() != QLatin1String("part.jpg")) continue;
            const CThumbObj* part = core.GetItem(i)->GetThumbObj();
            EXPECT_TRUE(part->HasImage());
            EXPECT_EQ(part->GetWarning(), DecodeWarningForUser(CxDecodeWarning::CutOff));
            EXPECT_EQ(model.data(model.index(i), Qt::ToolTipRole).toString(),
                      Path("part.jpg") + QLatin1Char('\n') + part->GetWarning());
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            int row = -1;
            for (int i = 0; i < core.GetItemCount(); ++i)
                if (core.GetItem(i)->GetFileName() == QLatin1String(c.name)) row = i;
            ASSERT_GE(row, 0);
            const CThumbObj* obj = core.GetItem(row)->GetThumbObj();
            EXPECT_TRUE(core.GetItem(row)->IsLoaded());
            EXPECT_FALSE(obj->HasImage());
            const QString why = obj->GetFailure();
            EXPECT_TRUE(why.startsWith(c.reason)) << why.toStdString();
            const QString tip = model.data(model.index(row), Qt::ToolTipRole).toString();
            EXPECT_EQ(tip, Path(c.name) + QLatin1Char('\n') + why);
        }
        const ThumbCacheRead cache = ReadThumbCache(m_folder);
        ASSERT_EQ(cache.status, ThumbCacheRead::Read);
        ASSERT_EQ(cache.objects.size(), 1u);
        EXPECT_EQ(cache.objects[0]->GetFileName(), QStringLiteral("p00.png"));
    }
    // A file its user may not read (root reads any, so another user makes
    // the thumbnail) gives the system's reason.
    if (!testuser::CanSwitchUsers()) return;
    ASSERT_TRUE(WritePicture(Path("locked.jpg"), 8, 8, ImageFormat::Jpg));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("locked.jpg")).constData(), 0), 0);
    EXPECT_EQ(testuser::RunAs(2001, 2001, 022,
                              [&] {
                                  CThumbObj obj(Path("locked.jpg"));
                                  if (!obj.MakeThumbnail() || obj.HasImage()) return 1;
                                  return obj.GetFailure() ==
                                                 QStringLiteral("The file cannot be read: you may not read it.")
                                             ? 0
                                             : 2;
                              }),
              0);
}

TEST_F(ThumbListCoreTest, NoNewJobWhileTheScrollThumbIsDragged) {
    MakePictures(12);
    CThumbListCore core(&m_host);
    core.SetWorkerCount(2);
    core.StartLoader();
    core.LoadFolder(m_folder);
    core.ShowThumbnails();
    core.SuspendLoader();
    QTest::qWait(300);
    // Only jobs queued before the drag come back: the workers may already
    // have begun or even finished each of them before the suspend (small
    // pictures decode in a moment), the others are withdrawn. Nothing new
    // is queued while the thumb is held.
    const size_t back = m_host.ready.size();
    EXPECT_LE(back, size_t(core.GetQueueLimit()));
    QTest::qWait(300);
    EXPECT_EQ(m_host.ready.size(), back);
    core.ResumeLoader();
    EXPECT_TRUE(QTest::qWaitFor([&] { return AllLoaded(core); }));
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
        QTest::qWait(50);
    }
    QFile::remove(CachePath());
}

// A cache that cannot be written for lack of room names its file and the
// reason; the thumbnails are there all the same.
TEST_F(ThumbListCoreTest, ACacheThatCannotBeWrittenIsNamedWithTheReason) {
    MakePictures(3);
    CScriptedMessageBoxes boxes;
    {
        ScopedFileSizeLimit limit(64);  // the pictures are there already
        ASSERT_TRUE(limit.Active());
        CThumbListCore core(&m_host);
        Visit(core);
        EXPECT_EQ(core.GetDecodedCount(), 3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.Count() > 0; }));
    }
    EXPECT_EQ(boxes.Last().text,
              QStringLiteral("The thumbnail cache \"%1\" cannot be written: %2").arg(CachePath(), FileTooLargeText()));
    EXPECT_FALSE(QFileInfo::exists(CachePath()));
}

// A folder from an archive with a link under the cache's name: browsing it
// (Quillane's browser, Ombrevane's folder tree) never writes through the
// link; the cache is kept only where a plain file of the user, or nothing,
// is under its name, and a refusal is said once in the status pane.
TEST_F(ThumbListCoreTest, BrowsingNeverWritesTheCacheThroughALink) {
    for (const NameOccupant kind : kNameOccupants) {
        SCOPED_TRACE(NameOccupantName(kind));
        CScratchDir dir;
        ASSERT_TRUE(dir.isValid());
        m_folder = dir.path() + QStringLiteral("/photos/");
        ASSERT_TRUE(QDir().mkpath(m_folder));
        MakePictures(2);
        const CNameOccupant occupant(kind, CachePath(), dir.path() + QStringLiteral("/victim"));
        if (occupant.Skipped()) continue;
        ASSERT_TRUE(occupant.Built());
        CScriptedMessageBoxes boxes;
        CRecordingHost host;
        {
            CThumbListCore core(&host);
            Visit(core);
            EXPECT_EQ(core.GetDecodedCount(), 2);
        }
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_TRUE(occupant.OutsideUntouched());
        const QStringList said = host.statusTexts.filter(QStringLiteral("neither read nor written"));
        if (occupant.MayBeReplaced()) {
            EXPECT_TRUE(said.isEmpty());
            EXPECT_EQ(ReadThumbCache(m_folder).objects.size(), 2u);
        } else {
            EXPECT_TRUE(occupant.NameUnchanged());
            ASSERT_EQ(said.size(), 1) << host.statusTexts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(said.front().startsWith(QStringLiteral("The thumbnail cache \"%1\"").arg(CachePath())));
        }
    }
}

// The cache file is written as a stream and holds what ThumbCacheBytes
// gives; a reader that keeps some thumbnails only still checks every one.
TEST_F(ThumbListCoreTest, CacheReadersKeepWhatTheyAskForAndCheckEverything) {
    MakePictures(3);
    {
        CThumbListCore first(&m_host);
        Visit(first);
    }
    const ThumbCacheRead all = ReadThumbCache(m_folder);
    ASSERT_EQ(all.objects.size(), 3u);
    std::vector<const CThumbObj*> objects;
    for (const auto& obj : all.objects) objects.push_back(obj.get());
    const QByteArray bytes = ReadAll(CachePath());
    EXPECT_EQ(bytes, ThumbCacheBytes(m_folder, objects));
    const QString kept = all.objects[1]->GetFileName();
    const auto keep = [&kept](const QString& name) { return name == kept; };
    const ThumbCacheRead some = ReadThumbCache(m_folder, keep);
    ASSERT_EQ(some.status, ThumbCacheRead::Read);
    ASSERT_EQ(some.objects.size(), 1u);
    EXPECT_EQ(some.objects[0]->GetFileName(), kept);
    // The last thumbnail cut short, though not kept: the file is damaged.
    const ThumbCacheRead cut = ParseThumbCache(bytes.chopped(41), &m_folder, keep);
    EXPECT_EQ(cut.status, ThumbCacheRead::Error);
    EXPECT_TRUE(cut.objects.empty());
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
    core.Clear();  // its thumbnails would be copied: this is about the cache file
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
    QTest::qWait(1200);
    EXPECT_EQ(m_host.Scans(), scans);

    // New, changed and touched files keep the list in its order.
    auto order = [&] {
        QStringList out;
        for (int i = 0; i < core.GetItemCount(); ++i) out << core.GetItem(i)->GetFileName();
        return out.join(QLatin1Char(','));
    };
    ASSERT_TRUE(WritePicture(Path("p015.png"), 8, 8, ImageFormat::Png));
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.GetItemCount() == 5 && AllLoaded(core); }, 3000));
    EXPECT_EQ(order(), QStringLiteral("p00.png,p01.png,p015.png,p02.png,p03.png"));
    ASSERT_TRUE(WritePicture(Path("p00.png"), 9, 9, ImageFormat::Png));
    Touch(Path("p01.png"), 120);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return core.GetItem(0)->GetThumbObj()->GetImage()->GetWidth() == 9 && AllLoaded(core); }, 3000));
    EXPECT_EQ(order(), QStringLiteral("p00.png,p01.png,p015.png,p02.png,p03.png"));
    // A deleted one goes.
    ASSERT_TRUE(QFile::remove(Path("p02.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.GetItemCount() == 4; }, 3000));
    for (int i = 0; i < core.GetItemCount(); ++i) EXPECT_NE(core.GetItem(i)->GetFileName(), QStringLiteral("p02.png"));

    // Watching another folder drops this one.
    CScratchDir other;
    core.WatchFolder(other.path() + QLatin1Char('/'));
    EXPECT_FALSE(core.Watcher().IsWatching(m_folder));
    EXPECT_EQ(core.Watcher().GetDirectoryCount(), 1);
}

}  // namespace

TEST_F(ThumbListCoreTest, InsertedItemsOfAnotherFolderGetThumbnailsOfTheirOwn) {
    // A list of picked files from any folder (the Add Images dialog's
    // chosen list): no folder of its own, no cache file.
    MakePictures(2);
    CThumbListCore core(&m_host);
    core.m_bCaching = false;
    core.StartLoader();
    core.ShowThumbnails();
    core.InsertItem(0, std::make_unique<CThumbListItem>(Path("p01.png")));
    core.InsertItem(7, std::make_unique<CThumbListItem>(Path("p00.png")));  // past the end: appended
    core.InsertItem(0, std::make_unique<CThumbListItem>(Path("p01.png")));  // the same file again
    core.InsertItem(1, nullptr);                                            // nothing to insert
    ASSERT_EQ(core.GetItemCount(), 3);
    EXPECT_EQ(core.GetItem(2)->GetFullPath(), Path("p00.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return AllLoaded(core); }));
    EXPECT_NE(core.GetItem(0)->GetThumbObj(), core.GetItem(1)->GetThumbObj());
    // Removing one row leaves the other's thumbnail whole.
    core.DeleteItem(0);
    EXPECT_TRUE(core.GetItem(0)->GetThumbObj()->HasImage());
    EXPECT_FALSE(QFileInfo::exists(CachePath()));
}
