#pragma once
// Plays a clip. Settings go through setters so the backend hears of every change; playback is
// kept in game time by the AudioSystem: a one-shot stops playing once its clip's length has
// passed (pitch scales how fast), a looping source plays on, a paused one keeps its place.
//
// Only a source enabled on an active object plays: asking another to play is refused with a
// warning, and deactivating a playing source stops it. With playOnAwake it starts when it goes
// live, if it has a clip.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace vantrell {

class AudioSource final : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    // A clone has the settings, not the playback.
    AudioSource(const AudioSource& o)
        : Behaviour<AudioSource>(o), playOnAwake(o.playOnAwake), clip_(o.clip_), volume_(o.volume_),
          pitch_(o.pitch_), loop_(o.loop_), mute_(o.mute_) {}

    bool playOnAwake = true;

    void OnEnable() override;
    void OnDisable() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Another clip stops what is playing.
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    // Kept within 0 to 1, as a channel cannot be driven louder than full.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Within -3 to 3; negative plays backwards.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    // From the start, or on from where a paused source was, or from a time set while stopped.
    // Restarts a source that is already playing. Nothing happens without a clip.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float time() const { return float(time_); }
    void SetTime(float seconds);

    // Moves playback on by `dt` seconds of game time; the AudioSystem calls it every frame.
    void Advance(double dt);

private:
    bool CanReachBackend() const;
    double ClipLength() const;

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
};

}  // namespace vantrell
