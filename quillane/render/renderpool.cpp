#include "quillane/render/renderpool.h"
#include "quillane/document/picturerenderer.h"

#include "platform/sync/cpus.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quillane {

CRenderPool::CRenderPool(std::vector<CDrawImage::RenderInputs> jobs, int workers, RenderFn render)
    : m_render(std::move(render)), m_jobs(std::move(jobs)), m_done(m_jobs.size()) {
    if (!m_render) m_render = &CPictureRenderer::Render;
    // The thread taking the renderings mostly waits for them (drawing one
    // takes a fraction of rendering it): a worker on every usable processor
    // keeps them all rendering, and the taker's share fits in between.
    const size_t count = size_t(workers > 0 ? workers : UsableCpuCount());
    // Two pictures a worker ahead keeps every worker busy while the
    // renderings wait to be drawn in order.
    m_nAhead = 2 * count;
    const size_t threads = std::min(count, m_jobs.size());
    m_threads.reserve(threads);
    for (size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { ThreadProc(); });
}

CRenderPool::~CRenderPool() {
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void CRenderPool::ThreadProc() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStop || (m_nNext < m_jobs.size() && m_nNext < m_nTaken + m_nAhead); });
        if (m_bStop) return;
        const size_t index = m_nNext++;
        lock.unlock();
        // The inputs are the job's own copy: nothing else reads them. A
        // picture that cannot be rendered (no memory for it) prints as one
        // without its file rather than end the program.
        CDrawImage::Rendering rendering;
        try {
            rendering = m_render(m_jobs[index]);
        } catch (const std::exception&) {
            rendering = CDrawImage::Rendering{};
        }
        lock.lock();
        m_done[index] = std::move(rendering);
        m_ready.notify_all();
        if (m_nNext >= m_jobs.size()) return;
    }
}

CDrawImage::Rendering CRenderPool::Take(size_t index) {
    std::unique_lock lock(m_mutex);
    if (index >= m_jobs.size()) return {};
    m_ready.wait(lock, [&] { return m_done[index].has_value(); });
    CDrawImage::Rendering out = std::move(*m_done[index]);
    m_done[index].reset();
    m_jobs[index] = CDrawImage::RenderInputs{};
    m_nTaken = std::max(m_nTaken, index + 1);
    lock.unlock();
    m_wake.notify_all();
    return out;
}

}  // namespace quillane
