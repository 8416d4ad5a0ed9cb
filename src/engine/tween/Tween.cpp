/*
 * Forwards calls on a handle to the shared TweenCore, so every copy of a handle acts on the same
 * tween. Setters write straight into the core's fields and return a copy for chaining, and an
 * empty handle is skipped.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Log.h"

namespace vantrell {

// A lost target makes the tween inactive even while killed is still false.
bool Tween::IsActive() const { return core_ && !core_->killed && !core_->complete && core_->TargetAlive(); }

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return core_->duration;
    int n = core_->EffectiveLoops();
    if (n < 0) return std::numeric_limits<float>::infinity();
    // Zero loops count as one play: at 0.5 s a loop, 0 gives 0.5 and 3 gives 1.5.
    return core_->duration * float(n < 1 ? 1 : n);
}

int Tween::CompletedLoops() const {
    if (!core_ || !core_->started) return 0;
    // A finished tween keeps loop at the index of its last play, 2 for three loops, so the full
    // count is returned instead.
    return core_->complete ? core_->EffectiveLoops() : core_->loop;
}

Tween Tween::SetEase(Ease ease) const {
    if (core_) core_->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Negative and NaN delays become 0.
    if (core_) core_->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (core_) {
        core_->loops = loops < 0 ? -1 : loops;
        core_->loopType = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (core_) core_->relative = relative;
    return *this;
}

Tween Tween::SetLooksOnly() const {
    if (core_) core_->looksOnly = true;
    return *this;
}

Tween Tween::SetTarget(Object* target) const {
    if (core_) core_->SetTarget(target);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> callback) const {
    if (core_) core_->onStepComplete = std::move(callback);
    return *this;
}

Tween Tween::Pause() const {
    if (core_) core_->paused = true;
    return *this;
}

Tween Tween::Play() const {
    if (core_) core_->paused = false;
    return *this;
}

void Tween::Kill(bool complete) const {
    if (!core_) return;
    // The sequence would still hold the killed tween as an item, leaving a gap of its length in
    // the timeline.
    if (core_->nested) {
        Log::Warning("Tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    core_->Kill(complete);
}

}  // namespace vantrell
