#include "player/CoinAni.h"

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

namespace vantrell {

namespace {
constexpr Vector3 kRise{0, 1, 0};
constexpr Vector3 kEndScale{0.05f, 0.05f, 0.05f};
constexpr float kSeconds = 0.5f;
}  // namespace

void CoinAni::Start() {
    // A relative move, so it blends with whatever else carries the effect.
    engine().tweens().MoveBy(transform(), kRise, kSeconds);
    engine().tweens().Scale(transform(), kEndScale, kSeconds);
    StartCoroutine(WaitDestroySelf(kSeconds));
}

Routine CoinAni::WaitDestroySelf(float seconds) {
    co_await WaitForSeconds(seconds);
    engine().Destroy(gameObject());
}

}  // namespace vantrell
