/*
 * Advances a progress factor each frame and passes it, eased and then shaped by the curve, to the
 * subclass's OnUpdate. Update, ResetToBeginning and outside callers all go through Sample, which
 * clamps before easing, so the curve can still overshoot.
 */
#include "engine/widgets/UITweener.h"

#include <cmath>

#include "engine/scene/Engine.h"

namespace vantrell {

namespace {
// Reflections a ping-pong can make in one frame before it settles at an end.
constexpr int kMaxReflections = 64;
}  // namespace

void UITweener::Update() {
    float dt = engine().time().deltaTime();
    if (!started_) {
        started_ = true;
        delayLeft_ = delay;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time left over from the delay is played: 0.05 s left and a 0.08 s frame advance 0.03 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    float step = duration > 0 ? dt / duration : 1.0f;
    factor_ += forward_ ? step : -step;

    if (style == TweenStyle::Once) {
        if (duration <= 0 || (forward_ ? factor_ >= 1 : factor_ <= 0)) {
            factor_ = forward_ ? 1.0f : 0.0f;
            Sample(factor_, true);
            // Disabled before the event, so a handler that calls Play restarts the tweener instead
            // of being switched off afterwards.
            SetEnabled(false);
            onFinished.Invoke();
            return;
        }
    } else if (style == TweenStyle::Loop) {
        // Wraps both ways: 1.25 becomes 0.25, -0.25 becomes 0.75.
        if (factor_ > 1 || factor_ < 0) factor_ -= std::floor(factor_);
    } else {
        for (int i = 0; i < kMaxReflections && (factor_ > 1 || factor_ < 0); ++i) {
            // 2.5 reflects to -0.5, then 0.5, turning twice.
            factor_ = factor_ > 1 ? 2.0f - factor_ : -factor_;
            forward_ = !forward_;
        }
        factor_ = Clamp01(factor_);
    }
    Sample(factor_, false);
}

void UITweener::Play(bool forward) {
    forward_ = forward;
    // A running tweener only changes direction; its delay is not counted again.
    if (!enabled()) {
        started_ = false;
        SetEnabled(true);
    }
}

void UITweener::ResetToBeginning() {
    started_ = false;
    factor_ = 0;
    Sample(0, false);
}

void UITweener::Sample(float factor, bool isFinished) {
    factor = Clamp01(factor);
    OnUpdate(CurveValue(EaseValue(method, factor)), isFinished);
}

float UITweener::CurveValue(float t) const {
    if (curve.empty()) return t;
    if (t <= curve.front().x) return curve.front().y;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const Vector2& a = curve[i - 1];
        const Vector2& b = curve[i];
        // Keys (0.5, 1.2) and (1, 1) give 1.1 at 0.75.
        if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return curve.back().y;
}

}  // namespace vantrell
