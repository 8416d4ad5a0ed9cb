#include "world/ObstacleAni.h"

#include "engine/scene/Engine.h"
#include "world/ToolCombineItem.h"

namespace vantrell {

namespace {
constexpr int kSwing = 1;
constexpr int kSpin = 3;
}  // namespace

void ObstacleAni::Start() {
    // Started in the frame's start pass, before any update of the frame: taken on here, it is
    // stepped from this very frame, as its own Update would have been.
    driver_ = nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* combination = t->gameObject()->GetComponent<ToolCombineItem>()) {
            if (combination->Adopt(this)) driver_ = combination;
            break;
        }
    }
}

void ObstacleAni::OnDestroy() {
    if (ToolCombineItem* driver = driver_.get()) driver->Release(this);
}

void ObstacleAni::Update() {
    if (driver_) {
        // Leaves the engine's update list for good; the combination steps it from now on.
        Component::Update();
        return;
    }
    Animate(engine().time().deltaTime());
}

void ObstacleAni::Animate(float dt) {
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
