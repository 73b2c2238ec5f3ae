// Items, folder scan, sorting and watching of the thumbnail list core (the
// loader and the cache file are in thumblistcoreloader.cpp).

#include "common/thumbs/thumblistcore.h"

#include "common/thumbs/thumbjobhub.h"
#include "common/thumbs/thumblisthost.h"

#include "platform/fileio/filenames.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

CThumbListCore::CThumbListCore(IThumbListHost* host, QObject* parent) : QObject(parent), m_host(host) {
    m_watcher.SetTargetWindow(this);
    CThumbJobHub::Instance().Register(this);
}

CThumbListCore::~CThumbListCore() {
    m_watcher.Stop();
    StopLoader();
    CThumbJobHub::Instance().Unregister(this);
    LeaveThumbnailsToOtherLists();
    Clear();
}

CThumbListItem* CThumbListCore::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].get() : nullptr;
}

bool CThumbListCore::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) return false;
    m_items.erase(m_items.begin() + index);
    ++m_itemsVersion;
    if (m_host) m_host->ItemRemoved(index);
    return true;
}

void CThumbListCore::InsertItem(int index, std::unique_ptr<CThumbListItem> item) {
    if (!item) return;
    index = std::clamp(index, 0, GetItemCount());
    m_items.insert(m_items.begin() + index, std::move(item));
    ++m_itemsVersion;
    if (m_host) m_host->ItemsChanged();
    ScheduleNext();
}

void CThumbListCore::DeleteAllItems() {
    m_items.clear();
    ++m_itemsVersion;
    if (m_host) m_host->ItemsChanged();
}

void CThumbListCore::LoadFolder(const QString& folder) {
    Clear();
    m_folder = AddTrailingSeparator(folder, !SplitPath(folder).windowsStyle);
    m_bCacheRefused = false;
    m_cacheRefusedText.clear();
    {
        std::lock_guard lock(m_mutex);
        m_shared.folder = m_folder;
        m_shared.cacheErrorShown = false;
        m_shared.cacheError.clear();
    }
    m_bAscending = true;
    m_bSortByType = false;
    m_nSortRequest = kSortName;
    m_bSorted = true;
    Refresh();
}

void CThumbListCore::Refresh() {
    ScanFolder();
    ScheduleNext();
}

void CThumbListCore::RefreshKey(int /*repeatCount*/) {
    // The watcher's refresh keeps the list in its order too: new, changed
    // and touched files take their places in it instead of going to the top.
    Refresh();
}

void CThumbListCore::Clear() {
    ClearCacheList();
    DeleteAllItems();
    ForgetQueued();
    m_sharpQueued.clear();
    m_heavy.clear();
    m_bPassOpen = false;
    // The count of a pass left midway does not carry over to the next
    // folder.
    m_nLoadedCount = 0;
    std::lock_guard lock(m_mutex);
    // Jobs being made belong to the old folder: their results and any cache
    // being read are dropped when they come back, and a heavy picture's
    // decode stops where it is.
    CancelLateJobs();
    m_shared.jobs.clear();
    m_shared.sharpJobs.clear();
    m_shared.deliveryPosted = false;
    ++m_shared.generation;
    m_bModified = false;
}

void CThumbListCore::ScanFolder() {
    // By the name's bytes: a folder whose name is not valid UTF-8 is one.
    if (!fileio::IsFolder(m_folder) || !fileio::IsReadable(m_folder)) return;
    // What a pass changed counts until the pass ends, also when a rescan (a
    // burst of changes) comes before that: the cache file is written then.
    if (!m_bPassOpen) {
        m_newFiles.clear();
        m_bFolderChanged = false;
    }
    m_bPassOpen = true;
    if (m_host)
        m_host->SetStatusText(QCoreApplication::translate("CThumbListCore", "Total %1 Images").arg(GetItemCount()));
    m_bScanComplete = false;
    ++m_nPass;

    // Items already listed: a changed file is loaded again in place, or,
    // when the list is not kept sorted, removed here and added again at the
    // top with the new files.
    QSet<QString> existing;
    for (int i = 0; i < GetItemCount();) {
        CThumbListItem& item = *m_items[size_t(i)];
        const QString path = item.GetFullPath();
        if (CThumbObj* obj = item.GetThumbObj()) {
            if (obj->IsStaleFor(ReadFileStamp(path))) {
                m_bFolderChanged = true;
                if (!m_bSorted) {
                    DeleteItem(i);
                    continue;
                }
                obj->m_bLoaded = false;
                obj->m_bHasThumbnail = false;
                // Made again in place, it is as new to the cache file as a
                // new file is.
                m_newFiles.insert(path);
            }
        }
        existing.insert(path);
        ++i;
    }

    // New files go first, in the order the folder lists them.
    std::vector<std::unique_ptr<CThumbListItem>> added;
    // Listed by the folder itself: names that are not valid UTF-8 are
    // pictures too, and open by the name listed here.
    const QStringList names = fileio::ListFiles(m_folder);
    for (const QString& name : names) {
        const QString path = m_folder + name;
        if (!MatchExtension(path, m_strFilter)) continue;
        if (existing.remove(path)) continue;
        m_bFolderChanged = true;
        added.push_back(std::make_unique<CThumbListItem>(path));
        m_newFiles.insert(path);
    }
    m_items.insert(m_items.begin(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    ++m_itemsVersion;
    // Files that vanished keep their items until the loader meets them.
    if (!existing.isEmpty()) m_bFolderChanged = true;

    if (m_bSorted) Sort(m_nSortRequest);
    m_bScanComplete = true;
    if (m_host) m_host->ItemsChanged();
    // The cache file is read again for the items that still lack a
    // thumbnail only: those shown keep theirs.
    std::shared_ptr<QSet<QString>> wanted;
    if (std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return item->IsLoaded(); })) {
        wanted = std::make_shared<QSet<QString>>();
        for (const auto& item : m_items)
            if (!item->IsLoaded()) wanted->insert(item->GetFullPath().mid(m_folder.size()));
    }
    std::lock_guard lock(m_mutex);
    m_shared.readCache = true;
    m_shared.cacheNames = std::move(wanted);
}

void CThumbListCore::Sort(int column) {
    if (column != m_nSortColumn) {
        m_nSortColumn = column;
        m_bAscending = false;
    }
    // Keys are read once per item, not once per comparison.
    struct Keyed {
        std::unique_ptr<CThumbListItem> item;
        QString text;
        int64_t number = 0;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_items.size());
    for (auto& item : m_items) {
        Keyed k;
        if (column == kSortName) {
            k.text = m_bSortByType ? item->GetRawExtension() : item->GetFileName();
        } else if (column == kSortSize || column == kSortTime) {
            // By the name's bytes, also when it is not valid UTF-8.
            const QString path = item->GetFullPath();
            k.number = column == kSortSize ? fileio::FileSize(path) : fileio::LastModified(path).toMSecsSinceEpoch();
        }
        k.item = std::move(item);
        keyed.push_back(std::move(k));
    }
    auto compare = [column](const Keyed& a, const Keyed& b) -> int {
        if (column == kSortName) return a.text.compare(b.text, Qt::CaseInsensitive);
        if (column == kSortSize || column == kSortTime) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        return 0;
    };
    const bool ascending = m_bAscending;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const int c = compare(a, b);
        return ascending ? c < 0 : c > 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) m_items[i] = std::move(keyed[i].item);
    ++m_itemsVersion;
    if (m_host) m_host->ItemsChanged();
}

void CThumbListCore::WatchFolder(const QString& folder) {
    if (!m_watchedFolder.isEmpty() && m_watchedFolder != folder) m_watcher.RemoveFile(m_watchedFolder);
    m_watcher.SetTargetWindow(this);
    if (m_watcher.AddFile(folder)) {
        m_watchedFolder = folder;
        m_watcher.Start();
    } else {
        m_watchedFolder.clear();
    }
}

void CThumbListCore::UnwatchFolder(const QString& folder) {
    if (folder.isEmpty()) return;
    m_watcher.RemoveFile(folder);
    if (folder == m_watchedFolder) m_watchedFolder.clear();
    m_watcher.Stop();
}

bool CThumbListCore::event(QEvent* e) {
    if (e->type() == CFolderRefreshEvent::Type()) {
        RefreshKey(static_cast<CFolderRefreshEvent*>(e)->RepeatCount());
        // A folder that is gone is no longer watched.
        if (!m_folder.isEmpty() && !fileio::IsFolder(m_folder)) UnwatchFolder(m_watchedFolder);
        return true;
    }
    return QObject::event(e);
}
