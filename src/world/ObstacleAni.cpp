#include "world/ObstacleAni.h"

#include <cstring>

#include "engine/scene/Engine.h"
#include "world/SpinSequence.h"
#include "world/ToolCombineItem.h"

namespace vantrell {

namespace {
constexpr int kSwing = 1;
constexpr int kSpin = 3;
constexpr auto& Turn = SpinSequence::Turn;
constexpr auto& Columns = SpinSequence::Columns;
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

void ObstacleAni::OnEnable() {
    // Back to life (it stopped owing as it went): what it owed is worked out, and it owes again
    // from the next frame its combination steps.
    if (!owing_.deferred) return;
    if (owing_.owing) transform()->SettleTurn();
    owing_.stopped = false;
    if (ToolCombineItem* driver = driver_.get()) driver->Expect(this);
}

void ObstacleAni::OnDisable() { StopOwing(); }

void ObstacleAni::OnDestroy() {
    // An object that goes takes its transform along; one that stays keeps its turns.
    if (owing_.owing && !gameObject()->isDestroyed()) transform()->SettleTurn();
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
    StepOneByOne();
    moveState = value;
    if (value == kSwing) {
        forward_bacak_min = transform()->localPosition().z;
        forward_bacak_max = forward_bacak_min - moveOffset;
    }
}

void ObstacleAni::SetRotateState(int value) {
    StepOneByOne();
    rotateState = value;
}

bool ObstacleAni::OnlySpins() const { return rotateState == kSpin && moveState != kSwing; }

void ObstacleAni::Owe(float dt) {
    owing_.expected = false;
    if (!owing_.deferred) return;
    // The columns of the frame's turn, as Step keeps them.
    const float degrees = rotateSpeed * dt;
    if (degrees != spinDegrees_) {
        spinDegrees_ = degrees;
        Columns(Quaternion::Euler(0, degrees, 0), spinColumns_);
    }
    owing_.owing = true;
    owing_.stopped = false;
    transform()->DeferTurn(this);
}

void ObstacleAni::Expect(std::uint32_t now) {
    owing_.since = now;
    owing_.expected = true;
}

void ObstacleAni::StepOneByOne() {
    if (!owing_.deferred) return;
    if (owing_.owing) transform()->SettleTurn();
    owing_.deferred = false;
    if (ToolCombineItem* driver = driver_.get()) driver->StepOneByOne(this);
}

Quaternion ObstacleAni::Settle(Quaternion from, std::uint32_t& turns) {
    // Every turn owed is a frame's step at one frame rate (the combination has what is owed
    // worked out before the rate changes): the same product with the same columns, in order.
    ToolCombineItem* driver = driver_.get();
    // One whose combination went stopped owing as it went (with none left, none is owed).
    const bool stopped = owing_.stopped || !driver;
    const std::uint32_t end = owing_.stopped ? owing_.until : driver ? driver->spinFrames() : owing_.since;
    const std::uint32_t owed = end - owing_.since;
    // Most follow the spin their combination keeps, from where they started; the others turn
    // on their own from where they stand.
    SpinSequence* kept = driver ? driver->spins() : nullptr;
    if (owed > 0) {
        if (owing_.turned >= 0 && kept && kept->Follow(spinColumns_, from, std::size_t(owing_.turned), owed, from)) {
            owing_.turned += std::int64_t(owed);
        } else {
            owing_.turned = -1;
            for (std::uint32_t n = owed; n > 0; --n) from = Turn(from, spinColumns_);
        }
    }
    turns += owed;
    owing_.owing = false;
    if (!stopped) driver->Expect(this);
    return from;
}

void ObstacleAni::StopOwing() {
    if (!owing_.owing || owing_.stopped) return;
    ToolCombineItem* driver = driver_.get();
    owing_.until = driver ? driver->spinFrames() : owing_.since;
    owing_.stopped = true;
}

}  // namespace vantrell
