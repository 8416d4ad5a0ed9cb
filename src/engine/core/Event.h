#pragma once
// A multicast event: handlers are called in the order they were added, over a snapshot taken
// when the event is raised, so a handler may remove itself or add another while it runs.
//
// Raising walks the handler list in place and allocates nothing: the snapshot is the length of
// the list when the raise began (handlers added during it come after and are not called), and
// a handler removed during a raise is only marked, so every raise already under way still
// calls it, as a copied list would, and it leaves the list once the outermost raise ends.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace vantrell {

template <typename... Args>
class Event {
public:
    Event() = default;
    // A copy (a cloned component's event) holds its own copies of the live handlers.
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Clear();
            if (raising_ == 0) handlers_.clear();
            CopyFrom(other);
        }
        return *this;
    }

    // Subscribe a member function. The same (object, method) pair may be added several times and
    // is then called several times, as multicast delegates do; Remove takes off the last one.
    template <typename T>
    void Add(T* object, void (T::*method)(Args...)) {
        Push(Key(object, method), [object, method](Args... a) { (object->*method)(a...); });
    }
    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        RemoveKey(Key(object, method));
    }
    // Subscribe a free callable under an owner key (for example the trace); Remove(owner) drops it.
    void Add(const void* owner, std::function<void(Args...)> fn) { Push(Key(owner), std::move(fn)); }
    void Remove(const void* owner) { RemoveKey(Key(owner)); }

    void Invoke(Args... args) {
        if (handlers_.empty()) return;
        const std::uint64_t raise = ++raises_;
        const std::size_t count = handlers_.size();
        Raising guard(*this);
        for (std::size_t i = 0; i < count; ++i) {
            // The handler itself stays put when the list grows under the call.
            Handler* h = handlers_[i].get();
            if (h->removedAt == 0 || h->removedAt >= raise) h->fn(args...);
        }
    }
    bool HasSubscribers() const { return live_ > 0; }
    std::size_t Count() const { return live_; }
    void Clear() {
        if (raising_ == 0) {
            handlers_.clear();
            live_ = 0;
            return;
        }
        for (auto& h : handlers_) MarkRemoved(*h);
    }

private:
    struct HandlerKey {
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const HandlerKey& o) const {
            return object == o.object && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Handler {
        Handler(HandlerKey k, std::function<void(Args...)> f) : key(k), fn(std::move(f)) {}
        HandlerKey key;
        std::function<void(Args...)> fn;
        // The count of raises begun when it was removed during one; 0 while it is subscribed.
        std::uint64_t removedAt = 0;
    };
    // Counts the raises under way; the outermost one to end drops the handlers removed meanwhile.
    struct Raising {
        explicit Raising(Event& e) : event(e) { ++event.raising_; }
        ~Raising() {
            if (--event.raising_ == 0 && event.removedDuringRaise_) {
                std::erase_if(event.handlers_, [](const auto& h) { return h->removedAt != 0; });
                event.removedDuringRaise_ = false;
            }
        }
        Event& event;
    };

    template <typename T, typename M>
    static HandlerKey Key(T* object, M method) {
        static_assert(sizeof(M) <= sizeof(HandlerKey::method));
        HandlerKey k;
        k.object = object;
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
    static HandlerKey Key(const void* owner) {
        HandlerKey k;
        k.object = owner;
        return k;
    }
    void Push(const HandlerKey& key, std::function<void(Args...)> fn) {
        handlers_.push_back(std::make_unique<Handler>(key, std::move(fn)));
        ++live_;
    }
    void MarkRemoved(Handler& h) {
        if (h.removedAt != 0) return;
        h.removedAt = raises_;
        removedDuringRaise_ = true;
        --live_;
    }
    void RemoveKey(const HandlerKey& key) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            Handler& h = **it;
            if (h.removedAt != 0 || !(h.key == key)) continue;
            if (raising_ > 0) {
                MarkRemoved(h);
            } else {
                handlers_.erase(std::next(it).base());
                --live_;
            }
            return;
        }
    }
    void CopyFrom(const Event& other) {
        for (const auto& h : other.handlers_)
            if (h->removedAt == 0) Push(h->key, h->fn);
    }

    std::vector<std::unique_ptr<Handler>> handlers_;
    std::size_t live_ = 0;
    std::uint64_t raises_ = 0;
    int raising_ = 0;
    bool removedDuringRaise_ = false;
};

}  // namespace vantrell
