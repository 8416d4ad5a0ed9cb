#pragma once
// A few threads kept for the autoplay's foresight, which weighs some forty ways of playing a swing
// that depend only on the state it starts from: they take those ways off the caller's hands and
// it combines the results in its own order, so what it decides is the same whatever the number
// of threads, none included.
//
// A decision lasts some hundred microseconds and comes every few dozen frames, so the threads
// sleep between decisions and spin through one: Wake before it, Rest after. Within it the caller
// hands out batches of indexed tasks; each task is taken once, by whichever thread comes first,
// the caller too while it waits for a result, so a batch finishes even with no thread at all.
// Tasks are taken in index order, and a batch may be offered a few tasks at a time, as the caller
// works them out.
//
// Nothing here allocates once the threads have started: a task is a plain function and a pointer.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace vantrell {

class WorkerPool {
public:
    static constexpr int kMaxTasks = 64;
    // `helpers` threads besides the caller's; with none every task runs on the caller. Threads
    // the system refuses are done without.
    explicit WorkerPool(int helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The threads that run tasks, the caller's included: a task is told which one it runs on
    // (0 the caller's), to use scratch of that thread's own.
    int workers() const { return int(threads_.size()) + 1; }
    // How many helpers are worth starting on this machine for the autoplay's decisions: none for
    // now (see the definition for why).
    static int HelpersForThisMachine();

    // The helpers look for tasks from Wake until Rest.
    void Wake();
    void Rest();

    // A batch of `count` tasks: task(index, worker) for each index, of which the first `ready`
    // may be taken at once. The task object must outlive the batch (until Close).
    template <class Task>
    void Begin(Task& task, int count, int ready) {
        BeginErased([](void* t, int index, int worker) { (*static_cast<Task*>(t))(index, worker); }, &task, count,
                    ready);
    }
    // The first `ready` tasks may be taken now.
    void Offer(int ready);
    // Whether task `index` of this batch is done (what it wrote may be read once it is).
    bool Done(int index) const { return done_[std::size_t(index)].load(std::memory_order_acquire) != 0; }
    // Until task `index`, already offered, is done, runs tasks on the caller or waits.
    void WaitFor(int index);
    // No more tasks of the batch are taken; returns once those under way are done.
    void Close();

private:
    using Erased = void (*)(void*, int, int);
    void BeginErased(Erased task, void* context, int count, int ready);
    // Takes the next task offered and runs it; false when none is.
    bool RunOne(int worker);
    void Serve(int worker);

    // Task numbers only grow, from batch to batch (a batch's first is base_), so a thread that
    // read a number of an earlier batch can never take it in a later one.
    alignas(64) std::atomic<std::uint64_t> next_{0};
    alignas(64) std::atomic<std::uint64_t> ready_{0};
    std::uint64_t base_ = 0;
    int count_ = 0;
    Erased task_ = nullptr;
    void* context_ = nullptr;
    std::array<std::atomic<std::uint8_t>, kMaxTasks> done_{};
    alignas(64) std::atomic<bool> awake_{false};
    std::atomic<int> sleeping_{0};
    bool quit_ = false;  // under mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> threads_;
};

}  // namespace vantrell
