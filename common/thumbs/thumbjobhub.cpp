#include "common/thumbs/thumbjobhub.h"

#include <algorithm>

CThumbJobHub& CThumbJobHub::Instance() {
    static CThumbJobHub hub;
    return hub;
}

void CThumbJobHub::Register(CThumbListCore* core) {
    if (std::find(m_cores.begin(), m_cores.end(), core) == m_cores.end()) m_cores.push_back(core);
    m_listCount = int(m_cores.size());
}

void CThumbJobHub::Unregister(CThumbListCore* core) {
    std::erase(m_cores, core);
    m_listCount = int(m_cores.size());
}

void CThumbJobHub::AddInterest(const QString& path) {
    std::lock_guard lock(m_mutex);
    ++m_entries[path].interest;
}

void CThumbJobHub::DropInterest(const QString& path) {
    std::lock_guard lock(m_mutex);
    const auto it = m_entries.find(path);
    if (it == m_entries.end()) return;
    it->second.interest = std::max(0, it->second.interest - 1);
    Prune(it);
}

void CThumbJobHub::Prune(std::map<QString, Entry>::iterator it) {
    const Entry& e = it->second;
    if (e.interest == 0 && e.waiters == 0 && !e.making) m_entries.erase(it);
}

CThumbJobHub::Claim CThumbJobHub::Acquire(const QString& path, const FileStamp& stamp, const CStop& stop) {
    Claim claim;
    // Watched before the lock is taken: a raise wakes the wait below
    // however it falls against the look at the stop.
    const CStop::Watch watch(
        &stop, [](void* hub) { static_cast<CThumbJobHub*>(hub)->WakeWaiters(); }, this);
    std::unique_lock lock(m_mutex);
    Entry& e = m_entries[path];
    if (e.making && e.stamp == stamp) {
        ++e.waiters;
        m_cv.wait(lock, [&] { return !e.making || stop.Raised(); });
        --e.waiters;
    }
    if (!e.making && e.done && e.stamp == stamp && (e.result || e.deferred)) {
        claim.fromOther = true;
        claim.deferred = e.deferred;
        if (e.result) claim.shared = e.result->Copy();
        Prune(m_entries.find(path));
        return claim;
    }
    if (e.making) {
        // Stopped while another list's worker still decodes it: this list
        // no longer wants it, and nothing is shared.
        Prune(m_entries.find(path));
        return claim;
    }
    e.making = true;
    e.done = false;
    e.deferred = false;
    e.result.reset();
    e.stamp = stamp;
    claim.mustPublish = true;
    return claim;
}

void CThumbJobHub::Publish(const QString& path, const CThumbObj* result, bool deferred) {
    // The copy is made outside the lock, and only where another list may
    // want it: one that queued the file, or, until the maker's list takes
    // the result in, one that queues it meanwhile.
    bool wanted = m_listCount.load() > 1;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(path);
        if (it == m_entries.end()) return;
        wanted = wanted || it->second.interest > 1 || it->second.waiters > 0;
    }
    std::shared_ptr<const CThumbObj> copy = wanted && result ? std::shared_ptr<const CThumbObj>(result->Copy())
                                                             : nullptr;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(path);
        if (it == m_entries.end()) return;
        Entry& e = it->second;
        e.making = false;
        e.done = copy != nullptr || (deferred && result == nullptr);
        e.deferred = deferred && !copy;
        e.result = std::move(copy);
        Prune(it);
    }
    m_cv.notify_all();
}

void CThumbJobHub::WakeWaiters() {
    { std::lock_guard lock(m_mutex); }
    m_cv.notify_all();
}

size_t CThumbJobHub::EntryCount() const {
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}
