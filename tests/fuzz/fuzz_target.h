#pragma once
// A fuzz target is a plain function over a byte string, registered under the
// target's name. The libFuzzer program of a target calls it for every input;
// the corpus replay test links every target and calls each one for every
// file of its corpus, so both run the same code.
//
// A harness source defines its entry and, when it needs one, a set-up run
// once before the first input, then registers them:
//
//     QL_FUZZ_TARGET(Setup, FuzzOne);   // or QL_FUZZ_TARGET(nullptr, FuzzOne)
//
// The build gives each harness its name as QL_FUZZ_NAME (fuzz_image_png, ...),
// the name of its corpus folder tests/fuzz/corpus/<name>/.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

struct Target {
    const char* name;
    void (*setup)();                               // may be null
    int (*run)(const uint8_t* data, size_t size);  // returns 0
};

// Every target linked into this program, in link order.
const std::vector<Target>& Targets();

// Runs the target's set-up the first time, then the input.
int RunOne(const Target& target, const uint8_t* data, size_t size);

struct Registration {
    explicit Registration(const Target& target);
};

}  // namespace fuzz

#define QL_FUZZ_TARGET(setup, run)                          \
    static const ::fuzz::Registration qlFuzzRegistration_ { \
        ::fuzz::Target { QL_FUZZ_NAME, setup, run }         \
    }
