#pragma once
// A steady push on the body of the same object, applied every fixed step while this component
// is enabled (the character's pull towards the wall, switched off while it is dead).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vantrell {

class ConstantForce final : public Behaviour<ConstantForce> {
public:
    // Newtons in world axes.
    Vector3 force;
    // Newtons in the object's own axes.
    Vector3 relativeForce;

    // Hooks.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace vantrell
