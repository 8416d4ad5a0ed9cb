#pragma once
// Plays the music, the wind and magma loops and the sound effects, following the switches held
// by GameData. One per launch: it lives on a launch-scene object that survives scene loads.
//
// The object carries six audio sources, taken in the order it lists them: music, wind, magma,
// then three effect channels used in rotation, so up to three effects sound at once and a fourth
// cuts off the oldest.
//
// The sound switch governs the ambience loops as well as the effects: a loop is only started
// while sound is on, a pause is always honoured, switching sound off pauses the running loops and
// switching it on again resumes the ones that switch paused (and only those).
#include <array>
#include <string>

#include "data/GameDataType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "platform/SoundEffects.h"

namespace vantrell {

class GameData;

class AudioManager : public Behaviour<AudioManager> {
public:
    static AudioManager* Instance() { return instance; }

    AudioClipPtr bgm_MainPanel;
    AudioClipPtr bgm_game;
    AudioClipPtr wind_down;
    AudioClipPtr wind_up;
    AudioClipPtr magma;
    AudioClipPtr clickBtn;
    AudioClipPtr get_coin;
    AudioClipPtr gold2;
    AudioClipPtr jump;
    AudioClipPtr get_tool;
    AudioClipPtr heartRevive;
    AudioClipPtr death;
    // Scene values, 0 to 1.
    float backgroundMusicVolume = 1;
    float soundEffectsVolume = 1;
    float bgMusicDefaultScaler = 0.5f;
    Ref<AudioSource> backgroundAudio;
    Ref<AudioSource> windAudio;
    float windAudioDefaultScaler = 0.5f;
    Ref<AudioSource> magmaAudio;
    float magmaAudioDefaultScaler = 0.14f;
    std::array<Ref<AudioSource>, 3> soundEffectsAudio;
    float soundAudioDefaultScaler = 1.4f;
    int nextSoundEffectsAudioIndex = 0;
    bool isCanPlayMusic = false;
    bool isCanPlaySound = false;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- properties
    AudioSource* BackMusicAudio() const { return backgroundAudio.get(); }

    // ---------------------------------------------------------------- operations
    void Init();
    void PlayBackgroundMusic();
    // typeIndex 2 the run music, 1 the menu music, anything else keeps the track; it plays when
    // isNeedPlay is 1 and music is on.
    void ChangeBGM(int typeIndex, int isNeedPlay);
    void ChangeSoundVolum(float value);
    void ChangeMusicVolum(float value);
    void PlaySoundEffect(SoundEffects soundEffect);
    // playState 1 starts the loop of Wind_Up, Wind_Down or Magma; any other value pauses it.
    void PlaySpecialBGM(SoundEffects soundEffect, int playState);
    void HandleGameDataChangeEvent(GameDataType type);

    // The clip and relative volume an effect plays with; no clip and 1 outside the table.
    AudioClipPtr EffectClip(SoundEffects soundEffect) const;
    static float EffectRelativeVolume(SoundEffects soundEffect);
    // "Get_Coin", "Wind_Up", ...; the number for a value outside the table.
    static std::string EffectName(SoundEffects soundEffect);

private:
    // The object's audio sources in order: music, wind, magma, the three effect channels.
    void TakeChannels(bool reportMissing);
    // Pauses the loops that are sounding (sound switched off) and remembers them.
    void PauseLoopsForSwitch();
    // Resumes the loops PauseLoopsForSwitch paused, if they are still what their channel holds.
    void ResumeLoopsForSwitch();
    // Every request that reaches a channel is told to the trace.
    void Trace(const std::string& effect, const char* channel, const char* action);
    // The loop effect a wind or magma channel is holding.
    std::string LoopName(const AudioSource& channel) const;
    void PauseChannel(AudioSource* channel, const std::string& effect, const char* channelName);

    static inline AudioManager* instance = nullptr;
    Ref<GameData> subscribedData_;
    // Loops paused by switching sound off, to be resumed when it is switched on again.
    bool windPausedBySwitch_ = false;
    bool magmaPausedBySwitch_ = false;
};

}  // namespace vantrell
