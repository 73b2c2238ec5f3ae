#pragma once
// The background renderer of the page layout window. Pictures on pages are
// shown from renderings built from their files at the size they have on
// screen; building one (decode, replay of the edits, scaling) is too slow for
// a paint, so a pool of worker threads (one per usable processor but one)
// renders them side by side, the window's pictures first in screen order,
// then (with workers left idle) those of the next window height below it and
// of the one above it, and the window repaints each picture when it is done.
// A worker idle for a while gives back the memory it keeps for its next
// picture. Jobs are handed out only to idle workers, so a picture that
// scrolls away before a worker takes it is never rendered; one that is being
// rendered is finished and installed (its rendering is still right for it).
// A rendering depends on nothing but its job's inputs, so any number of
// workers gives the pictures one worker gives.
//
// The workers never touch a window: after every pass a worker calls the
// notify function on its own thread, which must hand over to the
// user-interface thread (a queued call); that thread then calls OnRenderDone,
// which collects one finished rendering. Everything else here runs on the
// user-interface thread.
//
// Pause returns only when no render is in flight, so the caller may then free
// or replace the document's objects; it never waits when no thread runs.

#include "quillane/document/drawimage.h"
#include "quillane/render/pagegeometry.h"

#include "platform/geometry/geometry.h"
#include "platform/sync/stop.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillane {

class CQuillaneDoc;

// What the scheduler needs of the window at the moment it runs.
struct CRenderView {
    CPageGeometry geometry;
    CRect client;             // the window's client rectangle
    float pixelRatio = 1.0f;  // screen pixels per window pixel
};

// One render job: the picture, its file type, the picture area in zoomed
// pixels, and what the picture is rendered from, copied from the object when
// the job is handed out. The worker renders from that copy into a detached
// picture and never follows `picture`: the object may be edited, taken out
// of the document or freed (an undone addition dropped by a new change)
// meanwhile. The user-interface thread installs the result only when the
// object is still in the document and its render revision has not moved.
struct CRenderJob {
    CDrawImage* picture = nullptr;  // identity only on the worker thread
    CRect target;
    CDrawImage::RenderInputs inputs;
};

class CRenderWorker {
public:
    // Called on a worker thread after every pass of its loop.
    using NotifyFn = std::function<void()>;
    // How one picture is rendered from its inputs (CPictureRenderer::Render by
    // default); called on a worker thread without the render lock.
    using RenderFn = std::function<CDrawImage::Rendering(const CDrawImage::RenderInputs& inputs)>;

    // `workers`: threads rendering side by side; 0 takes DefaultWorkerCount.
    explicit CRenderWorker(NotifyFn notify, RenderFn render = {}, int workers = 0);
    ~CRenderWorker();
    CRenderWorker(const CRenderWorker&) = delete;
    CRenderWorker& operator=(const CRenderWorker&) = delete;

    // One per usable processor but one (the user-interface thread keeps
    // one), unless SetDefaultWorkerCount chose another count (0: back to
    // the processors).
    static int DefaultWorkerCount();
    static void SetDefaultWorkerCount(int count);
    int WorkerCount() const { return m_nWorkers; }

    // Starts the threads when none run.
    void Start();
    // Asks the threads to leave their loops and joins them (renders in
    // progress are finished first; jobs not started are dropped).
    void Stop();
    bool IsRunning() const { return !m_threads.empty(); }

    // Hands out nothing more and waits until the renders in progress, if
    // any, are finished; finished renders not yet collected are forgotten.
    void Pause();
    // Lets the scheduler hand out work again and wakes a thread, whose
    // empty pass restarts the chain through the notify function.
    void Resume();
    bool IsPaused() const;
    // Requests were handed to the threads and the chain has not run dry.
    bool IsInFlight() const { return m_bInFlight; }

    // The next picture to render: on the visible pages in ascending order,
    // in the document's object order, at least partly inside the client
    // area and not yet rendered. Null when there is none.
    static CDrawImage* FindRenderCandidate(const CQuillaneDoc& doc, const CRenderView& view);
    // The first `count` candidates in that order, leaving out `skip`.
    static std::vector<CDrawImage*> FindRenderCandidates(const CQuillaneDoc& doc, const CRenderView& view, size_t count,
                                                         const std::vector<CDrawImage*>& skip = {});
    // The job for the next candidate; false (job cleared) when there is none
    // or the renderer is paused.
    bool GetNextRenderJob(const CQuillaneDoc* doc, const CRenderView& view, CRenderJob* job) const;
    // The picture area of a picture (above its caption band) in zoomed
    // pixels: what it is rendered for.
    static CRect RenderTarget(const CDrawImage& picture, float zoom);
    // Hands the next candidates to the idle workers (replacing the jobs no
    // worker has taken yet): the window's first, then those of the next
    // window height below it, then of the one above it; or clears the
    // in-flight flag when nothing is left to render or collect.
    void RequestNextRender(const CQuillaneDoc* doc, const CRenderView& view);

    // What the window does when a thread reports a pass: the oldest
    // finished rendering, if any, is installed in its picture when that is
    // still in the document and unchanged since the job was handed out
    // (else it is dropped and the picture, left unrendered, is rendered
    // again); the picture's new window rectangle is stored and returned for
    // repainting (nothing when no picture was installed or it is not on a
    // visible page); the picture counts as rendered unless `resized` was set
    // (then it is cleared instead and the picture will be rendered again at
    // the new size) or its picture area has changed size since; then the
    // next jobs are requested.
    std::optional<CRect> OnRenderDone(CQuillaneDoc* doc, const CRenderView& view, bool* resized);

    // With drop set, every picture loses its rendered flag and cached
    // rendering and every text box its cached rendering (under the render
    // lock). A null document does nothing.
    static void InvalidateRenderCache(CQuillaneDoc* doc, bool drop);

private:
    void ThreadProc();
    static CRenderJob MakeJob(CDrawImage* picture, const CRenderView& view);
    // The pictures being rendered or rendered and not yet collected, which
    // are not handed out again; under m_stateMutex.
    std::vector<CDrawImage*> BusyPictures() const;

    NotifyFn m_notify;
    RenderFn m_render;
    int m_nWorkers = 1;
    std::vector<std::thread> m_threads;

    // A rendering a worker finished, waiting to be collected by OnRenderDone.
    struct Finished {
        CDrawImage* picture = nullptr;  // identity: compared, followed only once found in the document
        CRect target;
        CDrawImage::Rendering rendering;
    };

    // Shared with the threads, under m_stateMutex.
    mutable std::mutex m_stateMutex;
    std::condition_variable m_wake;      // a job, a restart or the stop for the threads
    std::condition_variable m_idle;      // a render ended
    std::deque<CRenderJob> m_queue;      // handed out, not yet taken; screen order
    std::vector<CDrawImage*> m_running;  // identities being rendered
    std::deque<Finished> m_finished;
    int m_nRestarts = 0;  // empty passes asked for by Resume
    bool m_bStop = false;
    bool m_bPaused = false;
    // Raised by Stop: a worker's decode ends at its next row, and one
    // waiting for memory from the shared budget gives up (its rendering is
    // dropped with the rest). Each Start makes a new one.
    std::unique_ptr<CStop> m_stop;

    bool m_bInFlight = false;  // user-interface thread only
};

}  // namespace quillane
