#pragma once
// The background renderer of the page layout window. Pictures on pages are
// shown from renderings built from their files at the size they have on
// screen; building one (decode, replay of the edits, scaling) is too slow for
// a paint, so one worker thread renders them one at a time, visible pages
// first, and the window repaints each picture when it is done.
//
// The worker never touches a window: after every pass it calls the notify
// function on its own thread, which must hand over to the user-interface
// thread (a queued call); that thread then calls OnRenderDone. Everything
// else here runs on the user-interface thread.
//
// Pause returns only when no render is in flight, so the caller may then free
// or replace the document's objects; it never waits when no thread runs.

#include "quillane/document/drawimage.h"
#include "quillane/render/pagegeometry.h"

#include "platform/geometry/geometry.h"
#include "platform/sync/event.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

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
    int imageType = 0;
    CRect target;
    CDrawImage::RenderInputs inputs;
};

class CRenderWorker {
public:
    // Called on the worker thread after every pass of its loop.
    using NotifyFn = std::function<void()>;
    // How one picture is rendered from its inputs (CDrawImage::Render by
    // default); called on the worker thread without the render lock.
    using RenderFn = std::function<CDrawImage::Rendering(const CDrawImage::RenderInputs& inputs)>;

    explicit CRenderWorker(NotifyFn notify, RenderFn render = {});
    ~CRenderWorker();
    CRenderWorker(const CRenderWorker&) = delete;
    CRenderWorker& operator=(const CRenderWorker&) = delete;

    // Starts the thread when none runs.
    void Start();
    // Asks the thread to leave its loop and joins it (a render in progress
    // is finished first).
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    // Hands out nothing more and waits until the render in progress, if any,
    // is finished; a finished render not yet collected is forgotten.
    void Pause();
    // Lets the scheduler hand out work again and wakes the thread, whose
    // empty pass restarts the chain through the notify function.
    void Resume();
    bool IsPaused() const;
    // A request was handed to the thread and the chain has not run dry.
    bool IsInFlight() const { return m_bInFlight; }

    // The next picture to render: on the visible pages in ascending order,
    // in the document's object order, at least partly inside the client
    // area and not yet rendered. Null when there is none.
    static CDrawImage* FindRenderCandidate(const CQuillaneDoc& doc, const CRenderView& view);
    // The job for the next candidate; false (job cleared) when there is none
    // or the renderer is paused.
    bool GetNextRenderJob(const CQuillaneDoc* doc, const CRenderView& view, CRenderJob* job) const;
    // The picture area of a picture (above its caption band) in zoomed
    // pixels: what it is rendered for.
    static CRect RenderTarget(const CDrawImage& picture, float zoom);
    // Hands the next job to the thread, or clears the in-flight flag when
    // there is none.
    void RequestNextRender(const CQuillaneDoc* doc, const CRenderView& view);

    // What the window does when the thread reports a pass: the finished
    // rendering is installed in its picture when that is still in the
    // document and unchanged since the job was handed out (else it is
    // dropped and the picture, left unrendered, is rendered again); the
    // picture's new window rectangle is stored and returned for repainting
    // (nothing when no picture was installed or it is not on a visible
    // page); the picture counts as rendered unless `resized` was set (then
    // it is cleared instead and the picture will be rendered again at the new
    // size) or its picture area has changed size since; then the next job is
    // requested.
    std::optional<CRect> OnRenderDone(CQuillaneDoc* doc, const CRenderView& view, bool* resized);

    // With drop set, every picture loses its rendered flag and cached
    // rendering and every text box its cached rendering (under the render
    // lock). A null document does nothing.
    static void InvalidateRenderCache(CQuillaneDoc* doc, bool drop);

private:
    void ThreadProc();

    NotifyFn m_notify;
    RenderFn m_render;
    std::thread m_thread;
    CEvent m_stop, m_exited, m_work, m_ready{false, true};

    // The request block, under g_renderMutex: the job handed to the thread
    // and the rendering it finished last (collected by OnRenderDone).
    struct Finished {
        CDrawImage* picture = nullptr;  // identity: compared, followed only once found in the document
        CRect target;
        CDrawImage::Rendering rendering;
    };
    CRenderJob m_request;
    Finished m_finished;

    // Pause state, shared with the thread.
    mutable std::mutex m_stateMutex;
    std::condition_variable m_idle;
    bool m_bPaused = false;
    bool m_bBusy = false;  // the thread is rendering a picture

    bool m_bInFlight = false;  // user-interface thread only
};

}  // namespace quillane
