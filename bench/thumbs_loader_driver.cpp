// Times the thumbnail browser's loader on a folder of photos, in process,
// the way the list runs it (its pool of workers, one per core but one):
//
//   bench_thumbs_loader DIR [SCREEN]
//   bench_thumbs_loader --first DIR      the first visit only, quietly (for
//                                        timing the whole process)
//   bench_thumbs_loader --cached DIR [ROUNDS]
//                                        visits of the cached folder at
//                                        drawing ratios 1 and 2, alternated
//                                        (ROUNDS each, default 7): medians
//
// First visit (no cache file): time until the first SCREEN thumbnails
// (default 30, a screenful) reached the list, until every thumbnail did,
// and until the pass ended with the cache file written. Second visit (a new
// list on the same folder): every thumbnail from the cache file. Then the
// peak resident memory of the process, and the pixels the thumbnails hold
// (stored and sharp copies). QL_DRAW_RATIO=2 runs the loader for a window
// drawn at two device pixels per unit: the SCREEN first items are the ones
// in view, which get sharp copies once every thumbnail is in; the time
// their last copy arrived is reported too. bench/thumbs_loader.sh generates
// the photos and times vipsthumbnail beside it.

#include "common/thumbs/thumbcache.h"
#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblisthost.h"
#include "platform/image/ximage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

class CTimingHost : public IThumbListHost {
public:
    QElapsedTimer clock;
    int screen = 30;
    int ready = 0;
    int sharp = 0;
    std::vector<char> seen;  // items that got their thumbnail
    qint64 firstScreenMs = -1;
    qint64 lastReadyMs = -1;
    qint64 settledMs = -1;
    qint64 lastSharpMs = -1;

    int FirstVisibleItem() override { return 0; }
    int LastVisibleItem() override { return screen - 1; }
    int SelectedCount() override { return 0; }
    void ItemsChanged() override {}
    void ItemRemoved(int) override {}
    void ThumbnailReady(int index) override {
        // The first report of an item is its thumbnail, a later one its
        // sharp copy.
        if (size_t(index) >= seen.size()) seen.resize(size_t(index) + 1);
        if (seen[size_t(index)]) {
            ++sharp;
            lastSharpMs = clock.elapsed();
            return;
        }
        seen[size_t(index)] = 1;
        ++ready;
        lastReadyMs = clock.elapsed();
        if (ready == screen) firstScreenMs = lastReadyMs;
    }
    void SetStatusText(const QString& text) override {
        if (text.startsWith(QLatin1String("Total:["))) settledMs = clock.elapsed();
    }
};

struct Visit {
    int items = 0;
    int decoded = 0;
    int cached = 0;
    int sharp = 0;
    qint64 firstScreenMs = -1;
    qint64 allMs = -1;
    qint64 passMs = -1;
    qint64 settledMs = -1;   // the status said done
    qint64 sharpMs = -1;     // the last sharp copy of the items in view arrived
    qint64 storedBytes = 0;  // pixel bytes of the stored thumbnails
    qint64 sharpBytes = 0;   // and of the sharp copies
};

bool PassOver(const CThumbListCore& core) {
    if (core.GetLoadedCount() != 0 || !core.GetScanComplete()) return false;
    for (int i = 0; i < core.GetItemCount(); ++i)
        if (!core.GetItem(i)->IsLoaded()) return false;
    return true;
}

// Sleeps until an event comes, at most `ms`, and handles what came: the
// times measured are the loader's, not a loop spinning beside it.
void WaitForEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.processEvents(QEventLoop::WaitForMoreEvents);
}

qint64 PixelBytes(const CxImage* image) { return image ? qint64(image->GetEffWidth()) * image->GetHeight() : 0; }

Visit RunVisit(const QString& folder, int screen, double ratio) {
    CTimingHost host;
    host.screen = screen;
    CThumbListCore core(&host);
    core.SetDrawRatio(ratio);
    core.StartLoader();
    host.clock.start();
    core.LoadFolder(folder);
    core.ShowThumbnails();
    while (!PassOver(core)) WaitForEvents(5);
    Visit v;
    v.passMs = host.clock.elapsed();
    // The sharp copies of the items in view (none at ratio 1).
    const int inView = ratio > 1.0 ? std::min(screen, core.GetItemCount()) : 0;
    QElapsedTimer wait;
    wait.start();
    while (host.sharp < inView && wait.elapsed() < 20000) WaitForEvents(5);
    v.items = core.GetItemCount();
    v.decoded = core.GetDecodedCount();
    v.cached = core.GetCachedCount();
    v.sharp = host.sharp;
    v.firstScreenMs = host.firstScreenMs;
    v.allMs = host.lastReadyMs;
    v.settledMs = host.settledMs;
    v.sharpMs = host.lastSharpMs;
    for (int i = 0; i < core.GetItemCount(); ++i) {
        const CThumbObj* obj = core.GetItem(i)->GetThumbObj();
        v.storedBytes += PixelBytes(obj->GetImage());
        v.sharpBytes += PixelBytes(obj->GetSharpImage());
    }
    return v;
}

void Print(const char* title, const Visit& v, int screen) {
    std::printf("%s: %d items (%d decoded, %d from the cache file)\n", title, v.items, v.decoded, v.cached);
    if (v.firstScreenMs >= 0) std::printf("  first %d thumbnails   %8lld ms\n", screen, (long long)v.firstScreenMs);
    std::printf("  all thumbnails        %8lld ms  (%.3f ms per item)\n", (long long)v.allMs,
                v.items ? double(v.allMs) / v.items : 0.0);
    std::printf("  status settled        %8lld ms\n", (long long)v.settledMs);
    std::printf("  pass over             %8lld ms\n", (long long)v.passMs);
    if (v.sharp) std::printf("  %d sharp copies       %8lld ms\n", v.sharp, (long long)v.sharpMs);
    std::printf("  thumbnail pixels      %8lld KiB stored, %lld KiB sharp\n", (long long)v.storedBytes / 1024,
                (long long)v.sharpBytes / 1024);
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? T() : values[values.size() / 2];
}

// Visits of the cached folder at ratios 1 and 2, in alternating order
// (another load on the machine hits both alike); the medians.
int RunCached(const QString& folder, int rounds) {
    const int screen = 30;
    const Visit made = RunVisit(folder, screen, 1.0);
    if (made.items == 0) return 1;
    std::printf("%d workers, %d items, cached folder, %d rounds\n", CThumbListCore::DefaultWorkerCount(), made.items,
                rounds);
    std::vector<Visit> visits[2];
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
            const int which = (r + k) % 2;
            visits[which].push_back(RunVisit(folder, screen, which ? 2.0 : 1.0));
            if (qEnvironmentVariableIsSet("QL_BENCH_VERBOSE"))
                std::printf("  ratio %d: %lld %lld %lld\n", which + 1, (long long)visits[which].back().firstScreenMs,
                            (long long)visits[which].back().settledMs, (long long)visits[which].back().sharpMs);
        }
    bool ok = true;
    for (int which = 0; which < 2; ++which) {
        std::vector<qint64> first, settled, sharp, stored, sharpBytes;
        for (const Visit& v : visits[which]) {
            ok = ok && v.decoded == 0;
            first.push_back(v.firstScreenMs);
            settled.push_back(v.settledMs);
            sharp.push_back(v.sharpMs);
            stored.push_back(v.storedBytes);
            sharpBytes.push_back(v.sharpBytes);
        }
        std::printf("ratio %d: first screen %lld ms, status settled %lld ms", which + 1, (long long)Median(first),
                    (long long)Median(settled));
        if (which) std::printf(", %d sharp copies in %lld ms", screen, (long long)Median(sharp));
        std::printf(", pixels %lld KiB stored + %lld KiB sharp\n", (long long)Median(stored) / 1024,
                    (long long)Median(sharpBytes) / 1024);
    }
    QFile::remove(folder + kThumbCacheFileName);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool firstOnly = argc == 3 && std::strcmp(argv[1], "--first") == 0;
    const bool cached = argc >= 3 && std::strcmp(argv[1], "--cached") == 0;
    if (argc < 2 || argc > (cached ? 4 : 3)) {
        std::fprintf(stderr, "usage: bench_thumbs_loader DIR [SCREEN] | --first DIR | --cached DIR [ROUNDS]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[firstOnly || cached ? 2 : 1])).absolutePath() +
                           QLatin1Char('/');
    // A list never finishes a scan of a folder that is not there: the
    // visits would wait for it forever.
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "bench_thumbs_loader: %s: no such folder\n", argv[firstOnly || cached ? 2 : 1]);
        return 2;
    }
    const int screen = argc == 3 && !firstOnly && !cached ? std::max(1, atoi(argv[2])) : 30;
    const double ratio = std::max(
        1.0, qEnvironmentVariableIsSet("QL_DRAW_RATIO") ? qEnvironmentVariable("QL_DRAW_RATIO").toDouble() : 1.0);
    QFile::remove(folder + kThumbCacheFileName);
    if (cached) return RunCached(folder, argc == 4 ? std::max(1, atoi(argv[3])) : 7);
    if (firstOnly) {
        const Visit v = RunVisit(folder, screen, ratio);
        QFile::remove(folder + kThumbCacheFileName);
        return v.items > 0 && v.decoded == v.items ? 0 : 1;
    }
    std::printf("%d workers, drawing ratio %g\n", CThumbListCore::DefaultWorkerCount(), ratio);

    const Visit first = RunVisit(folder, screen, ratio);
    Print("first visit", first, screen);
    const qint64 cacheBytes = QFile(folder + kThumbCacheFileName).size();
    std::printf("  cache file            %8lld bytes\n", (long long)cacheBytes);
    const Visit second = RunVisit(folder, screen, ratio);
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
