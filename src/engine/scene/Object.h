#pragma once
// Base of everything that lives in a scene (objects and their components), and Ref<T>: a
// reference that reads as none once its target is destroyed, so the game can keep references to
// hearts, coins and mountains without ever holding a dangling pointer.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/SmallObjectPool.h"

namespace vantrell {

// Objects, components and the marks of their lives come from the SmallObjectPool.
//
// The mark of a life is made the first time a Ref is pointed at the object, not with the object:
// most of the components and transforms cloned with a road segment are never referred to, and
// go with the segment without ever having needed one. Made from the main thread only (the threads
// that help the autoplay read copies of the world, never its objects).
class Object {
public:
    VANTRELL_POOLED_NEW
    Object() = default;
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    // Ends the life of every Ref to this object (called when the object is destroyed).
    void Expire() {
        expired_ = true;
        life_.reset();
    }
    bool Alive() const { return !expired_; }
    // What a Ref watches: none once the object has gone, so a Ref made then reads as none.
    std::weak_ptr<char> Life() const {
        if (!life_ && !expired_) life_ = NewLife();
        return life_;
    }

private:
    static std::shared_ptr<char> NewLife() { return std::allocate_shared<char>(PoolAllocator<char>{}, char(0)); }
    mutable std::shared_ptr<char> life_;
    bool expired_ = false;
};

class RefBase;

// While a tree is being cloned, every Ref copied records itself here so it can be pointed at the
// clone of its target once the whole tree exists. The lists are lent by the caller, which keeps
// them between clones.
class CloneContext {
public:
    using Pair = std::pair<const Object*, Object*>;
    static CloneContext* Current();
    CloneContext(std::vector<Pair>& map, std::vector<RefBase*>& pending);
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void Map(const Object* from, Object* to) { map_.emplace_back(from, to); }
    void Track(RefBase* ref) { pending_.push_back(ref); }
    // Points every tracked Ref whose target was cloned at the clone.
    void Remap();

private:
    Object* Find(const Object* from) const;
    std::vector<Pair>& map_;
    std::vector<RefBase*>& pending_;
    CloneContext* previous_;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* o) { Set(o); }
    RefBase(const RefBase& o) : ptr_(o.ptr_), life_(o.life_) {
        if (auto* ctx = CloneContext::Current()) ctx->Track(this);
    }
    RefBase& operator=(const RefBase& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        return *this;
    }
    ~RefBase() = default;

    Object* GetObject() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    void Set(Object* o) {
        ptr_ = o;
        life_ = o ? o->Life() : std::weak_ptr<char>{};
    }

private:
    Object* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(p) {}
    Ref(const Ref&) = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(T* p) {
        Set(p);
        return *this;
    }
    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

}  // namespace vantrell
