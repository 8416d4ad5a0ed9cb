#include "player/ShakeAni.h"

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

namespace vantrell {

namespace {
constexpr int kVibrato = 10;
constexpr float kRandomness = 90;
constexpr int kRepeats = 100;
}  // namespace

void ShakeAni::OnEnable() { StartCoroutine(WaitShake()); }

void ShakeAni::OnDisable() {
    // Hidden mid-shake: the rotation goes back to rest, so showing it again starts one clean
    // shake rather than a second on top of the first.
    shake_.Kill(true);
    shake_ = {};
}

Routine ShakeAni::WaitShake() {
    co_await WaitForSeconds(ranTime);
    shake_ = engine().tweens().ShakeRotation(transform(), shakeTime, shakeVec, kVibrato, kRandomness, true);
    if (isAllwaysRotate) shake_.SetLoops(kRepeats);
}

}  // namespace vantrell
