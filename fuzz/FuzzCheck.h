#pragma once
// What every fuzz target shares: a check that stops the run the way a sanitizer does when a
// property of the code under test breaks, and a quiet log so millions of rejected inputs do not
// flood the terminal.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

#define FUZZ_CHECK(condition, ...)                                                        \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, \
                         #condition);                                                     \
            std::fprintf(stderr, "  " __VA_ARGS__);                                       \
            std::fprintf(stderr, "\n");                                                   \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace vantrell {

// Lines still reach the sinks (none are added here); only the echo to stderr stops.
inline void QuietLog() { Log::SetEchoToStderr(false); }

}  // namespace vantrell
