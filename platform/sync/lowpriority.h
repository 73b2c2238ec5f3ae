#pragma once
// Work that should take only the processor time nothing else wants (a
// background decode that may run for many seconds).

#include <functional>

// Runs `work` on a thread of its own at the lowest scheduling priority and
// waits for it. The calling thread keeps its own priority: on Linux a nice
// value belongs to one thread, and an unprivileged thread cannot take a
// lowered one back.
void RunAtLowestPriority(const std::function<void()>& work);
