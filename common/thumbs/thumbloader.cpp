// The loader thread of the thumbnail list core, its scheduling on the
// user-interface thread, and the core's use of the cache file.

#include "common/thumbs/thumbcache.h"
#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblisthost.h"

#include "platform/ui/messagebox.h"

#include <QFile>
#include <QFileInfo>

void CThumbListCore::StartLoader() {
    if (m_loader.joinable()) return;
    m_stopEvent.Reset();
    m_loader = std::thread([this] { LoaderThreadProc(); });
    // Nothing is made before the thumbnails are shown.
    if (!m_bShown) m_bSuspended = true;
}

void CThumbListCore::StopLoader() {
    if (!m_loader.joinable()) return;
    // The work event wakes an idle thread, which then sees the stop request;
    // a busy one sees it after its current picture.
    m_stopEvent.Set();
    m_workEvent.Set();
    m_loader.join();
    std::lock_guard lock(m_mutex);
    m_block.result.reset();
    m_block.outstanding = false;
}

bool CThumbListCore::ShowThumbnails() {
    if (m_bShown) return false;
    m_bShown = true;
    m_bSuspended = false;
    ScheduleNext();
    return true;
}

void CThumbListCore::SuspendLoader() { m_bSuspended = true; }

void CThumbListCore::ResumeLoader() {
    if (!m_bSuspended || !m_bShown) return;
    m_bSuspended = false;
    ScheduleNext();
}

bool CThumbListCore::IsItemGone(CThumbListItem& item) {
    // Each pass looks at a file once; later changes come with the next scan.
    if (item.m_nCheckedPass == m_nPass) return false;
    if (!QFileInfo::exists(item.GetFullPath())) return true;
    item.m_nCheckedPass = m_nPass;
    return false;
}

bool CThumbListCore::FindNextToLoad(int& index, QString& path) {
    int n = GetItemCount();
    if (n == 0) return false;
    int s = m_host ? m_host->FirstVisibleItem() : 0;
    s = std::clamp(s, 0, n - 1);
    m_nFirstVisible = s;
    auto pick = [&](int i) -> int {  // 1 job, 0 skip, -1 removed
        CThumbListItem& item = *m_items[size_t(i)];
        if (item.IsLoaded() || item.HasThumbnail()) {
            if (IsItemGone(item)) {
                DeleteItem(i);
                return -1;
            }
            return 0;
        }
        index = i;
        path = item.GetFullPath();
        return 1;
    };
    for (int i = s; i < n;) {
        const int r = pick(i);
        if (r == 1) return true;
        if (r < 0)
            n = GetItemCount();
        else
            ++i;
    }
    for (int i = std::min(s, n) - 1; i >= 0; --i)
        if (pick(i) == 1) return true;
    return false;
}

void CThumbListCore::ScheduleNext() {
    if (m_bSuspended || !m_loader.joinable() || m_items.empty()) return;
    int index = -1;
    QString path;
    if (FindNextToLoad(index, path)) {
        std::lock_guard lock(m_mutex);
        // The thread is at this very job already (a rescan found the same
        // next item): let it finish.
        if (!(m_block.outstanding && m_block.index == index && m_block.path == path)) {
            m_block.index = index;
            m_block.path = path;
            ++m_block.serial;
            m_block.outstanding = true;
            m_block.caching = m_bCaching;
            m_block.result.reset();
            m_workEvent.Set();
        }
    } else {
        // The pass is complete.
        {
            std::lock_guard lock(m_mutex);
            if (!m_cacheList.empty()) m_bModified = true;
            m_cacheList.clear();
        }
        m_nLoadedCount = 0;
        if (m_bFolderChanged && !m_newFiles.isEmpty()) {
            // The list's own cache file is no change to react to.
            m_watcher.Suspend();
            WriteCache();
            m_watcher.Resume();
            m_bFolderChanged = false;
        }
    }
    ShowStatus();
}

void CThumbListCore::ShowStatus() {
    if (!m_host) return;
    if (m_nLoadedCount != 0)
        m_host->SetStatusText(QStringLiteral("Loading [%1/%2] Images...").arg(m_nLoadedCount).arg(GetItemCount()));
    else
        m_host->SetStatusText(
            QStringLiteral("Total:[%1] Selected:[%2]").arg(GetItemCount()).arg(m_host->SelectedCount()));
}

int CThumbListCore::FindItem(int hint, const QString& path) const {
    if (hint >= 0 && hint < GetItemCount() && m_items[size_t(hint)]->GetFullPath() == path) return hint;
    // Items were removed or moved since the job was handed over.
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[size_t(i)]->GetFullPath() == path) return i;
    return -1;
}

void CThumbListCore::OnThumbLoaded() {
    std::unique_ptr<CThumbObj> result;
    int hint = -1;
    QString path;
    {
        std::lock_guard lock(m_mutex);
        if (!m_block.result) return;  // dropped by a newer hand-over
        result = std::move(m_block.result);
        hint = m_block.index;
        path = m_block.path;
        m_block.outstanding = false;
    }
    const int i = FindItem(hint, path);
    if (!result->HasImage()) {
        if (i >= 0) {
            CThumbListItem* item = GetItem(i);
            CThumbObj* shown = item->GetThumbObj();
            if (shown && shown->HasImage() && QFileInfo::exists(path)) {
                // The file still exists but no longer decodes: the item keeps
                // the thumbnail it shows, and counts as done so the pass does
                // not ask for this file again and again.
                shown->m_bLoaded = true;
                shown->m_bHasThumbnail = true;
            } else {
                // A file that is gone or yields no picture leaves the list.
                m_newFiles.remove(path);
                DeleteItem(i);
            }
        }
    } else {
        result->m_bLoaded = true;
        ++m_nLoadedCount;
        if (i >= 0) {
            CThumbListItem* item = GetItem(i);
            item->SetThumbObj(std::move(result));
            if (item->IsLoaded() && m_bShown && m_host) m_host->ThumbnailReady(i);
        }
    }
    ScheduleNext();
}

void CThumbListCore::LoaderThreadProc() {
    for (;;) {
        if (CEvent::WaitAny({&m_stopEvent, &m_workEvent}) != 1) break;
        if (m_stopEvent.IsSet()) break;
        QString path, folder;
        uint64_t serial = 0, generation = 0;
        bool readCache = false, caching = false;
        {
            std::lock_guard lock(m_mutex);
            if (!m_block.outstanding || m_block.result) continue;
            path = m_block.path;
            serial = m_block.serial;
            folder = m_block.folder;
            generation = m_block.generation;
            readCache = m_block.readCache;
            caching = m_block.caching;
            m_block.readCache = false;
        }
        if (readCache && caching) ReadCacheFor(folder, generation);

        // A cached thumbnail of the unchanged file is taken as it is; one of
        // a changed file is thrown away.
        std::unique_ptr<CThumbObj> result;
        const PathParts parts = SplitPath(path);
        const QString name = parts.fname + parts.ext;
        const uint32_t fileTime = StoredTime(FileModifiedTime(path));
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_cacheList.begin(); it != m_cacheList.end(); ++it) {
                if ((*it)->GetFileName() != name) continue;
                if (StoredTime((*it)->m_mtime) == fileTime)
                    result = std::move(*it);
                else
                    m_bModified = true;
                m_cacheList.erase(it);
                break;
            }
        }
        const bool made = !result;
        if (result) {
            ++m_nFromCache;
        } else {
            if (m_stopEvent.IsSet()) break;
            result = std::make_unique<CThumbObj>(path);
            result->MakeThumbnail();
            ++m_nDecoded;
        }

        bool handOver = false;
        {
            std::lock_guard lock(m_mutex);
            // A thumbnail made anew is one the cache file lacks.
            if (made && m_block.generation == generation) m_bModified = true;
            if (m_block.serial == serial) {
                m_block.result = std::move(result);
                handOver = true;
            } else if (!made && m_block.generation == generation) {
                m_cacheList.push_back(std::move(result));  // a newer job replaced this one: keep it for later
            }
        }
        if (handOver)
            QMetaObject::invokeMethod(
                this, [this] { OnThumbLoaded(); }, Qt::QueuedConnection);
    }
    std::lock_guard lock(m_mutex);
    m_block.result.reset();
}

// ---------------------------------------------------------------- cache file

void CThumbListCore::ReadCacheFor(const QString& folder, uint64_t generation) {
    // Read without the lock: the user-interface thread never waits for a
    // cache file to be parsed.
    ThumbCacheRead read = ReadThumbCache(folder);
    bool report = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_block.generation != generation) return;  // another folder by now
        if (read.status == ThumbCacheRead::Read) {
            for (auto& obj : read.objects) m_cacheList.push_back(std::move(obj));
        } else if (read.status == ThumbCacheRead::Error && !m_block.cacheErrorShown && m_block.cacheError.isEmpty()) {
            m_block.cacheError = read.error;
            report = true;
        }
    }
    // Shown by the user-interface thread, once per folder.
    if (report)
        QMetaObject::invokeMethod(
            this, [this] { ReportCacheError(); }, Qt::QueuedConnection);
}

void CThumbListCore::ReportCacheError() {
    QString text;
    {
        std::lock_guard lock(m_mutex);
        if (m_block.cacheErrorShown || m_block.cacheError.isEmpty()) return;
        text = m_block.cacheError;
        m_block.cacheErrorShown = true;
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

std::vector<const CThumbObj*> CThumbListCore::CollectCacheObjects() const {
    std::vector<const CThumbObj*> objects;
    for (const auto& item : m_items) {
        const CThumbObj* obj = item->GetThumbObj();
        if (item->IsLoaded() && obj->m_editOps.empty() && obj->HasImage()) objects.push_back(obj);
    }
    return objects;
}

bool CThumbListCore::WriteCache() {
    if (!m_bCaching || m_folder.isEmpty()) return false;
    const std::vector<const CThumbObj*> objects = CollectCacheObjects();
    const QString path = m_folder + kThumbCacheFileName;
    bool written = false;
    if (IsModified()) {
        QString error;
        switch (WriteThumbCache(m_folder, objects, &error)) {
        case ThumbCacheWrite::Written:
            written = true;
            SetModified(false);
            break;
        case ThumbCacheWrite::CannotCreate: break;  // read-only media: the flag stays for a later pass
        case ThumbCacheWrite::Failed: AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION); break;
        }
    }
    // Nothing worth keeping: no cache file at all (only a file this small
    // can be one without thumbnails, unless it was just written empty).
    const QFileInfo info(path);
    if (objects.empty() && info.exists() && (written || info.size() <= kThumbCacheHeader.size() + 280)) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile::remove(path);
    }
    return true;
}

void CThumbListCore::ClearCacheList() {
    std::lock_guard lock(m_mutex);
    m_cacheList.clear();
}

void CThumbListCore::SetModified(bool modified) {
    std::lock_guard lock(m_mutex);
    m_bModified = modified;
}

bool CThumbListCore::IsModified() const {
    std::lock_guard lock(m_mutex);
    return m_bModified;
}

int CThumbListCore::GetCachedObjectCount() const {
    std::lock_guard lock(m_mutex);
    return int(m_cacheList.size());
}
