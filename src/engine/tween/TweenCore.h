#pragma once
// The running state every tween shares, whatever it animates: timing, easing, loops, callbacks
// and the target whose destruction ends it. Tweens are reached through Tween handles; this class
// is what the handles and the TweenManager drive.
#include <functional>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace vantrell {

// How a tween with several loops plays them: each loop from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

class TweenCore {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // ---------------------------------------------------------------- settings
    // Through the handle, before the tween starts.
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 plays forever
    LoopType loopType = LoopType::Restart;
    bool relative = false;  // the end value is an offset from the start value
    bool looksOnly = false;  // see Tween::SetLooksOnly
    std::function<void()> onComplete;
    std::function<void()> onStepComplete;  // after every loop, the last one included

    // ---------------------------------------------------------------- state
    bool killed = false;
    bool paused = false;
    bool nested = false;   // played by a sequence rather than by the manager
    bool started = false;  // the delay has run out and the start values are captured
    bool complete = false;
    double elapsed = 0;    // seconds played, delay included
    int loop = 0;          // index of the loop being played
    // Set by the manager for a looks-only tween on a host that never draws: nothing is shown.
    bool undrawn = false;

    void SetTarget(Object* target);
    const Object* targetKey() const { return targetKey_; }
    // Whether the tween, or anything it contains, has a target at all.
    virtual bool HasAnyTarget() const { return targetKey_ != nullptr; }
    // False once the target is destroyed: the tween must not touch it again.
    virtual bool TargetAlive() const;
    // Whether this tween (or one nested in it) animates `target`.
    virtual bool Targets(const Object* target) const {
        return target && targetKey_ == target && target_.GetObject() != nullptr;
    }

    // Loops as played: an endless tween inside a sequence plays once.
    int EffectiveLoops() const { return (nested && loops < 0) ? 1 : loops; }
    // Delay and every loop: what a sequence reserves for this tween.
    double FullDuration() const;

    // Moves the playhead to `e` seconds after the tween was started (delay included), playing
    // every loop boundary crossed on the way, so a long frame fires each loop's callbacks once.
    void Goto(double e);
    // The same, for a caller that has just seen the tween neither killed nor without its target
    // (the manager, once a frame for every tween).
    void PlayTo(double e);
    // Back to the start values (a sequence restarting a loop). Tweens never reached stay as they are.
    virtual void Rewind();
    // Ends the tween. With `complete` it first jumps to its end (an endless tween to the end of
    // the loop in play) and calls its completion callback.
    void Kill(bool complete);

protected:
    // Captures the start values; called once, when the delay has run out.
    virtual void Startup() = 0;
    // Shows the state `local` seconds into one loop (0 to duration).
    virtual void Render(double local) = 0;
    // A restarting loop begins, right after the previous one ended.
    virtual void BeginLoop() {}
    // Eased progress at `local` seconds into a loop; a zero-length tween is at its end at once.
    float Eased(double local) const {
        if (duration <= 0) return 1.0f;
        const float t = float(local / double(duration));
        // Even-paced tweens (every shake) need no curve.
        if (ease == Ease::Linear) return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return EaseValue(ease, t);
    }
    void RenderLoop(int loopIndex, double local);

private:
    void Finish();

    RefBase target_;
    const Object* targetKey_ = nullptr;
    bool completing_ = false;
};

}  // namespace vantrell
