/*
 * Watches the folders of a set of files through inotify and reports, on its own thread, which
 * watched files changed or went away. Each path maps to its folder in m_paths, and each folder has
 * one kernel watch in m_dirs shared by all its paths; m_mutex guards both and the suspended flag.
 * Start launches ThreadProc, which waits on the inotify descriptor and an eventfd that Stop
 * writes; on events it drains the queue, matches watch descriptors to folders and passes each
 * affected path to OnChange outside the lock.
 */
#include "common/thumbs/folderwatcher.h"

#include "common/thumbs/pathitem.h"
#include "platform/fileio/filenames.h"

#include <QDir>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <cerrno>

namespace {

// Files created, deleted, renamed or written, and times changed.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Folder keys are compared as strings in AddFile, so two spellings of one folder get separate
// watches; a bare name falls under the current directory.
QString FolderOf(const QString& path) {
    const PathParts parts = SplitPath(path);
    const QString dir = parts.drive + parts.dir;
    return dir.isEmpty() ? AddTrailingSeparator(QDir::currentPath(), true) : dir;
}

}  // namespace

CFolderWatcher::CFolderWatcher() {
    // Either call may fail and leave -1; AddFile and Start then return false and the destructor
    // closes only valid descriptors.
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CFolderWatcher::~CFolderWatcher() {
    Stop();
    if (m_inotify >= 0) close(m_inotify);
    if (m_stopFd >= 0) close(m_stopFd);
}

bool CFolderWatcher::AddFile(const QString& path) {
    if (path.isEmpty() || m_inotify < 0) return false;
    std::lock_guard lock(m_mutex);
    // A path already watched is not counted again, so one RemoveFile undoes any number of AddFile
    // calls for it.
    if (m_paths.count(path)) return true;
    const QString dir = FolderOf(path);
    for (Directory& d : m_dirs) {
        if (d.dir == dir) {
            // A folder's count starts at 0 for its first path and rises by one for each further
            // path: two files in one folder give 1, and removing them drops it to 0, then to -1.
            ++d.useCount;
            m_paths.emplace(path, dir);
            return true;
        }
    }
    if (int(m_dirs.size()) >= kMaxDirectories) return false;
    const int wd = inotify_add_watch(m_inotify, fileio::EncodeName(dir).constData(), kWatchMask);
    if (wd < 0) return false;
    m_dirs.push_back(Directory{dir, 0, wd});
    m_paths.emplace(path, dir);
    return true;
}

void CFolderWatcher::RemoveFile(const QString& path) {
    std::lock_guard lock(m_mutex);
    const auto it = m_paths.find(path);
    if (it == m_paths.end()) return;
    const QString dir = it->second;
    m_paths.erase(it);
    for (size_t i = 0; i < m_dirs.size(); ++i) {
        if (m_dirs[i].dir != dir) continue;
        // The watch goes only when the count falls below 0, i.e. with the folder's last path; a
        // watch the kernel already dropped (wd -1) is not removed again.
        if (--m_dirs[i].useCount < 0) {
            if (m_dirs[i].wd >= 0) inotify_rm_watch(m_inotify, m_dirs[i].wd);
            m_dirs.erase(m_dirs.begin() + std::ptrdiff_t(i));
        }
        break;
    }
}

bool CFolderWatcher::IsWatching(const QString& path) const {
    std::lock_guard lock(m_mutex);
    return m_paths.count(path) != 0;
}

int CFolderWatcher::GetDirectoryCount() const {
    std::lock_guard lock(m_mutex);
    return int(m_dirs.size());
}

bool CFolderWatcher::Start() {
    if (m_running) return true;
    if (m_inotify < 0 || m_stopFd < 0) return false;
    // Empties the eventfd an earlier Stop left readable; otherwise poll would return at once each
    // time and the new thread would spin.
    uint64_t drained = 0;
    while (read(m_stopFd, &drained, sizeof drained) > 0) {
    }
    m_stopRequested = false;
    m_thread = std::thread([this] { ThreadProc(); });
    m_running = true;
    return true;
}

bool CFolderWatcher::Stop() {
    if (!m_running) return false;
    m_running = false;
    m_stopRequested = true;
    const uint64_t one = 1;
    // The stop descriptor stays readable until the next Start, so a callback
    // waiting in WaitForStop returns as well.
    [[maybe_unused]] const ssize_t n = write(m_stopFd, &one, sizeof one);
    if (m_thread.joinable()) m_thread.join();
    return true;
}

void CFolderWatcher::Suspend() {
    std::lock_guard lock(m_mutex);
    m_suspended = true;
}

void CFolderWatcher::Resume() {
    std::lock_guard lock(m_mutex);
    // Whatever the owner did while suspended is queued by now: drop it.
    bool all = false;
    // Runs under m_mutex, so the thread cannot report these events between the drain and the
    // clearing of the flag.
    DrainEvents(&all);
    m_suspended = false;
}

void CFolderWatcher::OnChange(QObject*, int, const QString&) {}

// Waits up to ms milliseconds for Stop, retrying poll after a signal, and answers whether a stop
// was requested; false means the wait timed out.
bool CFolderWatcher::WaitForStop(int ms) {
    if (m_stopRequested) return true;
    pollfd p{m_stopFd, POLLIN, 0};
    while (poll(&p, 1, ms) < 0 && errno == EINTR) {
    }
    return m_stopRequested;
}

// The caller holds m_mutex, as this reads and updates m_dirs. Reads the non-blocking queue until
// empty and returns each changed folder once; an overflow sets *all, and events of watches no
// longer listed are skipped.
std::vector<QString> CFolderWatcher::DrainEvents(bool* all) {
    std::vector<QString> changed;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        const ssize_t n = read(m_inotify, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        for (ssize_t off = 0; off + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
            off += ssize_t(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                *all = true;
                continue;
            }
            for (Directory& d : m_dirs) {
                if (d.wd != ev->wd) continue;
                // The folder itself went away: the kernel dropped the watch.
                if (ev->mask & IN_IGNORED) d.wd = -1;
                bool listed = false;
                for (const QString& c : changed) listed = listed || c == d.dir;
                if (!listed) changed.push_back(d.dir);
                break;
            }
        }
    }
    return changed;
}

void CFolderWatcher::ThreadProc() {
    for (;;) {
        pollfd fds[2] = {{m_stopFd, POLLIN, 0}, {m_inotify, POLLIN, 0}};
        const int r = poll(fds, 2, -1);
        if (m_stopRequested) return;
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!(fds[1].revents & POLLIN)) continue;

        // What to report, gathered under the lock and reported without it,
        // so the callback may take its time and call RemoveFile.
        std::vector<std::pair<int, QString>> reports;
        {
            std::lock_guard lock(m_mutex);
            bool all = false;
            const std::vector<QString> changed = DrainEvents(&all);
            // While suspended the events are read and discarded, so they are never reported later.
            if (m_suspended) continue;
            // On overflow every path counts as hit. An existing file is reported as kPathChanged
            // with an empty path, a missing one as kPathGone with its path.
            for (const auto& [path, dir] : m_paths) {
                bool hit = all;
                for (const QString& c : changed) hit = hit || c == dir;
                if (!hit) continue;
                if (fileio::Exists(path))
                    reports.emplace_back(kPathChanged, QString());
                else
                    reports.emplace_back(kPathGone, path);
            }
        }
        for (const auto& [kind, path] : reports) {
            if (m_stopRequested) return;
            // A path that is gone is dropped before it is reported, so that
            // whoever hears of it finds it no longer watched.
            if (kind == kPathGone) RemoveFile(path);
            // The target is read afresh for each report.
            OnChange(m_target.load(), kind, path);
        }
    }
}
