/*
 * Reads a component's identity from its object and keeps OnEnable and OnDisable calls in pairs.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && gameObject_->isLive();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Noted before the checks below, so a component switched on while its object is inactive is
    // still looked at for its Start.
    if (enabled && gameObject_) gameObject_->engine().NoteStartable(this);
    if (!gameObject_ || !gameObject_->isLive() || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook runs, so an OnEnable that switches the component off again still
        // gets its OnDisable.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::StartCoroutine(Routine routine) { engine().StartRoutine(this, std::move(routine)); }

}  // namespace vantrell
