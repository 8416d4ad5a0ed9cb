#pragma once
// Ties the body of this object to another body (or, with none, to the point in the world where
// the body was when tied). The joint keeps the distance between the body and the connected body
// that it found when it was tied: the body hangs from the connected body like a load on a taut
// rope and may swing about it, but never drifts away from it or closer. A kick off the wall
// therefore swings the character out and gravity with the constant pull brings it back; a
// connected body placed where the body is (the death anchor) holds it in place.
//
// The distance is taken at the start of the first fixed step after the joint is enabled or
// connectedBody names another body, so moving both ends and then reconnecting (revive) ties at
// the new offset.
// The joint does not turn the body.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/core/Math.h"

namespace vantrell {

class Rigidbody;

class FixedJoint final : public Behaviour<FixedJoint> {
public:
    FixedJoint() = default;
    // A cloned joint ties itself again at its first step.
    FixedJoint(const FixedJoint& o) : Behaviour<FixedJoint>(o), connectedBody(o.connectedBody) {}

    Ref<Rigidbody> connectedBody;

    // Hooks.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Operations.
    // Whether the joint has taken its distance for the current connected body.
    bool isTied() const { return tied_; }
    // The distance kept between the two bodies (0 until tied).
    float length() const { return length_; }

private:
    friend class PhysicsWorld;
    bool tied_ = false;
    Ref<Rigidbody> tiedTo_;
    bool tiedToWorld_ = false;
    Vector3 worldAnchor_;
    float length_ = 0;
};

}  // namespace vantrell
