#pragma once
// Where the scene's small things live: objects and their components, their lists of children
// and components, the life marks their references watch, tweens and the frames of timed
// routines. Blocks of one size are cut from large slabs and go back to a list of their size when
// freed, to be handed out again; the slabs are kept for the whole run. So once a run has laid,
// passed and dropped a group or two, laying the next one, spawning a coin's sparkle or starting
// a tween takes no memory from the heap, and the program's size stays where it got to.
//
// Used by the main thread and the threads of the tests alike, so it takes a lock; a block may be
// freed by another thread than the one that made it. Sizes above kMaxBlock go to the heap.
#include <cstddef>
#include <memory>
#include <vector>

namespace vantrell {

class SmallObjectPool {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kMaxBlock = 16384;

    static void* Allocate(std::size_t bytes);
    static void Free(void* p, std::size_t bytes) noexcept;

    // Bytes held in slabs, and in blocks handed out (for the tests and benchmarks).
    static std::size_t SlabBytes();
    static std::size_t BytesInUse();
};

// A standard allocator over the pool, for the lists and shared blocks of scene objects.
template <typename T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(SmallObjectPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SmallObjectPool::Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// A list kept in the pool: the lists of components cloned with every segment or effect.
template <typename T>
using PooledVector = std::vector<T, PoolAllocator<T>>;

// Gives a class (and every class derived from it) its memory from the pool.
#define VANTRELL_POOLED_NEW                                                                       \
    static void* operator new(std::size_t n) { return ::vantrell::SmallObjectPool::Allocate(n); } \
    static void operator delete(void* p, std::size_t n) noexcept { ::vantrell::SmallObjectPool::Free(p, n); }

}  // namespace vantrell
