// Stand-in bodies until the audio player lands.
#include "platform/AudioManager.h"

namespace vantrell {
void AudioManager::Awake() { instance = this; }
void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void AudioManager::PlayBackgroundMusic() {}
void AudioManager::ChangeBGM(int, int) {}
void AudioManager::ChangeSoundVolum(float) {}
void AudioManager::ChangeMusicVolum(float) {}
void AudioManager::PlaySoundEffect(SoundEffects) {}
void AudioManager::PlaySpecialBGM(SoundEffects, int) {}
}  // namespace vantrell
