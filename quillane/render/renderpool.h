#pragma once
// Renders a fixed list of pictures (a print job's, in the order they are
// drawn) on a pool of worker threads and hands the renderings over in list
// order. Workers run ahead of the picture being drawn by a window of a few
// pictures, so page boundaries never drain the pool and memory stays
// bounded. A rendering depends on nothing but its inputs, so the renderings
// do not depend on the number of workers.

#include "quillane/document/drawimage.h"

#include "platform/sync/orderedpool.h"
#include "platform/sync/stop.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace quillane {

class CRenderPool {
public:
    using RenderFn = std::function<CDrawImage::Rendering(const CDrawImage::RenderInputs& inputs)>;

    // `workers`: 0 takes one per usable processor. Rendering starts at
    // once.
    explicit CRenderPool(std::vector<CDrawImage::RenderInputs> jobs, int workers = 0, RenderFn render = {});
    // Workers waiting for memory give up; those rendering finish first.
    ~CRenderPool();
    CRenderPool(const CRenderPool&) = delete;
    CRenderPool& operator=(const CRenderPool&) = delete;

    size_t Size() const { return m_pool.Size(); }
    int WorkerCount() const { return m_pool.WorkerCount(); }
    // The rendering of job `index`, waiting for it. Each job is taken once,
    // in ascending order; taking one lets the workers move on past it.
    CDrawImage::Rendering Take(size_t index);

private:
    CDrawImage::Rendering RenderJob(size_t index);

    RenderFn m_render;
    std::vector<CDrawImage::RenderInputs> m_jobs;
    // Raised when the pool goes: a worker's decode ends at its next row,
    // and one waiting for memory from the shared budget gives up.
    CStop m_stop;
    // Last: its workers read the jobs, and it joins them before the jobs go.
    COrderedPool<CDrawImage::Rendering> m_pool;
};

}  // namespace quillane
