#include "platform/sync/stop.h"

#include <algorithm>

void CStop::Raise() {
    m_raised.store(true);
    // The watchers are called under the lock, so that a Watch that goes
    // away meanwhile waits until its wake is done.
    std::lock_guard lock(m_mutex);
    for (const Watcher& w : m_watchers) w.wake(w.context);
}

CStop::Watch::Watch(const CStop* stop, Wake wake, void* context) : m_stop(stop) {
    if (!m_stop) return;
    std::lock_guard lock(m_stop->m_mutex);
    m_stop->m_watchers.push_back(Watcher{this, wake, context});
}

CStop::Watch::~Watch() {
    if (!m_stop) return;
    std::lock_guard lock(m_stop->m_mutex);
    std::erase_if(m_stop->m_watchers, [this](const Watcher& w) { return w.watch == this; });
}
