#pragma once
// The headless half of a thumbnail list: the items of one folder, the folder
// scan, the loader thread that makes thumbnails one at a time from the first
// visible item, the folder's cache file and the folder watcher. The list
// window owns one, implements IThumbListHost and draws what it holds.
//
// Threads: everything here runs on the user-interface thread except the
// loader's own work. The loader never touches the items: it takes one job
// (index and path) from the hand-over block, makes or finds the thumbnail
// and leaves it there, and a queued call hands it to the item on the
// user-interface thread, which then schedules the next job. The block, the
// cached objects and the cache-modified flag are guarded by one mutex; no
// lock is held while a picture is decoded or a cache file is read.

#include "common/thumbs/thumbfolderwatcher.h"
#include "common/thumbs/thumblistitem.h"

#include "platform/sync/event.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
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
    IThumbListHost* Host() const { return m_host; }

    // ---------------------------------------------------------------- items
    int GetItemCount() const { return int(m_items.size()); }
    CThumbListItem* GetItem(int index) const;
    bool DeleteItem(int index);
    void DeleteAllItems();
    QString GetFolder() const { return m_folder; }
    QString GetFilter() const { return m_strFilter; }
    void SetFilter(const QString& filter) { m_strFilter = filter; }
    bool GetScanComplete() const { return m_bScanComplete; }

    // ---------------------------------------------------------------- folder
    // Shows another folder (a trailing separator is added when missing).
    void LoadFolder(const QString& folder);
    // Rescans the folder and schedules the loader.
    void Refresh();
    // F5: a repeat count of 17 (the watcher's) keeps the order of the items
    // that stay and puts new and changed files first.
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
    void StartLoader();
    void StopLoader();
    // Starts showing thumbnails (the loader waits until then); false when
    // already shown.
    bool ShowThumbnails();
    bool AreThumbnailsShown() const { return m_bShown; }
    // The scroll thumb is being dragged: no new job until it is let go.
    void SuspendLoader();
    void ResumeLoader();
    bool IsLoaderSuspended() const { return m_bSuspended; }
    void ScheduleNext();
    // The next item without thumbnail from the first visible one forward,
    // then backward; items whose files are gone are removed on the way.
    bool FindNextToLoad(int& index, QString& path);
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetLoadedCount() const { return m_nLoadedCount; }
    // Thumbnails made by decoding files and taken from the cache file since
    // the core was made.
    int GetDecodedCount() const { return m_nDecoded.load(); }
    int GetCachedCount() const { return m_nFromCache.load(); }

    // ---------------------------------------------------------------- cache
    bool m_bCaching = true;
    // The thumbnails to store: those of loaded items without recorded edits
    // that hold a picture, in item order.
    std::vector<const CThumbObj*> CollectCacheObjects() const;
    bool WriteCache();
    void ClearCacheList();
    void SetModified(bool modified);
    bool IsModified() const;
    int GetCachedObjectCount() const;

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
    struct Block {
        int index = -1;
        QString path;
        uint64_t serial = 0;       // job number; a result of an older job is dropped
        bool outstanding = false;  // a job was handed over and its result not taken yet
        std::unique_ptr<CThumbObj> result;
        bool readCache = true;
        bool caching = true;      // m_bCaching as of the hand-over
        QString folder;           // the folder the loader works for
        uint64_t generation = 0;  // changes with the folder
        QString cacheError;       // a refused cache file, for the UI thread
        bool cacheErrorShown = false;
    };

    void LoaderThreadProc();
    void ReadCacheFor(const QString& folder, uint64_t generation);
    void OnThumbLoaded();
    void ReportCacheError();
    int FindItem(int hint, const QString& path) const;
    void ShowStatus();
    bool IsItemGone(CThumbListItem& item);

    IThumbListHost* m_host;
    std::vector<std::unique_ptr<CThumbListItem>> m_items;
    QString m_strFilter = kDefaultFilter;
    QString m_folder;
    QSet<QString> m_newFiles;
    bool m_bFolderChanged = false;
    bool m_bScanComplete = false;
    int m_nLoadedCount = 0;
    uint32_t m_nPass = 0;

    bool m_bShown = false;
    bool m_bSuspended = false;
    int m_nFirstVisible = 0;
    std::atomic<int> m_nDecoded{0};
    std::atomic<int> m_nFromCache{0};

    mutable std::mutex m_mutex;  // m_block, m_cacheList, m_bModified
    Block m_block;
    std::vector<std::unique_ptr<CThumbObj>> m_cacheList;
    bool m_bModified = false;

    CEvent m_stopEvent;
    CEvent m_workEvent;
    std::thread m_loader;

    QString m_watchedFolder;
    CThumbFolderWatcher m_watcher;
};
