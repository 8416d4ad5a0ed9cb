#pragma once
// Timed routines as C++20 coroutines. A routine is written as a function returning Routine and
// waits with `co_await WaitForSeconds(s)`, `co_await NextFrame()` or `co_await Until(pred)`.
// The engine resumes it during the routine phase of the frame, never in the frame it waited in.
#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/SmallObjectPool.h"

namespace vantrell {

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
struct NextFrame {};
struct Until {
    // g++ 12 destroys a lambda temporary in a co_await expression at the wrong point of the
    // coroutine frame's teardown when the lambda owns resources (a captured shared_ptr or string
    // is freed twice). Predicates may only capture what needs no destructor: pointers, `this`,
    // plain numbers.
    template <typename F>
    explicit Until(F p) : predicate(std::move(p)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "a routine's wait predicate may only capture pointers and plain values");
    }
    std::function<bool()> predicate;
};

class Routine {
public:
    enum class WaitKind { None, Seconds, Frame, Predicate };

    struct promise_type {
        // A routine's frame comes from the pool, like the component that starts it.
        static void* operator new(std::size_t n) { return SmallObjectPool::Allocate(n); }
        static void operator delete(void* p, std::size_t n) noexcept { SmallObjectPool::Free(p, n); }

        WaitKind kind = WaitKind::None;
        double waitSeconds = 0;
        double waitStart = 0;  // filled by the scheduler from the clock
        bool startPending = false;
        std::function<bool()> predicate;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w) {
            kind = WaitKind::Seconds;
            waitSeconds = w.seconds;
            startPending = true;
            return {};
        }
        Awaiter await_transform(NextFrame) {
            kind = WaitKind::Frame;
            return {};
        }
        Awaiter await_transform(Until u) {
            kind = WaitKind::Predicate;
            predicate = std::move(u.predicate);
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace vantrell
