#include "scenes/AudioPlayerObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "platform/AudioManager.h"
#include "scenes/AudioClips.h"

namespace vantrell {

namespace {
// Levels a fresh player starts with; the settings sliders start here. Below full, so the
// loudest effects (1.4 times the level) still differ from the quieter ones after the channel's
// limit of full volume.
constexpr float kMusicVolume = 0.8f;
constexpr float kSoundVolume = 0.7f;
}  // namespace

GameObject* BuildAudioPlayer(Engine& engine) {
    GameObject* obj = engine.CreateObject("AudioManager");
    engine.DontDestroyOnLoad(obj);
    // Music, wind, magma, then the three effect channels: the player takes them in this order.
    for (int i = 0; i < 6; ++i) obj->AddComponent<AudioSource>()->playOnAwake = false;
    auto* audio = obj->AddComponent<AudioManager>();
    audio->backgroundMusicVolume = kMusicVolume;
    audio->soundEffectsVolume = kSoundVolume;
    AudioClips::Assign(*audio);
    return obj;
}

}  // namespace vantrell
