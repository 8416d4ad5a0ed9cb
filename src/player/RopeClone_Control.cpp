/*
 * Death enables the clone's renderer and pushes its body once; a coroutine applies the opposite
 * impulse half a second later, while revive only disables the renderer.
 */
#include "player/RopeClone_Control.h"

#include "engine/physics/ForceMode.h"

namespace vantrell {

namespace {
constexpr float kFlingSeconds = 0.5f;
}  // namespace

void RopeClone_Control::Awake() { instance = this; }

void RopeClone_Control::OnDestroy() {
    // A later Awake may have replaced the pointer, which must then survive this object's
    // destruction.
    if (instance == this) instance = nullptr;
}

void RopeClone_Control::HandleDeath() {
    if (clone_rope_render) clone_rope_render->SetEnabled(true);
    Fling(forceVec);
    StartCoroutine(WaitStopFling(kFlingSeconds));
}

void RopeClone_Control::HandleRevive() {
    if (clone_rope_render) clone_rope_render->SetEnabled(false);
}

void RopeClone_Control::Fling(Vector3 localImpulse) {
    Rigidbody* body = effect_rigi.get();
    if (!body) return;
    // Uses the body's rotation at the time of each call.
    body->AddForce(body->transform()->TransformDirection(localImpulse), ForceMode::Impulse);
}

Routine RopeClone_Control::WaitStopFling(float seconds) {
    co_await WaitForSeconds(seconds);
    Fling(-forceVec);
}

}  // namespace vantrell
