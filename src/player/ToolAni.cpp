#include "player/ToolAni.h"

#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

namespace vantrell {

namespace {
constexpr Vector3 kHeartWide{5.25f, 3.5f, 3.5f};
constexpr Vector3 kHeartRest{3, 2, 2};
constexpr float kHeartWideSeconds = 0.2f;
constexpr float kHeartRestSeconds = 0.4f;
constexpr float kShakeSeconds = 2;
constexpr Vector3 kShakeStrength{40, 40, 40};
constexpr int kVibrato = 10;
constexpr float kRandomness = 90;
constexpr int kIdleRepeats = 1000;
constexpr float kFlySeconds = 0.2f;
}  // namespace

void ToolAni::Start() {
    if (anitype == ToolAniType::HeartAni)
        HeartAni();
    else
        CommonAni();
}

void ToolAni::HeartAni() {
    TweenManager& tweens = engine().tweens();
    tweens.CreateSequence()
        .Append(tweens.Scale(transform(), kHeartWide, kHeartWideSeconds))
        .Append(tweens.Scale(transform(), kHeartRest, kHeartRestSeconds))
        .SetLoops(kIdleRepeats)
        .SetTarget(transform());
}

void ToolAni::CommonAni() {
    // Only the picture wobbles: the pickup's box, on the object above, stays where it is.
    engine()
        .tweens()
        .ShakeRotation(transform(), kShakeSeconds, kShakeStrength, kVibrato, kRandomness, true)
        .SetLoops(kIdleRepeats)
        .SetLooksOnly();
}

void ToolAni::FlyAni(Transform* targetTrans) {
    if (!targetTrans) return;
    transform()->SetParent(nullptr, true);
    Vector3 to = targetTrans->position();
    engine().tweens().Move(transform(), to, kFlySeconds);
    StartCoroutine(WaitFlyOver(kFlySeconds, to));
}

Routine ToolAni::WaitFlyOver(float seconds, Vector3 to) {
    co_await WaitForSeconds(seconds);
    // The routine may come round just before the move's last step: the flight ends on the target.
    engine().tweens().Kill(transform());
    transform()->SetPosition(to);
    engine().Destroy(gameObject());
}

}  // namespace vantrell
