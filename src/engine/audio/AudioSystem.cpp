/*
 * Connects the sources to the sound backend and to whoever subscribes to `requested`. A source
 * changes its own state first and then calls Send, which reads that state, drives the backend and
 * afterwards reports the request. Advance is the per-frame step that moves the registered sources
 * on in game time. The backend starts as the silent one and can be replaced while sounds are
 * playing.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

const std::vector<AudioSource*>& AudioSystem::sources() const { return sources_.items(); }
void AudioSystem::Add(AudioSource* s) { sources_.Add(s); }
void AudioSystem::Remove(AudioSource* s) { sources_.Remove(s); }
bool AudioSystem::Contains(const AudioSource* s) const { return sources_.Contains(s); }
void AudioSystem::Add(AudioListener* l) { listeners_.Add(l); }
void AudioSystem::Remove(AudioListener* l) { listeners_.Remove(l); }

const char* AudioActionName(AudioRequest::Action action) {
    switch (action) {
        case AudioRequest::Action::Play: return "play";
        case AudioRequest::Action::Pause: return "pause";
        case AudioRequest::Action::UnPause: return "unpause";
        case AudioRequest::Action::Stop: return "stop";
        case AudioRequest::Action::End: return "end";
        case AudioRequest::Action::Volume: return "volume";
        case AudioRequest::Action::Pitch: return "pitch";
        case AudioRequest::Action::Loop: return "loop";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::Advance(float dt) {
    (void)engine_;
    // A source that reaches its end calls Send from inside this loop, so subscribers may run
    // during it.
    sources_.ForEach([dt](AudioSource* s) { s->Advance(double(dt)); });
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // A null argument selects the silent backend, so backend_ can be used without a null check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    for (AudioSource* s : sources_.items()) {
        // The new backend knows nothing of sounds already under way, so each is started again at
        // its current position. Stopped sources are left out; Send passes their settings when they
        // next play.
        if (!s->isPlaying() && !s->isPaused()) continue;
        backend_->SetVolume(*s, HeardVolume(*s));
        backend_->SetPitch(*s, s->pitch());
        backend_->SetLoop(*s, s->loop());
        backend_->Play(*s, double(s->time()));
        // A paused source is played first and then paused, so the new backend has a clip and a
        // position to resume from.
        if (s->isPaused()) backend_->Pause(*s);
    }
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = Clamp01(volume);
    // The heard volume of each registered source depends on this factor, so all are sent again,
    // playing or not. This goes straight to the backend, and subscribers get no request for it.
    for (AudioSource* s : sources_.items()) backend_->SetVolume(*s, HeardVolume(*s));
}

AudioListener* AudioSystem::listener() const {
    return listeners_.items().empty() ? nullptr : listeners_.items().front();
}

float AudioSystem::HeardVolume(const AudioSource& source) const {
    // A source at 0.5 under a listener volume of 0.5 is heard at 0.25.
    return source.mute() ? 0.0f : source.volume() * listenerVolume_;
}

void AudioSystem::Send(AudioRequest::Action action, const AudioSource& source) {
    using Action = AudioRequest::Action;
    switch (action) {
        case Action::Play:
            // Settings go ahead of Play so that the clip starts with the right volume, pitch and
            // loop; changes made while a source was disabled were not sent.
            backend_->SetVolume(source, HeardVolume(source));
            backend_->SetPitch(source, source.pitch());
            backend_->SetLoop(source, source.loop());
            backend_->Play(source, double(source.time()));
            break;
        case Action::Pause: backend_->Pause(source); break;
        case Action::UnPause: backend_->Resume(source); break;
        case Action::Stop:
        // The backend gets the same call for both, while subscribers can still tell a Stop from an
        // End by the action.
        case Action::End: backend_->Stop(source); break;
        case Action::Volume: backend_->SetVolume(source, HeardVolume(source)); break;
        case Action::Pitch: backend_->SetPitch(source, source.pitch()); break;
        case Action::Loop: backend_->SetLoop(source, source.loop()); break;
    }
    // Without subscribers the record, with its copied names, is not built.
    if (!requested.HasSubscribers()) return;
    AudioRequest r{action,
                   &source,
                   source.gameObject()->name,
                   source.clip() ? source.clip()->name : std::string(),
                   source.volume(),
                   source.pitch(),
                   source.loop(),
                   source.mute(),
                   double(source.time())};
    requested.Invoke(r);
}

}  // namespace vantrell
