/*
 * Counts processors in the affinity mask; when the mask cannot be read or is empty, falls back to
 * hardware_concurrency, at least 1.
 */
#include "platform/sync/cpus.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int UsableCpuCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int BackgroundWorkerCount() { return std::max(1, UsableCpuCount() - 1); }
