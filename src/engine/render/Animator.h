#pragma once
// Plays an AnimatorController on its object. Named triggers take transitions; clips chain back to
// the default state (or loop, hold, or go on) when they end; animation events call
// GameObject::SendMessage(functionName, stringParameter) on this object.
//
// Time is game time: the RenderWorld advances every live Animator once a frame, after the timed
// routines and tweens. Triggers set since the last frame are looked at first (transitions from
// any state before those from the current one; a trigger stays set until a transition takes it
// or ResetTrigger clears it), then the state's time moves on. Every event fires exactly once per
// pass through its clip, in time order, even when one long frame runs past several events, the
// clip's end and into the states that follow. An event handler may set triggers (seen next
// frame) or call Play (the rest of the frame is then not run).
//
// Deactivating the object (or disabling the Animator) puts it back in the default state with no
// trigger set, unless keepAnimatorStateOnDisable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AnimatorController.h"
#include "engine/scene/Component.h"

namespace vantrell {

class Animator final : public Behaviour<Animator> {
public:
    Animator() = default;
    // A clone plays from the default state, as if newly made.
    Animator(const Animator& o)
        : Behaviour<Animator>(o), controller(o.controller), speed(o.speed),
          keepAnimatorStateOnDisable(o.keepAnimatorStateOnDisable) {}

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    bool keepAnimatorStateOnDisable = false;

    void OnEnable() override;
    void OnDisable() override;

    // A name no transition uses is refused with a warning.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    // Jumps to a state at a point of its clip (0 to 1); events before that point do not fire.
    void Play(std::string_view state, float normalizedTime = 0);

    // Empty when there is no controller or it has no states.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    // Seconds into the current state's clip.
    float stateTime() const { return float(time_); }
    // 0 to 1 through the current clip (1 for a clip of no length).
    float normalizedTime() const;

    // Runs `dt` seconds; the RenderWorld calls it every frame.
    void Advance(float dt);

private:
    const AnimatorState* CurrentState() const;
    bool EnsureState();
    void Enter(int state);
    void TakeTransition();
    // Fires the events of the current pass up to `limit` (all that are left when `all`).
    // Returns false when a handler changed what this Animator is doing.
    bool FireUpTo(double limit, bool all);

    int state_ = -1;
    double time_ = 0;
    std::size_t nextEvent_ = 0;
    bool held_ = false;
    std::vector<std::string> triggers_;
    const AnimatorController* entered_ = nullptr;
    std::uint64_t interruptions_ = 0;
};

}  // namespace vantrell
