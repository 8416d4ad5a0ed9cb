#pragma once
// The live audio sources and listeners, the backend that makes them heard, and the playback
// clock: every frame, after the tweens, each playing source moves on by the frame's game time.
// Every request a source makes of the backend is also raised on `requested`, which the trace
// and tests watch.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioRequest.h"
#include "engine/core/Event.h"
#include "engine/core/LiveList.h"

namespace vantrell {

class Engine;
class AudioSource;
class AudioListener;

class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void Advance(float dt);

    // The null backend unless another is set; a new backend picks up the sources already playing.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    Event<const AudioRequest&> requested;

    // Scales every source, 0 to 1.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    // The first live listener, or none.
    AudioListener* listener() const;
    const std::vector<AudioSource*>& sources() const;
    // What the backend is told to play `source` at: its volume, 0 when muted, times the listener's.
    float HeardVolume(const AudioSource& source) const;

    // Membership and requests, used by the sources and listeners.
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    bool Contains(const AudioSource* s) const;
    void Add(AudioListener* l);
    void Remove(AudioListener* l);
    void Send(AudioRequest::Action action, const AudioSource& source);

private:
    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    LiveList<AudioSource> sources_;
    LiveList<AudioListener> listeners_;
    float listenerVolume_ = 1.0f;
};

}  // namespace vantrell
