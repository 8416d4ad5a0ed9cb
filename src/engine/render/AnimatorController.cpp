/*
 * Builds the tables of states and transitions that an Animator plays from. States are found by
 * name with a linear search, which AddState uses to turn away duplicates and SetDefaultState to
 * get the index it stores; states are only ever appended, so that index stays good. Transitions
 * are stored without checking the state names in them, so they may be added before the states they
 * mention.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vantrell {

AnimatorController& AnimatorController::AddState(AnimatorState state) {
    if (FindState(state.name) >= 0) {
        Log::Errorf("AnimatorController \"{}\": state \"{}\" added twice; the first is kept", name, state.name);
        return *this;
    }
    // Events given at 0.5, 0.2 and 0.5 are stored as 0.2, 0.5, 0.5; a plain sort would not promise
    // to keep the two at 0.5 in order.
    std::stable_sort(state.clip.events.begin(), state.clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    states_.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string trigger, std::string to,
                                                              bool canTransitionToSelf) {
    transitions_.push_back({{}, std::move(trigger), std::move(to), canTransitionToSelf});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to), true});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string_view state) {
    int i = FindState(state);
    // A name not found leaves the earlier default in place, so a state must be added before it can
    // become the default.
    if (i < 0) {
        Log::Errorf("AnimatorController \"{}\": no state \"{}\" to make the default", name, state);
        return *this;
    }
    defaultState_ = i;
    return *this;
}

int AnimatorController::FindState(std::string_view state) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) return int(i);
    return -1;
}

bool AnimatorController::HasTrigger(std::string_view trigger) const {
    return std::any_of(transitions_.begin(), transitions_.end(),
                       [trigger](const AnimatorTransition& t) { return t.trigger == trigger; });
}

}  // namespace vantrell
