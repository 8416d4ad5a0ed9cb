/*
 * Enrols the force with the physics world while enabled; Integrate adds it to the body before
 * stepping velocities.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

void ConstantForce::OnEnable() { engine().physics().Add(this); }
void ConstantForce::OnDisable() { engine().physics().Remove(this); }
void ConstantForce::OnDestroy() { engine().physics().Remove(this); }

}  // namespace vantrell
