/*
 * Plays tweens and callbacks held in insertion order, not sorted by time. Adding an item can
 * lengthen the timeline; Render then turns eased progress into a position and compares it with
 * last_, the position shown before, to choose the direction and the items to run. Nested tweens
 * are driven by Goto with time counted from their own place.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace vantrell {

// A sequence runs its timeline at an even pace unless told otherwise; its tweens keep their own easing.
SequenceCore::SequenceCore() { ease = Ease::Linear; }

// Searches nested sequences to any depth. Insert relies on this to refuse a cycle, in which calls
// that walk the items would recurse without end.
bool SequenceCore::Contains(const TweenCore* tween) const {
    for (auto& it : items_) {
        if (!it.tween) continue;
        if (it.tween.get() == tween) return true;
        if (auto* s = dynamic_cast<const SequenceCore*>(it.tween.get()); s && s->Contains(tween)) return true;
    }
    return false;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!tween || tween.get() == this || tween->nested || tween->killed) return false;
    if (auto* s = dynamic_cast<const SequenceCore*>(tween.get()); s && s->Contains(this)) return false;
    // Marks the tween as owned by one sequence, so a second Insert of it is refused.
    tween->nested = true;
    items_.push_back(Item{std::max(at, 0.0), tween, {}});
    lastStart_ = std::max(at, 0.0);
    Recompute();
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (!callback) return;
    items_.push_back(Item{std::max(at, 0.0), nullptr, std::move(callback)});
    Recompute();
}

void SequenceCore::AppendInterval(double seconds) {
    // A pause stores no item, only a longer duration. After a 1 s tween, a 0.5 s pause sets
    // lastStart_ to 1 and the end to 1.5.
    lastStart_ = double(duration);
    duration = float(double(duration) + std::max(seconds, 0.0));
}

void SequenceCore::Recompute() {
    // Starts from the present duration, because a trailing pause has no item and would be lost if
    // the end came from the items alone.
    double end = double(duration);
    for (auto& it : items_) end = std::max(end, it.at + (it.tween ? it.tween->FullDuration() : 0.0));
    duration = float(end);
}

bool SequenceCore::HasAnyTarget() const {
    if (targetKey()) return true;
    return std::any_of(items_.begin(), items_.end(), [](const Item& it) { return it.tween && it.tween->HasAnyTarget(); });
}

bool SequenceCore::TargetAlive() const {
    if (targetKey()) return TweenCore::TargetAlive();
    // Without a target of its own, a sequence lives as long as something it animates does.
    bool anyTargeted = false;
    for (auto& it : items_) {
        if (!it.tween || !it.tween->HasAnyTarget()) continue;
        anyTargeted = true;
        if (it.tween->TargetAlive()) return true;
    }
    // With no targeted tween inside, as in a sequence of callbacks only, the sequence counts as
    // alive.
    return !anyTargeted;
}

bool SequenceCore::Targets(const Object* target) const {
    if (TweenCore::Targets(target)) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [target](const Item& it) { return it.tween && it.tween->Targets(target); });
}

void SequenceCore::Startup() {
    // Delays or loops of nested tweens may have changed since they were inserted.
    Recompute();
    last_ = -1;
}

void SequenceCore::Render(double local) {
    // The clamp keeps an overshooting ease inside the timeline.
    double t = duration > 0 ? std::clamp(double(duration) * double(Eased(local)), 0.0, double(duration)) : 0.0;
    // Counted once, so items added by a callback are not visited in this pass.
    std::size_t n = items_.size();
    if (t >= last_) {
        for (std::size_t i = 0; i < n && !killed; ++i) {
            Item& it = items_[i];
            if (it.callback) {
                // Open at last_ and closed at t, so a callback on a frame boundary fires once.
                // With last_ at -1, one placed at 0 fires too.
                if (it.at > last_ && it.at <= t) {
                    auto callback = it.callback;  // the callback may add to this sequence
                    callback();
                }
                continue;
            }
            double end = it.at + it.tween->FullDuration();
            // A tween that ended between the two positions still gets a last Goto. One at 1 s
            // lasting 0.5 s, with last_ 1.4 and t 1.6, gets Goto(0.6) and finishes; the next pass
            // skips it.
            if (t < it.at || last_ >= end) continue;
            auto tween = it.tween;  // a callback of the tween may add to this sequence
            tween->Goto(t - it.at);
        }
    } else {
        // Backwards, later items are undone first and callbacks stay silent. Tweens that last_ had
        // not passed the start of have nothing to undo.
        for (std::size_t i = n; i-- > 0 && !killed;) {
            Item& it = items_[i];
            if (!it.tween || last_ <= it.at) continue;
            double end = it.at + it.tween->FullDuration();
            if (t >= end) continue;
            auto tween = it.tween;
            tween->Goto(std::max(0.0, t - it.at));
        }
    }
    last_ = t;
}

void SequenceCore::BeginLoop() {
    // With one tween from 0 to 1 and the next from 1 to 2 on the same value, rewinding the later
    // one first leaves 0; the other order would leave 1.
    for (std::size_t i = items_.size(); i-- > 0;)
        if (items_[i].tween) items_[i].tween->Rewind();
    last_ = -1;
}

void SequenceCore::Rewind() {
    elapsed = 0;
    complete = false;
    if (!started) return;
    loop = 0;
    // Used in place of the base's render at 0, which would fire callbacks placed at 0.
    BeginLoop();
}

}  // namespace vantrell
