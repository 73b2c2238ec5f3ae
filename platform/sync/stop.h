#pragma once
// The one way to stop a piece of work from another thread: a flag raised
// once and never lowered. The work looks at it where it can stop (a decode
// or an encode every few rows, an image operation between rows), and a wait
// that watches it (a wait for memory) is woken when it is raised, so that
// the work gives up within a moment of being stopped.
//
// One stop serves one run: every worker of the run, and every picture they
// decode, watch the same stop.

#include <atomic>
#include <mutex>
#include <vector>

class CStop {
public:
    CStop() = default;
    CStop(const CStop&) = delete;
    CStop& operator=(const CStop&) = delete;

    bool Raised() const { return m_raised.load(std::memory_order_relaxed); }
    // Raises the stop and wakes every wait that watches it. Any thread.
    void Raise();

    // While alive, `wake` is called (on the raising thread) when the stop
    // is raised; after it is gone, never. A wait registers one before it
    // looks at the flag, so a raise between the look and the wait is not
    // missed. `stop` may be null: nothing is watched.
    class Watch {
    public:
        using Wake = void (*)(void* context);
        Watch(const CStop* stop, Wake wake, void* context);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        const CStop* m_stop;
    };

private:
    struct Watcher {
        const Watch* watch;
        Watch::Wake wake;
        void* context;
    };
    std::atomic<bool> m_raised{false};
    mutable std::mutex m_mutex;
    mutable std::vector<Watcher> m_watchers;
};

// Whether `stop` (null: none) is raised.
inline bool Raised(const CStop* stop) { return stop && stop->Raised(); }
