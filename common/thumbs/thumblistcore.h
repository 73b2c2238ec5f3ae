#pragma once
// The headless half of a thumbnail list: the items of one folder, the folder
// scan, the loader that makes thumbnails from the first visible item on a
// pool of worker threads, the folder's cache file and the folder watcher.
// The thumbnail list view owns one, is its IThumbListHost and draws what
// it holds.
//
// Threads: everything here runs on the user-interface thread except the
// workers' own work. The workers never touch the items: the user-interface
// thread queues jobs (index and path) in screen order, each worker takes
// the first job nobody has taken, makes or finds its thumbnail and leaves it
// in the job, and a queued call hands the finished jobs to their items in
// the order they were queued, then queues more. The jobs, the cached
// objects and the cache-modified flag are guarded by one mutex; no lock is
// held while a picture is decoded or a cache file is read.
//
// Heavy pictures: a file whose header promises more decoding work than a
// thumbnail is worth (CThumbObj::MakeThumbnail's putOffHeavy; a huge one-bit
// scan decoded row by row) is put back when a worker finds it so, and made only
// once every other thumbnail and the sharp copies in view are in, one at a
// time, on a thread at the lowest priority. Leaving the folder, clearing
// the list or stopping the loader stops that decode where it is.
//
// Shared work: a file listed in two lists of the process at once (the
// browser and a dialog's list of the same folder) is made once. A list takes
// a copy of a thumbnail another list already holds instead of queueing a
// job; a job another list's worker is making is waited for and copied
// (CThumbJobHub); a list going away leaves its thumbnails to the lists still
// waiting for them.
//
// Sharp copies: a window drawn at more than one device pixel per unit shows
// the thumbnail (from the cache file or made) at once, and the items in
// view then get a copy made at the box times that ratio. Those jobs come
// after every thumbnail job (workers take them only when no thumbnail job
// waits), in screen order, are handed over as they finish, and count in no
// loading status. Copies of items that leave the view are dropped, and so
// are the jobs not begun for them; a new ratio drops every copy. At ratio 1
// none of this runs.

#include "common/thumbs/thumbfolderwatcher.h"
#include "common/thumbs/thumblistitem.h"
#include "platform/image/ximagebmp.h"
#include "platform/sync/stop.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IThumbListHost;

class CThumbListCore : public QObject {
    Q_OBJECT

public:
    static inline const QString kDefaultFilter = QStringLiteral(
        "bmp;gif;jpg;jpeg;jpe;png;ico;tif;tiff;tga;pcx;wbmp;wmf;emf;j2k;jp2;jbg");
    // Sort columns.
    static constexpr int kSortName = 0;
    static constexpr int kSortSize = 1;
    static constexpr int kSortTime = 3;

    explicit CThumbListCore(IThumbListHost* host = nullptr, QObject* parent = nullptr);
    // Stops the watcher and the loader (waking and joining them) before
    // anything they use goes away.
    ~CThumbListCore() override;
    // The window that shows the items (null: none); a window going away
    // stops the loader and the watcher and detaches itself first.
    void SetHost(IThumbListHost* host) { m_host = host; }

    // ---------------------------------------------------------------- items
    int GetItemCount() const { return int(m_items.size()); }
    CThumbListItem* GetItem(int index) const;
    bool DeleteItem(int index);
    // Inserts an item at `index` (appended past the end); the loader makes
    // its thumbnail when it has none.
    void InsertItem(int index, std::unique_ptr<CThumbListItem> item);
    void DeleteAllItems();
    QString GetFolder() const { return m_folder; }
    bool GetScanComplete() const { return m_bScanComplete; }

    // ---------------------------------------------------------------- folder
    // Shows another folder (a trailing separator is added when missing).
    void LoadFolder(const QString& folder);
    // Rescans the folder and schedules the loader.
    void Refresh();
    // F5, the user's or the watcher's (repeat count 17): rescans; new,
    // changed and touched files take their places in the list's order.
    void RefreshKey(int repeatCount);
    void ScanFolder();
    // Sorts by kSortName (names, or extensions with m_bSortByType),
    // kSortSize or kSortTime; a new column starts descending.
    void Sort(int column);
    void Clear();

    bool m_bSortByType = false;
    int m_nSortRequest = kSortName;
    int m_nSortColumn = kSortName;
    bool m_bAscending = true;
    bool m_bSorted = true;

    // ---------------------------------------------------------------- loader
    // One worker per usable processor but one (at least one); SetWorkerCount before
    // StartLoader chooses another number.
    static int DefaultWorkerCount();
    void SetWorkerCount(int count);
    int GetWorkerCount() const { return m_nWorkers; }
    // Jobs queued ahead of the hand-over at most: enough to keep every
    // worker busy while the first job in line is still being made.
    int GetQueueLimit() const { return 2 * m_nWorkers; }
    void StartLoader();
    // Wakes every worker, waits until each has finished its current picture
    // and joined; results not handed over are dropped.
    void StopLoader();
    // Starts showing thumbnails (the loader waits until then); false when
    // already shown.
    bool ShowThumbnails();
    bool AreThumbnailsShown() const { return m_bShown; }
    // The scroll thumb is being dragged: no new job until it is let go
    // (jobs no worker has begun are withdrawn; those being made are handed
    // over as they finish).
    void SuspendLoader();
    void ResumeLoader();
    bool IsLoaderSuspended() const { return m_bSuspended; }
    void ScheduleNext();
    // The next item without thumbnail and not queued from the first visible
    // one forward, then backward; items whose files are gone are removed on
    // the way.
    // With `heavy`, the next of the heavy pictures left for last instead.
    bool FindNextToLoad(int& index, QString& path, bool heavy = false);
    int GetLoadedCount() const { return m_nLoadedCount; }
    // Thumbnails made by decoding files and taken from the cache file since
    // the core was made.
    int GetDecodedCount() const { return m_nDecoded.load(); }
    int GetCachedCount() const { return m_nFromCache.load(); }
    // Thumbnails taken from another list (its items or its workers).
    int GetSharedCount() const { return m_nShared.load(); }
    // This list goes away (its loader stopped): other lists still waiting
    // for thumbnails it holds get copies.
    void LeaveThumbnailsToOtherLists();

    // ---------------------------------------------------------------- sharp copies
    // The device pixel ratio the window draws at (1 at least); a change
    // drops the copies made for the old one and asks for those in view.
    void SetDrawRatio(double ratio);
    // The window scrolled or laid its items out anew: copies of items out
    // of view go, and, once the thumbnails are in, those in view are asked
    // for. Nothing at ratio 1.
    void VisibleItemsChanged();
    // Sharp copies made by the workers since the core was made.
    int GetSharpMadeCount() const { return m_nSharpMade.load(); }

    // ---------------------------------------------------------------- cache
    bool m_bCaching = true;
    // The thumbnails to store: those of loaded items without recorded edits
    // that hold a picture, in item order.
    std::vector<const CThumbObj*> CollectCacheObjects() const;
    bool WriteCache();
    void ClearCacheList();
    void SetModified(bool modified);
    bool IsModified() const;

    // ---------------------------------------------------------------- watching
    // Watches this folder only (a folder watched before is dropped).
    void WatchFolder(const QString& folder);
    void UnwatchFolder(const QString& folder);
    CThumbFolderWatcher& Watcher() { return m_watcher; }
    QString GetWatchedFolder() const { return m_watchedFolder; }

protected:
    // The watcher's refresh.
    bool event(QEvent* e) override;

private:
    struct Job {
        int index = -1;
        QString path;
        uint64_t serial = 0;
        bool fresh = false;  // the item's thumbnail is out of date: from the file, not the cache file
        bool taken = false;  // a worker is making it
        bool done = false;   // the result is there (may hold no picture)
        // A heavy picture: made last, at the lowest priority, and cancelled
        // through `cancel` when the folder is left.
        bool late = false;
        bool deferred = false;  // found heavy by its worker: back to the list's end
        std::shared_ptr<CStop> cancel;
        std::unique_ptr<CThumbObj> result;
    };
    // A sharp copy to make of the item at `index`, fitted to `box`.
    struct SharpJob {
        int index = -1;
        QString path;
        uint64_t serial = 0;
        double ratio = 1.0;
        CSize box;
        bool taken = false;
        bool done = false;
        FileStamp stamp;  // of the file as it was read
        std::unique_ptr<CxImageBMP> result;
    };
    // Shared with the workers, under m_mutex.
    struct Shared {
        std::deque<Job> jobs;            // in the order of hand-over
        std::deque<SharpJob> sharpJobs;  // in screen order, handed over as they finish
        uint64_t nextSerial = 0;
        bool stop = false;
        bool readCache = true;
        // The file names a cache read keeps (null: every one): a rescan
        // wants only the thumbnails its items still lack.
        std::shared_ptr<const QSet<QString>> cacheNames;
        bool cacheReading = false;  // a worker reads the cache file; the others wait for it
        bool caching = true;        // m_bCaching as of the last hand-over
        bool deliveryPosted = false;
        QString folder;           // the folder the workers work for
        uint64_t generation = 0;  // changes with the folder
        QString cacheError;       // a refused cache file, for the UI thread
        bool cacheErrorShown = false;
    };

    void WorkerProc();
    // Stops the heavy decode in progress, if any. Under m_mutex.
    void CancelLateJobs();
    // Queues a job for the item at `index`.
    void QueueJob(int index, const QString& path, bool late);
    // Whether every job not handed over yet is a heavy picture's.
    bool OnlyHeavyQueued() const;
    std::unique_ptr<CThumbObj> TakeCached(const QString& path, const FileStamp& stamp, bool fresh);
    // `names`: the file names to keep (null: all the file holds).
    void ReadCacheFor(const QString& folder, uint64_t generation, const QSet<QString>* names);
    void OnThumbLoaded();
    void HandOver(const QString& path, int hint, std::unique_ptr<CThumbObj> result);
    // Withdraws the queued jobs no worker has begun.
    void WithdrawWaitingJobs();
    // Withdraws the sharp jobs no worker has begun for items outside
    // first..last (all of them for an empty range). Under m_mutex.
    void WithdrawSharpJobs(int first, int last);
    // Drops the copies of items out of view and the jobs for them (only
    // when the view or the items changed since the last time).
    void KeepSharpInView();
    // Queues a sharp job for each item in view that wants one.
    void QueueSharpJobs();
    void HandOverSharp(SharpJob& job);
    // A worker makes the copy (called and returning with the lock held).
    void MakeSharp(std::unique_lock<std::mutex>& lock, SharpJob& job);
    // Has the user-interface thread take the finished jobs, unless it is
    // asked already. Under m_mutex.
    void PostDelivery();
    void ReportCacheError();
    // Says once per folder, in the status pane, that what is under the
    // cache's name is not our own file and is left alone.
    void ReportCacheRefused(const QString& reason);
    int FindItem(int hint, const QString& path) const;
    // Takes a copy of the thumbnail another list holds for the item at
    // `index`, current and unedited; true when the item is loaded now (or
    // gone).
    bool TakeFromOtherList(int index, const QString& path);
    // Takes `obj`, the thumbnail `from` holds of `path`, for the item near
    // `hint`.
    void TakeShared(const CThumbListCore& from, int hint, const QString& path, const CThumbObj& obj);
    // Forgets the jobs not handed over (the hub no longer counts this list
    // as interested in them).
    void ForgetQueued();
    void ShowStatus();
    bool IsItemGone(CThumbListItem& item);

    IThumbListHost* m_host;
    std::vector<std::unique_ptr<CThumbListItem>> m_items;
    QString m_strFilter = kDefaultFilter;
    QString m_folder;
    QSet<QString> m_newFiles;
    bool m_bFolderChanged = false;
    bool m_bPassOpen = false;      // a scan started a pass that has not ended yet
    bool m_bCacheRefused = false;  // the folder's cache name holds no file of ours: not written
    QString m_cacheRefusedText;    // said in the status pane once loading is done
    bool m_bScanComplete = false;
    int m_nLoadedCount = 0;
    uint32_t m_nPass = 0;

    bool m_bShown = false;
    bool m_bSuspended = false;
    std::atomic<int> m_nDecoded{0};
    std::atomic<int> m_nFromCache{0};
    std::atomic<int> m_nShared{0};
    // Item index by path, rebuilt when the items changed (FindItem).
    mutable QHash<QString, int> m_pathIndex;
    mutable uint64_t m_pathIndexVersion = UINT64_MAX;
    std::atomic<int> m_nSharpMade{0};

    double m_drawRatio = 1.0;
    QSet<QString> m_sharpQueued;  // paths of the sharp jobs not handed over yet (UI thread)
    // The view as KeepSharpInView last saw it, and the item changes since.
    int m_sharpFirst = 0;
    int m_sharpLast = -1;
    uint64_t m_itemsVersion = 0;
    uint64_t m_sharpVersion = UINT64_MAX;

    int m_nWorkers = DefaultWorkerCount();
    QSet<QString> m_queued;  // paths of the jobs not handed over yet (UI thread)
    QSet<QString> m_heavy;   // paths of this folder's heavy pictures (UI thread)

    mutable std::mutex m_mutex;  // m_shared, m_cacheList, m_bModified
    std::condition_variable m_workCv;
    Shared m_shared;
    // Raised by StopLoader: a worker's decode ends at its next row, and one
    // waiting for memory from the shared budget gives up.
    std::unique_ptr<CStop> m_loaderStop;
    std::vector<std::unique_ptr<CThumbObj>> m_cacheList;
    bool m_bModified = false;
    std::vector<std::thread> m_workers;

    QString m_watchedFolder;
    CThumbFolderWatcher m_watcher;
};
