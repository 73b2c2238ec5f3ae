// The background renderer with real worker threads: which pictures it
// renders in which order, what a completion does, that pausing and stopping
// wait for the renders in progress, and that a pool of workers renders what
// one worker renders and drops what scrolled away before a worker took it.
#include "quillane/render/renderworker.h"

#include "platform/image/imagesave.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"
#include "platform/image/ximagebmp.h"
#include "platform/sync/cpus.h"
#include "quillane/document/commands/addobjectscommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"
#include "quillane/document/undo/undomanager.h"
#include "tests/support/fakedocumentview.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/pictures.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using namespace quillane;

namespace {

// The user-interface side of the tests: the worker's notifications are
// counted, and the test thread plays the window's completion handler.
class Harness {
public:
    // One worker unless told: the order of renders and their count are
    // then those of the requests.
    explicit Harness(CRenderWorker::RenderFn render = {}, int workers = 1)
        : worker([this] { Notified(); }, std::move(render), workers) {}

    void Notified() {
        {
            std::lock_guard lock(m_mutex);
            ++m_pending;
        }
        m_cv.notify_all();
    }
    // Waits for one notification (false after a long time: the chain
    // stalled, which is a failure, not a timing measure).
    bool WaitNotification() {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_pending > 0; })) return false;
        --m_pending;
        return true;
    }
    // Runs completions until the chain runs dry; returns the repainted
    // rectangles.
    std::vector<CRect> Drain(CQuillaneDoc& doc, const CRenderView& view, bool* resized = nullptr) {
        std::vector<CRect> repainted;
        bool noResize = false;
        while (worker.IsInFlight()) {
            if (!WaitNotification()) {
                ADD_FAILURE() << "the render chain stalled";
                break;
            }
            if (auto r = worker.OnRenderDone(&doc, view, resized ? resized : &noResize)) repainted.push_back(*r);
        }
        return repainted;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_pending = 0;

public:
    // After what it notifies: members go in reverse order, so the worker
    // is stopped and joined while the mutex and the condition still exist.
    CRenderWorker worker;
};

// A render function whose first render blocks until the test opens its
// gate, and then renders as the worker does.
struct Gate {
    std::promise<void> started;
    std::promise<void> open;
    std::shared_future<void> openFuture = open.get_future().share();
    std::atomic<int> renders{0};

    CRenderWorker::RenderFn Fn() {
        return [this](const CDrawImage::RenderInputs& in) {
            if (renders++ == 0) {
                started.set_value();
                openFuture.wait();
            }
            return CPictureRenderer::Render(in);
        };
    }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_doc.m_nPageCount = 3;
        m_doc.m_nPagesPerRow = 1;
        m_doc.m_fPageWidth = 800;
        m_doc.m_fPageHeight = 1000;
        m_doc.m_nVScroll = 0;
        m_doc.m_fHOffset = 0;
    }

    QString PictureFile(const char* name, COLORREF colour) {
        QString path = m_dir.filePath(QString::fromLatin1(name));
        CxImageBMP img;
        EXPECT_TRUE(Fill24(img, 64, 48, [colour](int, int) { return colour; }));
        EXPECT_TRUE(ximage::SaveFormat(img, path, ImageFormat::Png));
        return path;
    }

    CDrawImage* AddPicture(int page, CRect rc, const QString& path) { return AddFilePicture(m_doc, page, rc, path); }

    // The window: 0.5 zoom, 600 x 700 client; pages are 400 x 500 with gaps
    // of 10, so pages 1 and 2 are visible at the top.
    CRenderView View() const {
        CRenderView v;
        v.geometry = CPageGeometry::FromDocument(m_doc, 0.5f);
        v.client = CRect(0, 0, 600, 700);
        return v;
    }

    QTemporaryDir m_dir;
    CQuillaneDoc m_doc;
};

// The window's pictures first, by page and object order; then those of the
// next window height below it, then of the one above it; nothing further.
TEST_F(RenderTest, VisiblePagesFirstInObjectOrderThenTheNextWindowHeight) {
    // One file per picture: the renders are told apart by their path.
    auto file = [this](const char* name) { return PictureFile(name, RGB(200, 30, 30)); };
    CDrawImage* p3 = AddPicture(3, CRect(100, 100, 300, 300), file("p3.png"));
    CDrawImage* p2 = AddPicture(2, CRect(100, 100, 300, 300), file("p2.png"));
    CDrawImage* p1a = AddPicture(1, CRect(400, 100, 700, 400), file("p1a.png"));
    CDrawImage* p1b = AddPicture(1, CRect(100, 100, 300, 300), file("p1b.png"));
    // Page 2 is visible from y 510; this one starts at 510 + 450 = 960,
    // below the window (700 high) but within the next window height.
    CDrawImage* p2low = AddPicture(2, CRect(100, 900, 300, 990), file("p2low.png"));
    // Page 3 starts at 1030; this one at 1030 + 450 = 1480, past 1400.
    CDrawImage* p3low = AddPicture(3, CRect(100, 900, 300, 990), file("p3low.png"));

    std::mutex m;
    std::vector<QString> order;  // the paths, in the order rendered
    Harness h([&](const CDrawImage::RenderInputs& in) {
        {
            std::lock_guard lock(m);
            order.push_back(in.path);
        }
        return CPictureRenderer::Render(in);
    });
    h.worker.Start();
    const CRenderView view = View();
    h.worker.RequestNextRender(&m_doc, view);
    EXPECT_TRUE(h.worker.IsInFlight());
    const std::vector<CRect> repainted = h.Drain(m_doc, view);

    EXPECT_EQ(order,
              (std::vector<QString>{p1a->m_strPath, p1b->m_strPath, p2->m_strPath, p2low->m_strPath, p3->m_strPath}));
    EXPECT_TRUE(p1a->m_bRendered && p1b->m_bRendered && p2->m_bRendered && p2low->m_bRendered && p3->m_bRendered);
    EXPECT_FALSE(p3low->m_bRendered);
    // Pictures on the visible pages are placed in the window (page 3 is not
    // visible yet).
    ASSERT_EQ(repainted.size(), 4u);
    // Completion places the picture in the window: page 1 at (10, 10).
    EXPECT_EQ(repainted[0], CRect(210, 60, 360, 210));
    EXPECT_EQ(p1a->m_rcWindow, repainted[0]);
    // Rendered at the shown size (crop fit covers the 150 x 150 target).
    {
        CRenderLock lock(g_renderMutex);
        ASSERT_TRUE(p1a->m_pImage);
        EXPECT_GE(int(p1a->m_pImage->GetHeight()), 150);
        EXPECT_LE(int(p1a->m_pImage->GetHeight()), 152);
    }
    EXPECT_FALSE(h.worker.IsInFlight());

    // Scrolling down finds the window's pictures done and renders the low
    // picture of page 3, now within the next window height.
    m_doc.m_nVScroll = 500;
    const CRenderView scrolled = View();
    EXPECT_EQ(CRenderWorker::FindRenderCandidate(m_doc, scrolled), nullptr);
    h.worker.RequestNextRender(&m_doc, scrolled);
    h.Drain(m_doc, scrolled);
    EXPECT_TRUE(p3low->m_bRendered);
    EXPECT_EQ(order.size(), 6u);
    EXPECT_EQ(order.back(), p3low->m_strPath);

    // Further down, the pictures of the window height above that gave their
    // pixels back are rendered again (page 2's, from 560), those above it
    // are not (page 1's end at 210).
    p2->m_bRendered = p1a->m_bRendered = 0;
    m_doc.m_nVScroll = 1100;
    const CRenderView further = View();
    h.worker.RequestNextRender(&m_doc, further);
    h.Drain(m_doc, further);
    EXPECT_TRUE(p2->m_bRendered);
    EXPECT_FALSE(p1a->m_bRendered);
    EXPECT_EQ(order.size(), 7u);
    EXPECT_EQ(order.back(), p2->m_strPath);
    h.worker.Stop();
}

TEST_F(RenderTest, JobTargetLeavesOutTheCaptionAndScales) {
    CDrawImage* p = AddPicture(1, CRect(100, 100, 300, 500), QStringLiteral("x.JPG"));
    p->m_bHasCaption = 1;
    p->m_fCaptionHeight = 5.0f;
    CRenderWorker worker(nullptr);
    CRenderJob job;
    ASSERT_TRUE(worker.GetNextRenderJob(&m_doc, View(), &job));
    EXPECT_EQ(job.picture, p);
    // trunc(500 - 19.685) = 480, then halved.
    EXPECT_EQ(job.target, CRect(50, 50, 150, 240));

    // Nothing while paused (no thread runs: the pause returns at once), and
    // nothing once rendered.
    worker.Pause();
    EXPECT_FALSE(worker.GetNextRenderJob(&m_doc, View(), &job));
    EXPECT_EQ(job.picture, nullptr);
    worker.Resume();
    p->m_bRendered = 1;
    EXPECT_FALSE(worker.GetNextRenderJob(&m_doc, View(), &job));
    EXPECT_FALSE(worker.GetNextRenderJob(nullptr, View(), &job));
}

// On a scaled screen a picture is rendered in the screen's pixels, so that
// it shows sharp, and drawn over the same area as at 1:1; a picture smaller
// than its place is not enlarged for the screen either.
TEST_F(RenderTest, ScaledScreensGetPicturesInTheirOwnPixels) {
    auto drawnArea = [](CDrawImage& p) {
        QImage canvas(1000, 1000, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            p.Draw(&painter, nullptr, CRect(0, 0, 800, 1000));
        }
        QRect box;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
        return box;
    };
    const struct {
        int w, h, fit;
        unsigned at1, at2;  // rendered widths for the window's pixels and for a screen of ratio 2
    } cases[] = {{800, 600, FIT_CROP, 200, 400}, {800, 600, FIT_SHRINK, 200, 400}, {64, 48, FIT_SHRINK, 64, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w * 10 + c.fit);
        const QString path = m_dir.filePath(QStringLiteral("p%1-%2.png").arg(c.w).arg(c.fit));
        CxImageBMP img;
        ASSERT_TRUE(Fill24(img, c.w, c.h, [](int, int) { return RGB(200, 30, 30); }));
        ASSERT_TRUE(ximage::SaveFormat(img, path, ImageFormat::Png));
        m_doc.DeleteContents();
        CDrawImage* p = AddPicture(1, CRect(100, 100, 500, 400), path);
        p->m_nFitMode = p->m_nChosenFitMode = c.fit;
        QRect area[2];
        for (int i = 0; i < 2; ++i) {
            Harness h;
            h.worker.Start();
            CRenderView view = View();
            view.pixelRatio = i == 0 ? 1.0f : 2.0f;
            p->m_bRendered = 0;
            h.worker.RequestNextRender(&m_doc, view);
            h.Drain(m_doc, view);
            h.worker.Stop();
            EXPECT_TRUE(p->m_bRendered);
            ASSERT_TRUE(p->m_pImage);
            EXPECT_EQ(p->m_pImage->GetWidth(), i == 0 ? c.at1 : c.at2);
            area[i] = drawnArea(*p);
        }
        EXPECT_FALSE(area[0].isEmpty());
        EXPECT_EQ(area[1], area[0]);
    }
}

TEST_F(RenderTest, ResizeDuringARenderMakesItCountAsStale) {
    CDrawImage* p = AddPicture(1, CRect(100, 100, 300, 300), PictureFile("b.png", RGB(0, 0, 200)));
    Harness h;
    h.worker.Start();
    const CRenderView view = View();
    bool resized = true;
    h.worker.RequestNextRender(&m_doc, view);
    // The stale render leaves the flag 0, so the chain renders it again and
    // only that second render counts.
    const std::vector<CRect> repainted = h.Drain(m_doc, view, &resized);
    EXPECT_FALSE(resized);
    EXPECT_EQ(repainted.size(), 2u);
    EXPECT_TRUE(p->m_bRendered);
}

TEST_F(RenderTest, PauseWaitsForTheRenderInProgressThenTheDocumentCanBeCleared) {
    AddPicture(1, CRect(100, 100, 300, 300), QStringLiteral("unused.png"));
    AddPicture(1, CRect(400, 100, 700, 400), QStringLiteral("unused.png"));
    Gate gate;
    Harness h(gate.Fn());
    h.worker.Start();
    const CRenderView view = View();
    h.worker.RequestNextRender(&m_doc, view);
    gate.started.get_future().wait();

    std::atomic<bool> paused{false};
    std::thread pauser([&] {
        h.worker.Pause();
        paused = true;
    });
    // While the picture is being rendered the pause does not return.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(paused.load());
    gate.open.set_value();
    pauser.join();
    EXPECT_TRUE(paused.load());

    // What New and Open do once the pause has returned.
    m_doc.ClearContents();
    ASSERT_TRUE(h.WaitNotification());
    // The completion of the render that was in progress finds nothing to
    // finish and schedules nothing while paused.
    EXPECT_EQ(h.worker.OnRenderDone(&m_doc, view, nullptr), std::nullopt);

    // After resume the thread's empty pass restarts the chain, which finds
    // nothing in the cleared document.
    h.worker.Resume();
    ASSERT_TRUE(h.WaitNotification());
    EXPECT_EQ(h.worker.OnRenderDone(&m_doc, view, nullptr), std::nullopt);
    EXPECT_FALSE(h.worker.IsInFlight());
    EXPECT_EQ(gate.renders.load(), 1);
    h.worker.Stop();
}

// The renderer works from its own copy of a picture's inputs: undoing the
// addition of a picture and making a new change (which frees the undone
// picture) while that picture is being rendered touches nothing freed (the
// sanitizer build checks), and an edit made while its picture is being
// rendered is not overwritten by the stale rendering, which is dropped and
// rendered again from the edited inputs.
TEST_F(RenderTest, UndoAndEditsDuringARenderAreNeitherTouchedNorOverwritten) {
    UndoManager manager;
    CFakeDocumentView view;
    CQuillaneDoc doc;
    doc.m_nPageCount = 1;
    doc.m_nPagesPerRow = 1;
    doc.m_fPageWidth = 800;
    doc.m_fPageHeight = 1000;
    g_pUndoManager = &manager;
    doc.SetView(&view);
    manager.Register(&doc, 100, &CQuillaneDoc::OnUndoNotify);
    view.m_window.m_bAutoArrange = false;
    CRenderView renderView;
    renderView.geometry = CPageGeometry::FromDocument(doc, 0.5f);
    renderView.client = CRect(0, 0, 600, 700);
    const QString file = PictureFile("landscape.png", RGB(20, 160, 40));  // 64 x 48
    auto add = [&](CRect rc) {
        std::vector<std::unique_ptr<CDrawObj>> objs;
        objs.push_back(MakeFilePicture(1, rc, file));
        auto* cmd = new CAddObjectsCommand(&doc, &view.m_window, std::move(objs));
        cmd->Do();  // the history owns it from here
        return static_cast<CDrawImage*>(cmd->GetNewObjects().front());
    };

    CDrawImage* p = nullptr;
    {
        add(CRect(100, 100, 300, 300));
        Gate gate;
        Harness h(gate.Fn());
        h.worker.Start();
        h.worker.RequestNextRender(&doc, renderView);
        gate.started.get_future().wait();
        manager.Undo(&doc, 1);
        // The new change drops the undone addition and frees its picture
        // while it is being rendered.
        p = add(CRect(400, 100, 600, 300));
        gate.open.set_value();
        const std::vector<CRect> repainted = h.Drain(doc, renderView);
        ASSERT_EQ(repainted.size(), 1u);
        EXPECT_TRUE(p->m_bRendered);
        EXPECT_EQ(gate.renders.load(), 2);
        h.worker.Stop();
    }
    {
        p->m_bRendered = 0;
        Gate gate;
        Harness h(gate.Fn());
        h.worker.Start();
        h.worker.RequestNextRender(&doc, renderView);
        gate.started.get_future().wait();
        // A quarter turn recorded while the landscape picture is rendered.
        {
            CRenderLock lock(g_renderMutex);
            p->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, ImageEditOp::kTurnRight));
            p->m_bRendered = 0;
        }
        gate.open.set_value();
        h.Drain(doc, renderView);
        EXPECT_EQ(gate.renders.load(), 2);
        EXPECT_TRUE(p->m_bRendered);
        CRenderLock lock(g_renderMutex);
        ASSERT_TRUE(p->m_pImage && p->m_pImage->IsValid());
        // Crop to fit of the turned picture covers the 100 x 100 target.
        EXPECT_EQ(p->m_pImage->GetWidth(), 100u);
        EXPECT_GT(p->m_pImage->GetHeight(), 100u);
    }
    doc.SetView(nullptr);
    g_pUndoManager = nullptr;
}

TEST_F(RenderTest, PauseAndStopWithoutRenderOrThreadReturnAtOnce) {
    CRenderWorker idle(nullptr);
    idle.Pause();  // no thread: must not wait
    idle.Resume();
    idle.Stop();
    EXPECT_FALSE(idle.IsRunning());

    Harness h;
    h.worker.Start();
    h.worker.Pause();  // thread waiting for work
    EXPECT_TRUE(h.worker.IsPaused());
    h.worker.Resume();
    EXPECT_FALSE(h.worker.IsPaused());
    ASSERT_TRUE(h.WaitNotification());  // the empty pass after resume
    h.worker.Stop();
    EXPECT_FALSE(h.worker.IsRunning());
    h.worker.Stop();  // twice is harmless
}

TEST_F(RenderTest, StopJoinsAfterTheRenderInProgress) {
    AddPicture(1, CRect(100, 100, 300, 300), QStringLiteral("unused.png"));
    Gate gate;
    auto worker = std::make_unique<Harness>(gate.Fn());
    worker->worker.Start();
    worker->worker.RequestNextRender(&m_doc, View());
    gate.started.get_future().wait();
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        worker->worker.Stop();
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(stopped.load());
    gate.open.set_value();
    stopper.join();
    EXPECT_FALSE(worker->worker.IsRunning());
    // Destroying the worker (as the window's destructor does) after the
    // stop, and destroying a running one, both join cleanly.
    worker.reset();
    auto running = std::make_unique<Harness>();
    running->worker.Start();
    running.reset();
}

TEST_F(RenderTest, InvalidateRenderCacheDropsRenderedFlagsAndCaches) {
    CDrawImage* p = AddPicture(1, CRect(100, 100, 300, 300), QStringLiteral("a.png"));
    auto* t = static_cast<CDrawText*>(m_doc.AddObject(std::make_unique<CDrawText>(CRect(0, 0, 10, 10))));
    p->m_bRendered = 1;
    p->m_pRenderCache = std::make_unique<CxImageBMP>();
    t->m_pRenderCache = std::make_unique<CxImageBMP>();
    CRenderWorker::InvalidateRenderCache(&m_doc, false);
    EXPECT_TRUE(p->m_bRendered);
    CRenderWorker::InvalidateRenderCache(&m_doc, true);
    EXPECT_FALSE(p->m_bRendered);
    EXPECT_EQ(p->m_pRenderCache, nullptr);
    EXPECT_EQ(t->m_pRenderCache, nullptr);
    CRenderWorker::InvalidateRenderCache(nullptr, true);
}

// Plain, turned upright by orientation records (a camera's Orientation 6)
// and sharpened pictures come out of a pool of workers byte for byte as one
// worker renders them.
TEST_F(RenderTest, APoolRendersWhatOneWorkerRenders) {
    const QString photo = m_dir.filePath(QStringLiteral("photo.jpg"));
    {
        CxImage img = Pattern(320, 240, 24);
        ASSERT_TRUE(ximage::SaveFormat(img, photo, ImageFormat::Jpg));
    }
    using Op = ImageEditOp;
    const std::vector<std::vector<Op>> edits = {
        {}, {Op(Op::OpNone), Op(Op::OpRotate, Op::kTurnRight)}, {Op(Op::OpSharpen, 3)}, {Op(Op::OpFlip, 1, 1)}};
    std::vector<CDrawImage*> pictures;
    for (size_t i = 0; i < 8; ++i) {
        const int col = int(i % 4), row = int(i / 4);
        CDrawImage* p = AddPicture(1, CRect(20 + 190 * col, 50 + 450 * row, 190 + 190 * col, 400 + 450 * row), photo);
        for (const Op& op : edits[i % edits.size()]) p->m_editOps.push_back(std::make_shared<Op>(op));
        pictures.push_back(p);
    }
    auto renderAll = [&](int workers) {
        for (CDrawImage* p : pictures) p->m_bRendered = 0;
        Harness h({}, workers);
        EXPECT_EQ(h.worker.WorkerCount(), workers);
        h.worker.Start();
        const CRenderView view = View();
        h.worker.RequestNextRender(&m_doc, view);
        h.Drain(m_doc, view);
        h.worker.Stop();
        std::vector<QImage> shown;
        CRenderLock lock(g_renderMutex);
        for (CDrawImage* p : pictures) {
            EXPECT_TRUE(p->m_bRendered);
            shown.push_back(p->m_pImage ? ximage::ToQImage(*p->m_pImage) : QImage());
        }
        return shown;
    };
    const std::vector<QImage> one = renderAll(1), pool = renderAll(4);
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(one[i].isNull());
        EXPECT_EQ(pool[i], one[i]);
    }
    // The turned picture stands upright: portrait in a portrait cell.
    EXPECT_GT(one[1].height(), one[1].width());
}

// Jobs no worker has taken yet follow the window: pictures that scrolled
// away before a worker was free are never rendered, those being rendered
// are finished and kept (they are right for their pictures), and the pool
// joins cleanly when stopped with renders in progress.
TEST_F(RenderTest, APoolDropsWhatScrolledAwayAndStopsCleanly) {
    const QString file = PictureFile("p.png", RGB(10, 120, 200));
    std::vector<CDrawImage*> page1, page3;
    for (int i = 0; i < 4; ++i) {
        page1.push_back(AddPicture(1, CRect(50 + 180 * i, 100, 200 + 180 * i, 250), file));
        page3.push_back(AddPicture(3, CRect(50 + 180 * i, 100, 200 + 180 * i, 250), file));
    }
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int started = 0;
    std::vector<QString> rendered;
    auto fn = [&](const CDrawImage::RenderInputs& in) {
        std::unique_lock lock(m);
        ++started;
        cv.notify_all();
        cv.wait(lock, [&] { return open; });
        lock.unlock();
        return CPictureRenderer::Render(in);
    };
    {
        Harness h(fn, 2);
        h.worker.Start();
        const CRenderView top = View();
        h.worker.RequestNextRender(&m_doc, top);
        {
            std::unique_lock lock(m);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return started == 2; }));
        }
        // Both workers are busy with the first two pictures of page 1;
        // the window moves on to page 3 before either is done.
        m_doc.m_nVScroll = 1020;
        const CRenderView down = View();
        h.worker.RequestNextRender(&m_doc, down);
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
        h.Drain(m_doc, down);
        EXPECT_TRUE(page1[0]->m_bRendered && page1[1]->m_bRendered);
        EXPECT_FALSE(page1[2]->m_bRendered || page1[3]->m_bRendered);
        for (CDrawImage* p : page3) EXPECT_TRUE(p->m_bRendered);
        EXPECT_EQ(started, 6);

        // Stopped (and destroyed) while every worker renders.
        {
            std::lock_guard lock(m);
            open = false;
            started = 0;
        }
        for (CDrawImage* p : page3) p->m_bRendered = 0;
        h.worker.RequestNextRender(&m_doc, down);
        {
            std::unique_lock lock(m);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(20), [&] { return started == 2; }));
            open = true;
        }
        cv.notify_all();
    }
    EXPECT_EQ(started, 2);
}

TEST(RenderWorkerCount, FollowsTheUsableProcessorsUnlessChosen) {
    EXPECT_EQ(CRenderWorker::DefaultWorkerCount(), BackgroundWorkerCount());
    EXPECT_GE(BackgroundWorkerCount(), 1);
    EXPECT_EQ(BackgroundWorkerCount(), std::max(1, UsableCpuCount() - 1));
    CRenderWorker::SetDefaultWorkerCount(3);
    EXPECT_EQ(CRenderWorker(nullptr).WorkerCount(), 3);
    CRenderWorker::SetDefaultWorkerCount(0);
    EXPECT_EQ(CRenderWorker(nullptr).WorkerCount(), BackgroundWorkerCount());
    // The affinity mask counts: one processor allowed, one counted.
    cpu_set_t saved, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    const int counted = UsableCpuCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
    EXPECT_EQ(counted, 1);
}

}  // namespace
