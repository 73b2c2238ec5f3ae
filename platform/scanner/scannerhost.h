#pragma once
// The scanner library runs in a process of its own, the scanner host
// (ql-scanner-host). Scanner drivers are outside code that reads pages on
// threads of their own: one that crashes takes the host down, never the
// program and its open layout, and one that does not stop after a cancel is
// stopped by ending the host. The programs speak to it through this class.
//
// Threads: one thread calls Start, Call and Stop; Cancel may come from any
// thread, also while Call waits.

#include "platform/scanner/scanwire.h"

#include <QString>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

class CScannerHost {
public:
    CScannerHost() = default;
    ~CScannerHost() { Stop(); }
    CScannerHost(const CScannerHost&) = delete;
    CScannerHost& operator=(const CScannerHost&) = delete;

    // The host program: $QL_SCANNER_HOST when set, else beside the running
    // program, else in the installed libexec/quillane folder next to it.
    // Empty when none is there.
    static QString ProgramPath();

    // Starts the host process unless it runs; false (see Error) when it
    // cannot be started.
    bool Start();
    bool IsRunning() const { return m_pid > 0; }
    pid_t ProcessId() const { return m_pid; }

    // Sends a request and waits for its reply. False when the host ended
    // (its driver crashed, or it did not answer within the grace time after
    // a cancel and was ended); Error says which, and the host is stopped.
    bool Call(const scanwire::Writer& request, std::vector<char>& reply);

    // Cancels the scan in progress. A Call that waits gets the grace time to
    // see its reply, then the host is ended. Between calls the cancel is
    // sent ahead of the next one.
    void Cancel();

    // Closes the channels, lets the host close its device within the grace
    // time, and ends it after that.
    void Stop();

    QString Error() const { return m_error; }

    // How long a cancelled call or a stopping host may take (default 3 s).
    static void SetGraceTime(std::chrono::milliseconds grace);

private:
    // Sends one request and waits for its reply; `cancelling` when the
    // request is itself a cancel.
    bool Exchange(const scanwire::Writer& request, std::vector<char>& reply, bool cancelling);
    bool Receive(std::vector<char>& reply, int64_t callStart);
    void CloseChannels();

    std::mutex m_mutex;  // m_cancelFd, m_inFlight and m_cancelPending between Cancel and the owner thread
    pid_t m_pid = -1;
    int m_requestFd = -1;
    int m_cancelFd = -1;
    uint64_t m_lastRequest = 0;  // requests are numbered from 1
    uint64_t m_inFlight = 0;     // the number of the request waiting for its reply, 0 for none
    bool m_cancelPending = false;
    int64_t m_callStart = 0;             // steady-clock nanoseconds when the current call began
    std::atomic<int64_t> m_cancelAt{0};  // steady-clock nanoseconds of the last cancel
    QString m_error;
};
