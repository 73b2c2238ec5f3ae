#include "platform/fileio/savelock.h"
#include "platform/fileio/safefile.h"

#include <QCoreApplication>

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace {

safefile_testing::Hooks g_hooks;

constexpr int kStepMs = 20;

// Tries `operation` (with LOCK_NB) until it is granted or the wait is
// over. 0, or EWOULDBLOCK. A reader's wait is a step the tests see.
int Wait(int fd, int operation, bool reader) {
    safefile_testing::Counter counter;
    for (int waited = 0;; waited += kStepMs) {
        if (::flock(fd, operation | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return 0;
        if (waited >= g_hooks.lockWaitMs) return EWOULDBLOCK;
        if (!reader || counter.Next(safefile_testing::Step::ReaderWaits) == 0) ::usleep(kStepMs * 1000);
    }
}

}  // namespace

namespace fileio {

int LockForRewrite(int fd) { return Wait(fd, LOCK_EX, false); }

bool WaitForRewrite(int fd) {
    // A shared lock is granted at once unless a rewrite holds the file; it
    // is let go at once, so that the reader never keeps a save waiting.
    if (Wait(fd, LOCK_SH, true) != 0) return false;
    ::flock(fd, LOCK_UN);
    return true;
}

bool RewriteHolds(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

QString BusyText() {
    // Anyone who may read the file may lock it: the lock says no more
    // than that some program holds it, not that it saves.
    return QCoreApplication::translate("CSafeFile",
                                       "Another program holds a lock on the file, so it cannot be saved in place now. "
                                       "Try again when that program has let the file go.");
}

}  // namespace fileio

void safefile_testing::SetHooks(const Hooks& hooks) { g_hooks = hooks; }

const safefile_testing::Hooks& safefile_testing::CurrentHooks() { return g_hooks; }

int safefile_testing::Counter::Next(Step step) {
    const int count = ++counts[int(step)];
    return g_hooks.step ? g_hooks.step(step, count) : 0;
}
