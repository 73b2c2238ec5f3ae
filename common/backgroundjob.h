#pragma once
// Work a window hands off its user-interface thread, so that it keeps
// answering input while a large picture is decoded: one job at a time on a
// thread of the window's own, and the latest job wins. Starting a job
// raises the stop of the one running (its decode ends at its next row, its
// wait for memory at once) and drops whatever that one still makes: the
// window only ever receives the result of the last job it started, on its
// own thread, and never after it is gone.
//
// A job's work gets its stop: it hands it to what it calls (the decode
// options, a memory reservation) and may look at it between steps.

#include "platform/sync/stop.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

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
    void Start(std::function<Result(const CStop&)> work, std::function<void(Result&)> done) {
        auto result = std::make_shared<std::optional<Result>>();
        Post([work = std::move(work), result](const CStop& stop) { result->emplace(work(stop)); },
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
        std::function<void(const CStop&)> work;
        std::function<void()> deliver;
        uint64_t generation = 0;
        std::shared_ptr<CStop> stop;
    };
    void Post(std::function<void(const CStop&)> work, std::function<void()> deliver);
    void ThreadProc();
    void Deliver(uint64_t generation, const std::function<void()>& deliver);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<Job> m_pending;      // the next job, not started yet
    std::shared_ptr<CStop> m_running;  // the stop of the job running
    bool m_quit = false;
    std::thread m_thread;
    // On the owner's thread: the last job started, and whether its result
    // is still to come.
    uint64_t m_generation = 0;
    bool m_busy = false;
};
