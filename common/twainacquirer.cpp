/*
 * Runs a scanner acquisition on a worker thread and hands finished pages back on the thread that
 * owns the receiver object. Acquire opens the source, applies mode and resolution, and starts
 * WorkerProc. WorkerProc reads each page through ReadPage, which turns raw lines into a CxImage,
 * then queues it and posts DeliverPages. The page queue, the worker's error and the done flag are
 * shared under m_mutex, and m_bStop asks the worker to end. A run number lets OnWorkerEnded skip
 * the end of an acquisition that was disabled or replaced; it then joins the thread, delivers what
 * is left and closes the source.
 */
#include "common/twainacquirer.h"

#include "common/sourcechooser.h"

#include "platform/image/ximage.h"
#include "platform/profile/profile.h"

#include <QObject>

#include <chrono>
#include <cstring>

namespace {

// The profile place where the chosen source's name is remembered between sessions; SelectSource
// writes it, and GetDefaultSource and SelectSource read it.
constexpr const char* kSection = "TWAIN";
constexpr const char* kSourceKey = "SourceName";
// A page larger than this is refused rather than allocated.
constexpr int64_t kMaxPageBytes = int64_t(1) << 31;

// The high byte of a 16-bit sample in the machine's order.
inline uint8_t High(const uint8_t* p) {
    // memcpy reads the two bytes in native order without an unaligned load; shifting by 8 keeps
    // the most significant byte, so 0xABCD gives 0xAB.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return uint8_t(v >> 8);
}

// Reduces sample x to 8 bits. A 16-bit sample keeps its high byte. A 1-bit sample reads bits most
// significant first (x = 9 reads bit 6 of line[1]) and maps a set bit to 255. An 8-bit sample is
// taken as it is.
inline uint8_t Sample(const uint8_t* line, int x, int depth) {
    if (depth == 16) return High(line + 2 * x);
    if (depth == 1) return (line[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
    return line[x];
}

}  // namespace

struct CTwainAcquirer::Page {
    std::unique_ptr<CxImage> image;
    TwainImageInfo info;
};

// Calls queued from the worker target this plain QObject, so DeliverPages and OnWorkerEnded run on
// its thread, not on the worker.
CTwainAcquirer::CTwainAcquirer(bool init) : m_receiver(new QObject) {
    if (init) InitTwain();
}

CTwainAcquirer::~CTwainAcquirer() {
    ReleaseTwain();
    // Pages queued for the receiver are dropped with it.
    delete m_receiver;
}

// Calling it again is harmless; the library reference is kept only when valid, so a failed attempt
// leaves IsValid false.
bool CTwainAcquirer::InitTwain() {
    if (IsValid()) return true;
    auto library = std::make_unique<CScannerLibraryRef>();
    if (!library->IsValid()) return false;
    m_library = std::move(library);
    return true;
}

void CTwainAcquirer::ReleaseTwain() {
    if (!IsValid()) return;
    CloseSource();
    m_library.reset();
}

std::vector<ScannerDeviceInfo> CTwainAcquirer::GetSources() const {
    if (!IsValid()) return {};
    return CScannerManager::Devices();
}

// Falls back to the first device when the remembered name is not among those found; false only
// when no device is found.
bool CTwainAcquirer::GetDefaultSource() {
    const std::vector<ScannerDeviceInfo> devices = GetSources();
    if (devices.empty()) return false;
    const QString remembered = CProfile::GetProfileString(kSection, kSourceKey);
    m_strSource = devices.front().name;
    for (const ScannerDeviceInfo& d : devices)
        if (d.name == remembered) m_strSource = remembered;
    return true;
}

bool CTwainAcquirer::SelectSource() {
    if (!IsValid()) return false;
    const std::vector<ScannerDeviceInfo> devices = GetSources();
    if (devices.empty()) return false;
    QString current = m_strSource;
    if (current.isEmpty()) current = CProfile::GetProfileString(kSection, kSourceKey);
    const std::optional<QString> chosen = SourceChooser().Choose(devices, current);
    if (!chosen || chosen->isEmpty()) return false;
    // An open device other than the one chosen is closed so that the next OpenSource opens the new
    // choice; choosing the open device keeps it open.
    if (IsSourceOpen() && *chosen != m_device->Name()) CloseSource();
    m_strSource = *chosen;
    CProfile::WriteProfileString(kSection, kSourceKey, m_strSource);
    return true;
}

bool CTwainAcquirer::OpenSource(const QString& name) {
    if (!IsValid()) return false;
    // A different name closes the current source first; an empty name keeps the current choice, or
    // takes the default when there is none.
    if (!name.isEmpty() && name != m_strSource) {
        CloseSource();
        m_strSource = name;
    }
    if (IsSourceOpen()) return true;
    if (m_strSource.isEmpty() && !GetDefaultSource()) return false;
    auto device = std::make_unique<CScannerDevice>();
    if (!device->Open(m_strSource)) {
        m_strLastError = device->LastError();
        return false;
    }
    m_device = std::move(device);
    return true;
}

bool CTwainAcquirer::CloseSource() {
    if (!IsSourceOpen()) return false;
    DisableSource();
    m_device.reset();
    return true;
}

// The default hooks transfer every page and close the source after each acquisition.
int CTwainAcquirer::ShouldTransfer(const TwainImageInfo&) { return kTransfer; }

bool CTwainAcquirer::ShouldClose() { return true; }

bool CTwainAcquirer::Acquire(int count) {
    // Refused while a run is active, and for a count of 0; a negative count means up to
    // kMaxPagesPerAcquire pages.
    if (m_bSourceEnabled || count == 0) return false;
    if (!IsSourceOpen() && !OpenSource()) return false;
    if (!m_strMode.isEmpty()) m_device->SetMode(m_strMode);
    if (m_nResolution > 0) m_device->SetResolution(m_nResolution);
    const int limit = count < 0 ? kMaxPagesPerAcquire : std::min(count, kMaxPagesPerAcquire);
    // The error and queue are reset before the thread starts, so the worker begins with a fresh
    // queue. The new run number tags this acquisition's end notice.
    m_strLastError.clear();
    {
        std::lock_guard lock(m_mutex);
        m_strWorkerError.clear();
        m_pages.clear();
    }
    m_bStop = false;
    m_bWorkerDone = false;
    m_bSourceEnabled = true;
    const uint64_t run = ++m_nRun;
    m_worker = std::thread([this, limit, run] { WorkerProc(limit, run); });
    return true;
}

void CTwainAcquirer::StopWorker() {
    if (!m_worker.joinable()) return;
    m_bStop = true;
    // Wakes a Start or Read that blocks on the scanner. A cancel that comes
    // while a scan is still being set up can be lost, so it is repeated
    // until the worker has ended.
    {
        std::unique_lock lock(m_mutex);
        // Repeats Cancel every 200 ms until the worker reports done; the wait's predicate covers a
        // notify sent between the checks.
        while (!m_bWorkerDone) {
            lock.unlock();
            if (m_device) m_device->Cancel();
            lock.lock();
            m_workerDone.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_bWorkerDone; });
        }
    }
    m_worker.join();
}

bool CTwainAcquirer::DisableSource() {
    // False when nothing is running. The worker is stopped before the queue is cleared, so no page
    // can be pushed after the clear.
    if (!m_bSourceEnabled && !m_worker.joinable()) return false;
    StopWorker();
    {
        std::lock_guard lock(m_mutex);
        m_pages.clear();
    }
    m_bSourceEnabled = false;
    return true;
}

void CTwainAcquirer::WorkerProc(int limit, uint64_t run) {
    // Only a feeder yields more than one page; otherwise the loop ends after the first page.
    const bool feeder = m_device->IsFeeder();
    for (int n = 0; n < limit && !m_bStop; ++n) {
        auto page = std::make_unique<Page>();
        if (!ReadPage(*page)) break;
        {
            std::lock_guard lock(m_mutex);
            m_pages.push_back(std::move(page));
        }
        // Each page posts its own delivery, but DeliverPages drains the whole queue, so a later
        // post may find it empty.
        QMetaObject::invokeMethod(
            m_receiver, [this] { DeliverPages(); }, Qt::QueuedConnection);
        if (!feeder) break;
    }
    // Back to idle, ready for the next Acquire.
    m_device->Cancel();
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that StopWorker's predicate wait cannot miss the notify that
        // follows.
        m_bWorkerDone = true;
    }
    m_workerDone.notify_all();
    QMetaObject::invokeMethod(
        m_receiver, [this, run] { OnWorkerEnded(run); }, Qt::QueuedConnection);
}

bool CTwainAcquirer::ReadPage(Page& page) {
    std::vector<uint8_t> planes[3];  // grey or RGB in planes[0]; three-pass colour in all three
    ScanParameters first;
    bool threePass = false;
    // Up to three frames: one for grey or single-pass RGB, where lastFrame ends the loop, or one
    // per colour in three-pass scanning, each stored in plane frame − Red.
    for (int frame = 0; frame < 3; ++frame) {
        const ScanStatus st = m_device->Start();
        if (m_bStop) return false;  // a cancel that came before the scan started
        if (st != ScanStatus::Good) {
            if (st == ScanStatus::Error) {
                std::lock_guard lock(m_mutex);
                m_strWorkerError = m_device->LastError();
            }
            return false;
        }
        ScanParameters p;
        if (!m_device->GetParameters(p) || p.bytesPerLine <= 0 || p.pixelsPerLine <= 0 ||
            (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
            std::lock_guard lock(m_mutex);
            m_strWorkerError = QStringLiteral("The scanner sent a picture of a kind that cannot be read.");
            return false;
        }
        if (frame == 0) first = p;
        int slot = 0;
        if (p.frame == ScanParameters::Red || p.frame == ScanParameters::Green || p.frame == ScanParameters::Blue) {
            threePass = true;
            slot = p.frame - ScanParameters::Red;
        }
        std::vector<uint8_t>& data = planes[slot];
        data.clear();
        // When the line count is not known in advance (not positive), nothing is reserved and the
        // buffer grows as it reads; the size cap below applies either way.
        if (p.lines > 0) {
            const int64_t bytes = int64_t(p.bytesPerLine) * p.lines;
            if (bytes > kMaxPageBytes) {
                std::lock_guard lock(m_mutex);
                m_strWorkerError = QStringLiteral("The scanned page is too large.");
                return false;
            }
            data.reserve(size_t(bytes));
        }
        uint8_t buffer[65536];
        for (;;) {
            int length = 0;
            const ScanStatus rs = m_device->Read(buffer, int(sizeof buffer), length);
            if (m_bStop) return false;
            if (rs == ScanStatus::Eof) break;
            if (rs != ScanStatus::Good) {
                if (rs == ScanStatus::Error) {
                    std::lock_guard lock(m_mutex);
                    m_strWorkerError = m_device->LastError();
                }
                return false;
            }
            // Checked before appending, so a plane never grows past kMaxPageBytes.
            if (int64_t(data.size()) + length > kMaxPageBytes) {
                std::lock_guard lock(m_mutex);
                m_strWorkerError = QStringLiteral("The scanned page is too large.");
                return false;
            }
            data.insert(data.end(), buffer, buffer + length);
        }
        if (p.lastFrame) break;
    }

    // Width and depth come from the first frame. The height comes from the bytes actually
    // received, and a partial last line is dropped: 10000 bytes at 300 per line give 33 lines.
    const int w = first.pixelsPerLine;
    const int h = int(planes[0].size() / size_t(first.bytesPerLine));
    if (h <= 0) return false;
    const bool colour = threePass || first.frame == ScanParameters::Rgb;
    auto image = std::make_unique<CxImage>();
    const bool bilevelGrey = !colour && first.depth == 1;
    if (!image->Create(uint32_t(w), uint32_t(h), bilevelGrey ? 1 : (colour ? 24 : 8))) return false;
    if (bilevelGrey) {
        // A set bit is black.
        image->SetPaletteColor(0, 255, 255, 255);
        image->SetPaletteColor(1, 0, 0, 0);
    } else if (!colour) {
        image->SetGrayPalette();
    }
    const int bpl = first.bytesPerLine;
    for (int y = 0; y < h; ++y) {
        // The image's rows run bottom-up, so scanner line y goes to row h − 1 − y.
        uint8_t* dst = image->GetBits(uint32_t(h - 1 - y));
        const uint8_t* src = planes[0].data() + size_t(y) * size_t(bpl);
        if (bilevelGrey) {
            // Bilevel rows are copied as they are, limited to the shorter of the scan line and the
            // padded image row.
            std::memcpy(dst, src, size_t(std::min<int>(bpl, int(image->GetEffWidth()))));
        } else if (!colour) {
            for (int x = 0; x < w; ++x) dst[x] = Sample(src, x, first.depth);
        } else if (!threePass) {
            for (int x = 0; x < w; ++x) {
                // The scanner sends R, G, B and the image row holds B, G, R, so sample 3x lands in
                // byte 3x + 2.
                dst[3 * x + 2] = Sample(src, 3 * x, first.depth);
                dst[3 * x + 1] = Sample(src, 3 * x + 1, first.depth);
                dst[3 * x + 0] = Sample(src, 3 * x + 2, first.depth);
            }
        } else {
            for (int c = 0; c < 3; ++c) {
                if (planes[c].size() < size_t(y + 1) * size_t(bpl)) continue;  // a missing plane stays dark
                const uint8_t* s = planes[c].data() + size_t(y) * size_t(bpl);
                // Plane c (red is 0) goes to byte offset 2 − c, so red lands last in each pixel.
                for (int x = 0; x < w; ++x) dst[3 * x + (2 - c)] = Sample(s, x, first.depth);
            }
        }
    }
    // Read back from the device and rounded, so 299.6 becomes 300. When it is absent or below 1,
    // the image keeps its own DPI and the info records 0.
    const std::optional<double> dpi = m_device->GetNumber(QStringLiteral("resolution"));
    if (dpi && *dpi >= 1) {
        image->SetXDPI(long(*dpi + 0.5));
        image->SetYDPI(long(*dpi + 0.5));
    }
    page.info.width = w;
    page.info.height = h;
    page.info.samplesPerPixel = colour ? 3 : 1;
    page.info.bitsPerSample = first.depth;
    page.info.bitsPerPixel = int(image->GetBpp());
    page.info.xResolution = page.info.yResolution = dpi.value_or(0);
    page.image = std::move(image);
    return true;
}

// Takes one page at a time under the lock, then calls the hooks outside it so the worker can keep
// queuing. kSkip drops the page, and any unknown answer does the same. kStop disables the source,
// which also clears the rest of the queue.
void CTwainAcquirer::DeliverPages() {
    for (;;) {
        std::unique_ptr<Page> page;
        {
            std::lock_guard lock(m_mutex);
            if (m_pages.empty()) return;
            page = std::move(m_pages.front());
            m_pages.pop_front();
        }
        const int answer = ShouldTransfer(page->info);
        if (answer == kSkip) continue;
        if (answer == kStop) {
            DisableSource();
            return;
        }
        if (answer != kTransfer) continue;
        ++m_nDelivered;
        CopyImage(*page->image, page->info);
    }
}

void CTwainAcquirer::OnWorkerEnded(uint64_t run) {
    if (run != m_nRun || !m_bSourceEnabled) return;  // disabled meanwhile, or an older acquisition
    // The worker posts this as its last act, so the join returns once the thread exits.
    if (m_worker.joinable()) m_worker.join();
    {
        std::lock_guard lock(m_mutex);
        // The worker's error is read after the join, so nothing writes it any more.
        m_strLastError = m_strWorkerError;
    }
    DeliverPages();
    // Cleared before the hooks run, so Acquire is accepted again from inside OnAcquireEnded.
    m_bSourceEnabled = false;
    if (ShouldClose()) CloseSource();
    OnAcquireEnded();
}
