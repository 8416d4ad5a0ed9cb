#include "world/ObstacleAni.h"

#include <cstring>

#include "engine/scene/Engine.h"
#include "world/ToolCombineItem.h"

namespace vantrell {

namespace {
constexpr int kSwing = 1;
constexpr int kSpin = 3;

// Four floats in one register where the machine has them (plain floats where it does not).
using Lanes = float __attribute__((vector_size(16)));

Lanes Load(const float (&f)[4]) {
    Lanes v;
    std::memcpy(&v, f, sizeof v);
    return v;
}

// The product q * r of Quaternion::operator*, all four parts at once: part by part the same
// products, summed in the same order (a - b is a + -b), so the result is the same to the bit.
// `r` comes as its columns (see Columns), worked out once for a spin that stays the same.
Quaternion Turn(Quaternion q, const float (&r)[4][4]) {
    const Lanes n = ((Lanes{q.w, q.w, q.w, q.w} * Load(r[0]) + Lanes{q.x, q.x, q.x, q.x} * Load(r[1])) +
                     Lanes{q.y, q.y, q.y, q.y} * Load(r[2])) +
                    Lanes{q.z, q.z, q.z, q.z} * Load(r[3]);
    return {n[0], n[1], n[2], n[3]};
}

void Columns(Quaternion r, float (&out)[4][4]) {
    const float c[4][4] = {{r.x, r.y, r.z, r.w}, {r.w, -r.z, r.y, -r.x}, {r.z, r.w, -r.x, -r.y}, {-r.y, r.x, r.w, -r.z}};
    std::memcpy(out, c, sizeof c);
}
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

inline void ObstacleAni::Step(float dt) {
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
            Columns(Quaternion::Euler(0, degrees, 0), spinColumns_);
        }
        t->SetLocalRotation(Turn(t->localRotation(), spinColumns_));
    }
}

void ObstacleAni::Animate(float dt) { Step(dt); }

void ObstacleAni::AnimateAll(std::span<ObstacleAni* const> animators, float dt) {
    for (ObstacleAni* ani : animators)
        if (ani->Runs()) ani->Step(dt);
}

void ObstacleAni::SetMoveState(int value) {
    moveState = value;
    if (value == kSwing) {
        forward_bacak_min = transform()->localPosition().z;
        forward_bacak_max = forward_bacak_min - moveOffset;
    }
}

}  // namespace vantrell
