/*
 * Queues what callers ask of a body until a physics step picks it up, and keeps the world's list
 * of bodies in line with the component's enabled state.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

// A pending MovePosition and the place in the running step are not carried over either.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour<Rigidbody>(o), mass(o.mass), drag(o.drag), angularDrag(o.angularDrag), useGravity(o.useGravity),
      isKinematic(o.isKinematic), constraints(o.constraints), velocity(o.velocity),
      angularVelocity(o.angularVelocity) {}

void Rigidbody::OnEnable() { engine().physics().Add(this); }
void Rigidbody::OnDisable() { engine().physics().Remove(this); }
void Rigidbody::OnDestroy() { engine().physics().Remove(this); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        // An impulse of 10 on mass 2 adds 5; a mass of zero or less adds nothing, which avoids the
        // division.
        case ForceMode::Impulse: deltaV_ += mass > 0 ? force / mass : Vector3{}; break;
        case ForceMode::VelocityChange: deltaV_ += force; break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    movePosition_ = position;
    hasMovePosition_ = true;
}

Vector3 Rigidbody::position() const { return transform()->position(); }

}  // namespace vantrell
