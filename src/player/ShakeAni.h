#pragma once
// Shakes the rotation of a decoration a moment after it is shown, once or a hundred times over.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace vantrell {

class ShakeAni : public Behaviour<ShakeAni> {
public:
    ShakeAni() = default;
    // A copy starts with no shake of its own.
    ShakeAni(const ShakeAni& o)
        : Behaviour<ShakeAni>(o), shakeVec(o.shakeVec), shakeTime(o.shakeTime), isAllwaysRotate(o.isAllwaysRotate),
          ranTime(o.ranTime) {}

    // Degrees per axis.
    Vector3 shakeVec{20, 20, 20};
    // Seconds per shake.
    float shakeTime = 2;
    bool isAllwaysRotate = false;
    // Seconds before the shake starts.
    float ranTime = 0.5f;

    // ---------------------------------------------------------------- hooks
    void OnEnable() override;
    void OnDisable() override;

    // ---------------------------------------------------------------- timed routines
    Routine WaitShake();

private:
    Tween shake_;
};

}  // namespace vantrell
