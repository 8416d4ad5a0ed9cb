#pragma once
// Plays the music, the wind and magma loops and the sound effects, following the switches.
#include "engine/scene/GameObject.h"
#include "platform/SoundEffects.h"

namespace vantrell {

class AudioManager : public Behaviour<AudioManager> {
public:
    static AudioManager* Instance() { return instance; }

    float backgroundMusicVolume = 1;
    float soundEffectsVolume = 1;

    void Awake() override;
    void OnDestroy() override;

    void PlayBackgroundMusic();
    void ChangeBGM(int typeIndex, int isNeedPlay);
    void ChangeSoundVolum(float value);
    void ChangeMusicVolum(float value);
    void PlaySoundEffect(SoundEffects soundEffect);
    void PlaySpecialBGM(SoundEffects soundEffect, int playState);

private:
    static inline AudioManager* instance = nullptr;
};

}  // namespace vantrell
