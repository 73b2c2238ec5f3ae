#include "quillane/render/renderpool.h"
#include "quillane/document/picturerenderer.h"

#include "platform/sync/cpus.h"

#include <exception>
#include <utility>

namespace quillane {

// The thread taking the renderings mostly waits for them (drawing one takes a
// fraction of rendering it): a worker on every usable processor keeps them
// all rendering, and the taker's share fits in between.
CRenderPool::CRenderPool(std::vector<CDrawImage::RenderInputs> jobs, int workers, RenderFn render)
    : m_render(render ? std::move(render) : RenderFn(&CPictureRenderer::Render)),
      m_jobs(std::move(jobs)),
      m_pool(m_jobs.size(), workers > 0 ? workers : UsableCpuCount(), [this](size_t i) { return RenderJob(i); }) {}

// Runs before the members go: the pool then joins its workers.
CRenderPool::~CRenderPool() { m_stop.Raise(); }

CDrawImage::Rendering CRenderPool::RenderJob(size_t index) {
    // The inputs are the job's own copy: nothing else reads them. A picture
    // that cannot be rendered (no memory for it) prints as one without its
    // file rather than end the program.
    try {
        m_jobs[index].stop = &m_stop;
        return m_render(m_jobs[index]);
    } catch (const std::exception&) {
        return CDrawImage::Rendering{};
    }
}

CDrawImage::Rendering CRenderPool::Take(size_t index) {
    CDrawImage::Rendering out = m_pool.Take(index);
    // Once taken, no worker reads the job again: its inputs can go.
    if (index < m_jobs.size()) m_jobs[index] = CDrawImage::RenderInputs{};
    return out;
}

}  // namespace quillane
