#pragma once
// How many processors this process may run on: the affinity mask counts (a
// `taskset`, a container's CPU set), not the machine's processor count, so
// that a pool sized by it never oversubscribes the processors it was given.

// At least 1.
int UsableCpuCount();

// The workers a pool beside a busy user-interface thread gets: one per
// usable processor but one, at least one.
int BackgroundWorkerCount();
