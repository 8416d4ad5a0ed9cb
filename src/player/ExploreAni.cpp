/*
 * Throws its object upward with the coin sound when it starts, spins it on all three axes each
 * frame, and destroys it after 0.6 seconds.
 */
#include "player/ExploreAni.h"

#include "engine/scene/Engine.h"
#include "platform/AudioManager.h"

namespace vantrell {

namespace {
constexpr Vector3 kPopVelocity{0, 5, 0};
constexpr float kSpinDegreesPerSecond = 1080;
constexpr float kLifeSeconds = 0.6f;
}  // namespace

void ExploreAni::Awake() { ri = GetComponent<Rigidbody>(); }

void ExploreAni::Start() {
    if (ri) ri->velocity = kPopVelocity;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect(SoundEffects::Get_Coin);
    StartCoroutine(WaitDestroySelf(kLifeSeconds));
}

void ExploreAni::Update() {
    // Scaled by frame time: at 50 frames a second, 1080 * 0.02 gives 21.6 degrees a frame.
    float spin = kSpinDegreesPerSecond * engine().time().deltaTime();
    transform()->Rotate({spin, spin, spin});
}

Routine ExploreAni::WaitDestroySelf(float seconds) {
    co_await WaitForSeconds(seconds);
    engine().Destroy(gameObject());
}

}  // namespace vantrell
