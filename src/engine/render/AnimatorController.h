#pragma once
// What an Animator plays: states, each a clip of a given length with animation events at given
// times, and the transitions between them. A transition is taken when its trigger is set, from
// one named state or from any state. At the end of its clip a state goes back to the default
// state, goes on to a named one, loops, or holds its last frame.
//
// A controller is built once by the scene and shared (read only) by every Animator that plays it.
#include <string>
#include <string_view>
#include <vector>

namespace vantrell {

struct AnimationEvent {
    // Seconds into the clip; an event at the clip's length fires as the clip ends.
    float time = 0;
    // Delivered with GameObject::SendMessage to the components of the Animator's object.
    std::string functionName;
    std::string stringParameter;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    std::vector<AnimationEvent> events;
};

enum class ClipEnd { ToDefault, ToNext, Loop, Hold };

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;
    ClipEnd atEnd = ClipEnd::ToDefault;
    // The state that follows when atEnd is ToNext.
    std::string next;
};

struct AnimatorTransition {
    // Empty: from any state.
    std::string from;
    std::string trigger;
    std::string to;
    // Whether a transition from any state may restart the state it leads to.
    bool canTransitionToSelf = true;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name_ = {}) : name(std::move(name_)) {}

    std::string name;

    // The first state added is the default until SetDefaultState names another. A clip's events
    // are kept in time order (events at the same time in the order given).
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddAnyStateTransition(std::string trigger, std::string to, bool canTransitionToSelf = true);
    AnimatorController& AddTransition(std::string from, std::string trigger, std::string to);
    AnimatorController& SetDefaultState(std::string_view state);

    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    // -1 when there is no such state.
    int FindState(std::string_view state) const;
    int defaultState() const { return states_.empty() ? -1 : defaultState_; }
    // Whether some transition is taken by this trigger.
    bool HasTrigger(std::string_view trigger) const;

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = 0;
};

}  // namespace vantrell
