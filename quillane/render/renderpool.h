#pragma once
// Renders a fixed list of pictures (a print job's, in the order they are
// drawn) on a pool of worker threads and hands the renderings over in list
// order. Workers run ahead of the picture being drawn by a window of a few
// pictures, so page boundaries never drain the pool and memory stays
// bounded. A rendering depends on nothing but its inputs, so the renderings
// do not depend on the number of workers.

#include "quillane/document/drawimage.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillane {

class CRenderPool {
public:
    using RenderFn = std::function<CDrawImage::Rendering(const CDrawImage::RenderInputs& inputs)>;

    // `workers`: 0 takes one per usable processor. Rendering starts at
    // once.
    explicit CRenderPool(std::vector<CDrawImage::RenderInputs> jobs, int workers = 0, RenderFn render = {});
    // Renders nothing more and joins the workers (renders in progress are
    // finished first).
    ~CRenderPool();
    CRenderPool(const CRenderPool&) = delete;
    CRenderPool& operator=(const CRenderPool&) = delete;

    size_t Size() const { return m_jobs.size(); }
    int WorkerCount() const { return int(m_threads.size()); }
    // The rendering of job `index`, waiting for it. Each job is taken once,
    // in ascending order; taking one lets the workers move on past it.
    CDrawImage::Rendering Take(size_t index);

private:
    void ThreadProc();

    RenderFn m_render;
    std::vector<CDrawImage::RenderInputs> m_jobs;
    std::vector<std::optional<CDrawImage::Rendering>> m_done;
    size_t m_nAhead = 1;  // how far past the next job to take the workers may run

    std::mutex m_mutex;
    std::condition_variable m_wake;   // workers: room ahead, or the stop
    std::condition_variable m_ready;  // Take: a rendering came
    size_t m_nNext = 0;               // the next job a worker starts
    size_t m_nTaken = 0;              // jobs taken so far
    bool m_bStop = false;
    std::vector<std::thread> m_threads;
};

}  // namespace quillane
