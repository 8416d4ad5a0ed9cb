#pragma once
// Counts the heap allocations the calling thread makes while a counter is alive: every malloc,
// calloc and realloc, which is also where operator new and the C libraries get their memory.
// Built into the test and benchmark programs only, never into the game: it takes over the
// allocator's entry points (or, in AddressSanitizer builds, the sanitizer's allocation hook).
//
// With VANTRELL_ALLOC_STACKS=N in the environment the first N counted allocations print the
// call stack that made them, to find the one that should not be there.
#include <cstddef>

namespace vantrell {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations counted so far, and their bytes.
    long count() const { return count_; }
    std::size_t bytes() const { return bytes_; }
    // Counting stops and starts again without losing what was counted.
    void Pause();
    void Resume();

    // Whether this program counts at all (false when another allocator hides malloc from it).
    static bool Works();

    // Called by the allocator's entry points.
    static void Note(std::size_t size);

private:
    long count_ = 0;
    std::size_t bytes_ = 0;
    AllocationCounter* outer_ = nullptr;
    bool paused_ = false;
};

}  // namespace vantrell
