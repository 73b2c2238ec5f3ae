#pragma once
// Holds the windows' background jobs (CBackgroundJob) at a gate once their
// work is done, before their results are handed over, until the test lets
// them through: a test decides when each decode ends, without sleeping.

#include "common/backgroundjob.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// Holds every background job once its work is done, before its result is
// handed over, until the test lets it through.
class CJobGate {
public:
    CJobGate() : m_state(std::make_shared<State>()) {
        CBackgroundJob::SetJobHookForTest([state = m_state] {
            std::unique_lock lock(state->mutex);
            const int ticket = ++state->arrived;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released >= ticket; });
        });
    }
    ~CJobGate() {
        CBackgroundJob::SetJobHookForTest(nullptr);
        Release(1 << 20);
    }
    CJobGate(const CJobGate&) = delete;
    CJobGate& operator=(const CJobGate&) = delete;

    // Waits until `count` jobs in all reached the gate (false if they never
    // do).
    bool WaitArrived(int count) {
        std::unique_lock lock(m_state->mutex);
        return m_state->changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_state->arrived >= count; });
    }
    // Lets `count` more jobs through, in the order they came.
    void Release(int count) {
        std::lock_guard lock(m_state->mutex);
        m_state->released += count;
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int arrived = 0;
        int released = 0;
    };
    std::shared_ptr<State> m_state;
};
