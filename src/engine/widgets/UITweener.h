#pragma once
// The base of the widget tweeners (position, scale, alpha): a value played from `from` to `to`
// over `duration` after `delay`, shaped by an easing and an optional curve. As with the usual UI
// toolkits, a tweener plays while it is enabled: an enabled tweener starts by itself when its
// object is first shown, so one meant to wait for PlayForward is disabled in the scene. A tweener
// that plays once disables itself at its end and then raises onFinished.
//
// ResetToBeginning always goes to `from`, whichever way the tweener last played, so
// ResetToBeginning + PlayForward replays the whole opening even after a PlayReverse.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace vantrell {

enum class TweenStyle { Once, Loop, PingPong };

class UITweener : public Component {
public:
    Ease method = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    // Optional shape applied after the easing: keys (progress, value) joined by straight lines,
    // sorted by progress; empty leaves the eased progress as it is. A key value above 1 overshoots.
    std::vector<Vector2> curve;
    float delay = 0;
    float duration = 1;
    Event<> onFinished;

    void Update() override;
    void OnDisable() override { started_ = false; }

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Plays from where the tweener stands, towards `to` (forward) or `from`.
    void Play(bool forward);
    // Back to `from` at once; the delay counts again at the next play.
    void ResetToBeginning();
    // Shows the value at `factor` (0 at from, 1 at to).
    void Sample(float factor, bool isFinished);
    float tweenFactor() const { return factor_; }
    bool playingForward() const { return forward_; }
    float CurveValue(float t) const;

protected:
    // Applies the shaped progress (0 at from, 1 at to; may overshoot) to the target value.
    virtual void OnUpdate(float progress, bool isFinished) = 0;

private:
    float factor_ = 0;
    bool forward_ = true;
    bool started_ = false;
    float delayLeft_ = 0;
};

}  // namespace vantrell
