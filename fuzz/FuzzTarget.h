#pragma once
// One reader of outside bytes under test. Each target defines the libFuzzer entry point and
// the inputs it starts from: seeds written by the project's own writers, and reproducers of
// faults once found (bytes forged by hand). With -DVESK_FUZZ=ON and clang the target links
// libFuzzer; otherwise FuzzReplay.cpp gives it a main that replays those inputs (and any files
// named on its command line), so a plain build runs them as a test.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace veskfuzz {

struct Input {
    std::string name;
    std::string bytes;
};

// The seeds and reproducers of this target.
std::vector<Input> inputs();

// A broken promise of the reader: reported and fatal, so that libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

inline void check(bool condition, const char* what) {
    if (!condition)
        fail(what);
}

inline std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
    return s;
}

} // namespace veskfuzz
