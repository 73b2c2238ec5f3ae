#pragma once
// Works a fixed list of jobs on a pool of threads and hands the results over
// in list order: the consumer takes job 0, then 1, and so on, while the
// workers run ahead of it by a window of jobs. The window keeps every worker
// busy across a slow job without letting finished results pile up, so memory
// stays bounded by the window, not by the list. A result depends on nothing
// but its job, so the results do not depend on the number of workers.
//
// The work function is called on the workers, once per job, never for a job
// after the pool is destroyed; it must not throw (a job that can fail gives a
// result that says so).

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

template <class Result>
class COrderedPool {
public:
    using Work = std::function<Result(size_t index)>;

    // Starts `workers` threads at once (at least one, at most one a job);
    // they may run `2 * workers` jobs past the next one to be taken.
    COrderedPool(size_t count, int workers, Work work) : m_work(std::move(work)), m_done(count) {
        const size_t n = size_t(std::max(1, workers));
        m_nAhead = 2 * n;
        const size_t threads = std::min(n, count);
        m_threads.reserve(threads);
        for (size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { ThreadProc(); });
    }
    // Starts no further job and joins the workers (jobs in progress are
    // finished first).
    ~COrderedPool() {
        StopStarting();
        for (std::thread& t : m_threads) t.join();
    }
    COrderedPool(const COrderedPool&) = delete;
    COrderedPool& operator=(const COrderedPool&) = delete;

    // Starts no further job; the jobs in progress go on to their end (a job
    // that looks at a stop of its own ends sooner). Results still to come
    // are not taken.
    void StopStarting() {
        {
            std::lock_guard lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
    }
    // Whether no job is in progress, waiting at most `timeoutMs` for the
    // last to end: a caller that must keep its window answering waits in
    // steps after StopStarting.
    bool WaitIdle(int timeoutMs) {
        std::unique_lock lock(m_mutex);
        return m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_nRunning == 0; });
    }

    size_t Size() const { return m_done.size(); }
    int WorkerCount() const { return int(m_threads.size()); }

    // Whether the result of job `index` is ready to take, waiting at most
    // `timeoutMs` for it: a caller that must keep its window answering
    // waits in steps and pumps its messages between them.
    bool WaitReady(size_t index, int timeoutMs) {
        std::unique_lock lock(m_mutex);
        if (index >= m_done.size()) return true;
        return m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_done[index].has_value(); });
    }

    // The result of job `index`, waiting for it. Each job is taken once, in
    // ascending order; taking one lets the workers move on past it. Once it
    // returns, no worker touches that job again.
    Result Take(size_t index) {
        std::unique_lock lock(m_mutex);
        if (index >= m_done.size()) return Result{};
        m_ready.wait(lock, [&] { return m_done[index].has_value(); });
        Result out = std::move(*m_done[index]);
        m_done[index].reset();
        m_nTaken = std::max(m_nTaken, index + 1);
        lock.unlock();
        m_wake.notify_all();
        return out;
    }

private:
    void ThreadProc() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_bStop || (m_nNext < m_done.size() && m_nNext < m_nTaken + m_nAhead); });
            if (m_bStop) return;
            const size_t index = m_nNext++;
            ++m_nRunning;
            lock.unlock();
            Result result = m_work(index);
            lock.lock();
            --m_nRunning;
            m_done[index] = std::move(result);
            m_ready.notify_all();
            if (m_nNext >= m_done.size()) return;
        }
    }

    Work m_work;
    std::vector<std::optional<Result>> m_done;
    size_t m_nAhead = 2;  // how far past the next job to take the workers may run

    std::mutex m_mutex;
    std::condition_variable m_wake;   // workers: room ahead, or the stop
    std::condition_variable m_ready;  // Take, WaitIdle: a result came
    size_t m_nNext = 0;               // the next job a worker starts
    size_t m_nTaken = 0;              // jobs taken so far
    size_t m_nRunning = 0;            // jobs a worker is on now
    bool m_bStop = false;
    std::vector<std::thread> m_threads;
};
