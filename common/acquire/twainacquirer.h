#pragma once
// Brings pictures in from scanners: the scanner list, the source chosen by
// the user or the remembered default one, and page scans handed one by one
// to the derived class as pictures.
//
// Used as a second base by windows that acquire (it is no QObject). Pages
// are read on a worker thread, because a scanner blocks for seconds per
// page; each finished page comes back to the thread that made the acquirer
// (through its event loop) and is handed to CopyImage there. A feeder is
// read until it is empty, at most 100 pages per Acquire; a flatbed gives
// one page. DisableSource cancels the scan in progress, wakes the worker
// and joins it; the destructor does the same before anything the worker
// uses goes away.
//
// Before a scan the scanner's own settings window is shown (through the
// installed ISourceChooser). When the user starts the scan there, Acquire
// returns only once it has ended: the progress window shows each page as it
// is read, and its Cancel stops the scan, keeping the pages read before. A
// scan that fails is reported to the user with the scanner's reason; the
// pages read before it are kept.

#include "platform/scanner/scannerdevice.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CxImage;
class QObject;

// What the scanner said of one picture.
struct TwainImageInfo {
    int width = 0;
    int height = 0;
    int samplesPerPixel = 0;  // 1 grey, 3 colour
    int bitsPerSample = 0;    // as scanned: 1, 8 or 16
    int bitsPerPixel = 0;     // of the picture handed over: 1, 8 or 24
    double xResolution = 0;   // dots per inch
    double yResolution = 0;
};

class CTwainAcquirer {
public:
    static constexpr int kMaxPagesPerAcquire = 100;
    // ShouldTransfer answers.
    static constexpr int kTransfer = 0;
    static constexpr int kSkip = 1;
    static constexpr int kStop = 2;

    // With init set the scanner library is started at once (InitTwain).
    explicit CTwainAcquirer(bool init = false);
    virtual ~CTwainAcquirer();
    CTwainAcquirer(const CTwainAcquirer&) = delete;
    CTwainAcquirer& operator=(const CTwainAcquirer&) = delete;

    // Starts the scanner library; true when it runs.
    bool InitTwain();
    // Stops any scan, closes the source and lets the library go.
    void ReleaseTwain();
    bool IsValid() const { return m_library != nullptr; }
    bool IsSourceOpen() const { return m_device && m_device->IsOpen(); }
    bool IsSourceEnabled() const { return m_bSourceEnabled; }
    bool IsSourceSelected() const { return !m_strSource.isEmpty(); }

    std::vector<ScannerDeviceInfo> GetSources() const;
    QString GetSourceName() const { return m_strSource; }
    // The source remembered in the profile ("TWAIN", "SourceName") when it
    // is still attached, else the first scanner; false when there is none.
    bool GetDefaultSource();
    // Lets the user choose (the installed ISourceChooser) and remembers the
    // choice; false when cancelled or no scanner is attached.
    virtual bool SelectSource();
    // SelectSource when `prompt` is set, else GetDefaultSource; tells the
    // user when no scanner is attached.
    bool ChooseSource(bool prompt);
    // Opens the named source, or the selected one (the default one when none
    // is selected yet).
    virtual bool OpenSource(const QString& name = QString());
    // Closes the source; its settings are set again when it opens again.
    bool CloseSource();

    // Scan settings applied when the source is enabled: a mode the scanner
    // offers ("Color", "Gray", "Lineart"; empty keeps the scanner's) and
    // dots per inch (0 keeps the scanner's).
    void SetScanMode(const QString& mode) { m_strMode = mode; }
    void SetScanResolution(int dpi) { m_nResolution = dpi; }
    // Direct access to the open source's options (tests, tools).
    CScannerDevice* Device() const { return m_device.get(); }

    // Opens the source when needed, shows its settings window and starts
    // reading pages: up to `count` (-1 as many as the source gives, at most
    // 100). False when the source cannot be opened (the user is told why),
    // is busy, or the user closed its window without scanning.
    bool Acquire(int count = -1);
    // Cancels the scan in progress and joins the worker; pages already read
    // and not yet handed over are dropped.
    virtual bool DisableSource();

    // The error of the last failed scan, empty when it ended well.
    QString GetLastError() const { return m_strLastError; }
    int GetPagesDelivered() const { return m_nDelivered; }

protected:
    // Asked for every page before it is handed over: kTransfer, kSkip, or
    // kStop (cancels the rest of this acquisition).
    virtual int ShouldTransfer(const TwainImageInfo& info);
    // Whether the source is closed once a run of pages has ended.
    virtual bool ShouldClose();
    // One scanned page. The picture belongs to the acquirer: copy what is
    // needed.
    virtual void CopyImage(const CxImage& image, const TwainImageInfo& info) = 0;
    // The run of pages ended (the feeder is empty, the count was reached,
    // it was cancelled, or the scanner failed: GetLastError).
    virtual void OnAcquireEnded() {}

private:
    struct Page;
    void WorkerProc(int limit, uint64_t run);
    // False when no page was read; `empty` when the feeder had none.
    bool ReadPage(Page& page, bool& empty);
    void DeliverPages();
    void OnWorkerEnded(uint64_t run);
    // Hands over what was read, tells the user of a failure and closes the
    // run (the worker has ended).
    void EndRun();
    // Shows the scan in the progress window until it ends or is cancelled.
    void WatchScan();
    void StopWorker();
    void SetWorkerError(const QString& error);
    ScannerDeviceInfo SourceInfo() const;
    // The scanner of this run as the user knows it.
    QString SourceTitle() const;

    std::unique_ptr<CScannerLibraryRef> m_library;
    std::unique_ptr<CScannerDevice> m_device;
    // What the user set on each scanner, set again when it opens again.
    std::map<QString, CScannerDevice::Settings> m_remembered;
    QObject* m_receiver = nullptr;  // lives in the owner's thread; hands pages over
    QString m_strSource;
    ScannerDeviceInfo m_sourceInfo;  // of m_strSource, looked up when a run begins
    QString m_strMode;
    int m_nResolution = 0;
    bool m_bSourceEnabled = false;
    QString m_strLastError;
    int m_nDelivered = 0;
    int m_nDeliveredBefore = 0;  // m_nDelivered when the run began
    bool m_bWatching = false;    // WatchScan ends the run, not the worker's end notice
    uint64_t m_nRun = 0;         // numbers the acquisitions; a late end of an older one is ignored

    std::thread m_worker;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;  // m_pages, m_strWorkerError, m_bWorkerDone
    std::condition_variable m_workerDone;
    bool m_bWorkerDone = true;
    std::deque<std::unique_ptr<Page>> m_pages;
    QString m_strWorkerError;
    // How far the worker is: the page being read (from 1) and its bytes
    // read and expected (-1 when the scanner does not know the height).
    std::atomic<int> m_nPageNumber{0};
    std::atomic<int64_t> m_nPageRead{0};
    std::atomic<int64_t> m_nPageSize{0};
};
