#include "testing/AllocationCounter.h"

#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define VANTRELL_ALLOC_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTRELL_ALLOC_SANITIZER 1
#endif
#endif

#ifdef VANTRELL_ALLOC_SANITIZER
extern "C" void __sanitizer_print_stack_trace();
#endif

namespace vantrell {

// Hooks the allocator the first time a counter is made (see the end of the file).
void InstallAllocationHooks();

namespace {

// The counter of this thread, and whether the hook is running (printing a stack allocates).
thread_local AllocationCounter* tCurrent = nullptr;
thread_local bool tInHook = false;
// Stacks still to print (VANTRELL_ALLOC_STACKS), read once.
long gStacksLeft = -1;

// The code of the driver's libraries (CountDriverApart), as address ranges; written once before
// the counting it serves, read by the hook.
struct CodeRange {
    std::uintptr_t from = 0, to = 0;
};
constexpr int kMaxDriverRanges = 64;
CodeRange gDriver[kMaxDriverRanges];
int gDriverRanges = 0;

// Whether the caller's stack passes through the driver's code. Unwinding allocates nothing once
// it has run (CountDriverApart runs it first).
bool InDriver() {
    if (gDriverRanges == 0) return false;
    void* frames[96];
    int n = backtrace(frames, 96);
    for (int i = 0; i < n; ++i) {
        auto pc = reinterpret_cast<std::uintptr_t>(frames[i]);
        for (int r = 0; r < gDriverRanges; ++r)
            if (pc >= gDriver[r].from && pc < gDriver[r].to) return true;
    }
    return false;
}

void PrintStack() {
    tInHook = true;
#ifdef VANTRELL_ALLOC_SANITIZER
    static const char line[] = "--- counted allocation:\n";
    (void)!write(2, line, sizeof line - 1);
    __sanitizer_print_stack_trace();
#else
    void* frames[32];
    int n = backtrace(frames, 32);
    static const char line[] = "--- counted allocation:\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, n, 2);
#endif
    tInHook = false;
}

}  // namespace

AllocationCounter::AllocationCounter() : outer_(tCurrent) {
    InstallAllocationHooks();
    if (gStacksLeft < 0) {
        const char* env = std::getenv("VANTRELL_ALLOC_STACKS");
        gStacksLeft = env ? std::atol(env) : 0;
    }
    tCurrent = this;
}

AllocationCounter::~AllocationCounter() { tCurrent = outer_; }

void AllocationCounter::Pause() { paused_ = true; }
void AllocationCounter::Resume() { paused_ = false; }

void AllocationCounter::Note(std::size_t size) {
    AllocationCounter* c = tCurrent;
    if (!c || tInHook) return;
    tInHook = true;
    bool driver = InDriver();
    tInHook = false;
    for (AllocationCounter* k = c; k; k = k->outer_) {
        if (k->paused_) continue;
        if (driver) {
            ++k->driverCount_;
            k->driverBytes_ += size;
        } else {
            ++k->count_;
            k->bytes_ += size;
        }
    }
    if (!driver && !c->paused_ && gStacksLeft > 0) {
        --gStacksLeft;
        PrintStack();
    }
}

int AllocationCounter::CountDriverApart(std::initializer_list<const char*> names) {
    struct Search {
        std::initializer_list<const char*> names;
        int matched = 0;
    } search{names};
    gDriverRanges = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            const char* path = info->dlpi_name ? info->dlpi_name : "";
            const char* file = std::strrchr(path, '/');
            file = file ? file + 1 : path;
            bool named = false;
            for (const char* n : s.names) named = named || (*file && std::strstr(file, n));
            if (!named) return 0;
            ++s.matched;
            for (int i = 0; i < info->dlpi_phnum && gDriverRanges < kMaxDriverRanges; ++i) {
                const auto& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
                std::uintptr_t from = info->dlpi_addr + ph.p_vaddr;
                gDriver[gDriverRanges++] = {from, from + ph.p_memsz};
            }
            return 0;
        },
        &search);
    // The unwinder loads what it needs on its first use: now, not inside a counted frame.
    void* frames[4];
    tInHook = true;
    (void)backtrace(frames, 4);
    tInHook = false;
    return search.matched;
}

int AllocationCounter::CountGlDriverApart() {
    return CountDriverApart({"libGLESv2", "libGLdispatch", "libEGL", "libGLX", "libgallium", "_dri.so", "libdril",
                             "libglapi", "libLLVM", "libdrm", "libgbm", "libvulkan"});
}

bool AllocationCounter::Works() {
    AllocationCounter probe;
    void* volatile p = std::malloc(24);
    std::free(p);
    return probe.count() > 0;
}

}  // namespace vantrell

#ifdef VANTRELL_ALLOC_SANITIZER

// The sanitizer's allocator serves every malloc and operator new, and calls this hook for each.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, std::size_t size) { vantrell::AllocationCounter::Note(size); }
void OnFree(const volatile void*) {}
}  // namespace

// Only once something counts: a program that never counts (most of the desktop tests) keeps the
// sanitizer's allocator as it is, with no hook touching thread-local storage from the threads
// the leak checker runs at exit. The sanitizer takes the pair or nothing.
void vantrell::InstallAllocationHooks() {
    static const int hooked = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
    (void)hooked;
}

#else

// The allocator's entry points below are the program's own from the start.
void vantrell::InstallAllocationHooks() {}

// The C library's own allocator under the program's malloc: operator new and the libraries
// allocate through these.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    vantrell::AllocationCounter::Note(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    vantrell::AllocationCounter::Note(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    vantrell::AllocationCounter::Note(size);
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

#endif
