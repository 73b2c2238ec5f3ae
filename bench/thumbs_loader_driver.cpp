// Times the thumbnail browser's loader on a folder of photos, in process,
// the way the list runs it (its pool of workers, one per core but one):
//
//   bench_thumbs_loader DIR [SCREEN]
//   bench_thumbs_loader --first DIR      the first visit only, quietly (for
//                                        timing the whole process)
//
// First visit (no cache file): time until the first SCREEN thumbnails
// (default 30, a screenful) reached the list, until every thumbnail did,
// and until the pass ended with the cache file written. Second visit (a new
// list on the same folder): every thumbnail from the cache file. Then the
// peak resident memory of the process. bench/thumbs_loader.sh generates the
// photos and times vipsthumbnail beside it.

#include "common/thumbs/thumbcache.h"
#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblisthost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/resource.h>

namespace {

class CTimingHost : public IThumbListHost {
public:
    QElapsedTimer clock;
    int screen = 30;
    int ready = 0;
    qint64 firstScreenMs = -1;
    qint64 lastReadyMs = -1;

    int FirstVisibleItem() override { return 0; }
    int SelectedCount() override { return 0; }
    void ItemsChanged() override {}
    void ItemRemoved(int) override {}
    void ThumbnailReady(int) override {
        ++ready;
        lastReadyMs = clock.elapsed();
        if (ready == screen) firstScreenMs = lastReadyMs;
    }
    void SetStatusText(const QString&) override {}
};

struct Visit {
    int items = 0;
    int decoded = 0;
    int cached = 0;
    qint64 firstScreenMs = -1;
    qint64 allMs = -1;
    qint64 passMs = -1;
};

bool PassOver(const CThumbListCore& core) {
    if (core.GetLoadedCount() != 0 || !core.GetScanComplete()) return false;
    for (int i = 0; i < core.GetItemCount(); ++i)
        if (!core.GetItem(i)->IsLoaded()) return false;
    return true;
}

Visit RunVisit(const QString& folder, int screen) {
    CTimingHost host;
    host.screen = screen;
    CThumbListCore core(&host);
    core.StartLoader();
    host.clock.start();
    core.LoadFolder(folder);
    core.ShowThumbnails();
    while (!PassOver(core)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    Visit v;
    v.passMs = host.clock.elapsed();
    v.items = core.GetItemCount();
    v.decoded = core.GetDecodedCount();
    v.cached = core.GetCachedCount();
    v.firstScreenMs = host.firstScreenMs;
    v.allMs = host.lastReadyMs;
    return v;
}

void Print(const char* title, const Visit& v, int screen) {
    std::printf("%s: %d items (%d decoded, %d from the cache file)\n", title, v.items, v.decoded, v.cached);
    if (v.firstScreenMs >= 0) std::printf("  first %d thumbnails   %8lld ms\n", screen, (long long)v.firstScreenMs);
    std::printf("  all thumbnails        %8lld ms  (%.3f ms per item)\n", (long long)v.allMs,
                v.items ? double(v.allMs) / v.items : 0.0);
    std::printf("  pass over             %8lld ms\n", (long long)v.passMs);
}

}  // namespace

int main(int argc, char** argv) {
    const bool firstOnly = argc == 3 && std::strcmp(argv[1], "--first") == 0;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_thumbs_loader DIR [SCREEN] | --first DIR\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[firstOnly ? 2 : 1])).absolutePath() + QLatin1Char('/');
    const int screen = argc == 3 && !firstOnly ? std::max(1, atoi(argv[2])) : 30;
    QFile::remove(folder + kThumbCacheFileName);
    if (firstOnly) {
        const Visit v = RunVisit(folder, screen);
        QFile::remove(folder + kThumbCacheFileName);
        return v.items > 0 && v.decoded == v.items ? 0 : 1;
    }
    std::printf("%d workers\n", CThumbListCore::DefaultWorkerCount());

    const Visit first = RunVisit(folder, screen);
    Print("first visit", first, screen);
    const qint64 cacheBytes = QFile(folder + kThumbCacheFileName).size();
    std::printf("  cache file            %8lld bytes\n", (long long)cacheBytes);
    const Visit second = RunVisit(folder, screen);
    Print("second visit", second, screen);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory             %8ld KiB\n", usage.ru_maxrss);
    // For the script.
    std::printf("RESULT first_screen_ms=%lld all_ms=%lld second_all_ms=%lld peak_kib=%ld\n",
                (long long)first.firstScreenMs, (long long)first.allMs, (long long)second.allMs, usage.ru_maxrss);
    QFile::remove(folder + kThumbCacheFileName);
    return first.items > 0 && second.decoded == 0 ? 0 : 1;
}
