#pragma once
// Work a window hands off its user-interface thread, so that it keeps
// answering input while a large picture is decoded: one job at a time on a
// thread of the window's own, and the latest job wins. Starting a job stops
// the one running (its decode at its next row, its wait for memory at once)
// and drops whatever that one still makes: the window only ever receives
// the result of the last job it started, on its own thread, and never after
// it is gone.

#include "common/thumbs/thumbobj.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// What a job looks at to know it is no longer wanted.
class CJobStop {
public:
    bool Raised() const { return m_raised.load(); }
    // The flag a wait for memory watches (CxBudgetStopScope): the job runs
    // under it.
    const std::atomic<bool>& Flag() const { return m_raised; }
    // Stops the decode of the picture given to it (SetDecoding) at its next
    // row, and any decode started afterwards at once.
    CThumbCancel& Decode() { return m_decode; }
    void Raise();

private:
    std::atomic<bool> m_raised{false};
    CThumbCancel m_decode;
};

class CBackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit CBackgroundJob(QObject* parent = nullptr);
    // Stops the job running and waits for its thread.
    ~CBackgroundJob() override;
    CBackgroundJob(const CBackgroundJob&) = delete;
    CBackgroundJob& operator=(const CBackgroundJob&) = delete;

    // Runs `work` on the job's thread, then `done` with its result on the
    // thread that owns this object, unless another Start or a Cancel comes
    // first. `work` must not reach the window: it gets what it needs by
    // value.
    template <class Result>
    void Start(std::function<Result(CJobStop&)> work, std::function<void(Result&)> done) {
        auto result = std::make_shared<std::optional<Result>>();
        Post([work = std::move(work), result](CJobStop& stop) { result->emplace(work(stop)); },
             [done = std::move(done), result] {
                 if (*result) done(**result);
             });
    }
    // Stops the job running or waiting, and drops its result.
    void Cancel();
    // A job was started whose result has not come yet.
    bool Busy() const { return m_busy; }

    // Tests: every job runs on the calling thread at Start and hands its
    // result over before Start returns.
    static void SetInlineForTest(bool inlineJobs);
    // Tests: called on the job's thread when a job's work is done, before
    // its result is handed over (it may hold the job there); null: none.
    static void SetJobHookForTest(std::function<void()> hook);

private:
    struct Job {
        std::function<void(CJobStop&)> work;
        std::function<void()> deliver;
        uint64_t generation = 0;
        std::shared_ptr<CJobStop> stop;
    };
    void Post(std::function<void(CJobStop&)> work, std::function<void()> deliver);
    void ThreadProc();
    void Deliver(uint64_t generation, const std::function<void()>& deliver);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;         // the next job, not started yet
    std::shared_ptr<CJobStop> m_running;  // the stop of the job running
    bool m_quit = false;
    std::thread m_thread;
    // On the owner's thread: the last job started, and whether its result
    // is still to come.
    uint64_t m_generation = 0;
    bool m_busy = false;
};
