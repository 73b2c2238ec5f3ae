#pragma once
// An event for thread hand-offs: Set signals it, Wait blocks until it is
// signalled or the timeout passes. An auto-reset event lets exactly one
// waiter through per Set and is then clear again; a manual-reset event
// stays signalled (and lets every waiter through) until Reset.
//
// WaitAny waits on several events at once, e.g. a worker's "stop" and
// "work" events.

#include <initializer_list>

class CEvent {
public:
    static constexpr int kInfinite = -1;

    explicit CEvent(bool manualReset = false, bool initiallySet = false);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event was signalled (and, auto-reset, consumed), false
    // on timeout. A timeout of 0 only tests.
    bool Wait(int timeoutMs = kInfinite);
    // Index of the first signalled event (consumed when auto-reset), -1 on
    // timeout.
    static int WaitAny(std::initializer_list<CEvent*> events, int timeoutMs = kInfinite);

private:
    bool m_manualReset;
    bool m_set;
};
