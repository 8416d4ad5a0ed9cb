#include "world/ObstacleAni.h"

#include "engine/scene/Engine.h"

namespace vantrell {

namespace {
constexpr int kSwing = 1;
constexpr int kSpin = 3;
}  // namespace

void ObstacleAni::Update() {
    float dt = engine().time().deltaTime();
    Transform* t = transform();
    if (moveState == kSwing) {
        // The steps are taken in the object's own axes while the ends are tested on its local z,
        // so a hazard that also spins follows the spin; a long frame may overshoot an end by one
        // step before it turns.
        if (isMoveForward) {
            t->Translate(Vector3(0, 0, -forwardMoveSpeed * dt));
            if (t->localPosition().z <= forward_bacak_max) isMoveForward = false;
        } else {
            t->Translate(Vector3(0, 0, forwardMoveSpeed * dt));
            if (t->localPosition().z >= forward_bacak_min) isMoveForward = true;
        }
    }
    if (rotateState == kSpin) {
        // The same turn frame after frame at a steady frame rate: worked out once.
        const float degrees = rotateSpeed * dt;
        if (degrees != spinDegrees_) {
            spinDegrees_ = degrees;
            spinTurn_ = Quaternion::Euler(0, degrees, 0);
        }
        t->SetLocalRotation(t->localRotation() * spinTurn_);
    }
}

void ObstacleAni::SetMoveState(int value) {
    moveState = value;
    if (value == kSwing) {
        forward_bacak_min = transform()->localPosition().z;
        forward_bacak_max = forward_bacak_min - moveOffset;
    }
}

}  // namespace vantrell
