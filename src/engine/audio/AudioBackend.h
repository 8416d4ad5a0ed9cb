#pragma once
// What makes a source heard: the audio system tells the backend what each source is asked to do.
// The audio system keeps the authoritative playback state in game time (whether a source plays,
// where it is in its clip, when a one-shot ends), so a run sounds the same to the game with a
// sound card or without one; a device backend only follows.
namespace vantrell {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the source's clip at `fromSeconds`, replacing whatever that source was playing.
    virtual void Play(const AudioSource& source, double fromSeconds) = 0;
    virtual void Pause(const AudioSource& source) = 0;
    virtual void Resume(const AudioSource& source) = 0;
    // Also sent when a one-shot has reached its end in game time.
    virtual void Stop(const AudioSource& source) = 0;
    // The volume to be heard: the source's volume, 0 when muted, times the listener volume.
    virtual void SetVolume(const AudioSource& source, float volume) = 0;
    virtual void SetPitch(const AudioSource& source, float pitch) = 0;
    virtual void SetLoop(const AudioSource& source, bool loop) = 0;
    // Whether it plays clips' samples (a sound device), so clips made in code are worth making.
    virtual bool playsSamples() const { return false; }
};

// For headless runs and tests: nothing is heard; playback still advances with game time.
class NullAudioBackend final : public AudioBackend {
public:
    void Play(const AudioSource&, double) override {}
    void Pause(const AudioSource&) override {}
    void Resume(const AudioSource&) override {}
    void Stop(const AudioSource&) override {}
    void SetVolume(const AudioSource&, float) override {}
    void SetPitch(const AudioSource&, float) override {}
    void SetLoop(const AudioSource&, bool) override {}
};

}  // namespace vantrell
