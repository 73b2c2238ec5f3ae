#pragma once
// A full disk without root: a file-size limit (RLIMIT_FSIZE) makes the
// kernel cut a write short at the limit and refuse the next one ("File too
// large"), as a disk that fills up does. SIGXFSZ, which would end the
// process, is ignored meanwhile. ScopedFileSizeLimit holds the limit for
// this process while it lives; LimitChildFileSize sets it in a tool run as
// a child process only, leaving SIGXFSZ to the tool.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        m_ok = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    // False when the limit could not be set (the test cannot run).
    bool Active() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_ok = false;
};

// Gives a process started afterwards the limit, in the child alone, as
// `ulimit -f` in a shell does: SIGXFSZ at its default, which ends a program
// that does not deal with it.
inline void LimitChildFileSize(QProcess& process, rlim_t bytes) {
    process.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
}

// The reason the system gives when a write meets the limit.
inline QString FileTooLargeText() { return QString::fromLocal8Bit(std::strerror(EFBIG)); }
