#pragma once
// Every running tween, advanced by game time once a frame after the timed routines. A tween is
// made here, plays at once (after its delay), removes itself when it ends, and is ended without
// its completion callback when its target is destroyed. The default easing is out-quad.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace vantrell {

class Engine;
class Object;
class Transform;
class Widget;

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Plays every tween on by `dt` seconds. Tweens made during this call start with the next one.
    void Advance(float dt);

    // ---------------------------------------------------------------- transforms
    // The transform is the target.
    // World position to `to`.
    Tween Move(Transform* transform, Vector3 to, float duration);
    // Local position to `to`.
    Tween LocalMove(Transform* transform, Vector3 to, float duration);
    // By `by` in world axes, blending with any other movement of the transform.
    Tween MoveBy(Transform* transform, Vector3 by, float duration);
    // Local scale to `to`.
    Tween Scale(Transform* transform, Vector3 to, float duration);
    Tween Scale(Transform* transform, float to, float duration) { return Scale(transform, Vector3{to, to, to}, duration); }
    // Shakes the local rotation (`strength` in degrees per axis) and returns it to where it was.
    // Plays at an even pace unless eased.
    Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);

    // ---------------------------------------------------------------- widgets
    // The widget's own alpha to `to`.
    Tween Fade(Widget* widget, float to, float duration);

    // ---------------------------------------------------------------- any value
    // Read and written through the given calls; `target` (may be none) ends the
    // tween when destroyed and is what Kill(target) finds it by. The calls run only while it lives.
    Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
             float duration);
    Tween To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
             float duration);
    Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
             float duration);

    // An empty sequence to fill with Append, Join, Insert, intervals and callbacks.
    Sequence CreateSequence();

    // Ends every tween that animates `target` (sequences holding one included); returns how many.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Tweens playing or waiting for their delay.
    std::size_t ActiveCount() const;

private:
    template <typename T>
    Tween Add(std::shared_ptr<T> core, Object* target, float duration);

    Engine& engine_;
    Random random_;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace vantrell
