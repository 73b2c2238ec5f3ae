// The page view on a 40-page layout of 160 pictures of 12 megapixels:
// time to the first complete frame of the visible pages, time until every
// picture has been rendered (scrolling down one window height whenever the
// visible ones are done), the longest gap between two ticks of a 10 ms timer
// on the user-interface thread while rendering runs, and peak memory.
//
//   bench_layout_render PHOTO_DIR [ZOOM_MODE]      ZOOM_MODE defaults to 3 (Two Pages)
//
// The photos of PHOTO_DIR (*.jpg) are placed in turn, four per page.

#include "bench/benchlayout.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/render/renderworker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace quillane;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PHOTO_DIR [ZOOM_MODE]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int mode = argc > 2 ? std::atoi(argv[2]) : CQuillaneView::ZOOM_TWO_PAGES;

    CQuillaneDoc doc;
    doc.m_nCurrentPage = 1;
    const BenchLayout layout = FillBenchLayout(doc, argv[1]);
    const std::vector<CDrawImage*>& pictures = layout.pictures;
    if (pictures.empty()) return 2;
    const long baseKb = PeakRssKb();

    CQuillaneView view(doc);
    view.SetViewMode(mode);
    view.resize(1280, 1000);
    CPageLayoutWnd& wnd = *view.GetLayoutWnd();

    QElapsedTimer clock;
    qint64 lastTick = -1, longestGap = 0, firstFrameMs = -1, allMs = -1;
    int frames = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick >= 0) longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    auto visibleDone = [&] {
        return !wnd.RenderWorker().IsInFlight() &&
               CRenderWorker::FindRenderCandidate(doc, {wnd.Geometry(), wnd.ClientRect()}) == nullptr;
    };
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!visibleDone()) return;
        if (firstFrameMs < 0) {
            wnd.repaint();  // the first complete frame of the visible pages
            firstFrameMs = clock.elapsed();
        }
        if (std::all_of(pictures.begin(), pictures.end(), [](CDrawImage* p) { return p->m_bRendered != 0; })) {
            allMs = clock.elapsed();
            app.quit();
            return;
        }
        view.ScrollByPages(1, 0);
        wnd.RequestNextRender();
        ++frames;
    });
    clock.start();
    ticker.start(10);
    watcher.start(5);
    view.show();
    QTimer::singleShot(600000, &app, &QApplication::quit);
    app.exec();

    std::printf("layout: %d pages, %zu pictures from %lld photo files, zoom mode %d, window %dx%d, zoom %.3f\n",
                kBenchPages, pictures.size(), (long long)layout.photoFiles, mode, wnd.width(), wnd.height(),
                double(wnd.EffectiveZoom()));
    std::printf("first complete frame of the visible pages: %lld ms\n", (long long)firstFrameMs);
    std::printf("every picture rendered (%d scroll steps): %lld ms\n", frames, (long long)allMs);
    std::printf("longest gap between 10 ms ticks: %lld ms\n", (long long)longestGap);
    std::printf("peak memory: %ld MB (%ld MB before the view)\n", PeakRssKb() / 1024, baseKb / 1024);
    std::printf("RESULT first_ms=%lld all_ms=%lld stall_ms=%lld peak_mb=%ld\n", (long long)firstFrameMs,
                (long long)allMs, (long long)longestGap, PeakRssKb() / 1024);
    return allMs >= 0 ? 0 : 1;
}
