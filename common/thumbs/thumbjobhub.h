#pragma once
// What the thumbnail lists of one process share, so that a picture listed
// in two of them at once (the browser and a dialog's list of the same
// folder) is decoded once:
//
// - The lists themselves (user-interface thread only). A list about to
//   queue a job for a file first looks whether another list holds that
//   file's thumbnail, current and without edits, and takes a copy.
// - The jobs (any thread). Every list that has a job queued for a file
//   counts as interested in it. The first worker to take the file decodes
//   it; a worker of another list that takes it meanwhile waits for that
//   decode and gets a copy of its result, and one that comes after it, while
//   the maker's list has not taken the result in yet, gets a copy at once.
//   A result is kept only while another list is interested.

#include "common/thumbs/thumbobj.h"
#include "platform/sync/stop.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CThumbListCore;

class CThumbJobHub {
public:
    static CThumbJobHub& Instance();

    // ---------------------------------------------------------------- lists (user-interface thread)
    void Register(CThumbListCore* core);
    void Unregister(CThumbListCore* core);
    const std::vector<CThumbListCore*>& Cores() const { return m_cores; }

    // ---------------------------------------------------------------- jobs
    // A list queued a job for `path` / handed it over or withdrew it.
    void AddInterest(const QString& path);
    void DropInterest(const QString& path);

    struct Claim {
        // Made by another list's worker: a copy of its result (null when it
        // gave none, or when `deferred`).
        std::unique_ptr<CThumbObj> shared;
        bool fromOther = false;    // `shared` and `deferred` say what the other worker found
        bool deferred = false;     // the other worker put the picture off as heavy
        bool mustPublish = false;  // the caller makes it and then calls Publish
    };
    // Called by a worker before it decodes `path` (as `stamp`): either the
    // result of another worker's decode of the same file (waiting for it
    // while it runs, unless `stop` is raised), or the task to make it.
    Claim Acquire(const QString& path, const FileStamp& stamp, const CStop& stop);
    // The decode that Acquire gave the caller is over: `result` (null: none
    // to share, e.g. the caller's list is stopping) or a picture put off.
    void Publish(const QString& path, const CThumbObj* result, bool deferred);

    // Files with an entry (for the tests: none once every list is idle).
    size_t EntryCount() const;

private:
    // A stop a waiter watches was raised: waiters look at their stops.
    void WakeWaiters();
    struct Entry {
        int interest = 0;
        int waiters = 0;
        bool making = false;
        bool done = false;
        bool deferred = false;
        FileStamp stamp;
        std::shared_ptr<const CThumbObj> result;
    };
    // Drops an entry nobody needs any more. Under m_mutex.
    void Prune(std::map<QString, Entry>::iterator it);

    std::vector<CThumbListCore*> m_cores;
    std::atomic<int> m_listCount{0};  // m_cores.size(), for the workers
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<QString, Entry> m_entries;  // node-based: an entry stays put while workers wait on it
};
