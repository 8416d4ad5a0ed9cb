#pragma once
// Moves an effect's look by itself while it is shown: a spin about its facing axis, a scale that
// swells (or shrinks, for a pull), and an alpha that breathes or blinks. With `once` the swell
// and the fade run a single time from when the look is shown and the look then stays hidden, as
// for a flash. Only this object's own transform and its renderer's own material change.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vantrell {

class Renderer;

class EffectMotion final : public Behaviour<EffectMotion> {
public:
    // Degrees a second about the local z axis.
    float spin = 0;
    // Scale from `scaleFrom` to `scaleTo` over `period` seconds, again and again (or once).
    float scaleFrom = 1, scaleTo = 1;
    float period = 1;
    // Alpha between these, in step with the scale (`blink`: on and off instead of smoothly).
    float alphaFrom = 1, alphaTo = 1;
    bool blink = false;
    bool once = false;

    void OnEnable() override;
    void LateUpdate() override;

private:
    float age_ = 0;
    float angle_ = 0;
    bool started_ = false;
    Vector3 baseScale_{1, 1, 1};
    Quaternion baseRotation_;
    float baseAlpha_ = 1;
    // The object's renderer, found as the look is shown rather than every frame.
    Ref<Renderer> renderer_;
};

}  // namespace vantrell
