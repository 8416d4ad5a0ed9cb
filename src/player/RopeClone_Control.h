#pragma once
// Shows a loose copy of the rope when the character dies, flings it and lets it settle, and
// hides it again on revive.
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RopeRenderer.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class RopeClone_Control : public Behaviour<RopeClone_Control> {
public:
    static RopeClone_Control* Instance() { return instance; }

    // Scene: the body that is flung and the renderer that draws the rope clone.
    Ref<Rigidbody> effect_rigi;
    // Impulse at death, in the body's own axes.
    Vector3 forceVec{0, 0, 10};
    Ref<RopeRenderer> clone_rope_render;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- operations
    void HandleDeath();
    void HandleRevive();

    // ---------------------------------------------------------------- timed routines
    // Takes the fling back once it has carried the clone out.
    Routine WaitStopFling(float seconds);

private:
    void Fling(Vector3 localImpulse);

    static inline RopeClone_Control* instance = nullptr;
};

}  // namespace vantrell
