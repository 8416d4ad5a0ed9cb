#include "engine/core/SmallObjectPool.h"

#include <array>
#include <atomic>
#include <mutex>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define VANTRELL_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTRELL_POOL_POISON 1
#endif
#endif
#ifdef VANTRELL_POOL_POISON
#include <sanitizer/asan_interface.h>
// A freed block reads as freed memory to AddressSanitizer until it is handed out again.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vantrell {

namespace {

constexpr std::size_t kClasses = SmallObjectPool::kMaxBlock / SmallObjectPool::kGrain;
// A slab holds this many bytes, or at least a few blocks of its size.
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct State {
    // Held for a few instructions at a time, and nearly always by the main thread alone: a flag
    // spun on costs a fraction of a mutex, taken for every block made and freed.
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    void lock() {
        if (busy.test_and_set(std::memory_order_acquire)) Wait();
    }
    // Another thread holds it (seldom): waited for out of the way of the common case.
    [[gnu::noinline]] void Wait() {
        do {
            while (busy.test(std::memory_order_relaxed)) std::this_thread::yield();
        } while (busy.test_and_set(std::memory_order_acquire));
    }
    void unlock() { busy.clear(std::memory_order_release); }
    std::array<FreeBlock*, kClasses> free{};
    // What is left of the newest slab of each size: handed out from the front, in order, so the
    // blocks made one after another (a group's objects) lie side by side.
    std::array<char*, kClasses> slabNext{};
    std::array<char*, kClasses> slabEnd{};
    // The slabs made, each linked to the one before by its first grain, so they stay reachable
    // (the leak checker sees them) with no list that would keep the state from being a constant.
    void* lastSlab = nullptr;
    std::size_t slabBytes = 0;
    std::size_t inUse = 0;
};

// Never destroyed: blocks may be freed by objects that outlive every other static. Made before
// any code runs (it is a constant), so reaching it checks no guard.
union Holder {
    constexpr Holder() : state() {}
    ~Holder() {}
    State state;
};
constinit Holder holder;

State& Shared() { return holder.state; }

// The newest slab of class `k` is used up: a new one (under the lock). Out of the way of the
// common case, which then needs no room of its own on the stack.
[[gnu::noinline]] void NewSlab(State& s, std::size_t k, std::size_t size) {
    const std::size_t count = kSlabBytes / size < 8 ? 8 : kSlabBytes / size;
    char* slab = static_cast<char*>(::operator new(SmallObjectPool::kGrain + count * size));
    *reinterpret_cast<void**>(slab) = s.lastSlab;
    s.lastSlab = slab;
    slab += SmallObjectPool::kGrain;
    s.slabBytes += count * size;
    s.slabNext[k] = slab;
    s.slabEnd[k] = slab + count * size;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + SmallObjectPool::kGrain - 1) / SmallObjectPool::kGrain - 1; }

}  // namespace

void* SmallObjectPool::Allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kMaxBlock) return ::operator new(bytes);
    const std::size_t k = ClassOf(bytes);
    const std::size_t size = (k + 1) * kGrain;
    State& s = Shared();
    std::lock_guard lock(s);
    s.inUse += size;
    if (FreeBlock* b = s.free[k]) {
        POOL_UNPOISON(b, size);
        s.free[k] = b->next;
        return b;
    }
    if (s.slabNext[k] == s.slabEnd[k]) NewSlab(s, k, size);
    void* p = s.slabNext[k];
    s.slabNext[k] += size;
    return p;
}

void SmallObjectPool::Free(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kMaxBlock) {
        ::operator delete(p);
        return;
    }
    const std::size_t k = ClassOf(bytes);
    const std::size_t size = (k + 1) * kGrain;
    State& s = Shared();
    std::lock_guard lock(s);
    s.inUse -= size;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = s.free[k];
    s.free[k] = b;
    POOL_POISON(b, size);
}

std::size_t SmallObjectPool::SlabBytes() {
    State& s = Shared();
    std::lock_guard lock(s);
    return s.slabBytes;
}

std::size_t SmallObjectPool::BytesInUse() {
    State& s = Shared();
    std::lock_guard lock(s);
    return s.inUse;
}

}  // namespace vantrell
