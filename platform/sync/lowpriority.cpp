#include "platform/sync/lowpriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <thread>

void RunAtLowestPriority(const std::function<void()>& work) {
    std::thread worker([&work] {
        // Should the system refuse, the work runs at the caller's priority.
        (void)::setpriority(PRIO_PROCESS, id_t(::gettid()), 19);
        work();
    });
    worker.join();
}
