#include "platform/sync/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// One lock and condition for all events: a thread can then wait for any of
// several events without per-event waiter lists. Events are few and set
// rarely, so waking every waiter on a Set costs nothing that matters.
std::mutex& EventMutex() {
    static std::mutex m;
    return m;
}

std::condition_variable& EventCondition() {
    static std::condition_variable cv;
    return cv;
}

}  // namespace

CEvent::CEvent(bool manualReset, bool initiallySet) : m_manualReset(manualReset), m_set(initiallySet) {}

void CEvent::Set() {
    {
        std::lock_guard lock(EventMutex());
        m_set = true;
    }
    EventCondition().notify_all();
}

void CEvent::Reset() {
    std::lock_guard lock(EventMutex());
    m_set = false;
}

bool CEvent::IsSet() const {
    std::lock_guard lock(EventMutex());
    return m_set;
}

bool CEvent::Wait(int timeoutMs) { return WaitAny({this}, timeoutMs) == 0; }

int CEvent::WaitAny(std::initializer_list<CEvent*> events, int timeoutMs) {
    std::unique_lock lock(EventMutex());
    int found = -1;
    auto ready = [&] {
        int i = 0;
        for (CEvent* e : events) {
            if (e->m_set) {
                if (!e->m_manualReset) e->m_set = false;
                found = i;
                return true;
            }
            ++i;
        }
        return false;
    };
    if (timeoutMs < 0)
        EventCondition().wait(lock, ready);
    else
        EventCondition().wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    return found;
}
