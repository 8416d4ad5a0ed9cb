#pragma once
// Makes sources heard through the default output device with SDL_mixer. Each source that plays
// gets a mixer channel of its own; a clip's samples are converted to the device's format once
// (and once per pitch, which is heard by resampling) and kept while the clip lives. The game's
// clock stays the authority: a one-shot is stopped here when the audio system says it ended.
//
// When the window loses focus the app pauses the whole device with PauseAll; ResumeAll brings
// back exactly the sources that were playing, not the ones the game had paused meanwhile.
//
// The channels are mixed in floating point, where their sum may run past full scale, and the
// sum goes through one gain stage and a peak limiter before the device hears it: whatever plays
// at once, no sample reaches full scale, and a crowd of sounds is turned down smoothly rather
// than clipped.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace vantrell {

class AudioClip;

class MixerAudioBackend final : public AudioBackend {
public:
    // The mix's gain before the limiter, and the most the limiter lets through (-1 dBFS).
    static constexpr float kMasterGain = 0.8f;
    static constexpr float kCeiling = 0.891f;

    // The default device, or none, with one warning line, when there is no device to open. The
    // device may give another rate or channel count than asked; clips are converted to what it
    // gives.
    static std::unique_ptr<MixerAudioBackend> Open(int frequency = 44100, int channels = 2);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void Play(const AudioSource& source, double fromSeconds) override;
    void Pause(const AudioSource& source) override;
    void Resume(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;
    void SetPitch(const AudioSource& source, float pitch) override;
    void SetLoop(const AudioSource& source, bool loop) override;
    bool playsSamples() const override { return true; }

    // The whole device, for focus loss and minimising.
    void PauseAll();
    void ResumeAll();
    bool allPaused() const { return allPaused_; }

    // What the device is doing for a source: sounding (not paused), paused, and at what
    // channel volume (0 to 128).
    bool IsSounding(const AudioSource& source) const;
    bool IsPaused(const AudioSource& source) const;
    int ChannelVolume(const AudioSource& source) const;
    int channelsInUse() const;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy"...).
    std::string driver() const;
    int outputFrequency() const { return frequency_; }
    int outputChannels() const { return channels_; }

    // What the device is handed, after the limiter, from now until StopCapture: interleaved
    // samples from -1 to 1. For measuring the mix.
    void StartCapture();
    std::vector<float> StopCapture();

private:
    struct Converted;
    struct Slot {
        int channel = -1;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        std::shared_ptr<Converted> sound;  // kept while its channel may still read it
        void* partial = nullptr;           // Mix_Chunk over the tail when starting mid-clip
    };
    MixerAudioBackend() = default;
    // Runs on the audio thread, over each buffer the mixer has made.
    static void PostMix(void* self, unsigned char* stream, int length);
    void Limit(float* samples, std::size_t count);
    std::shared_ptr<Converted> Convert(const std::shared_ptr<AudioClip>& clip, float pitch);
    int FreeChannel();
    void Halt(Slot& slot);
    // The source's slot, made when it has none (in kept room when there is some).
    Slot& SlotOf(const AudioSource& source);
    const Slot* Find(const AudioSource& source) const;

    int frequency_ = 44100;
    int channels_ = 2;
    unsigned short format_ = 0;
    int allocated_ = 0;
    bool allPaused_ = false;
    std::map<const AudioSource*, Slot> slots_;
    // Room of stopped sources' slots, taken again by the next new source.
    static constexpr std::size_t kSpareSlots = 64;
    std::vector<std::map<const AudioSource*, Slot>::node_type> spareSlots_;
    std::vector<bool> channelUsed_;  // FreeChannel's scratch
    std::map<std::pair<const AudioClip*, int>, std::pair<std::weak_ptr<AudioClip>, std::shared_ptr<Converted>>> cache_;

    // The limiter's gain, touched only on the audio thread.
    float limiterGain_ = 1;
    float limiterRelease_ = 0;
    std::mutex captureMutex_;
    bool capturing_ = false;
    std::vector<float> captured_;
};

}  // namespace vantrell
