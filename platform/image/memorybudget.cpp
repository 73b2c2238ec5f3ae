#include "platform/image/memorybudget.h"

#include "platform/image/bandresampler.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

thread_local const std::atomic<bool>* t_stop = nullptr;

// Half of the machine's physical memory; 0 when the system does not tell.
uint64_t HalfOfPhysicalMemory() {
    static const uint64_t half = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        return pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) / 2 : uint64_t(0);
    }();
    return half;
}

// Whether a PNG file that starts with `head` is interlaced: the interlace
// method is the last byte of the header chunk, which comes first.
bool Interlaced(const uint8_t* head, size_t len) {
    constexpr size_t kInterlaceAt = 28;
    return len <= kInterlaceAt || head[kInterlaceAt] != 0;
}

// The factor each side of a picture of w x h is divided by in a decode
// with `options`, as the format's decoder reduces: JPEG by the smallest of
// 1/2, 1/4, 1/8 that still covers the box, PNG (not interlaced: its rows
// come in passes over the whole picture) and TIFF by a whole factor as
// their rows are read; the others not at all.
uint32_t ReductionFactor(ImageFormat format, const uint8_t* head, size_t len, uint32_t w, uint32_t h,
                         const CxDecodeOptions& options) {
    if (!options.Reduced()) return 1;
    switch (format) {
    case ImageFormat::Jpg: {
        const uint32_t needW = std::min(options.maxWidth, w), needH = std::min(options.maxHeight, h);
        for (const uint32_t denom : {8u, 4u, 2u})
            if ((w + denom - 1) / denom >= needW && (h + denom - 1) / denom >= needH) return denom;
        return 1;
    }
    case ImageFormat::Png:
        return Interlaced(head, len) ? 1 : CxBoxReducer::Factor(w, h, options.maxWidth, options.maxHeight);
    case ImageFormat::Tif: return CxBoxReducer::Factor(w, h, options.maxWidth, options.maxHeight);
    default: return 1;
    }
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

uint64_t CxMemoryBudget::DefaultLimit() {
    const uint64_t perPicture = CxImage::GetMaxBytes();
    const uint64_t share = HalfOfPhysicalMemory();
    return share > 0 ? std::min(perPicture, share) : perPicture;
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

CxMemoryReservation CxMemoryBudget::Reserve(uint64_t bytes) {
    CxMemoryReservation r;
    r.m_outcome = CxMemoryReservation::Outcome::Granted;
    if (bytes == 0) return r;
    const std::thread::id me = std::this_thread::get_id();
    const std::atomic<bool>* stop = CxBudgetStopScope::Current();
    const auto fits = [&] { return m_inUse + std::min(bytes, Limit()) <= Limit(); };
    const auto grant = [&] {
        bytes = std::min(bytes, Limit());
        m_inUse += bytes;
        m_held[me] += bytes;
        r.m_budget = this;
        r.m_bytes = bytes;
        r.m_owner = me;
    };

    std::unique_lock lock(m_mutex);
    // A thread that holds memory already never waits: what it would wait
    // for may be its own.
    if (m_held.contains(me) || (m_queue.empty() && fits())) {
        grant();
        return r;
    }
    const uint64_t ticket = m_nextTicket++;
    const auto place = m_queue.insert(m_queue.end(), ticket);
    m_changed.wait(lock, [&] { return (stop && stop->load()) || (m_queue.front() == ticket && fits()); });
    m_queue.erase(place);
    if (stop && stop->load())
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

void CxMemoryBudget::WakeWaiters() {
    // Taking the lock orders the wake after a waiter's look at its flag.
    { std::lock_guard lock(m_mutex); }
    m_changed.notify_all();
}

// ------------------------------------------------------------------ stop scope

CxBudgetStopScope::CxBudgetStopScope(const std::atomic<bool>& stop) : m_previous(t_stop) { t_stop = &stop; }

CxBudgetStopScope::~CxBudgetStopScope() { t_stop = m_previous; }

const std::atomic<bool>* CxBudgetStopScope::Current() { return t_stop; }

void CxStopBudgetWaits(std::atomic<bool>& stop) {
    stop = true;
    CxMemoryBudget::Shared().WakeWaiters();
}

// ------------------------------------------------------------------ decode cost

uint64_t CxDecodeCost(const QString& path, ImageFormat named, const CxDecodeOptions& options) {
    CxIOFile file;
    if (!file.OpenUnread(path)) return 0;  // the decode fails as well, holding nothing
    const uint64_t fileBytes = uint64_t(std::max<int64_t>(0, file.FileSize()));
    uint8_t head[kCxSniffBytes] = {};
    const size_t len = file.Head(head, sizeof head);
    const ImageFormat format = CxSniffFormat(head, len, named);
    const CxCodec* codec = CxFindCodec(format);
    CxPictureInfo info;
    QString ignored;
    if (!codec || !codec->info || !codec->info(file, info, ignored) || info.width == 0 || info.height == 0)
        return fileBytes;
    const uint32_t factor = ReductionFactor(format, head, len, info.width, info.height, options);
    const uint64_t w = (uint64_t(info.width) + factor - 1) / factor;
    const uint64_t h = (uint64_t(info.height) + factor - 1) / factor;
    const uint64_t input = CxReadsInBlocks(format) ? 0 : fileBytes;
    // Rows reduced as they are read are mixed in full colour, a palette's
    // transparent entry into an alpha plane: the header's depth does not
    // bound them.
    const bool mixed = factor > 1 && format != ImageFormat::Jpg;
    // An interlaced PNG with alpha collects all its rows, four bytes a
    // pixel, before it splits off the alpha plane.
    const uint64_t rows = format == ImageFormat::Png && factor == 1 && info.alpha && Interlaced(head, len)
                              ? uint64_t(info.width) * info.height * 4
                              : 0;
    return input + rows + CxImage::PixelBytes(w, h, mixed ? 24 : info.bpp, mixed || info.alpha);
}

CxMemoryReservation CxReserveDecode(const QString& path, ImageFormat named, const CxDecodeOptions& options) {
    return CxMemoryBudget::Shared().Reserve(CxDecodeCost(path, named, options));
}
