/*
 * Starts the scanner host with posix_spawn over two socket pairs, then sends numbered,
 * length-prefixed requests on one channel and cancels on the other. Call sends any pending cancel
 * ahead of its request. Exchange numbers and frames the request and marks it in flight so Cancel
 * can name it. Receive reads the length and then the payload, polling so that a cancelled call
 * past the grace time kills the host. Every failed exchange ends in Stop, which closes both
 * channels, waits out the grace time for an exit, then kills and reaps the host.
 */
#include "platform/scanner/scannerhost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Both the argv[0] the host receives and the file name ProgramPath looks for.
constexpr const char* kProgramName = "ql-scanner-host";
// The host ends with this code when the scanner library does not start.
constexpr int kLibraryFailed = 4;

// Milliseconds, shared by all hosts; atomic so SetGraceTime may run on any thread.
std::atomic<int64_t> g_graceMs{3000};

// Steady-clock nanoseconds, the unit of m_callStart and m_cancelAt, so a wall-clock change cannot
// stretch or shorten the grace time.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool IsProgram(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// A close-on-exec copy of `fd` numbered 10 or higher, so that placing the
// host's ends at 3 and 4 cannot overwrite one with the other.
int Lift(int fd) {
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

}  // namespace

QString CScannerHost::ProgramPath() {
    const QString fromEnv = qEnvironmentVariable("QL_SCANNER_HOST");
    // A set but unusable variable gives empty rather than falling back to the other places.
    if (!fromEnv.isEmpty()) return IsProgram(fromEnv) ? fromEnv : QString();
    const QString dir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    for (const QString& candidate :
         {dir + QLatin1Char('/') + QLatin1String(kProgramName),
          QDir::cleanPath(dir + QStringLiteral("/../libexec/quillane/") + QLatin1String(kProgramName))})
        if (IsProgram(candidate)) return candidate;
    return {};
}

void CScannerHost::SetGraceTime(std::chrono::milliseconds grace) { g_graceMs = grace.count(); }

bool CScannerHost::Start() {
    // A running host makes Start a no-op; m_error is cleared only on a real start, which lets
    // Exchange tell whether Receive gave a reason.
    if (IsRunning()) return true;
    m_error.clear();
    const QString program = ProgramPath();
    if (program.isEmpty()) {
        m_error = QStringLiteral("The scanner support of this program is not installed (%1 is missing).")
                      .arg(QLatin1String(kProgramName));
        return false;
    }
    // Index 0 of each pair stays in this process, index 1 goes to the host.
    int request[2] = {-1, -1}, cancel[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, request) != 0 ||
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, cancel) != 0) {
        for (int fd : {request[0], request[1], cancel[0], cancel[1]})
            if (fd >= 0) ::close(fd);
        m_error = QStringLiteral("The scanner support could not be started.");
        return false;
    }
    // A host end numbered 3 or 4 could otherwise be overwritten or closed by the other dup2.
    const int childRequest = Lift(request[1]);
    const int childCancel = Lift(cancel[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin becomes /dev/null, and closefrom drops everything above the cancel channel, so above 2
    // the host keeps only the two channels.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, childRequest, scanwire::kHostRequestFd);
    posix_spawn_file_actions_adddup2(&actions, childCancel, scanwire::kHostCancelFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, scanwire::kHostCancelFd + 1);
    // The calling thread may block signals (worker threads do); the host
    // starts with none blocked and the default handlers.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray path = QFile::encodeName(program);
    char* argv[] = {const_cast<char*>(kProgramName), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.constData(), &actions, &attr, argv, environ);
    // The parent's copies of the host ends are closed either way, so once the host dies recv sees
    // end-of-file instead of blocking.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(childRequest);
    ::close(childCancel);
    if (rc != 0) {
        ::close(request[0]);
        ::close(cancel[0]);
        m_error =
            QStringLiteral("The scanner support could not be started (%1).").arg(QString::fromLocal8Bit(strerror(rc)));
        return false;
    }
    // Under the mutex because Cancel reads m_cancelFd from other threads.
    std::lock_guard lock(m_mutex);
    m_pid = pid;
    m_requestFd = request[0];
    m_cancelFd = cancel[0];
    m_cancelPending = false;  // the new host has no scan to cancel
    return true;
}

bool CScannerHost::Call(const scanwire::Writer& request, std::vector<char>& reply) {
    if (!IsRunning() && !Start()) return false;
    bool cancel = false;
    {
        std::lock_guard lock(m_mutex);
        // Taking and clearing the flag at once means a racing Cancel is either sent now or kept
        // for the next call.
        std::swap(cancel, m_cancelPending);
    }
    // A cancel that came between calls ends the scan before this call
    // begins; it gets the grace time like any other.
    if (cancel && !Exchange(scanwire::Writer().U8(scanwire::kCancel), reply, true)) return false;
    return Exchange(request, reply, false);
}

bool CScannerHost::Exchange(const scanwire::Writer& request, std::vector<char>& reply, bool cancelling) {
    // Only a cancel at or after this moment counts against this call in Receive.
    const int64_t start = Now();
    uint64_t number = 0;
    {
        std::lock_guard lock(m_mutex);
        // Numbering starts at 1 because 0 in m_inFlight means idle; Cancel sends this number so
        // the host can ignore a late cancel meant for an older request.
        number = m_inFlight = ++m_lastRequest;
        m_callStart = start;
        if (cancelling) m_cancelAt = start;
    }
    const std::vector<char>& payload = request.Data();
    // The length covers the 8-byte number and the payload: a 1-byte kCancel request goes out as
    // length 9, the number, then the opcode.
    const uint32_t size = uint32_t(sizeof number + payload.size());
    const bool ok = scanwire::SendAll(m_requestFd, &size, sizeof size) &&
                    scanwire::SendAll(m_requestFd, &number, sizeof number) &&
                    scanwire::SendAll(m_requestFd, payload.data(), payload.size()) && Receive(reply, start);
    {
        std::lock_guard lock(m_mutex);
        // From here on Cancel only marks the next call as pending.
        m_inFlight = 0;
    }
    if (ok) return true;
    // The host is gone or was ended: learn why, and stop it for good.
    if (m_error.isEmpty()) m_error = QStringLiteral("The scanner driver stopped unexpectedly.");
    Stop();
    return false;
}

bool CScannerHost::Receive(std::vector<char>& reply, int64_t callStart) {
    uint32_t size = 0;
    size_t have = 0;     // bytes of the current part received
    bool header = true;  // receiving the size, then the payload
    for (;;) {
        // The length is read straight into size, then the payload into reply, sized from it.
        char* target = header ? reinterpret_cast<char*>(&size) : reply.data();
        const size_t want = header ? sizeof size : reply.size();
        if (have == want) {
            if (!header) return true;
            // A zero or oversized length is never allocated; the host is killed and Exchange's
            // Stop reaps it.
            if (size == 0 || size > scanwire::kMaxMessage) {
                m_error = QStringLiteral("The scanner support sent a message that cannot be read.");
                ::kill(m_pid, SIGKILL);
                return false;
            }
            header = false;
            reply.assign(size, 0);
            have = 0;
            continue;
        }
        pollfd p{m_requestFd, POLLIN, 0};
        // The 100 ms timeout wakes the loop to check the cancel deadline even when the host sends
        // nothing.
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0) {
            const ssize_t k = ::recv(m_requestFd, target + have, want - have, 0);
            if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // Zero bytes means the host closed its end or exited.
            if (k <= 0) return false;
            have += size_t(k);
            continue;
        }
        const int64_t cancelAt = m_cancelAt.load();
        // A cancel from before callStart belongs to an earlier call; with a 3000 ms grace the host
        // dies once more than 3,000,000,000 ns pass after this call's cancel.
        if (cancelAt >= callStart && Now() - cancelAt > g_graceMs.load() * 1000000) {
            // A cancelled scan that does not end: the driver is stuck.
            m_error = QStringLiteral("The scanner did not stop when asked to and was let go.");
            ::kill(m_pid, SIGKILL);
            return false;
        }
    }
}

void CScannerHost::Cancel() {
    std::lock_guard lock(m_mutex);
    // No channel means no running host, and the cancel is dropped.
    if (m_cancelFd < 0) return;
    // With no call waiting there is no number to send, so the cancel goes ahead of the next Call
    // as a kCancel request.
    if (m_inFlight == 0) {
        m_cancelPending = true;
        return;
    }
    // The grace time runs from the first cancel of the call; the canceller
    // may repeat it.
    if (m_cancelAt.load() < m_callStart) m_cancelAt = Now();
    ::send(m_cancelFd, &m_inFlight, sizeof m_inFlight, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void CScannerHost::CloseChannels() {
    std::lock_guard lock(m_mutex);
    if (m_requestFd >= 0) ::close(m_requestFd);
    if (m_cancelFd >= 0) ::close(m_cancelFd);
    // With both set to -1, a repeated Stop or Cancel never reuses a closed descriptor.
    m_requestFd = m_cancelFd = -1;
}

void CScannerHost::Stop() {
    CloseChannels();
    if (m_pid <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_graceMs.load());
    int status = 0;
    pid_t done = 0;
    // Polling every 5 ms reaps a prompt exit without waiting the whole grace time.
    while ((done = ::waitpid(m_pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        ::usleep(5000);
    // done is 0 only when the host outlived the deadline; a blocking wait then reaps it after the
    // kill.
    if (done == 0) {
        ::kill(m_pid, SIGKILL);
        done = ::waitpid(m_pid, &status, 0);
    }
    // Only a normal exit with that code changes the message; a kill or crash keeps the earlier
    // one.
    if (done == m_pid && WIFEXITED(status) && WEXITSTATUS(status) == kLibraryFailed)
        m_error = QStringLiteral("The scanner library could not be started.");
    m_pid = -1;
}
