#include "quillane/render/renderworker.h"

#include "platform/geometry/geometry.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"

#include <algorithm>
#include <utility>

namespace quillane {

namespace {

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

CRenderWorker::CRenderWorker(NotifyFn notify, RenderFn render)
    : m_notify(std::move(notify)), m_render(std::move(render)) {
    if (!m_render) m_render = &CDrawImage::Render;
}

CRenderWorker::~CRenderWorker() { Stop(); }

void CRenderWorker::Start() {
    if (m_thread.joinable()) return;
    m_stop.Reset();
    m_exited.Reset();
    m_work.Reset();
    m_ready.Set();
    m_thread = std::thread([this] { ThreadProc(); });
}

void CRenderWorker::Stop() {
    if (!m_thread.joinable()) return;
    // Stop before work: the woken thread sees stop and leaves its loop.
    m_stop.Set();
    m_work.Set();
    m_exited.Wait();
    m_thread.join();
    m_bInFlight = false;
}

void CRenderWorker::ThreadProc() {
    for (;;) {
        if (!m_work.Wait()) break;
        if (m_stop.Wait(0)) break;
        CRenderJob job;
        {
            CRenderLock lock(g_renderMutex);
            std::lock_guard state(m_stateMutex);
            if (!m_bPaused && m_request.picture) {
                job = std::exchange(m_request, CRenderJob{});
                m_bBusy = true;
            }
        }
        if (job.picture) {
            // Decoding and scaling run without the render lock, so that the
            // window keeps painting meanwhile, and on the job's own copy of
            // the inputs, so that the object may change or go meanwhile.
            // Pause waits for the end of this.
            CDrawImage::Rendering rendering = m_render(job.inputs);
            CRenderLock lock(g_renderMutex);
            std::lock_guard state(m_stateMutex);
            if (!m_bPaused) m_finished = Finished{job.picture, job.target, std::move(rendering)};
            m_bBusy = false;
        }
        m_idle.notify_all();
        m_ready.Set();
        if (m_notify) m_notify();
    }
    {
        std::lock_guard state(m_stateMutex);
        m_bBusy = false;
    }
    m_idle.notify_all();
    m_exited.Set();
}

void CRenderWorker::Pause() {
    {
        std::lock_guard state(m_stateMutex);
        m_bPaused = true;
    }
    {
        CRenderLock lock(g_renderMutex);
        m_request = CRenderJob{};
        m_finished = Finished{};
    }
    // A render that started before the pause is finished before the caller
    // may change the objects. Without a thread nothing is ever busy.
    std::unique_lock state(m_stateMutex);
    m_idle.wait(state, [this] { return !m_bBusy; });
    state.unlock();
    CRenderLock lock(g_renderMutex);
    m_finished = Finished{};
}

void CRenderWorker::Resume() {
    {
        std::lock_guard state(m_stateMutex);
        m_bPaused = false;
    }
    m_work.Set();
}

bool CRenderWorker::IsPaused() const {
    std::lock_guard state(m_stateMutex);
    return m_bPaused;
}

CDrawImage* CRenderWorker::FindRenderCandidate(const CQuillaneDoc& doc, const CRenderView& view) {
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
            if (overlap.IntersectRect(WindowRectOnPage(*picture, page, z), view.client)) return picture;
        }
    }
    return nullptr;
}

bool CRenderWorker::GetNextRenderJob(const CQuillaneDoc* doc, const CRenderView& view, CRenderJob* job) const {
    CRenderLock lock(g_renderMutex);
    *job = CRenderJob{};
    if (!doc || IsPaused()) return false;
    CDrawImage* picture = FindRenderCandidate(*doc, view);
    if (!picture || picture->m_bRendered) return false;
    job->picture = picture;
    job->imageType = CQuillaneDoc::GetImageType(picture->m_strPath);
    // In screen pixels on a scaled desktop, so that the picture shows sharp.
    const float ratio = std::max(view.pixelRatio, 1.0f);
    job->target = RenderTarget(*picture, view.geometry.EffectiveZoom() * ratio);
    // No window: the exact preparation for the target size.
    job->inputs = picture->TakeRenderInputs(nullptr, job->target, job->imageType);
    job->inputs.pixelRatio = ratio;
    return true;
}

void CRenderWorker::RequestNextRender(const CQuillaneDoc* doc, const CRenderView& view) {
    m_ready.Set();
    if (IsPaused()) return;
    CRenderJob job;
    if (!GetNextRenderJob(doc, view, &job)) {
        m_bInFlight = false;
        return;
    }
    // Consumes the signal given above (or the thread's); the exclusion with
    // a running render is the lock and the busy state.
    m_ready.Wait(0);
    {
        CRenderLock lock(g_renderMutex);
        m_request = job;
    }
    m_work.Set();
    m_bInFlight = true;
}

std::optional<CRect> CRenderWorker::OnRenderDone(CQuillaneDoc* doc, const CRenderView& view, bool* resized) {
    std::optional<CRect> repaint;
    {
        CRenderLock lock(g_renderMutex);
        Finished done = std::exchange(m_finished, Finished{});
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
