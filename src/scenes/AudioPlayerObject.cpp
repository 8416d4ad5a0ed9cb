#include "scenes/AudioPlayerObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "platform/AudioManager.h"
#include "scenes/AudioClips.h"

namespace vantrell {

namespace {
// Levels a fresh player starts with; the settings sliders start here. Below full, so the
// loudest effects (1.4 times the level) still differ from the quieter ones under a channel's
// limit of full volume.
constexpr float kMusicVolume = 0.8f;
constexpr float kSoundVolume = 0.7f;
constexpr int kChannelCount = 6;
}  // namespace

AudioManager* BuildAudioPlayer(GameObject* obj) {
    // Music, wind, magma, then the three effect channels: the player takes them in this order
    // and sets the loops itself.
    for (int i = 0; i < kChannelCount; ++i) obj->AddComponent<AudioSource>()->playOnAwake = false;
    auto* audio = obj->AddComponent<AudioManager>();
    audio->backgroundMusicVolume = kMusicVolume;
    audio->soundEffectsVolume = kSoundVolume;
    AudioClips::Assign(*audio);
    return audio;
}

}  // namespace vantrell
