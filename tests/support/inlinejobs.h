#pragma once
// While alive, the windows' background jobs (CBackgroundJob) run on the
// calling thread and hand their results over at once: a test of what a
// window shows then reads it right after the call that asked for it, as
// before the decodes left the user-interface thread. The tests of the
// background itself hold a job with a hook instead.

#include "common/backgroundjob.h"

class CInlineJobs {
public:
    CInlineJobs() { CBackgroundJob::SetInlineForTest(true); }
    ~CInlineJobs() { CBackgroundJob::SetInlineForTest(false); }
    CInlineJobs(const CInlineJobs&) = delete;
    CInlineJobs& operator=(const CInlineJobs&) = delete;
};
