/*
 * Runs the most recently posted work on one worker thread, started on first use, and hands its
 * result back to the owner's thread. Post bumps the generation, replaces any pending job and
 * raises the stop of the running one. ThreadProc takes the pending job under the mutex, runs it
 * unlocked and queues Deliver, which drops any result whose generation is no longer current. The
 * destructor raises every stop and sets m_quit before joining, so the worker's wait ends.
 */
#include "common/backgroundjob.h"

#include <QMetaObject>

#include <atomic>
#include <utility>

namespace {

std::atomic<bool> g_inline{false};
std::mutex g_hookMutex;
std::function<void()> g_hook;

// Calls a copy of the hook taken under the mutex, so a hook that holds the job thread does not
// block SetJobHookForTest meanwhile.
void RunHook() {
    std::function<void()> hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    if (hook) hook();
}

}  // namespace

CBackgroundJob::CBackgroundJob(QObject* parent) : QObject(parent) {}

CBackgroundJob::~CBackgroundJob() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        if (m_pending) m_pending->stop->Raise();
        m_pending.reset();
        if (m_running) m_running->Raise();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void CBackgroundJob::SetInlineForTest(bool inlineJobs) { g_inline = inlineJobs; }

void CBackgroundJob::SetJobHookForTest(std::function<void()> hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

void CBackgroundJob::Post(std::function<void(const CStop&)> work, std::function<void()> deliver) {
    const uint64_t generation = ++m_generation;
    m_busy = true;
    if (g_inline) {
        const CStop stop;
        work(stop);
        Deliver(generation, deliver);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_running) m_running->Raise();
        if (m_pending) m_pending->stop->Raise();
        m_pending = Job{std::move(work), std::move(deliver), generation, std::make_shared<CStop>()};
        if (!m_thread.joinable()) m_thread = std::thread([this] { ThreadProc(); });
    }
    m_wake.notify_all();
}

void CBackgroundJob::Cancel() {
    ++m_generation;
    m_busy = false;
    std::lock_guard lock(m_mutex);
    if (m_running) m_running->Raise();
    m_pending.reset();
}

void CBackgroundJob::ThreadProc() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_pending; });
        if (m_quit) return;
        Job job = std::move(*m_pending);
        m_pending.reset();
        m_running = job.stop;
        lock.unlock();
        // A job superseded after it was taken but before its work began is skipped unrun.
        if (job.stop->Raised()) {
            lock.lock();
            m_running.reset();
            continue;
        }
        job.work(*job.stop);
        RunHook();
        // The result goes to the owner's thread, which drops it when a later
        // job was started meanwhile; it goes with the owner unseen.
        QMetaObject::invokeMethod(
            this, [this, generation = job.generation, deliver = job.deliver] { Deliver(generation, deliver); },
            Qt::QueuedConnection);
        lock.lock();
        m_running.reset();
    }
}

void CBackgroundJob::Deliver(uint64_t generation, const std::function<void()>& deliver) {
    // A later Post or a Cancel changed m_generation, so this result is stale: it is dropped and
    // m_busy stays as they set it.
    if (generation != m_generation) return;
    m_busy = false;
    deliver();
}
