/*
 * Runs scanner acquisitions for CTwainAcquirer. On the owner thread, Acquire opens the device,
 * applies the mode and resolution, and asks the installed chooser for the settings window. It then
 * starts a worker thread, which reads each page with ReadPage, converts it to a CxImage, queues it
 * under m_mutex and posts DeliverPages to m_receiver, so ShouldTransfer and CopyImage run on the
 * owner thread. The run ends through WatchScan (modal, cancellable) or through the queued
 * OnWorkerEnded; both lead to EndRun, which reports the worker's error and closes the source if
 * ShouldClose agrees. m_nRun tags each run, so a late end notice from an earlier run is ignored.
 */
#include "common/acquire/twainacquirer.h"

#include "common/acquire/sourcechooser.h"
#include "common/progresswindow.h"

#include "platform/image/ximage.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QObject>

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kSection = "TWAIN";
constexpr const char* kSourceKey = "SourceName";
// A page larger than this is refused rather than allocated.
constexpr int64_t kMaxPageBytes = int64_t(1) << 31;

// The high byte of a 16-bit sample in the machine's order.
inline uint8_t High(const uint8_t* p) {
    // memcpy reads the two bytes without assuming alignment. Example: the sample 0x12AB in host
    // order gives 0x12.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return uint8_t(v >> 8);
}

// Reduces one sample to 8 bits. At depth 1, pixel x is bit 7-(x&7) of byte x>>3, so x=10 is bit 5
// of byte 1, and a set bit becomes 255.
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

// The receiver is a plain QObject created on the constructing thread, so queued calls posted to it
// by the worker run in that thread's event loop.
CTwainAcquirer::CTwainAcquirer(bool init) : m_receiver(new QObject) {
    if (init) InitTwain();
}

CTwainAcquirer::~CTwainAcquirer() {
    // ReleaseTwain closes the source, which disables it and joins the worker, before the receiver
    // is deleted.
    ReleaseTwain();
    // Pages queued for the receiver are dropped with it.
    delete m_receiver;
}

bool CTwainAcquirer::InitTwain() {
    // Can be called again safely. The library is kept only when it started, so IsValid stays false
    // after a failed start.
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

bool CTwainAcquirer::GetDefaultSource() {
    const std::vector<ScannerDeviceInfo> devices = GetSources();
    if (devices.empty()) return false;
    const QString remembered = CProfile::GetProfileString(kSection, kSourceKey);
    // The remembered name is used only while it is still among the devices. Example: devices A and
    // B with B remembered give B; with C remembered they give A. The profile is not written here.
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
    // A different choice closes the open device, remembering its settings, so the next OpenSource
    // opens the chosen one. The same choice leaves the device open.
    if (IsSourceOpen() && *chosen != m_device->Name()) CloseSource();
    m_strSource = *chosen;
    CProfile::WriteProfileString(kSection, kSourceKey, m_strSource);
    return true;
}

bool CTwainAcquirer::ChooseSource(bool prompt) {
    if (prompt ? SelectSource() : GetDefaultSource()) return true;
    // The message appears only when the library runs and lists no device; a cancelled choice shows
    // nothing.
    if (IsValid() && GetSources().empty())
        AfxMessageBox(
            QCoreApplication::translate(
                "CTwainAcquirer",
                "No scanner was found.\r\nMake sure your scanner is connected to your computer and turned on."),
            MB_OK | MB_ICONEXCLAMATION);
    return false;
}

ScannerDeviceInfo CTwainAcquirer::SourceInfo() const {
    for (const ScannerDeviceInfo& d : GetSources())
        if (d.name == m_strSource) return d;
    // A device that is no longer listed still gets a record carrying its name, so SourceTitle has
    // something to show.
    ScannerDeviceInfo info;
    info.name = m_strSource;
    return info;
}

QString CTwainAcquirer::SourceTitle() const {
    const QString title = m_sourceInfo.DisplayName().trimmed();
    return title.isEmpty() ? m_strSource : title;
}

bool CTwainAcquirer::OpenSource(const QString& name) {
    if (!IsValid()) return false;
    // A new name closes the current device first; an empty name reuses m_strSource.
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
    // Settings the user set on this scanner before it was last closed are applied again.
    if (const auto it = m_remembered.find(m_strSource); it != m_remembered.end()) device->SetAll(it->second);
    m_device = std::move(device);
    return true;
}

bool CTwainAcquirer::CloseSource() {
    if (!IsSourceOpen()) return false;
    DisableSource();
    // The device is disabled first, so the worker no longer uses it when its settings are read and
    // it is destroyed.
    m_remembered[m_device->Name()] = m_device->SetSoFar();
    m_device.reset();
    return true;
}

int CTwainAcquirer::ShouldTransfer(const TwainImageInfo&) { return kTransfer; }

bool CTwainAcquirer::ShouldClose() { return true; }

bool CTwainAcquirer::Acquire(int count) {
    // m_bSourceEnabled means a run is still going. A count of 0 asks for nothing.
    if (m_bSourceEnabled || count == 0) return false;
    m_strLastError.clear();
    if (!IsSourceOpen() && !OpenSource()) {
        // m_strLastError was just cleared, so only an error from this OpenSource shows the
        // message. A missing default source fails without one.
        if (!m_strLastError.isEmpty())
            AfxMessageBox(QCoreApplication::translate("CTwainAcquirer", "The scanner [%1] could not be opened:\r\n%2")
                              .arg(m_strSource, m_strLastError),
                          MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Set before the settings window is shown, so the window starts from these values.
    if (!m_strMode.isEmpty()) m_device->SetMode(m_strMode);
    if (m_nResolution > 0) m_device->SetResolution(m_nResolution);
    m_sourceInfo = SourceInfo();
    const SourceAnswer answer = SourceChooser().ShowSource(*m_device, m_sourceInfo);
    if (answer == SourceAnswer::Cancel) {
        if (ShouldClose()) CloseSource();
        return false;
    }
    // Example: -1 gives 100, 5 gives 5, and 250 gives 100.
    const int limit = count < 0 ? kMaxPagesPerAcquire : std::min(count, kMaxPagesPerAcquire);
    // Lets EndRun count only the pages delivered in this run.
    m_nDeliveredBefore = m_nDelivered;
    m_nPageNumber = 0;
    m_nPageRead = 0;
    m_nPageSize = 0;
    {
        std::lock_guard lock(m_mutex);
        m_strWorkerError.clear();
        m_pages.clear();
    }
    m_bStop = false;
    m_bWorkerDone = false;
    m_bSourceEnabled = true;
    // The run number is taken before the thread starts and captured by value, so the thread's end
    // notice names its own run.
    const uint64_t run = ++m_nRun;
    m_worker = std::thread([this, limit, run] { WorkerProc(limit, run); });
    // With NoWindow, Acquire returns at once and the run is ended by OnWorkerEnded when the
    // worker's notice arrives.
    if (answer == SourceAnswer::Scan) WatchScan();
    return true;
}

void CTwainAcquirer::WatchScan() {
    IProgressWindow& progress = ProgressWindow();
    progress.GoModal(QCoreApplication::translate("CTwainAcquirer", "Scanning Progress"));
    progress.SetRange(0, 100);
    progress.SetPos(0);
    // Makes OnWorkerEnded ignore the worker's notice, so EndRun runs once, from here.
    m_bWatching = true;
    int shownPage = 0;
    bool knownSize = true;
    const auto show = [&] {
        const int page = m_nPageNumber;
        // Before the first Start succeeds the page number is 0 and no text is set.
        if (page != shownPage && page > 0) {
            shownPage = page;
            progress.SetText(QCoreApplication::translate("CTwainAcquirer", "Scanning page %1:\r\n[%2]")
                                 .arg(page)
                                 .arg(SourceTitle()));
        }
        const int64_t size = m_nPageSize;
        // A page of unknown height sets m_nPageSize to -1. The range switches to 0..0, and
        // switches back when a later page has a known size.
        if ((size >= 0) != knownSize) {
            // A scanner that does not know the page height gets a busy bar.
            knownSize = size >= 0;
            progress.SetRange(0, knownSize ? 100 : 0);
        }
        // Example: 3 MB read of 12 MB shows 25. In a three-pass scan the size counts all three
        // frames and the read count starts at bytes*frame, so the second and third frames begin at
        // 33 and 66.
        if (size > 0) progress.SetPos(int(std::min<int64_t>(100, m_nPageRead * 100 / size)));
    };
    for (;;) {
        // Each pass pumps the progress window, checks its cancel, and then waits at most 40 ms for
        // the worker's end.
        progress.PeekAndPump(true);
        if (progress.IsCancelled()) break;
        show();
        std::unique_lock lock(m_mutex);
        // The predicate is checked before waiting, so an end that came before the wait is not
        // missed.
        if (m_workerDone.wait_for(lock, std::chrono::milliseconds(40), [this] { return m_bWorkerDone; })) {
            lock.unlock();
            show();  // the last page as it ended
            break;
        }
    }
    m_bWatching = false;
    // A cancel stops the page being read; the pages read before are kept.
    StopWorker();
    progress.EndTask();
    // EndRun is skipped when the source was disabled meanwhile.
    if (m_bSourceEnabled) EndRun();
}

void CTwainAcquirer::StopWorker() {
    if (!m_worker.joinable()) return;
    // m_bStop makes the worker return as soon as its current Start or Read comes back.
    m_bStop = true;
    // Wakes a Start or Read that blocks on the scanner. A cancel that comes
    // while a scan is still being set up can be lost, so it is repeated
    // until the worker has ended.
    {
        std::unique_lock lock(m_mutex);
        while (!m_bWorkerDone) {
            // The mutex is released around Cancel, so the worker can take it to set m_bWorkerDone
            // meanwhile. The loop repeats every 200 ms.
            lock.unlock();
            if (m_device) m_device->Cancel();
            lock.lock();
            m_workerDone.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_bWorkerDone; });
        }
    }
    // The join waits only for the thread's last steps, since m_bWorkerDone is already set.
    m_worker.join();
}

bool CTwainAcquirer::DisableSource() {
    // False when there is neither a run nor a thread to stop.
    if (!m_bSourceEnabled && !m_worker.joinable()) return false;
    StopWorker();
    {
        std::lock_guard lock(m_mutex);
        // Pages read but not yet handed over are dropped; a DeliverPages still queued then finds
        // nothing.
        m_pages.clear();
    }
    m_bSourceEnabled = false;
    return true;
}

void CTwainAcquirer::SetWorkerError(const QString& error) {
    std::lock_guard lock(m_mutex);
    m_strWorkerError = error;
}

// Runs on the worker thread and reaches the owner thread only through queued calls on m_receiver.
// It reads at most `limit` pages, one unless the device is a feeder.
void CTwainAcquirer::WorkerProc(int limit, uint64_t run) {
    const bool feeder = m_device->IsFeeder();
    for (int n = 0; n < limit && !m_bStop; ++n) {
        auto page = std::make_unique<Page>();
        bool empty = false;
        if (!ReadPage(*page, empty)) {
            // A feeder that runs empty ends the run; one that is empty
            // from the start has nothing to scan, which the user must hear.
            if (n == 0 && empty && !m_bStop) SetWorkerError(m_device->LastError());
            break;
        }
        {
            std::lock_guard lock(m_mutex);
            m_pages.push_back(std::move(page));
        }
        // One DeliverPages is posted per page; a call that finds the queue already emptied returns
        // at once.
        QMetaObject::invokeMethod(
            m_receiver, [this] { DeliverPages(); }, Qt::QueuedConnection);
        if (!feeder) break;
    }
    // Back to idle, ready for the next Acquire.
    m_device->Cancel();
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the mutex before notify_all, so a waiter checking its predicate
        // cannot miss it.
        m_bWorkerDone = true;
    }
    m_workerDone.notify_all();
    QMetaObject::invokeMethod(
        m_receiver, [this, run] { OnWorkerEnded(run); }, Qt::QueuedConnection);
}

bool CTwainAcquirer::ReadPage(Page& page, bool& empty) {
    std::vector<uint8_t> planes[3];  // grey or RGB in planes[0]; three-pass colour in all three
    ScanParameters first;
    bool threePass = false;
    // A single-pass scan ends after one frame through lastFrame. A three-pass scan takes up to
    // three Start/Read cycles, one per colour.
    for (int frame = 0; frame < 3; ++frame) {
        const ScanStatus st = m_device->Start();
        if (m_bStop) return false;  // a cancel that came before the scan started
        if (st != ScanStatus::Good) {
            if (st == ScanStatus::Error) SetWorkerError(m_device->LastError());
            // NoDocs on a later page ends the feeder quietly; WorkerProc reports it only for the
            // first page.
            empty = st == ScanStatus::NoDocs;
            return false;
        }
        if (frame == 0) {
            // A page has begun (a feeder had one).
            m_nPageRead = 0;
            m_nPageSize = 0;
            // Pages are numbered from 1 within the run; Acquire resets the count to 0.
            ++m_nPageNumber;
        }
        ScanParameters p;
        if (!m_device->GetParameters(p) || p.bytesPerLine <= 0 || p.pixelsPerLine <= 0 ||
            (p.depth != 1 && p.depth != 8 && p.depth != 16)) {
            SetWorkerError(QCoreApplication::translate("CTwainAcquirer",
                                                       "The scanner sent a picture of a kind that cannot be read."));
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
        const int frames = threePass ? 3 : 1;
        if (p.lines > 0) {
            // The product is taken in 64 bits. Example: 60000 bytes per line times 40000 lines is
            // 2.4e9, above 2^31, and is refused.
            const int64_t bytes = int64_t(p.bytesPerLine) * p.lines;
            if (bytes > kMaxPageBytes) {
                SetWorkerError(QCoreApplication::translate("CTwainAcquirer", "The scanned page is too large."));
                return false;
            }
            data.reserve(size_t(bytes));
            m_nPageSize = bytes * frames;
            m_nPageRead = bytes * frame;
        } else {
            m_nPageSize = -1;
        }
        uint8_t buffer[65536];
        for (;;) {
            int length = 0;
            const ScanStatus rs = m_device->Read(buffer, int(sizeof buffer), length);
            if (m_bStop) return false;
            if (rs == ScanStatus::Eof) break;
            if (rs != ScanStatus::Good) {
                // A page cut short is an error, also when the scanner calls
                // its feeder empty; a cancel at the scanner itself is not.
                if (rs != ScanStatus::Cancelled) SetWorkerError(m_device->LastError());
                return false;
            }
            // This check also bounds a page of unknown height, which announced no size.
            if (int64_t(data.size()) + length > kMaxPageBytes) {
                SetWorkerError(QCoreApplication::translate("CTwainAcquirer", "The scanned page is too large."));
                return false;
            }
            data.insert(data.end(), buffer, buffer + length);
            m_nPageRead += length;
        }
        if (p.lastFrame) break;
    }

    const int w = first.pixelsPerLine;
    // The height comes from the bytes read, not from the announced line count, and a partial last
    // line is dropped. Example: 3100 bytes at 300 per line give 10 rows.
    const int h = int(planes[0].size() / size_t(first.bytesPerLine));
    // No whole line arrived. The run ends with an error only if one was already set.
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
        // Source line y is written to bitmap row h-1-y.
        uint8_t* dst = image->GetBits(uint32_t(h - 1 - y));
        const uint8_t* src = planes[0].data() + size_t(y) * size_t(bpl);
        if (bilevelGrey) {
            // 1-bit rows are copied as they are, limited to the smaller of the source line and the
            // bitmap row width.
            std::memcpy(dst, src, size_t(std::min<int>(bpl, int(image->GetEffWidth()))));
        } else if (!colour) {
            for (int x = 0; x < w; ++x) dst[x] = Sample(src, x, first.depth);
        } else if (!threePass) {
            for (int x = 0; x < w; ++x) {
                // Samples arrive as R, G, B and are stored as B, G, R: red goes to byte 2, blue to
                // byte 0.
                dst[3 * x + 2] = Sample(src, 3 * x, first.depth);
                dst[3 * x + 1] = Sample(src, 3 * x + 1, first.depth);
                dst[3 * x + 0] = Sample(src, 3 * x + 2, first.depth);
            }
        } else {
            for (int c = 0; c < 3; ++c) {
                if (planes[c].size() < size_t(y + 1) * size_t(bpl)) continue;  // a missing plane stays dark
                const uint8_t* s = planes[c].data() + size_t(y) * size_t(bpl);
                for (int x = 0; x < w; ++x) dst[3 * x + (2 - c)] = Sample(s, x, first.depth);
            }
        }
    }
    // The resolution is read from the device after the scan. A missing value or one below 1 leaves
    // the picture's DPI unset, and the info records 0.
    const std::optional<double> dpi = m_device->GetNumber(QStringLiteral("resolution"));
    if (dpi && *dpi >= 1) {
        image->SetXDPI(std::lround(*dpi));
        image->SetYDPI(std::lround(*dpi));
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

// Runs on the owner thread. The lock is held only to pop a page, so ShouldTransfer and CopyImage,
// and DisableSource on kStop, run without it; DisableSource takes the same mutex.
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
        // Answers other than the three constants are skipped like kSkip.
        if (answer != kTransfer) continue;
        ++m_nDelivered;
        CopyImage(*page->image, page->info);
    }
}

void CTwainAcquirer::OnWorkerEnded(uint64_t run) {
    // Disabled meanwhile, an older acquisition, or one that WatchScan ends.
    if (run != m_nRun || !m_bSourceEnabled || m_bWatching) return;
    // The worker has already set its done flag, so this join does not wait on the scanner.
    if (m_worker.joinable()) m_worker.join();
    EndRun();
}

void CTwainAcquirer::EndRun() {
    {
        std::lock_guard lock(m_mutex);
        // The worker has ended, and its error becomes the one GetLastError returns.
        m_strLastError = m_strWorkerError;
    }
    // Pages still queued are handed over before the message, so the count below includes them.
    DeliverPages();
    m_bSourceEnabled = false;
    if (!m_strLastError.isEmpty()) {
        // Counts only pages delivered in this run; skipped pages do not count. Example: three
        // pages delivered, then an error, gives "stopped after 3 pages" and the note that they are
        // kept.
        const int kept = m_nDelivered - m_nDeliveredBefore;
        const QString name = SourceTitle();
        QString text = kept == 0
                           ? QCoreApplication::translate("CTwainAcquirer", "The scanner [%1] could not scan:\r\n%2")
                                 .arg(name, m_strLastError)
                       : kept == 1 ? QCoreApplication::translate("CTwainAcquirer",
                                                                 "The scanner [%1] stopped after one page:\r\n%2")
                                         .arg(name, m_strLastError)
                                   : QCoreApplication::translate("CTwainAcquirer",
                                                                 "The scanner [%1] stopped after %2 pages:\r\n%3")
                                         .arg(name)
                                         .arg(kept)
                                         .arg(m_strLastError);
        if (kept > 0) text += QCoreApplication::translate("CTwainAcquirer", "\r\nThe pages scanned before are kept.");
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    // The source is closed before OnAcquireEnded, so the derived class sees it already closed when
    // ShouldClose allowed that.
    if (ShouldClose()) CloseSource();
    OnAcquireEnded();
}
