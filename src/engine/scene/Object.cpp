#include "engine/scene/Object.h"

namespace vantrell {

namespace {
thread_local CloneContext* current = nullptr;
}

CloneContext* CloneContext::Current() { return current; }

CloneContext::CloneContext() : previous_(current) { current = this; }

CloneContext::~CloneContext() { current = previous_; }

void CloneContext::Remap() {
    for (RefBase* ref : pending_) {
        if (Object* target = ref->GetObject())
            if (Object* clone = Find(target)) ref->Set(clone);
    }
    pending_.clear();
}

}  // namespace vantrell
