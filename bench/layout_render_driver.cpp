// The page view on a layout of four 12-megapixel pictures a page: time to
// the first complete frame of the visible pages, time until every picture
// has been rendered (scrolling down one window height as soon as the visible
// ones are done, as a reader does, without waiting for the renders below the
// window), the CPU time that took, the longest gap between two ticks
// of a 10 ms timer on the user-interface thread while rendering runs, and
// peak memory.
//
//   bench_layout_render PHOTO_DIR [ZOOM_MODE [PAGES [EDITS [WORKERS]]]]
//   bench_layout_render --save PHOTO_DIR PAGES EDITS LAYOUT.qlx
//
// ZOOM_MODE defaults to 3 (Two Pages; 1 is Fit Page), PAGES to 40, WORKERS
// to the renderer's own count (one per usable processor but one). EDITS is
// what every picture carries: none, rotate90 (the records a camera's
// Orientation 6 gives: a marker and a quarter turn right) or sharpen3 (one
// Sharpen record of three passes). With sharpen3 the layout is first saved
// (--save, a process of its own, so that the timed one's peak memory is
// its own) and the timed run reopens it, as a user reopens their work.
//
// The photos of PHOTO_DIR (*.jpg) are placed in turn, four per page.

#include "bench/benchlayout.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/render/renderpool.h"
#include "quillane/render/renderworker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace quillane;

namespace {

ImageEditOpList EditsNamed(const char* name, bool* ok) {
    *ok = true;
    if (std::strcmp(name, "none") == 0) return {};
    if (std::strcmp(name, "rotate90") == 0)
        return {std::make_shared<ImageEditOp>(ImageEditOp::OpNone),
                std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, ImageEditOp::kTurnRight)};
    if (std::strcmp(name, "sharpen3") == 0) return {std::make_shared<ImageEditOp>(ImageEditOp::OpSharpen, 3)};
    *ok = false;
    return {};
}

std::vector<CDrawImage*> Pictures(CQuillaneDoc& doc) {
    std::vector<CDrawImage*> pictures;
    for (const auto& obj : doc.GetObjects())
        if (auto* p = dynamic_cast<CDrawImage*>(obj.get())) pictures.push_back(p);
    return pictures;
}

// Builds the layout with its edits and saves it, every picture rendered at
// the page's own resolution first (what a saved layout stores), on a pool.
int SaveLayout(const char* folder, int pages, const ImageEditOpList& edits, const QString& out) {
    UndoManager undo;
    g_pUndoManager = &undo;
    CQuillaneDoc doc;
    // A layout as the program starts one: its default page layouts and all.
    doc.OnNewDocument();
    doc.m_nCurrentPage = 1;
    if (FillBenchLayout(doc, folder, pages).pictures.empty()) return 2;
    // Every page has its page layout, as pages added in the program do.
    for (int page = int(doc.PageLayouts().size()) + 1; page <= pages; ++page) {
        doc.PageLayouts().push_back(CPageLayout::CreateDefault());
        doc.PageLayouts().back()->m_nPage = page;
    }
    std::vector<CDrawImage*> pictures = Pictures(doc);
    std::vector<CDrawImage::RenderInputs> jobs;
    for (CDrawImage* p : pictures) {
        p->m_editOps.clear();
        for (const ImageEditOpPtr& op : edits) p->m_editOps.push_back(std::make_shared<ImageEditOp>(*op));
        const CRect target = p->RenderTargetAt(1.0f);
        jobs.push_back(p->TakeRenderInputs(nullptr, target));
    }
    CRenderPool pool(std::move(jobs));
    for (size_t i = 0; i < pictures.size(); ++i) pictures[i]->InstallRendering(pool.Take(i));
    const bool saved = doc.OnSaveDocument(out);
    g_pUndoManager = nullptr;
    if (!saved) std::fprintf(stderr, "cannot save %s\n", qPrintable(out));
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 6 && std::strcmp(argv[1], "--save") == 0) {
        QGuiApplication app(argc, argv);
        bool ok = false;
        const ImageEditOpList edits = EditsNamed(argv[4], &ok);
        if (!ok) return 2;
        return SaveLayout(argv[2], std::max(1, std::atoi(argv[3])), edits, QString::fromLocal8Bit(argv[5]));
    }
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s PHOTO_DIR [ZOOM_MODE [PAGES [EDITS [WORKERS]]]]\n"
                     "       %s --save PHOTO_DIR PAGES EDITS LAYOUT.qlx\n",
                     argv[0], argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const int mode = argc > 2 ? std::atoi(argv[2]) : CQuillaneView::ZOOM_TWO_PAGES;
    const int pages = argc > 3 ? std::max(1, std::atoi(argv[3])) : kBenchPages;
    const char* editsName = argc > 4 ? argv[4] : "none";
    const int workers = argc > 5 ? std::atoi(argv[5]) : 0;
    bool known = false;
    const ImageEditOpList edits = EditsNamed(editsName, &known);
    if (!known) {
        std::fprintf(stderr, "unknown edits %s (none, rotate90, sharpen3)\n", editsName);
        return 2;
    }
    CRenderWorker::SetDefaultWorkerCount(workers);

    UndoManager undo;
    g_pUndoManager = &undo;
    CQuillaneDoc doc;
    doc.m_nCurrentPage = 1;
    const bool reopen = std::strcmp(editsName, "sharpen3") == 0;
    qint64 photoFiles = 0;
    if (reopen) {
        // Saved by a run of its own (--save); the timed run only opens it.
        const QString layout =
            QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("bench-%1-%2.qlx").arg(editsName).arg(pages));
        if (!QFileInfo::exists(layout)) {
            std::fprintf(stderr, "no saved layout %s: run bench/layout_render.sh\n", qPrintable(layout));
            return 2;
        }
        if (!doc.OnOpenDocument(layout)) return 1;
        photoFiles = QDir(QString::fromLocal8Bit(argv[1])).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    } else {
        const BenchLayout layout = FillBenchLayout(doc, argv[1], pages);
        photoFiles = layout.photoFiles;
        for (CDrawImage* p : layout.pictures)
            for (const ImageEditOpPtr& op : edits) p->m_editOps.push_back(std::make_shared<ImageEditOp>(*op));
    }
    const std::vector<CDrawImage*> pictures = Pictures(doc);
    if (pictures.empty()) return 2;
    const long baseKb = PeakRssKb();
    const long baseCpu = CpuMs();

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
        return CRenderWorker::FindRenderCandidate(doc, {wnd.Geometry(), wnd.ClientRect()}) == nullptr;
    };
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!visibleDone()) return;
        // The first frame counts once the renderer has nothing left in
        // flight; after it the reader scrolls on as soon as the window's
        // pictures show, whatever the workers still render below it.
        if (firstFrameMs < 0 && wnd.RenderWorker().IsInFlight()) return;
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
    const long cpuMs = CpuMs() - baseCpu;
    g_pUndoManager = nullptr;

    std::printf("layout: %d pages, %zu pictures from %lld photo files, edits %s%s, zoom mode %d, window %dx%d, "
                "zoom %.3f, %d render workers\n",
                pages, pictures.size(), (long long)photoFiles, editsName, reopen ? " (reopened)" : "", mode,
                wnd.width(), wnd.height(), double(wnd.EffectiveZoom()), wnd.RenderWorker().WorkerCount());
    std::printf("first complete frame of the visible pages: %lld ms\n", (long long)firstFrameMs);
    std::printf("every picture rendered (%d scroll steps): %lld ms, %ld ms of CPU\n", frames, (long long)allMs, cpuMs);
    std::printf("longest gap between 10 ms ticks: %lld ms\n", (long long)longestGap);
    std::printf("peak memory: %ld MB (%ld MB before the view)\n", PeakRssKb() / 1024, baseKb / 1024);
    std::printf("RESULT first_ms=%lld all_ms=%lld cpu_ms=%ld stall_ms=%lld peak_mb=%ld\n", (long long)firstFrameMs,
                (long long)allMs, cpuMs, (long long)longestGap, PeakRssKb() / 1024);
    return allMs >= 0 ? 0 : 1;
}
