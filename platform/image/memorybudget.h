#pragma once
// One budget for the pictures the worker pools hold in memory: the export
// workers, the thumbnail loader, the print pool and the page renderer all
// draw from the same process-wide budget, so that their sum stays bounded
// however many workers run. A worker reserves what a decode will hold
// before it decodes (the header tells the size) and gives it back when the
// picture is gone.
//
// Rules that keep the pools moving:
// - Reservations are granted first come, first served: a large picture
//   that does not fit what is left waits, and smaller ones that come after
//   it wait behind it, so it runs at the latest once the pictures before
//   it are done (alone if need be) and is never starved.
// - A request larger than the whole budget is charged the whole budget: it
//   runs alone. A picture the budget could never hold is refused by the
//   decoder, in its words for a picture beyond the memory limit
//   (CxImage::MemoryLimit is never more than the budget); the charge is
//   told by the header and may be more than the decode makes, so it alone
//   refuses nothing.
// - A thread that already holds a reservation never waits for another: the
//   memory it waits for might be its own. It is granted at once.
// - A wait that watches a stop (CStop) ends, not granted, as soon as the
//   stop is raised.

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <thread>

class CStop;
class CxMemoryBudget;

// What one reservation holds; gives it back when it goes (or on Release).
class CxMemoryReservation {
public:
    enum class Outcome { Granted, Stopped };

    CxMemoryReservation() = default;
    ~CxMemoryReservation() { Release(); }
    CxMemoryReservation(CxMemoryReservation&& other) noexcept { *this = std::move(other); }
    CxMemoryReservation& operator=(CxMemoryReservation&& other) noexcept;
    CxMemoryReservation(const CxMemoryReservation&) = delete;
    CxMemoryReservation& operator=(const CxMemoryReservation&) = delete;

    bool Granted() const { return m_outcome == Outcome::Granted; }
    Outcome GetOutcome() const { return m_outcome; }
    uint64_t Bytes() const { return m_bytes; }
    // Why a reservation was not granted (empty when granted).
    QString Error() const;
    void Release();

private:
    friend class CxMemoryBudget;
    CxMemoryBudget* m_budget = nullptr;
    uint64_t m_bytes = 0;
    std::thread::id m_owner;
    Outcome m_outcome = Outcome::Stopped;
};

class CxMemoryBudget {
public:
    // limit: bytes; 0 takes DefaultLimit, evaluated at each reservation.
    explicit CxMemoryBudget(uint64_t limit = 0) : m_limit(limit) {}
    CxMemoryBudget(const CxMemoryBudget&) = delete;
    CxMemoryBudget& operator=(const CxMemoryBudget&) = delete;

    // The process-wide budget every pool draws from.
    static CxMemoryBudget& Shared();
    // A quarter of the machine's physical memory, and never less than the
    // per-picture limit; on a machine with less than twice that limit, half
    // of its memory. The per-picture limit when the system does not tell.
    static uint64_t DefaultLimit();
    // DefaultLimit for a machine of `physical` bytes (0: unknown) and a
    // per-picture limit of `perPicture` bytes.
    static uint64_t LimitFor(uint64_t physical, uint64_t perPicture);
    // The most memory one picture may take (512 MB unless set): the image
    // class's memory limit (CxImage::SetMaxDimensions and GetMaxBytes keep
    // it here). A budget set smaller lowers it (CxImage::MemoryLimit).
    static void SetPictureLimit(uint64_t bytes);
    static uint64_t PictureLimit();

    void SetLimit(uint64_t limit);  // 0: back to DefaultLimit
    uint64_t Limit() const;
    uint64_t InUse() const;
    // Threads waiting for a reservation now.
    size_t Waiting() const;

    // Reserves `bytes` for the calling thread, waiting for them as the
    // rules above say, or until `stop` (null: none) is raised. Zero bytes
    // are granted at once.
    CxMemoryReservation Reserve(uint64_t bytes, const CStop* stop = nullptr);
    // Makes every waiting thread look again whether it fits (the limits
    // changed) or is stopped.
    void WakeWaiters();

private:
    friend class CxMemoryReservation;
    friend class CxDecodeMemory;
    void Give(uint64_t bytes, std::thread::id owner);
    // Adds `bytes` to what the calling thread holds, at once (a decode's
    // memory beyond its reservation: it runs already, so it never waits).
    void TakeAtOnce(uint64_t bytes);
    uint64_t HeldByCaller() const;

    std::atomic<uint64_t> m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    uint64_t m_inUse = 0;
    uint64_t m_nextTicket = 0;
    std::list<uint64_t> m_queue;                 // tickets of the waiting threads, first come first
    std::map<std::thread::id, uint64_t> m_held;  // bytes each thread holds
};

// What the decode running on a thread holds: the picture it makes and the
// work buffers of its codec (strips, tiles, bands, tables). A decode opens
// one on its thread; the picture's pixels (CxImage's allocation) and each
// work buffer of a codec are charged to it before they are taken. Their sum
// may not pass `limit` (the memory one picture may take): a charge that
// would is refused, and the codec refuses the picture in the words for that
// limit. What the sum passes beyond the reservation the thread holds of the
// shared budget is charged to that budget too, at once (the decode runs
// already), and given back when the decode ends, so the other workers wait
// for it. Scopes nest; the innermost is in force.
class CxDecodeMemory {
public:
    explicit CxDecodeMemory(uint64_t limit);
    ~CxDecodeMemory();
    CxDecodeMemory(const CxDecodeMemory&) = delete;
    CxDecodeMemory& operator=(const CxDecodeMemory&) = delete;

    // The decode of the calling thread, or null.
    static CxDecodeMemory* Current();

    // Adds `bytes`; false, adding nothing, when the sum would pass the limit.
    bool Take(uint64_t bytes);
    void Give(uint64_t bytes);
    // The picture `owner` holds is `bytes` now (0: gone); false, leaving
    // what it held, when the sum would pass the limit.
    bool SetPicture(const void* owner, uint64_t bytes);

    uint64_t Limit() const { return m_limit; }
    uint64_t Held() const { return m_held; }
    uint64_t Peak() const { return m_peak; }

private:
    uint64_t m_limit;
    uint64_t m_held = 0;
    uint64_t m_peak = 0;
    uint64_t m_covered;      // what the thread held of the shared budget when the decode began
    uint64_t m_charged = 0;  // what the decode added to the shared budget
    std::map<const void*, uint64_t> m_pictures;
    CxDecodeMemory* m_previous;
};

// One work buffer's charge to the decode of the calling thread, given back
// when it goes. Without a decode in force every charge is granted.
class CxDecodeCharge {
public:
    CxDecodeCharge() = default;
    ~CxDecodeCharge() { Release(); }
    CxDecodeCharge(const CxDecodeCharge&) = delete;
    CxDecodeCharge& operator=(const CxDecodeCharge&) = delete;

    // Charges `bytes` more; false when the decode may not take them.
    bool Take(uint64_t bytes);
    void Release();

private:
    CxDecodeMemory* m_memory = nullptr;
    uint64_t m_bytes = 0;
};

// Hands the memory the allocator holds freed back to the system (it keeps
// it for later allocations otherwise): for a program that has just let go
// of many pictures it will not take again soon. Returns at once; the work
// is done on a thread of its own.
void ReturnFreedMemory();
