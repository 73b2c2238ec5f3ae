#include "quillane/render/renderworker.h"

#include "platform/geometry/geometry.h"
#include "platform/image/ximage.h"
#include "platform/sync/cpus.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace quillane {

namespace {

// How long a worker waits for work before it gives back the memory it keeps.
constexpr std::chrono::seconds kIdleBeforeRelease{2};

// The worker count chosen for new renderers; 0: from the processors.
std::atomic<int> s_defaultWorkers{0};

bool IsListed(const CQuillaneDoc& doc, const CDrawObj* obj) {
    const auto& objs = doc.GetObjects();
    return std::any_of(objs.begin(), objs.end(), [obj](const auto& o) { return o.get() == obj; });
}

// The window rectangle of an object on a page whose rectangle is `page`.
CRect WindowRectOnPage(const CDrawObj& obj, const CRect& page, float z) {
    CRect r(TruncToInt(double(z) * obj.m_rcfPage.left), TruncToInt(double(z) * obj.m_rcfPage.top),
            TruncToInt(double(z) * obj.m_rcfPage.right), TruncToInt(double(z) * obj.m_rcfPage.bottom));
    r.OffsetRect(page.left, page.top);
    return r;
}

}  // namespace

CRect CRenderWorker::RenderTarget(const CDrawImage& picture, float zoom) { return picture.RenderTargetAt(zoom); }

int CRenderWorker::DefaultWorkerCount() {
    const int chosen = s_defaultWorkers.load();
    return chosen > 0 ? chosen : BackgroundWorkerCount();
}

void CRenderWorker::SetDefaultWorkerCount(int count) { s_defaultWorkers = std::max(count, 0); }

CRenderWorker::CRenderWorker(NotifyFn notify, RenderFn render, int workers)
    : m_notify(std::move(notify)),
      m_render(std::move(render)),
      m_nWorkers(workers > 0 ? workers : DefaultWorkerCount()) {
    if (!m_render) m_render = &CPictureRenderer::Render;
}

CRenderWorker::~CRenderWorker() { Stop(); }

void CRenderWorker::Start() {
    if (!m_threads.empty()) return;
    {
        std::lock_guard state(m_stateMutex);
        m_bStop = false;
        m_nRestarts = 0;
    }
    m_stop = std::make_unique<CStop>();
    m_threads.reserve(size_t(m_nWorkers));
    for (int i = 0; i < m_nWorkers; ++i) m_threads.emplace_back([this] { ThreadProc(); });
}

void CRenderWorker::Stop() {
    if (m_threads.empty()) return;
    {
        std::lock_guard state(m_stateMutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    m_stop->Raise();
    for (std::thread& t : m_threads) t.join();
    m_threads.clear();
    std::lock_guard state(m_stateMutex);
    m_queue.clear();
    m_finished.clear();
    m_bInFlight = false;
}

void CRenderWorker::ThreadProc() {
    for (;;) {
        CRenderJob job;
        {
            std::unique_lock state(m_stateMutex);
            auto ready = [this] { return m_bStop || m_nRestarts > 0 || (!m_bPaused && !m_queue.empty()); };
            // A worker left idle a while gives back the memory it keeps for
            // its next picture: the window shows what it needs by then.
            if (!m_wake.wait_for(state, kIdleBeforeRelease, ready)) {
                state.unlock();
                ximage::ReleaseKeptMemory();
                state.lock();
                m_wake.wait(state, ready);
            }
            if (m_bStop) break;
            if (!m_bPaused && !m_queue.empty()) {
                job = std::move(m_queue.front());
                m_queue.pop_front();
                m_running.push_back(job.picture);
            } else {
                --m_nRestarts;
            }
        }
        if (job.picture) {
            // Decoding and scaling run without the render lock, so that the
            // window keeps painting meanwhile, and on the job's own copy of
            // the inputs, so that the object may change or go meanwhile.
            // Pause waits for the end of this.
            job.inputs.stop = m_stop.get();
            CDrawImage::Rendering rendering = m_render(job.inputs);
            {
                std::lock_guard state(m_stateMutex);
                m_running.erase(std::find(m_running.begin(), m_running.end(), job.picture));
                if (!m_bPaused) m_finished.push_back(Finished{job.picture, job.target, std::move(rendering)});
            }
            m_idle.notify_all();
        }
        if (m_notify) m_notify();
    }
}

void CRenderWorker::Pause() {
    std::unique_lock state(m_stateMutex);
    m_bPaused = true;
    m_queue.clear();
    m_finished.clear();
    // Renders that started before the pause are finished before the caller
    // may change the objects (their results are dropped). Without threads
    // nothing is ever running.
    m_idle.wait(state, [this] { return m_running.empty(); });
    m_finished.clear();
}

void CRenderWorker::Resume() {
    {
        std::lock_guard state(m_stateMutex);
        m_bPaused = false;
        if (!m_threads.empty()) ++m_nRestarts;
    }
    m_wake.notify_one();
}

bool CRenderWorker::IsPaused() const {
    std::lock_guard state(m_stateMutex);
    return m_bPaused;
}

std::vector<CDrawImage*> CRenderWorker::FindRenderCandidates(const CQuillaneDoc& doc, const CRenderView& view,
                                                             size_t count, const std::vector<CDrawImage*>& skip) {
    std::vector<CDrawImage*> found;
    if (count == 0) return found;
    CRenderLock lock(g_renderMutex);
    const float z = view.geometry.EffectiveZoom();
    const auto& objs = doc.GetObjects();
    CRect page, overlap;
    for (int p = view.geometry.NextVisiblePageRect(&page, view.client, 0); p;
         p = view.geometry.NextVisiblePageRect(&page, view.client, p)) {
        for (const auto& obj : objs) {
            if (obj->m_nPage != p) continue;
            auto* picture = dynamic_cast<CDrawImage*>(obj.get());
            if (!picture || picture->m_bRendered) continue;
            if (std::find(skip.begin(), skip.end(), picture) != skip.end()) continue;
            if (!overlap.IntersectRect(WindowRectOnPage(*picture, page, z), view.client)) continue;
            found.push_back(picture);
            if (found.size() == count) return found;
        }
    }
    return found;
}

std::vector<CDrawImage*> CRenderWorker::BusyPictures() const {
    std::vector<CDrawImage*> busy = m_running;
    for (const Finished& f : m_finished) busy.push_back(f.picture);
    return busy;
}

CDrawImage* CRenderWorker::FindRenderCandidate(const CQuillaneDoc& doc, const CRenderView& view) {
    const std::vector<CDrawImage*> first = FindRenderCandidates(doc, view, 1);
    return first.empty() ? nullptr : first.front();
}

CRenderJob CRenderWorker::MakeJob(CDrawImage* picture, const CRenderView& view) {
    CRenderJob job;
    job.picture = picture;
    // In screen pixels on a scaled desktop, so that the picture shows sharp.
    const float ratio = std::max(view.pixelRatio, 1.0f);
    job.target = RenderTarget(*picture, view.geometry.EffectiveZoom() * ratio);
    // No window: the exact preparation for the target size.
    job.inputs = picture->TakeRenderInputs(nullptr, job.target);
    job.inputs.pixelRatio = ratio;
    // A saved layout's filtered pictures show from what it stored where that
    // covers the zoom, rather than filtering each whole file again.
    job.inputs.storedMayServe = true;
    return job;
}

bool CRenderWorker::GetNextRenderJob(const CQuillaneDoc* doc, const CRenderView& view, CRenderJob* job) const {
    CRenderLock lock(g_renderMutex);
    *job = CRenderJob{};
    if (!doc || IsPaused()) return false;
    CDrawImage* picture = FindRenderCandidate(*doc, view);
    if (!picture) return false;
    *job = MakeJob(picture, view);
    return true;
}

void CRenderWorker::RequestNextRender(const CQuillaneDoc* doc, const CRenderView& view) {
    if (IsPaused()) return;
    std::vector<CDrawImage*> busy;
    size_t idle = 0;
    {
        std::lock_guard state(m_stateMutex);
        busy = BusyPictures();
        idle = size_t(m_nWorkers) > m_running.size() ? size_t(m_nWorkers) - m_running.size() : 0;
    }
    // The jobs no worker has taken yet are replaced by what is on screen
    // now: what scrolled away meanwhile is never rendered.
    std::deque<CRenderJob> jobs;
    if (doc) {
        CRenderLock lock(g_renderMutex);
        std::vector<CDrawImage*> pictures = FindRenderCandidates(*doc, view, idle, busy);
        // Workers the window leaves idle render the next window height
        // below it, where a reader scrolls next, then the one above it,
        // where a reader scrolling back goes (a page of a few pictures would
        // otherwise keep most of the pool idle). Nothing further: what is
        // rendered there is what scrolling shows at once, and what the page
        // view keeps.
        const int height = std::max(view.client.Height(), 1);
        for (const int step : {height, -height}) {
            if (pictures.size() >= idle) break;
            CRenderView ahead = view;
            ahead.geometry.vScroll += step;
            busy.insert(busy.end(), pictures.begin(), pictures.end());
            for (CDrawImage* picture : FindRenderCandidates(*doc, ahead, idle - pictures.size(), busy))
                pictures.push_back(picture);
        }
        for (CDrawImage* picture : pictures) jobs.push_back(MakeJob(picture, view));
    }
    bool handedOut, pending;
    {
        std::lock_guard state(m_stateMutex);
        // A worker may have taken (or even finished) one of the old jobs
        // since the search.
        busy = BusyPictures();
        std::erase_if(jobs, [&busy](const CRenderJob& j) {
            return std::find(busy.begin(), busy.end(), j.picture) != busy.end();
        });
        m_queue = std::move(jobs);
        handedOut = !m_queue.empty();
        // Renders still running or not yet collected notify when done, and
        // their completions schedule again.
        pending = handedOut || !m_running.empty() || !m_finished.empty();
    }
    if (handedOut) m_wake.notify_all();
    m_bInFlight = pending;
}

std::optional<CRect> CRenderWorker::OnRenderDone(CQuillaneDoc* doc, const CRenderView& view, bool* resized) {
    std::optional<CRect> repaint;
    Finished done;
    {
        std::lock_guard state(m_stateMutex);
        if (!m_finished.empty()) {
            done = std::move(m_finished.front());
            m_finished.pop_front();
        }
    }
    {
        CRenderLock lock(g_renderMutex);
        CDrawImage* r = done.picture;
        // An object taken out of the document since its job was handed out
        // is left alone (it may be gone), and so is one whose inputs have
        // changed since: that rendering is stale, and the object, not
        // counted as rendered, is rendered again.
        const bool hadPicture = done.rendering.picture != nullptr;
        if (r && doc && IsListed(*doc, r) &&
            (r->InstallRendering(std::move(done.rendering)) ||
             (!hadPicture && done.rendering.revision == r->RenderRevision()))) {
            CRect page;
            const float z = view.geometry.EffectiveZoom();
            for (int p = view.geometry.NextVisiblePageRect(&page, view.client, 0); p;
                 p = view.geometry.NextVisiblePageRect(&page, view.client, p))
                if (p == r->m_nPage) {
                    r->m_rcWindow = WindowRectOnPage(*r, page, z);
                    repaint = r->m_rcWindow;
                    break;
                }
            if (resized && *resized)
                *resized = false;
            else if (RenderTarget(*r, z * std::max(view.pixelRatio, 1.0f)).Size() == done.target.Size())
                r->m_bRendered = 1;
            r->m_nFitMode = r->m_nChosenFitMode;
            r->ClearRenderCache();
        }
    }
    RequestNextRender(doc, view);
    return repaint;
}

void CRenderWorker::InvalidateRenderCache(CQuillaneDoc* doc, bool drop) {
    if (!doc || !drop) return;
    CRenderLock lock(g_renderMutex);
    for (const auto& obj : doc->GetObjects()) {
        if (auto* picture = dynamic_cast<CDrawImage*>(obj.get())) {
            picture->m_bRendered = 0;
            picture->ClearRenderCache();
        } else if (auto* text = dynamic_cast<CDrawText*>(obj.get())) {
            text->ClearRenderCache();
        }
    }
}

}  // namespace quillane
