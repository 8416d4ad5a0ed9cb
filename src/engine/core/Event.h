#pragma once
// A multicast event: handlers are called in the order they were added, over a snapshot taken
// when the event is raised, so a handler may remove itself or add another while it runs.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace vantrell {

template <typename... Args>
class Event {
public:
    // Subscribe a member function. The same (object, method) pair may be added several times and
    // is then called several times, as multicast delegates do; Remove takes off the last one.
    template <typename T>
    void Add(T* object, void (T::*method)(Args...)) {
        handlers_.push_back(std::make_shared<Handler>(Key(object, method),
                                                      [object, method](Args... a) { (object->*method)(a...); }));
    }
    template <typename T>
    void Remove(T* object, void (T::*method)(Args...)) {
        RemoveKey(Key(object, method));
    }
    // Subscribe a free callable under an owner key (for example the trace); Remove(owner) drops it.
    void Add(const void* owner, std::function<void(Args...)> fn) {
        handlers_.push_back(std::make_shared<Handler>(Key(owner), std::move(fn)));
    }
    void Remove(const void* owner) { RemoveKey(Key(owner)); }

    void Invoke(Args... args) {
        if (handlers_.empty()) return;
        auto snapshot = handlers_;
        for (auto& h : snapshot) h->fn(args...);
    }
    bool HasSubscribers() const { return !handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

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
    void RemoveKey(const HandlerKey& key) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if ((*it)->key == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    std::vector<std::shared_ptr<Handler>> handlers_;
};

}  // namespace vantrell
