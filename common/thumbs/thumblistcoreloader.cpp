// The loader thread of the thumbnail list core, its scheduling on the
// user-interface thread, and the core's use of the cache file.

#include "common/thumbs/thumbcache.h"
#include "common/thumbs/thumbjobhub.h"
#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblisthost.h"

#include "platform/fileio/filenames.h"
#include "platform/sync/cpus.h"
#include "platform/sync/lowpriority.h"
#include "platform/sync/stop.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// A heavy picture's thumbnail, made on a thread of the lowest priority so
// that it takes only what nothing else wants.
std::unique_ptr<CThumbObj> MakeLate(const QString& path, const CStop& cancel) {
    auto result = std::make_unique<CThumbObj>(path);
    RunAtLowestPriority([&] { result->MakeThumbnail(&cancel); });
    return result;
}

}  // namespace

// The user-interface thread keeps a processor of its own.
int CThumbListCore::DefaultWorkerCount() { return BackgroundWorkerCount(); }

void CThumbListCore::SetWorkerCount(int count) {
    if (m_workers.empty()) m_nWorkers = std::max(1, count);
}

void CThumbListCore::StartLoader() {
    if (!m_workers.empty()) return;
    {
        std::lock_guard lock(m_mutex);
        m_shared.stop = false;
    }
    // A stop is raised once: each start of the workers has its own.
    m_loaderStop = std::make_unique<CStop>();
    for (int i = 0; i < m_nWorkers; ++i) m_workers.emplace_back([this] { WorkerProc(); });
    // Nothing is made before the thumbnails are shown.
    if (!m_bShown) m_bSuspended = true;
}

void CThumbListCore::StopLoader() {
    if (m_workers.empty()) return;
    // Idle workers wake and see the stop request; busy ones see it after
    // their current picture.
    {
        std::lock_guard lock(m_mutex);
        m_shared.stop = true;
        CancelLateJobs();
    }
    m_workCv.notify_all();
    // Also wakes those waiting for another list's worker (the hub watches
    // this stop).
    m_loaderStop->Raise();
    for (std::thread& worker : m_workers) worker.join();
    m_workers.clear();
    ForgetQueued();
    m_sharpQueued.clear();
    std::lock_guard lock(m_mutex);
    m_shared.jobs.clear();
    m_shared.sharpJobs.clear();
    m_shared.deliveryPosted = false;
}

bool CThumbListCore::ShowThumbnails() {
    if (m_bShown) return false;
    m_bShown = true;
    m_bSuspended = false;
    ScheduleNext();
    return true;
}

void CThumbListCore::SuspendLoader() {
    m_bSuspended = true;
    WithdrawWaitingJobs();
}

void CThumbListCore::ResumeLoader() {
    if (!m_bSuspended || !m_bShown) return;
    m_bSuspended = false;
    ScheduleNext();
}

void CThumbListCore::WithdrawWaitingJobs() {
    std::lock_guard lock(m_mutex);
    auto& jobs = m_shared.jobs;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->taken) {
            ++it;
            continue;
        }
        m_queued.remove(it->path);
        CThumbJobHub::Instance().DropInterest(it->path);
        it = jobs.erase(it);
    }
    WithdrawSharpJobs(0, -1);
}

void CThumbListCore::CancelLateJobs() {
    for (const Job& job : m_shared.jobs)
        if (job.late && job.cancel) job.cancel->Raise();
}

bool CThumbListCore::OnlyHeavyQueued() const {
    return std::all_of(m_queued.begin(), m_queued.end(),
                       [this](const QString& path) { return m_heavy.contains(path); });
}

void CThumbListCore::WithdrawSharpJobs(int first, int last) {
    std::erase_if(m_shared.sharpJobs, [&](const SharpJob& job) {
        if (job.taken) return false;
        const int i = FindItem(job.index, job.path);
        if (i >= first && i <= last) return false;
        m_sharpQueued.remove(job.path);
        return true;
    });
}

void CThumbListCore::SetDrawRatio(double ratio) {
    ratio = std::max(1.0, ratio);
    if (ratio == m_drawRatio) return;
    m_drawRatio = ratio;
    // Copies made for the old ratio go; those being made are dropped when
    // they come back.
    for (const auto& item : m_items)
        if (CThumbObj* obj = item->GetThumbObj()) obj->DropSharpImage();
    {
        std::lock_guard lock(m_mutex);
        WithdrawSharpJobs(0, -1);
    }
    m_sharpVersion = UINT64_MAX;
    VisibleItemsChanged();
}

void CThumbListCore::VisibleItemsChanged() {
    if (m_drawRatio <= 1.0) return;
    KeepSharpInView();
    // While thumbnails are still to come, the end of their pass asks for
    // the copies; heavy pictures wait for them.
    const bool passOver = (!m_bPassOpen && m_queued.isEmpty()) || (!m_queued.isEmpty() && OnlyHeavyQueued());
    if (passOver && !m_bSuspended && !m_workers.empty()) QueueSharpJobs();
}

void CThumbListCore::KeepSharpInView() {
    const int n = GetItemCount();
    const int first = n && m_host ? std::clamp(m_host->FirstVisibleItem(), 0, n - 1) : 0;
    const int last = n && m_host ? std::min(m_host->LastVisibleItem(), n - 1) : -1;
    if (first == m_sharpFirst && last == m_sharpLast && m_itemsVersion == m_sharpVersion) return;
    m_sharpFirst = first;
    m_sharpLast = last;
    m_sharpVersion = m_itemsVersion;
    for (int i = 0; i < n; ++i) {
        if (i == first && last >= first) i = last + 1;
        if (i >= n) break;
        if (CThumbObj* obj = m_items[size_t(i)]->GetThumbObj()) obj->DropSharpImage();
    }
    std::lock_guard lock(m_mutex);
    WithdrawSharpJobs(first, last);
}

void CThumbListCore::QueueSharpJobs() {
    bool queued = false;
    for (int i = m_sharpFirst; i <= m_sharpLast && i < GetItemCount(); ++i) {
        const CThumbListItem& item = *m_items[size_t(i)];
        const CThumbObj* obj = item.GetThumbObj();
        // A heavy picture is not decoded again for a sharper thumbnail.
        if (!item.IsLoaded() || !obj->WantsSharpImage(m_drawRatio) || m_sharpQueued.contains(item.GetFullPath()) ||
            m_heavy.contains(item.GetFullPath()))
            continue;
        m_sharpQueued.insert(item.GetFullPath());
        std::lock_guard lock(m_mutex);
        SharpJob job;
        job.index = i;
        job.path = item.GetFullPath();
        job.serial = ++m_shared.nextSerial;
        job.ratio = m_drawRatio;
        job.box = obj->SharpBox(m_drawRatio);
        m_shared.sharpJobs.push_back(std::move(job));
        queued = true;
    }
    if (queued) m_workCv.notify_all();
}

void CThumbListCore::HandOverSharp(SharpJob& job) {
    m_sharpQueued.remove(job.path);
    if (job.ratio != m_drawRatio) return;
    const int i = FindItem(job.index, job.path);
    if (i < m_sharpFirst || i > m_sharpLast) return;
    CThumbListItem* item = GetItem(i);
    CThumbObj* obj = item->GetThumbObj();
    // Only for the thumbnail of the file as it was decoded.
    if (!item->IsLoaded() || !obj->WantsSharpImage(job.ratio) || obj->m_stamp != job.stamp) return;
    obj->SetSharpImage(std::move(job.result), job.ratio);
    if (obj->GetSharpImage() && m_bShown && m_host) m_host->ThumbnailReady(i);
}

bool CThumbListCore::IsItemGone(CThumbListItem& item) {
    // Each pass looks at a file once; later changes come with the next scan.
    if (item.m_nCheckedPass == m_nPass) return false;
    if (!fileio::Exists(item.GetFullPath())) return true;
    item.m_nCheckedPass = m_nPass;
    return false;
}

bool CThumbListCore::FindNextToLoad(int& index, QString& path, bool heavy) {
    int n = GetItemCount();
    if (n == 0) return false;
    int s = m_host ? m_host->FirstVisibleItem() : 0;
    s = std::clamp(s, 0, n - 1);
    auto pick = [&](int i) -> int {  // 1 job, 0 skip, -1 removed
        CThumbListItem& item = *m_items[size_t(i)];
        if (item.IsLoaded() || item.HasThumbnail()) {
            if (IsItemGone(item)) {
                DeleteItem(i);
                return -1;
            }
            return 0;
        }
        if (m_queued.contains(item.GetFullPath()) || m_heavy.contains(item.GetFullPath()) != heavy) return 0;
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
    if (m_drawRatio > 1.0) KeepSharpInView();
    if (m_bSuspended || m_workers.empty() || m_items.empty()) return;
    // Queue jobs in screen order until every worker has one and the next
    // are waiting; the results are handed over in this order.
    int index = -1;
    QString path;
    bool found = false;
    while (m_queued.size() < GetQueueLimit() && (found = FindNextToLoad(index, path))) {
        if (!TakeFromOtherList(index, path)) QueueJob(index, path, false);
    }
    if (!found && m_queued.isEmpty() && !m_heavy.isEmpty()) {
        // Every other thumbnail is in: the sharp copies in view come first,
        // then the heavy pictures, one at a time.
        if (m_drawRatio > 1.0) QueueSharpJobs();
        while ((found = FindNextToLoad(index, path, true)) && TakeFromOtherList(index, path)) {
        }
        if (found) QueueJob(index, path, true);
    }
    const bool complete = !found && m_queued.isEmpty();
    if (complete) {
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
        }
        m_bFolderChanged = false;
        m_newFiles.clear();
        m_bPassOpen = false;
    }
    ShowStatus();
    // Only now: a sharp copy never delays a thumbnail not seen yet, nor the
    // status that says they are all in.
    if (complete && m_drawRatio > 1.0) QueueSharpJobs();
}

void CThumbListCore::QueueJob(int index, const QString& path, bool late) {
    m_queued.insert(path);
    CThumbJobHub::Instance().AddInterest(path);
    {
        std::lock_guard lock(m_mutex);
        Job job;
        job.index = index;
        job.path = path;
        // An item that shows a thumbnail is made again because its file
        // changed; the cache file can only hold that thumbnail or an older
        // one.
        job.fresh = GetItem(index)->GetThumbObj() != nullptr;
        job.serial = ++m_shared.nextSerial;
        job.late = late;
        if (late) job.cancel = std::make_shared<CStop>();
        m_shared.jobs.push_back(std::move(job));
        m_shared.caching = m_bCaching;
    }
    m_workCv.notify_one();
}

void CThumbListCore::ShowStatus() {
    if (!m_host) return;
    if (m_nLoadedCount == 0 && !m_cacheRefusedText.isEmpty())
        m_host->SetStatusText(std::exchange(m_cacheRefusedText, QString()));
    else if (m_nLoadedCount != 0)
        // Items may leave the list during a pass (files deleted meanwhile):
        // the count never passes the total.
        m_host->SetStatusText(QCoreApplication::translate("CThumbListCore", "Loading [%1/%2] Images...")
                                  .arg(std::min(m_nLoadedCount, GetItemCount()))
                                  .arg(GetItemCount()));
    else
        m_host->SetStatusText(QCoreApplication::translate("CThumbListCore", "Total:[%1] Selected:[%2]")
                                  .arg(GetItemCount())
                                  .arg(m_host->SelectedCount()));
}

int CThumbListCore::FindItem(int hint, const QString& path) const {
    if (hint >= 0 && hint < GetItemCount() && m_items[size_t(hint)]->GetFullPath() == path) return hint;
    // Items were removed or moved since the job was queued (or the hint is
    // another list's index): by path, the first of a name as a walk would
    // find it.
    if (m_pathIndexVersion != m_itemsVersion) {
        m_pathIndex.clear();
        m_pathIndex.reserve(GetItemCount());
        for (int i = GetItemCount() - 1; i >= 0; --i) m_pathIndex.insert(m_items[size_t(i)]->GetFullPath(), i);
        m_pathIndexVersion = m_itemsVersion;
    }
    return m_pathIndex.value(path, -1);
}

void CThumbListCore::ForgetQueued() {
    CThumbJobHub& hub = CThumbJobHub::Instance();
    for (const QString& path : std::as_const(m_queued)) hub.DropInterest(path);
    m_queued.clear();
}

namespace {

// Whether another list may take the thumbnail `item` holds of `path`: one
// made (a picture or a reason), of the file as it is now, and without its
// own list's edits.
bool Shareable(const CThumbListItem* item, const QString& path) {
    if (!item || !item->IsLoaded()) return false;
    const CThumbObj* obj = item->GetThumbObj();
    return obj->m_editOps.empty() && (obj->HasImage() || !obj->GetFailure().isEmpty()) &&
           !obj->IsStaleFor(ReadFileStamp(path));
}

}  // namespace

void CThumbListCore::TakeShared(const CThumbListCore& from, int hint, const QString& path, const CThumbObj& obj) {
    ++m_nShared;
    // New to this folder's cache file unless the other list keeps it in
    // that same file.
    if (obj.HasImage() && obj.GetWarning().isEmpty() && (!from.m_bCaching || from.m_folder != m_folder))
        SetModified(true);
    HandOver(path, hint, obj.Copy());
}

bool CThumbListCore::TakeFromOtherList(int index, const QString& path) {
    for (CThumbListCore* other : CThumbJobHub::Instance().Cores()) {
        if (other == this) continue;
        const CThumbListItem* source = other->GetItem(other->FindItem(index, path));
        if (!Shareable(source, path)) continue;
        TakeShared(*other, index, path, *source->GetThumbObj());
        const int i = FindItem(index, path);
        return i < 0 || GetItem(i)->IsLoaded();
    }
    return false;
}

void CThumbListCore::LeaveThumbnailsToOtherLists() {
    for (CThumbListCore* other : CThumbJobHub::Instance().Cores()) {
        if (other == this) continue;
        bool gave = false;
        for (int j = 0; j < other->GetItemCount(); ++j) {
            CThumbListItem* wanting = other->GetItem(j);
            const QString path = wanting->GetFullPath();
            if (wanting->IsLoaded() || other->m_queued.contains(path)) continue;
            const CThumbListItem* mine = GetItem(FindItem(j, path));
            if (!Shareable(mine, path)) continue;
            const int before = other->GetItemCount();
            other->TakeShared(*this, j, path, *mine->GetThumbObj());
            gave = true;
            // A handed-over item may have left that list (its file gone).
            if (other->GetItemCount() < before) --j;
        }
        if (gave) other->ScheduleNext();
    }
}

void CThumbListCore::OnThumbLoaded() {
    // The finished jobs at the head of the queue, in the order they were
    // queued; a finished job behind one still being made waits for it.
    // Sharp copies come as they finish.
    std::vector<Job> finished;
    std::vector<SharpJob> sharp;
    {
        std::lock_guard lock(m_mutex);
        m_shared.deliveryPosted = false;
        while (!m_shared.jobs.empty() && m_shared.jobs.front().done) {
            finished.push_back(std::move(m_shared.jobs.front()));
            m_shared.jobs.pop_front();
        }
        for (auto it = m_shared.sharpJobs.begin(); it != m_shared.sharpJobs.end();) {
            if (!it->done) {
                ++it;
                continue;
            }
            sharp.push_back(std::move(*it));
            it = m_shared.sharpJobs.erase(it);
        }
    }
    for (SharpJob& job : sharp) HandOverSharp(job);
    if (finished.empty()) return;
    for (size_t k = 0; k < finished.size(); ++k) {
        m_queued.remove(finished[k].path);
        CThumbJobHub::Instance().DropInterest(finished[k].path);
        if (finished[k].deferred) {
            // Left for last.
            m_heavy.insert(finished[k].path);
            continue;
        }
        HandOver(finished[k].path, finished[k].index, std::move(finished[k].result));
        // Each thumbnail counts in the status pane (the last one's text
        // comes with the scheduling).
        if (k + 1 < finished.size()) ShowStatus();
    }
    ScheduleNext();
}

void CThumbListCore::HandOver(const QString& path, int hint, std::unique_ptr<CThumbObj> result) {
    const int i = FindItem(hint, path);
    if (!result || !result->HasImage()) {
        const bool exists = fileio::Exists(path);
        CThumbObj* shown = i >= 0 ? GetItem(i)->GetThumbObj() : nullptr;
        if (shown && shown->HasImage() && exists) {
            // The file still exists but no longer decodes: the item keeps
            // the thumbnail it shows, and counts as done so the pass does
            // not ask for this file again and again.
            shown->m_bLoaded = true;
            shown->m_bHasThumbnail = true;
            return;
        }
        // A picture that cannot be read is listed as one made, with its
        // reason and no thumbnail; a file that is gone leaves the list.
        if (!result || result->GetFailure().isEmpty() || !exists) {
            if (i >= 0) {
                m_newFiles.remove(path);
                DeleteItem(i);
            }
            return;
        }
    }
    // The file changed again while its thumbnail was being made (a second
    // save within the same second included): show this one for now and make
    // it again.
    const bool current = !result->IsStaleFor(ReadFileStamp(path));
    result->m_bLoaded = current;
    result->m_bHasThumbnail = result->m_bHasThumbnail && current;
    if (current) ++m_nLoadedCount;
    if (i < 0) return;
    CThumbListItem* item = GetItem(i);
    item->SetThumbObj(std::move(result));
    if (m_bShown && m_host) m_host->ThumbnailReady(i);
}

std::unique_ptr<CThumbObj> CThumbListCore::TakeCached(const QString& path, const FileStamp& stamp, bool fresh) {
    // A cached thumbnail of the unchanged file is taken as it is; one of a
    // changed file is thrown away. Only the first of a name counts.
    const PathParts parts = SplitPath(path);
    const QString name = parts.fname + parts.ext;
    std::unique_ptr<CThumbObj> result;
    for (auto it = m_cacheList.begin(); it != m_cacheList.end(); ++it) {
        if ((*it)->GetFileName() != name) continue;
        if (!fresh && !(*it)->IsStaleFor(stamp)) {
            result = std::move(*it);
            // Checked against the file now: later scans compare it all.
            result->m_stamp = stamp;
        } else {
            m_bModified = true;
        }
        m_cacheList.erase(it);
        break;
    }
    return result;
}

void CThumbListCore::WorkerProc() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        auto waiting = [this] {
            return std::find_if(m_shared.jobs.begin(), m_shared.jobs.end(), [](const Job& j) { return !j.taken; });
        };
        auto waitingSharp = [this] {
            return std::find_if(m_shared.sharpJobs.begin(), m_shared.sharpJobs.end(),
                                [](const SharpJob& j) { return !j.taken; });
        };
        m_workCv.wait(lock, [&] {
            return m_shared.stop || (!m_shared.cacheReading &&
                                     (waiting() != m_shared.jobs.end() || waitingSharp() != m_shared.sharpJobs.end()));
        });
        if (m_shared.stop) break;
        // A thumbnail job goes before any sharp copy, a heavy picture after
        // them.
        if (waiting() == m_shared.jobs.end() || (waiting()->late && waitingSharp() != m_shared.sharpJobs.end())) {
            MakeSharp(lock, *waitingSharp());
            continue;
        }
        const uint64_t generation = m_shared.generation;
        if (m_shared.readCache) {
            // One worker reads the folder's cache file; the others wait for
            // it so that none decodes a picture the file holds.
            m_shared.readCache = false;
            if (m_shared.caching) {
                m_shared.cacheReading = true;
                const QString folder = m_shared.folder;
                const std::shared_ptr<const QSet<QString>> names = m_shared.cacheNames;
                lock.unlock();
                ReadCacheFor(folder, generation, names.get());
                lock.lock();
                m_shared.cacheReading = false;
                m_workCv.notify_all();
                continue;
            }
        }
        Job& job = *waiting();
        job.taken = true;
        const QString path = job.path;
        const uint64_t serial = job.serial;
        const bool fresh = job.fresh;
        const bool late = job.late;
        const std::shared_ptr<CStop> cancel = job.cancel;
        lock.unlock();

        const FileStamp stamp = ReadFileStamp(path);
        lock.lock();
        std::unique_ptr<CThumbObj> result = TakeCached(path, stamp, fresh);
        lock.unlock();
        // A cache file written by a program that left camera photos on
        // their side: made anew, upright.
        if (result && result->LiesOnItsSide()) result.reset();
        const bool made = !result;
        // A picture whose header promises more work than its thumbnail is
        // worth goes back, for the end of the pass.
        bool deferred = false;
        if (result) {
            ++m_nFromCache;
        } else if (late && cancel) {
            result = MakeLate(path, *cancel);
            ++m_nDecoded;
        } else {
            // Another list's worker may be making the same file, or may just
            // have made it: its result is copied instead.
            CThumbJobHub& hub = CThumbJobHub::Instance();
            CThumbJobHub::Claim claim = hub.Acquire(path, stamp, *m_loaderStop);
            if (claim.fromOther) {
                result = std::move(claim.shared);
                deferred = claim.deferred;
                ++m_nShared;
            } else {
                result = std::make_unique<CThumbObj>(path);
                result->MakeThumbnail(m_loaderStop.get(), !late);
                deferred = result->PutOff();
                if (deferred)
                    result.reset();
                else
                    ++m_nDecoded;
                // A decode cut short by this list's stop is nothing to share.
                if (claim.mustPublish) hub.Publish(path, m_loaderStop->Raised() ? nullptr : result.get(), deferred);
            }
        }

        lock.lock();
        // A thumbnail made anew is one the cache file lacks (a file that
        // gave none is never stored there).
        if (made && result && result->HasImage() && m_shared.generation == generation) m_bModified = true;
        const auto it = std::find_if(m_shared.jobs.begin(), m_shared.jobs.end(),
                                     [serial](const Job& j) { return j.serial == serial; });
        if (it != m_shared.jobs.end()) {
            it->result = std::move(result);
            it->deferred = deferred;
            it->done = true;
            if (it == m_shared.jobs.begin()) PostDelivery();
        } else if (!made && m_shared.generation == generation) {
            m_cacheList.push_back(std::move(result));  // withdrawn meanwhile: keep it for later
        }
    }
}

void CThumbListCore::MakeSharp(std::unique_lock<std::mutex>& lock, SharpJob& job) {
    job.taken = true;
    const QString path = job.path;
    const CSize box = job.box;
    const uint64_t serial = job.serial;
    lock.unlock();
    const FileStamp stamp = ReadFileStamp(path);
    std::unique_ptr<CxImageBMP> image = CThumbObj::MakeSharpImage(path, box, m_loaderStop.get());
    ++m_nSharpMade;
    lock.lock();
    // Withdrawn meanwhile (out of view, another folder or ratio): dropped.
    const auto it = std::find_if(m_shared.sharpJobs.begin(), m_shared.sharpJobs.end(),
                                 [serial](const SharpJob& j) { return j.serial == serial; });
    if (it == m_shared.sharpJobs.end()) return;
    it->result = std::move(image);
    it->stamp = stamp;
    it->done = true;
    PostDelivery();
}

void CThumbListCore::PostDelivery() {
    if (m_shared.deliveryPosted) return;
    m_shared.deliveryPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { OnThumbLoaded(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- cache file

void CThumbListCore::ReadCacheFor(const QString& folder, uint64_t generation, const QSet<QString>* names) {
    // Read without the lock: the user-interface thread never waits for a
    // cache file to be parsed.
    ThumbCacheKeep keep;
    if (names) keep = [names](const QString& name) { return names->contains(name); };
    ThumbCacheRead read = ReadThumbCache(folder, keep);
    // The file keeps whole seconds. A thumbnail stored in the very second
    // the cache file was written, of a picture saved again later within that
    // second, looks current but is not: it is made anew.
    bool dropped = false;
    if (read.status == ThumbCacheRead::Read && read.stamp.size >= 0) {
        const uint32_t written = StoredTime(read.stamp.Seconds());
        std::erase_if(read.objects, [&](const std::unique_ptr<CThumbObj>& obj) {
            if (StoredTime(obj->m_mtime) != written) return false;
            const bool racy = ReadFileStamp(folder + obj->GetFileName()).mtimeNs > read.stamp.mtimeNs;
            dropped = dropped || racy;
            return racy;
        });
    }
    bool report = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_shared.generation != generation) return;  // another folder by now
        if (read.status == ThumbCacheRead::Read) {
            if (dropped) m_bModified = true;
            for (auto& obj : read.objects) m_cacheList.push_back(std::move(obj));
        } else if (read.status == ThumbCacheRead::Error && !m_shared.cacheErrorShown && m_shared.cacheError.isEmpty()) {
            m_shared.cacheError = read.error;
            report = true;
        }
    }
    // Shown by the user-interface thread, once per folder.
    if (report)
        QMetaObject::invokeMethod(
            this, [this] { ReportCacheError(); }, Qt::QueuedConnection);
    if (read.status == ThumbCacheRead::Refused)
        QMetaObject::invokeMethod(
            this,
            [this, generation, reason = read.error] {
                {
                    std::lock_guard lock(m_mutex);
                    if (m_shared.generation != generation) return;
                }
                ReportCacheRefused(reason);
            },
            Qt::QueuedConnection);
}

void CThumbListCore::ReportCacheRefused(const QString& reason) {
    // Not a box: the folder came from somewhere else (an archive, a share)
    // and browsing it goes on; the cache is simply not kept there.
    // Said when the loading counts stop, so that they do not cover it.
    if (std::exchange(m_bCacheRefused, true)) return;
    m_cacheRefusedText = QCoreApplication::translate("CThumbListCore",
                                                     "The thumbnail cache \"%1\" is not a file of yours (%2): it is "
                                                     "neither read nor written.")
                             .arg(m_folder + kThumbCacheFileName, reason);
    if (m_nLoadedCount == 0) ShowStatus();
}

void CThumbListCore::ReportCacheError() {
    QString text;
    {
        std::lock_guard lock(m_mutex);
        if (m_shared.cacheErrorShown || m_shared.cacheError.isEmpty()) return;
        text = m_shared.cacheError;
        m_shared.cacheErrorShown = true;
    }
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

std::vector<const CThumbObj*> CThumbListCore::CollectCacheObjects() const {
    std::vector<const CThumbObj*> objects;
    for (const auto& item : m_items) {
        const CThumbObj* obj = item->GetThumbObj();
        if (item->IsLoaded() && obj->m_editOps.empty() && obj->HasImage() && obj->GetWarning().isEmpty())
            objects.push_back(obj);
    }
    return objects;
}

bool CThumbListCore::WriteCache() {
    if (!m_bCaching || m_folder.isEmpty()) return false;
    if (m_bCacheRefused) return true;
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
        case ThumbCacheWrite::Refused: ReportCacheRefused(error); return true;
        case ThumbCacheWrite::Failed:
            AfxMessageBox(
                QCoreApplication::translate("CThumbLoader", "The thumbnail cache \"%1\" cannot be written: %2")
                    .arg(path, error),
                MB_OK | MB_ICONEXCLAMATION);
            break;
        }
    }
    // Nothing worth keeping: no cache file at all (only a file this small
    // can be one without thumbnails, unless it was just written empty).
    const qint64 size = OwnThumbCacheSize(m_folder);
    if (objects.empty() && size >= 0 && (written || size <= kThumbCacheHeader.size() + 280)) RemoveThumbCache(m_folder);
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
