#pragma once
// A piece that pops up out of a broken block, spinning, with the coin sound, and goes.
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class ExploreAni : public Behaviour<ExploreAni> {
public:
    // Own: the body of this object.
    Ref<Rigidbody> ri;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---------------------------------------------------------------- timed routines
    Routine WaitDestroySelf(float seconds);
};

}  // namespace vantrell
