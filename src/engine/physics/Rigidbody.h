#pragma once
// A body moved by the physics step: gravity, forces, drag, joints and solid contacts act on it
// while it is dynamic. A kinematic body ignores all of them and moves only where it is put (by
// its transform or MovePosition), yet it still counts as a body for trigger contacts. The body
// takes part while it is enabled on an active object.
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/scene/Component.h"

namespace vantrell {

class Rigidbody final : public Behaviour<Rigidbody> {
public:
    Rigidbody() = default;
    // A cloned body starts with no pending forces.
    Rigidbody(const Rigidbody& o);

    float mass = 1;
    // Fraction of the velocity lost per second (linear, as the usual engines damp it).
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Units per second, world axes.
    Vector3 velocity;
    // Radians per second about world axes.
    Vector3 angularVelocity;

    // Hooks.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Operations.
    // Acts at the next fixed step; ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Puts the body at `position` at the next fixed step (kinematic or not); the trigger sweep
    // sees the way from where it was.
    void MovePosition(Vector3 position);
    Vector3 position() const;
    // Moved by the step (not kinematic).
    bool isDynamic() const { return !isKinematic; }

private:
    friend class PhysicsWorld;
    Vector3 force_;         // newtons, over the next step
    Vector3 acceleration_;  // over the next step, mass-free
    Vector3 deltaV_;        // applied at once at the next step
    Vector3 movePosition_;
    bool hasMovePosition_ = false;
    int stepIndex_ = -1;  // place in the step being run, -1 outside it
};

}  // namespace vantrell
