/*
 * Steps a state machine of clips through game time and sends the clips' events to the object.
 * Advance takes at most one triggered transition, then spends the frame's time pass by pass, each
 * pass ending inside a clip or carrying the remainder into what follows. Event handlers can
 * re-enter the Animator, so Play and a resetting disable raise interruptions_, which FireUpTo
 * compares after each message to tell Advance to stop.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

namespace {
// Passes through clip ends in one frame; only a loop far shorter than a frame gets near it.
constexpr int kMaxPassesPerFrame = 1024;
// currentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoState;
}  // namespace

void Animator::OnEnable() { engine().render().Add(this); }

// With state_ at -1 the next EnsureState enters the default state again. Raising the count stops
// an Advance under way even if a handler disables and re-enables the Animator before returning.
void Animator::OnDisable() {
    engine().render().Remove(this);
    if (keepAnimatorStateOnDisable) return;
    state_ = -1;
    time_ = 0;
    nextEvent_ = 0;
    held_ = false;
    triggers_.clear();
    ++interruptions_;
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!controller || !controller->HasTrigger(trigger)) {
        Log::Warningf("Animator on \"{}\": no trigger named \"{}\"", name(), trigger);
        return;
    }
    // Each name is held once, so setting a trigger twice before it is taken causes one transition.
    if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) { std::erase(triggers_, trigger); }

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureState()) return;
    int i = controller->FindState(state);
    if (i < 0) {
        Log::Warningf("Animator on \"{}\": no state named \"{}\"", name(), state);
        return;
    }
    Enter(i);
    const AnimationClip& clip = controller->states()[std::size_t(i)].clip;
    // On a clip of length 2, 0.5 starts at second 1: events before 1 are skipped, while one
    // exactly at 1 still fires in the next Advance.
    time_ = double(Clamp01(normalizedTime)) * std::max(0.0f, clip.length);
    while (nextEvent_ < clip.events.size() && clip.events[nextEvent_].time < time_) ++nextEvent_;
    ++interruptions_;
}

const AnimatorState* Animator::CurrentState() const {
    if (!controller || controller->states().empty()) return nullptr;
    // Before the first entry, or after a controller swap, state_ is no index into this controller,
    // so the default state that EnsureState would enter is reported.
    int i = (state_ >= 0 && entered_ == controller.get()) ? state_ : controller->defaultState();
    return &controller->states()[std::size_t(i)];
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* s = CurrentState();
    return s ? s->name : kNoState;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = CurrentState();
    if (!s || s->clip.length <= 0) return 1.0f;
    return float(time_ / s->clip.length);
}

bool Animator::EnsureState() {
    if (!controller || controller->states().empty()) return false;
    // A state index means something only in the controller it was entered with, so a swapped
    // controller restarts at its own default state.
    if (state_ < 0 || entered_ != controller.get()) {
        entered_ = controller.get();
        Enter(controller->defaultState());
    }
    return true;
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    nextEvent_ = 0;
    held_ = false;
}

void Animator::TakeTransition() {
    const std::string& current = controller->states()[std::size_t(state_)].name;
    // Two passes over the list: first the transitions with an empty from, then those from the
    // current state. Within a pass the earlier one in the list wins.
    for (int anyState = 1; anyState >= 0; --anyState) {
        for (const AnimatorTransition& t : controller->transitions()) {
            if (anyState ? !t.from.empty() : t.from != current) continue;
            if (!IsTriggerSet(t.trigger)) continue;
            int to = controller->FindState(t.to);
            if (to < 0) {
                Log::Errorf("Animator on \"{}\": trigger \"{}\" leads to no state \"{}\"", name(), t.trigger, t.to);
                continue;
            }
            // Skipping here leaves the trigger set, so a later transition can still take it.
            if (anyState && to == state_ && !t.canTransitionToSelf) continue;
            ResetTrigger(t.trigger);
            Enter(to);
            return;
        }
    }
}

bool Animator::FireUpTo(double limit, bool all) {
    // A handler may destroy this Animator; self is tested before any member is touched again.
    Ref<Animator> self(this);
    std::uint64_t before = interruptions_;
    // The controller is shared and may be swapped by a handler: hold it while walking its events.
    std::shared_ptr<const AnimatorController> held = controller;
    const AnimationClip& clip = held->states()[std::size_t(state_)].clip;
    while (nextEvent_ < clip.events.size() && (all || clip.events[nextEvent_].time <= limit)) {
        // The index moves on before the message goes out, so a handler that calls Play keeps the
        // index Play set.
        const AnimationEvent& ev = clip.events[nextEvent_++];
        std::string objectName = gameObject()->name;
        bool handled = gameObject()->SendMessage(ev.functionName, ev.stringParameter);
        if (!self) return false;
        if (!handled)
            Log::Warningf("Animation event \"{}\" of clip \"{}\" has no receiver on \"{}\"", ev.functionName,
                          clip.name, objectName);
        if (interruptions_ != before || controller != held || !isActiveAndEnabled() ||
            gameObject()->isDestroyed())
            return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    if (!EnsureState()) return;
    TakeTransition();
    // A negative speed counts as zero: clips pause rather than run backwards.
    double left = std::max(0.0, double(dt) * double(speed));
    bool endedEmptyClip = false;
    // With 0.3 left at rate 2 and time 0.9 in a looping clip of length 1, the end is 1.5: 0.05 is
    // used, and the remaining 0.25 brings the next pass to 0.5.
    for (int pass = 0; pass < kMaxPassesPerFrame; ++pass) {
        const AnimatorState& s = controller->states()[std::size_t(state_)];
        if (held_) return;
        double rate = std::max(0.0f, s.speed);
        double length = std::max(0.0f, s.clip.length);
        double end = time_ + left * rate;
        if (end < length) {
            time_ = end;
            FireUpTo(end, false);
            return;
        }
        // A clip of no length ends once a frame at most, so such clips cannot chase each other.
        if (length <= 0) {
            // A second empty clip waits here with its events unfired until the next frame.
            if (endedEmptyClip) return;
            endedEmptyClip = true;
        }
        // The clip ends within this frame; what is left of the frame runs on in what follows.
        double used = rate > 0 ? (length - time_) / rate : left;
        left = std::max(0.0, left - used);
        time_ = length;
        // Passing all also fires events timed beyond the clip's length, which no limit would
        // reach.
        if (!FireUpTo(length, true)) return;
        switch (s.atEnd) {
            case ClipEnd::Hold:
                held_ = true;
                return;
            case ClipEnd::Loop:
                // An empty loop keeps its fired events behind it here; nextEvent_ is not rewound,
                // so they do not repeat.
                if (length <= 0) return;
                time_ = 0;
                nextEvent_ = 0;
                break;
            case ClipEnd::ToNext:
            case ClipEnd::ToDefault: {
                int next = controller->defaultState();
                if (s.atEnd == ClipEnd::ToNext) {
                    int named = controller->FindState(s.next);
                    if (named >= 0)
                        next = named;
                    else
                        Log::Errorf("Animator on \"{}\": state \"{}\" goes on to no state \"{}\"", name(), s.name,
                                    s.next);
                }
                Enter(next);
                break;
            }
        }
    }
}

}  // namespace vantrell
