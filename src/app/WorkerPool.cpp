#include "app/WorkerPool.h"

#include <algorithm>
#include <cassert>
#include <system_error>

namespace vantrell {

namespace {
// A short wait in a spin, kind to the core's other thread.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}
// Helpers beyond these add less than they cost: a decision's forty ways are a few microseconds
// each, and the caller combines them one by one.
constexpr int kMostHelpers = 3;
}  // namespace

WorkerPool::WorkerPool(int helpers) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A web build without threads has none to start.
    helpers = 0;
#endif
    helpers = std::clamp(helpers, 0, kMostHelpers);
    threads_.reserve(std::size_t(helpers));
    for (int i = 0; i < helpers; ++i) {
        try {
            threads_.emplace_back([this, worker = i + 1] { Serve(worker); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    awake_.store(false, std::memory_order_release);
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkerPool::HelpersForThisMachine() {
    // A decision takes some 80 microseconds. On the machines measured a helper asleep between
    // decisions takes 25 to 50 to wake (and the waker 5 more), so it comes in at the end and buys
    // nothing; helpers that spin on between decisions cut one to some 50 but each costs a core
    // all run long, and on a busy machine a helper put aside while it holds a task holds up the
    // game for a whole time slice. So none, until waking a thread costs far less than deciding.
    return 0;
}

void WorkerPool::Wake() {
    if (threads_.empty()) return;
    awake_.store(true);
    // Helpers still lingering see it; one asleep is woken, which costs the waker microseconds,
    // so the caller wakes one and each helper woken wakes the next. The lock is taken and let go
    // so that no helper is between finding it asleep and waiting.
    if (sleeping_.load() == 0) return;
    { std::lock_guard lock(mutex_); }
    wake_.notify_one();
}

void WorkerPool::Rest() { awake_.store(false, std::memory_order_release); }

void WorkerPool::BeginErased(Erased task, void* context, int count, int ready) {
    assert(count >= 0 && count <= kMaxTasks && ready <= count);
    task_ = task;
    context_ = context;
    count_ = count;
    for (int i = 0; i < count; ++i) done_[std::size_t(i)].store(0, std::memory_order_relaxed);
    // Published by the release: what a helper reads of the batch, it reads after taking a
    // number below ready_.
    ready_.store(base_ + std::uint64_t(ready), std::memory_order_release);
}

void WorkerPool::Offer(int ready) {
    assert(ready <= count_);
    ready_.store(base_ + std::uint64_t(ready), std::memory_order_release);
}

bool WorkerPool::RunOne(int worker) {
    std::uint64_t n = next_.load(std::memory_order_acquire);
    do {
        if (n >= ready_.load(std::memory_order_acquire)) return false;
    } while (!next_.compare_exchange_weak(n, n + 1, std::memory_order_acq_rel, std::memory_order_acquire));
    const int index = int(n - base_);
    task_(context_, index, worker);
    done_[std::size_t(index)].store(1, std::memory_order_release);
    return true;
}

void WorkerPool::WaitFor(int index) {
    assert(base_ + std::uint64_t(index) < ready_.load(std::memory_order_relaxed));
    while (!Done(index))
        if (!RunOne(0)) SpinPause();
}

void WorkerPool::Close() {
    const std::uint64_t end = base_ + kMaxTasks;
    const std::uint64_t taken = std::min(next_.exchange(end, std::memory_order_acq_rel),
                                         ready_.load(std::memory_order_acquire));
    for (std::uint64_t n = base_; n < taken; ++n)
        while (!Done(int(n - base_))) SpinPause();
    base_ = end;
    ready_.store(end, std::memory_order_release);
}

void WorkerPool::Serve(int worker) {
    for (;;) {
        while (awake_.load(std::memory_order_acquire))
            if (!RunOne(worker)) SpinPause();
        std::unique_lock lock(mutex_);
        sleeping_.fetch_add(1);
        wake_.wait(lock, [&] { return quit_ || awake_.load(); });
        sleeping_.fetch_sub(1);
        if (quit_) return;
        lock.unlock();
        if (sleeping_.load() > 0) wake_.notify_one();
    }
}

}  // namespace vantrell
