#pragma once
// Watches the folders of a set of paths on a thread of its own and reports
// every change through OnChange. One inotify descriptor covers every folder;
// the thread sleeps in poll() on it together with a stop descriptor, so
// Stop() wakes it at once and joins it.
//
// A folder stays watched while any of its paths is added; removing the last
// path stops watching the folder. At most kMaxDirectories folders are
// watched at a time; AddFile refuses more.
//
// Subclasses that override OnChange must call Stop() in their own
// destructor, so the thread never calls into a half-destroyed object.

#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

class CFolderWatcher {
public:
    // Kinds of OnChange.
    static constexpr int kPathGone = 1;     // the watched path no longer exists (then removed)
    static constexpr int kPathChanged = 2;  // its folder changed and the path still exists
    static constexpr int kMaxDirectories = 63;

    CFolderWatcher();
    virtual ~CFolderWatcher();
    CFolderWatcher(const CFolderWatcher&) = delete;
    CFolderWatcher& operator=(const CFolderWatcher&) = delete;

    // Watches the folder of `path` (a file, or a folder path ending in a
    // separator). A path added before changes nothing. False when the
    // folder cannot be watched (missing, unreadable, too many folders).
    bool AddFile(const QString& path);
    // Forgets the path; its folder is no longer watched once no other
    // watched path lies in it.
    void RemoveFile(const QString& path);
    bool IsWatching(const QString& path) const;
    int GetDirectoryCount() const;

    // Starts the thread when it is not running.
    bool Start();
    // Wakes and joins the thread; returns whether it was running.
    bool Stop();
    bool IsRunning() const { return m_running; }
    // While suspended, changes are not reported; Resume drops what happened
    // meanwhile (the owner writing its own files into the folder).
    void Suspend();
    void Resume();

    // Passed to every OnChange; the owner keeps it alive while watching.
    void SetTargetWindow(QObject* target) { m_target.store(target); }

protected:
    // Runs on the watcher thread. kPathChanged comes with an empty path.
    virtual void OnChange(QObject* target, int kind, const QString& path);
    // For OnChange: waits up to `ms` milliseconds; true when a stop was asked
    // for meanwhile (the callback should then return at once).
    bool WaitForStop(int ms);

private:
    struct Directory {
        QString dir;
        int useCount = 0;  // further paths beyond the first
        int wd = -1;       // inotify watch
    };

    void ThreadProc();
    // Reads every pending event; returns the folders that changed.
    std::vector<QString> DrainEvents(bool* all);

    mutable std::mutex m_mutex;
    std::map<QString, QString> m_paths;  // watched path -> its folder
    std::vector<Directory> m_dirs;
    bool m_suspended = false;

    int m_inotify = -1;
    int m_stopFd = -1;
    std::atomic<bool> m_stopRequested{false};
    bool m_running = false;
    std::atomic<QObject*> m_target{nullptr};
    std::thread m_thread;
};
