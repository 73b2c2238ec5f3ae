// The registry of fuzz targets, and what every fuzz program shares.

#include "tests/fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace fuzz {
namespace {

std::vector<Target>& Registry() {
    static std::vector<Target> targets;
    return targets;
}

std::set<std::string>& SetUpDone() {
    static std::set<std::string> done;
    return done;
}

}  // namespace

const std::vector<Target>& Targets() { return Registry(); }

Registration::Registration(const Target& target) {
    for (const Target& t : Registry())
        if (std::strcmp(t.name, target.name) == 0) {
            std::fprintf(stderr, "fuzz target %s is registered twice\n", target.name);
            std::abort();
        }
    Registry().push_back(target);
}

int RunOne(const Target& target, const uint8_t* data, size_t size) {
    if (target.setup && SetUpDone().insert(target.name).second) target.setup();
    return target.run(data, size);
}

}  // namespace fuzz

// Every new font name makes the font database ask fontconfig, whose answers
// it keeps for the life of the process; that is a cache, not a leak.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the leak checker calls
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
