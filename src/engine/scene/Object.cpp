/*
 * Redirects the references inside a cloned tree from the originals to their clones. Each thread
 * has its own current context, and each context restores the one before it, so nested contexts
 * must end in reverse order.
 */
#include "engine/scene/Object.h"

#include <algorithm>
#include <functional>

namespace vantrell {

namespace {
thread_local CloneContext* current = nullptr;
}

CloneContext* CloneContext::Current() { return current; }

CloneContext::CloneContext(std::vector<Pair>& map, std::vector<RefBase*>& pending)
    : map_(map), pending_(pending), previous_(current) {
    current = this;
}

CloneContext::~CloneContext() { current = previous_; }

Object* CloneContext::Find(const Object* from) const {
    auto it = std::lower_bound(map_.begin(), map_.end(), from,
                               [](const Pair& p, const Object* o) { return std::less<const Object*>{}(p.first, o); });
    return it != map_.end() && it->first == from ? it->second : nullptr;
}

void CloneContext::Remap() {
    // Most trees hold no reference at all (a coin, a burst of sparks): nothing to look up.
    if (pending_.empty()) return;
    // Find searches by halves and needs this order; std::less orders even unrelated pointers.
    std::sort(map_.begin(), map_.end(),
              [](const Pair& a, const Pair& b) { return std::less<const Object*>{}(a.first, b.first); });
    for (RefBase* ref : pending_) {
        // A reference that reads as none, or whose target was not cloned, stays as copied.
        if (Object* target = ref->GetObject())
            if (Object* clone = Find(target)) ref->Set(clone);
    }
    pending_.clear();
}

}  // namespace vantrell
