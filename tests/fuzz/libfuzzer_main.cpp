// The libFuzzer entry points of a fuzz program: it links exactly one target.
// Run by hand, the program keeps the memory limits `make test` gives it
// unless told otherwise on the command line.

#include "tests/fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const fuzz::Target& TheTarget() {
    static const fuzz::Target& target = []() -> const fuzz::Target& {
        if (fuzz::Targets().size() != 1) {
            std::fprintf(stderr, "a fuzz program links exactly one target, not %zu\n", fuzz::Targets().size());
            std::abort();
        }
        return fuzz::Targets().front();
    }();
    return target;
}

bool HasFlag(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

}  // namespace

// ASan keeps up to 256 MB of freed memory in quarantine to catch late uses;
// a quarter of that still catches them and leaves the memory limit to the
// code under test.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // libFuzzer reads its flags after this returns, so defaults added here
    // count as given.
    static char rss[] = "-rss_limit_mb=512";
    static char malloc[] = "-malloc_limit_mb=512";
    static char* args[256];
    if (*argc > 250) return 0;
    int n = 0;
    for (int i = 0; i < *argc; ++i) args[n++] = (*argv)[i];
    if (!HasFlag(*argc, *argv, "-rss_limit_mb=")) args[n++] = rss;
    if (!HasFlag(*argc, *argv, "-malloc_limit_mb=")) args[n++] = malloc;
    args[n] = nullptr;
    *argc = n;
    *argv = args;
    (void)TheTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RunOne(TheTarget(), data, size);
}
