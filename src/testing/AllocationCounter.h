#pragma once
// Counts the heap allocations the calling thread makes while a counter is alive: every malloc,
// calloc and realloc, which is also where operator new and the C libraries get their memory.
// Built into the test and benchmark programs only, never into the game: it takes over the
// allocator's entry points (or, in AddressSanitizer builds, the sanitizer's allocation hook).
//
// With VANTRELL_ALLOC_STACKS=N in the environment the first N counted allocations print the
// call stack that made them, to find the one that should not be there.
//
// What a graphics driver allocates inside its own calls is not the program's to remove: once
// CountDriverApart has named the driver's libraries, an allocation with one of them on its call
// stack is counted apart (driverCount), and count() holds only the rest.
#include <cstddef>
#include <initializer_list>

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

    // Allocations made inside the driver's libraries (once CountDriverApart was called).
    long driverCount() const { return driverCount_; }
    std::size_t driverBytes() const { return driverBytes_; }

    // Whether this program counts at all (false when another allocator hides malloc from it).
    static bool Works();

    // From now on, on every thread, an allocation whose call stack passes through a loaded
    // library whose file name contains one of `names` is the driver's. Libraries loaded later
    // are not seen: call it once the driver is loaded (a context made). Returns how many
    // libraries matched.
    static int CountDriverApart(std::initializer_list<const char*> names);
    // The libraries of an OpenGL ES driver stack: the dispatch libraries and the Mesa drivers.
    static int CountGlDriverApart();

    // Called by the allocator's entry points.
    static void Note(std::size_t size);

private:
    long count_ = 0;
    std::size_t bytes_ = 0;
    long driverCount_ = 0;
    std::size_t driverBytes_ = 0;
    AllocationCounter* outer_ = nullptr;
    bool paused_ = false;
};

}  // namespace vantrell
