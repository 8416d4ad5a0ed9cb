/*
 * Enrols the joint while enabled; clearing tied_ first makes the next step's TieJoints take the
 * length afresh.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

void FixedJoint::OnEnable() {
    tied_ = false;
    engine().physics().Add(this);
}
void FixedJoint::OnDisable() { engine().physics().Remove(this); }
void FixedJoint::OnDestroy() { engine().physics().Remove(this); }

}  // namespace vantrell
