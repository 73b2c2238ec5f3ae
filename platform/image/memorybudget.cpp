#include "platform/image/memorybudget.h"

#include "platform/sync/stop.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

namespace {

thread_local CxDecodeMemory* t_decode = nullptr;

// The machine's physical memory; 0 when the system does not tell.
uint64_t PhysicalMemory() {
    static const uint64_t bytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : uint64_t(0);
    }();
    return bytes;
}

}  // namespace

// ------------------------------------------------------------------ reservation

CxMemoryReservation& CxMemoryReservation::operator=(CxMemoryReservation&& other) noexcept {
    if (this == &other) return *this;
    Release();
    m_budget = std::exchange(other.m_budget, nullptr);
    m_bytes = std::exchange(other.m_bytes, 0);
    m_owner = other.m_owner;
    m_outcome = other.m_outcome;
    return *this;
}

QString CxMemoryReservation::Error() const {
    return m_outcome == Outcome::Granted ? QString() : QStringLiteral("The work was stopped.");
}

void CxMemoryReservation::Release() {
    if (!m_budget) return;
    std::exchange(m_budget, nullptr)->Give(std::exchange(m_bytes, 0), m_owner);
}

// ------------------------------------------------------------------ budget

CxMemoryBudget& CxMemoryBudget::Shared() {
    static CxMemoryBudget budget;
    return budget;
}

namespace {
std::atomic<uint64_t> g_pictureLimit{uint64_t(512) << 20};
}  // namespace

void CxMemoryBudget::SetPictureLimit(uint64_t bytes) {
    g_pictureLimit = bytes;
    Shared().WakeWaiters();
}

uint64_t CxMemoryBudget::PictureLimit() { return g_pictureLimit; }

uint64_t CxMemoryBudget::DefaultLimit() { return LimitFor(PhysicalMemory(), PictureLimit()); }

uint64_t CxMemoryBudget::LimitFor(uint64_t physical, uint64_t perPicture) {
    if (physical == 0) return perPicture;
    // A quarter of the machine lets several large pictures go side by side
    // where memory is to spare. One picture at the limit always fits,
    // except on a machine without twice that: there half of it is the most
    // the pictures may take together, as it is the most one may take.
    return std::max(physical / 4, std::min(perPicture, physical / 2));
}

void CxMemoryBudget::SetLimit(uint64_t limit) {
    m_limit = limit;
    WakeWaiters();
}

uint64_t CxMemoryBudget::Limit() const {
    const uint64_t limit = m_limit;
    return limit ? limit : DefaultLimit();
}

uint64_t CxMemoryBudget::InUse() const {
    std::lock_guard lock(m_mutex);
    return m_inUse;
}

size_t CxMemoryBudget::Waiting() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

CxMemoryReservation CxMemoryBudget::Reserve(uint64_t bytes, const CStop* stop) {
    CxMemoryReservation r;
    r.m_outcome = CxMemoryReservation::Outcome::Granted;
    if (bytes == 0) return r;
    const std::thread::id me = std::this_thread::get_id();
    const auto fits = [&] { return m_inUse + std::min(bytes, Limit()) <= Limit(); };
    const auto grant = [&] {
        bytes = std::min(bytes, Limit());
        m_inUse += bytes;
        m_held[me] += bytes;
        r.m_budget = this;
        r.m_bytes = bytes;
        r.m_owner = me;
    };

    // Watched before the lock is taken: a raise then wakes the wait below
    // however it falls against the look at the flag.
    const CStop::Watch watch(
        stop, [](void* budget) { static_cast<CxMemoryBudget*>(budget)->WakeWaiters(); }, this);
    std::unique_lock lock(m_mutex);
    // A thread that holds memory already never waits: what it would wait
    // for may be its own.
    if (m_held.contains(me) || (m_queue.empty() && fits())) {
        grant();
        return r;
    }
    const uint64_t ticket = m_nextTicket++;
    const auto place = m_queue.insert(m_queue.end(), ticket);
    m_changed.wait(lock, [&] { return Raised(stop) || (m_queue.front() == ticket && fits()); });
    m_queue.erase(place);
    if (Raised(stop))
        r.m_outcome = CxMemoryReservation::Outcome::Stopped;
    else
        grant();
    lock.unlock();
    // The next in line may fit as well, or is first now.
    m_changed.notify_all();
    return r;
}

void CxMemoryBudget::Give(uint64_t bytes, std::thread::id owner) {
    {
        std::lock_guard lock(m_mutex);
        m_inUse -= std::min(bytes, m_inUse);
        if (const auto it = m_held.find(owner); it != m_held.end()) {
            it->second -= std::min(bytes, it->second);
            if (it->second == 0) m_held.erase(it);
        }
    }
    m_changed.notify_all();
}

void CxMemoryBudget::TakeAtOnce(uint64_t bytes) {
    std::lock_guard lock(m_mutex);
    m_inUse += bytes;
    m_held[std::this_thread::get_id()] += bytes;
}

uint64_t CxMemoryBudget::HeldByCaller() const {
    std::lock_guard lock(m_mutex);
    const auto it = m_held.find(std::this_thread::get_id());
    return it == m_held.end() ? 0 : it->second;
}

void CxMemoryBudget::WakeWaiters() {
    // Taking the lock orders the wake after a waiter's look at its flag.
    { std::lock_guard lock(m_mutex); }
    m_changed.notify_all();
}

// ------------------------------------------------------------------ a decode's memory

CxDecodeMemory::CxDecodeMemory(uint64_t limit)
    : m_limit(limit), m_covered(CxMemoryBudget::Shared().HeldByCaller()), m_previous(t_decode) {
    t_decode = this;
}

CxDecodeMemory::~CxDecodeMemory() {
    t_decode = m_previous;
    if (m_charged) CxMemoryBudget::Shared().Give(m_charged, std::this_thread::get_id());
}

CxDecodeMemory* CxDecodeMemory::Current() { return t_decode; }

bool CxDecodeMemory::Take(uint64_t bytes) {
    if (bytes > m_limit - std::min(m_held, m_limit)) return false;
    m_held += bytes;
    m_peak = std::max(m_peak, m_held);
    if (m_held > m_covered + m_charged) {
        const uint64_t more = m_held - m_covered - m_charged;
        CxMemoryBudget::Shared().TakeAtOnce(more);
        m_charged += more;
    }
    return true;
}

void CxDecodeMemory::Give(uint64_t bytes) { m_held -= std::min(bytes, m_held); }

bool CxDecodeMemory::SetPicture(const void* owner, uint64_t bytes) {
    const auto it = m_pictures.find(owner);
    const uint64_t before = it == m_pictures.end() ? 0 : it->second;
    if (bytes > before && !Take(bytes - before)) return false;
    if (bytes < before) Give(before - bytes);
    if (bytes)
        m_pictures[owner] = bytes;
    else if (it != m_pictures.end())
        m_pictures.erase(it);
    return true;
}

bool CxDecodeCharge::Take(uint64_t bytes) {
    CxDecodeMemory* memory = CxDecodeMemory::Current();
    if (!memory || bytes == 0) return true;
    if (m_memory && m_memory != memory) return false;
    if (!memory->Take(bytes)) return false;
    m_memory = memory;
    m_bytes += bytes;
    return true;
}

void CxDecodeCharge::Release() {
    if (m_memory) m_memory->Give(std::exchange(m_bytes, 0));
    m_memory = nullptr;
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    // On a thread of its own: going through a large heap takes milliseconds
    // that the caller (a window being scrolled) need not wait. Calls that
    // come meanwhile make it go through once more.
    static std::atomic<bool> s_running{false}, s_again{false};
    s_again = true;
    if (s_running.exchange(true)) return;
    try {
        std::thread([] {
            do {
                while (s_again.exchange(false)) malloc_trim(0);
                s_running = false;
            } while (s_again && !s_running.exchange(true));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had (the system's limit): the memory stays with
        // the allocator this time, and the next call tries again.
        s_running = false;
    }
#endif
}
