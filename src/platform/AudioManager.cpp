/*
 * Turns requests for music, loops and effects into calls on the object's audio sources and traces
 * the outcome. Awake takes the channels and switches early; Start reads them again, subscribes to
 * GameData's changes and sets the levels. The flags isCanPlayMusic and isCanPlaySound are local
 * copies of GameData's switches, refreshed by HandleGameDataChangeEvent, and the play methods
 * consult them. For each loop a mark separates a pause made by the sound switch from one that was
 * requested, and only the first kind is resumed.
 */
#include "platform/AudioManager.h"

#include <fmt/format.h>

#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Engine.h"

namespace vantrell {

namespace {
// Music, wind, magma and three effect channels. TakeChannels reads fixed positions, so this number
// only decides when a shortage is reported.
constexpr int kSourceCount = 6;
constexpr const char* kEffectChannelNames[3] = {"effect0", "effect1", "effect2"};
}  // namespace

// ---------------------------------------------------------------- hooks

void AudioManager::Awake() {
    instance = this;
    // Taken now as well, so a request made before the first frame still finds its channel and
    // the switches.
    TakeChannels(false);
    if (GameData* data = GameData::Instance()) {
        isCanPlayMusic = data->IsCanPlayBgm();
        isCanPlaySound = data->IsCanPlaySounEffect();
    }
}

void AudioManager::Start() {
    // Repeats the reading done in Awake, because GameData may not have existed yet at that point.
    Init();
    if (GameData* data = GameData::Instance()) {
        data->GameDataChangeEvent.Add(this, &AudioManager::HandleGameDataChangeEvent);
        // Remembered so that OnDestroy unsubscribes from this very object, even if GameData's
        // instance has changed by then.
        subscribedData_ = data;
    }
    TakeChannels(true);
    for (AudioSource* loop : {backgroundAudio.get(), windAudio.get(), magmaAudio.get()})
        if (loop) loop->SetLoop(true);
    // Scene values outside 0 to 1 are cut to that range before the channel's own scaler is
    // applied. With the defaults, music gets 1 * 0.5 = 0.5 and magma 1 * 0.14 = 0.14.
    float music = Clamp01(backgroundMusicVolume);
    float sound = Clamp01(soundEffectsVolume);
    if (backgroundAudio) backgroundAudio->SetVolume(music * bgMusicDefaultScaler);
    if (windAudio) windAudio->SetVolume(sound * windAudioDefaultScaler);
    if (magmaAudio) magmaAudio->SetVolume(sound * magmaAudioDefaultScaler);
    // The third effect channel is given its level by the first effect played on it.
    for (int i = 0; i < 2; ++i)
        if (AudioSource* fx = soundEffectsAudio[std::size_t(i)].get()) fx->SetVolume(sound * soundAudioDefaultScaler);
}

void AudioManager::OnDestroy() {
    // Without this removal the event would go on calling a destroyed manager.
    if (GameData* data = subscribedData_.get()) data->GameDataChangeEvent.Remove(this, &AudioManager::HandleGameDataChangeEvent);
    subscribedData_ = nullptr;
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- operations

void AudioManager::Init() {
    GameData* data = GameData::Instance();
    if (!data) {
        Log::Warning("AudioManager: no GameData; music and sound stay off");
        return;
    }
    isCanPlayMusic = data->IsCanPlayBgm();
    isCanPlaySound = data->IsCanPlaySounEffect();
}

void AudioManager::PlayBackgroundMusic() {
    AudioSource* music = backgroundAudio.get();
    // With no clip there is nothing to play, and the trace lines below read the clip's name.
    if (!music || !music->clip()) return;
    if (isCanPlayMusic) {
        // A switch raised again with music already on must not restart the track.
        if (music->isPlaying()) return;
        music->Play();
        Trace(music->clip()->name, "music", "play");
    } else {
        music->Pause();
        Trace(music->clip()->name, "music", "pause");
    }
}

void AudioManager::ChangeBGM(int typeIndex, int isNeedPlay) {
    AudioSource* music = backgroundAudio.get();
    if (!music) return;
    // The clip is changed even while music is off, so the right track is waiting when the switch
    // is raised: ChangeBGM(2, 1) with music off only loads bgm_game, and PlayBackgroundMusic
    // starts it later.
    if (typeIndex == 2)
        music->SetClip(bgm_game);
    else if (typeIndex == 1)
        music->SetClip(bgm_MainPanel);
    if (isNeedPlay == 1 && isCanPlayMusic && music->clip()) {
        music->Play();
        Trace(music->clip()->name, "music", "play");
    }
}

void AudioManager::ChangeSoundVolum(float value) {
    // Kept because PlaySoundEffect computes its level from this field on each play, which is also
    // how the third effect channel gets the new value.
    soundEffectsVolume = value;
    for (int i = 0; i < 2; ++i)
        if (AudioSource* fx = soundEffectsAudio[std::size_t(i)].get()) fx->SetVolume(value * soundAudioDefaultScaler);
    if (windAudio) windAudio->SetVolume(value * windAudioDefaultScaler);
    if (magmaAudio) magmaAudio->SetVolume(value * magmaAudioDefaultScaler);
}

void AudioManager::ChangeMusicVolum(float value) {
    if (backgroundAudio) backgroundAudio->SetVolume(value * bgMusicDefaultScaler);
}

void AudioManager::PlaySoundEffect(SoundEffects soundEffect) {
    // Returning here leaves the rotation where it was, so requests made while sound is off use up
    // no channel.
    if (!isCanPlaySound) return;
    int index = nextSoundEffectsAudioIndex;
    // The index is a public field, so a value outside 0 to 2 is brought back before it is used as
    // a subscript.
    if (index < 0 || index > 2) index = 0;
    if (AudioSource* fx = soundEffectsAudio[std::size_t(index)].get()) {
        fx->SetPitch(1);
        fx->SetClip(EffectClip(soundEffect));
        // The level is set on each play because a channel carries different effects in turn. With
        // the defaults, Jump gets 0.08 * 1 * 1.4 = 0.112 and Get_Coin 0.8 * 1 * 1.4 = 1.12.
        fx->SetVolume(EffectRelativeVolume(soundEffect) * soundEffectsVolume * soundAudioDefaultScaler);
        fx->Play();
        Trace(EffectName(soundEffect), kEffectChannelNames[index], "play");
    }
    // Advances even when the channel is missing, so one absent source costs a single effect and
    // does not block the rotation.
    nextSoundEffectsAudioIndex = (index + 1) % 3;
}

void AudioManager::PlaySpecialBGM(SoundEffects soundEffect, int playState) {
    AudioSource* channel = nullptr;
    AudioClipPtr clip;
    bool* pausedBySwitch = nullptr;
    const char* channelName = "";
    // Selects the channel, clip and mark together, so the rest of the method is the same for wind
    // and magma. Effects that are not loops leave here without touching anything.
    switch (soundEffect) {
        case SoundEffects::Wind_Up:
        case SoundEffects::Wind_Down:
            // One channel for both winds: starting one replaces the other.
            channel = windAudio.get();
            clip = soundEffect == SoundEffects::Wind_Up ? wind_up : wind_down;
            pausedBySwitch = &windPausedBySwitch_;
            channelName = "wind";
            break;
        case SoundEffects::Magma:
            channel = magmaAudio.get();
            clip = magma;
            pausedBySwitch = &magmaPausedBySwitch_;
            channelName = "magma";
            break;
        default:
            return;
    }
    if (!channel) return;
    if (playState != 1) {
        // A pause is honoured whatever the switch: a loop must never be left sounding for good.
        *pausedBySwitch = false;
        // The pause does not look at the clip: a request for either wind pauses the shared wind
        // channel, and the trace names the requested effect.
        PauseChannel(channel, EffectName(soundEffect), channelName);
        return;
    }
    if (!isCanPlaySound) {
        // Not started while sound is off. A loop the switch paused stays due for resuming only if
        // it is still the one asked for.
        if (channel->clip() != clip) *pausedBySwitch = false;
        return;
    }
    *pausedBySwitch = false;
    // Runs for a loop that is already sounding too, so a repeated start request calls Play again.
    channel->SetClip(clip);
    channel->Play();
    Trace(EffectName(soundEffect), channelName, "play");
}

void AudioManager::HandleGameDataChangeEvent(GameDataType type) {
    GameData* data = GameData::Instance();
    if (!data) return;
    if (type == GameDataType::Sound) {
        // Only a real change of the switch acts on the loops. A repeated event with the same value
        // neither pauses nor resumes anything.
        bool was = isCanPlaySound;
        isCanPlaySound = data->IsCanPlaySounEffect();
        if (was && !isCanPlaySound)
            PauseLoopsForSwitch();
        else if (!was && isCanPlaySound)
            ResumeLoopsForSwitch();
    } else if (type == GameDataType::Music) {
        // Has to be updated before PlayBackgroundMusic, which reads the flag to choose between
        // playing and pausing.
        isCanPlayMusic = data->IsCanPlayBgm();
        PlayBackgroundMusic();
    }
}

AudioClipPtr AudioManager::EffectClip(SoundEffects soundEffect) const {
    // With no default case, compilers that check enum switches can point out an effect added
    // without a clip.
    switch (soundEffect) {
        case SoundEffects::ClickBtn: return clickBtn;
        case SoundEffects::Get_Coin: return get_coin;
        case SoundEffects::Gold2: return gold2;
        case SoundEffects::Jump: return jump;
        case SoundEffects::Magma: return magma;
        case SoundEffects::Wind_Up: return wind_up;
        case SoundEffects::Wind_Down: return wind_down;
        case SoundEffects::GetTool: return get_tool;
        case SoundEffects::HeartRevive: return heartRevive;
        case SoundEffects::Death: return death;
    }
    return nullptr;
}

float AudioManager::EffectRelativeVolume(SoundEffects soundEffect) {
    switch (soundEffect) {
        case SoundEffects::ClickBtn: return 0.4f;
        case SoundEffects::Get_Coin: return 0.8f;
        case SoundEffects::Jump: return 0.08f;
        case SoundEffects::GetTool: return 0.34f;
        // Full level for the effects not listed above. The wind and magma loops started by
        // PlaySpecialBGM do not use this table; their level comes from the channel scalers.
        default: return 1.0f;
    }
}

std::string AudioManager::EffectName(SoundEffects soundEffect) {
    switch (soundEffect) {
        case SoundEffects::ClickBtn: return "ClickBtn";
        case SoundEffects::Get_Coin: return "Get_Coin";
        case SoundEffects::Gold2: return "Gold2";
        case SoundEffects::Jump: return "Jump";
        case SoundEffects::Magma: return "Magma";
        case SoundEffects::Wind_Up: return "Wind_Up";
        case SoundEffects::Wind_Down: return "Wind_Down";
        case SoundEffects::GetTool: return "GetTool";
        case SoundEffects::HeartRevive: return "HeartRevive";
        case SoundEffects::Death: return "Death";
    }
    return fmt::format("{}", int(soundEffect));
}

// ---------------------------------------------------------------- internals

void AudioManager::TakeChannels(bool reportMissing) {
    std::vector<AudioSource*> sources = gameObject()->GetComponents<AudioSource>();
    // Awake calls this silently and Start asks for the report, so a shortage is logged once rather
    // than twice.
    if (reportMissing && int(sources.size()) < kSourceCount)
        Log::Errorf("资源加载错误：AudioManager needs {} audio sources on \"{}\", found {}", kSourceCount,
                    gameObject()->name, sources.size());
    // A position beyond the list gives null, which the users of the channels test for. With four
    // sources, the loops and effect0 work while effect1 and effect2 stay empty.
    auto source = [&](int i) -> AudioSource* { return i < int(sources.size()) ? sources[std::size_t(i)] : nullptr; };
    backgroundAudio = source(0);
    windAudio = source(1);
    magmaAudio = source(2);
    for (int i = 0; i < 3; ++i) soundEffectsAudio[std::size_t(i)] = source(3 + i);
}

void AudioManager::PauseLoopsForSwitch() {
    auto pause = [this](AudioSource* channel, bool& mark, const char* channelName) {
        // A loop paused by request is not playing, so it gets no mark and stays silent when sound
        // returns.
        if (!channel || !channel->isPlaying()) return;
        mark = true;
        PauseChannel(channel, LoopName(*channel), channelName);
    };
    pause(windAudio.get(), windPausedBySwitch_, "wind");
    pause(magmaAudio.get(), magmaPausedBySwitch_, "magma");
}

void AudioManager::ResumeLoopsForSwitch() {
    auto resume = [this](AudioSource* channel, bool& mark, const char* channelName) {
        bool due = mark;
        // Cleared before the checks, so a mark is spent by one switch-on even if the channel could
        // not be resumed.
        mark = false;
        if (!due || !channel || !channel->isPaused()) return;
        channel->UnPause();
        Trace(LoopName(*channel), channelName, "play");
    };
    resume(windAudio.get(), windPausedBySwitch_, "wind");
    resume(magmaAudio.get(), magmaPausedBySwitch_, "magma");
}

std::string AudioManager::LoopName(const AudioSource& channel) const {
    if (channel.clip() == wind_up) return EffectName(SoundEffects::Wind_Up);
    if (channel.clip() == wind_down) return EffectName(SoundEffects::Wind_Down);
    // Anything that is not one of the two wind clips is reported as Magma, which fits because only
    // the wind and magma channels are passed in.
    return EffectName(SoundEffects::Magma);
}

void AudioManager::PauseChannel(AudioSource* channel, const std::string& effect, const char* channelName) {
    // The channel is used unchecked; both callers test it for null first.
    channel->Pause();
    Trace(effect, channelName, "pause");
}

void AudioManager::Trace(const std::string& effect, const char* channel, const char* action) {
    engine().Emit(TraceEvent("sound").Add("effect", effect).Add("channel", channel).Add("action", action));
}

}  // namespace vantrell
