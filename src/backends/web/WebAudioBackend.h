#pragma once
// Makes sources heard through the browser's Web Audio. Browsers start sound only after the
// player has touched the page, so the page's script starts the audio context on the first touch
// (or click, or key); until then sources keep their state and the ones still playing start
// sounding then. A clip's samples are handed to the page once and kept while the clip lives.
// The game's clock stays the authority: a one-shot is stopped here when the audio system says
// it ended. PauseAll and ResumeAll follow the tab being hidden and shown.
#include <map>
#include <memory>
#include <utility>

#include "engine/audio/AudioBackend.h"

namespace vantrell {

class AudioClip;

class WebAudioBackend final : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;

    void Play(const AudioSource& source, double fromSeconds) override;
    void Pause(const AudioSource& source) override;
    void Resume(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void SetVolume(const AudioSource& source, float volume) override;
    void SetPitch(const AudioSource& source, float pitch) override;
    void SetLoop(const AudioSource& source, bool loop) override;
    bool playsSamples() const override { return true; }

    void PauseAll();
    void ResumeAll();

private:
    struct Slot {
        int id = 0;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
    };
    Slot& SlotOf(const AudioSource& source);
    int ClipId(const std::shared_ptr<AudioClip>& clip);

    int nextId_ = 1;
    std::map<const AudioSource*, Slot> slots_;
    std::map<const AudioClip*, std::pair<std::weak_ptr<AudioClip>, int>> clips_;
};

}  // namespace vantrell
