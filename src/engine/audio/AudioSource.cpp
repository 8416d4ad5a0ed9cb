/*
 * Keeps one source's settings and playback position, and sends the audio system a request when
 * they change. Being registered there, which OnEnable and OnDisable control, is what allows a
 * request to go out. The flags playing_ and paused_ together give three states: stopped, playing
 * and paused. Advance moves the position and ends a one-shot.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

namespace {
using Action = AudioRequest::Action;
// Tolerance for "the clip has run its full length" against summed frame times.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

void AudioSource::OnEnable() {
    // Registration comes first, because Play refuses a source the system does not contain.
    engine().audio().Add(this);
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // Stop must come before Remove, or its request would no longer be sent.
    Stop();
    engine().audio().Remove(this);
}

bool AudioSource::CanReachBackend() const { return engine().audio().Contains(this); }

double AudioSource::ClipLength() const { return clip_ ? double(clip_->length()) : 0.0; }

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    // Stopping before the swap makes the request carry the old clip's name.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume = Clamp01(volume);
    if (volume == volume_) return;
    volume_ = volume;
    if (CanReachBackend()) engine().audio().Send(Action::Volume, *this);
}

void AudioSource::SetPitch(float pitch) {
    pitch = Clamp(pitch, -3.0f, 3.0f);
    if (pitch == pitch_) return;
    pitch_ = pitch;
    if (CanReachBackend()) engine().audio().Send(Action::Pitch, *this);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (CanReachBackend()) engine().audio().Send(Action::Loop, *this);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    // Sent as a volume change, since muting reaches the backend as a heard volume of 0.
    if (CanReachBackend()) engine().audio().Send(Action::Volume, *this);
}

void AudioSource::Play() {
    if (!CanReachBackend()) {
        Log::Warningf("AudioSource on \"{}\" cannot play while it is disabled or its object inactive", name());
        return;
    }
    if (!clip_) return;
    if (isPaused()) {
        UnPause();
        return;
    }
    // Only a restart rewinds; a stopped source keeps the position given by SetTime.
    if (playing_) time_ = 0;
    playing_ = true;
    paused_ = false;
    engine().audio().Send(Action::Play, *this);
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    engine().audio().Send(Action::Pause, *this);
}

void AudioSource::UnPause() {
    if (!isPaused()) return;
    paused_ = false;
    engine().audio().Send(Action::UnPause, *this);
}

void AudioSource::Stop() {
    bool wasOn = playing_;
    playing_ = paused_ = false;
    time_ = 0;
    if (wasOn && CanReachBackend()) engine().audio().Send(Action::Stop, *this);
}

void AudioSource::SetTime(float seconds) {
    time_ = std::clamp(double(seconds), 0.0, ClipLength());
    // The backend restarts the clip at the new place.
    if (playing_ && CanReachBackend()) engine().audio().Send(Action::Play, *this);
}

void AudioSource::Advance(double dt) {
    if (!isPlaying()) return;
    double length = ClipLength();
    time_ += dt * double(pitch_);
    if (loop_) {
        // Wraps in both directions. With a 2 second clip, 2.1 becomes 0.1, and -0.1 becomes 1.9
        // because floor gives -1.
        time_ = length > 0 ? time_ - std::floor(time_ / length) * length : 0.0;
        return;
    }
    if (time_ + kEndEpsilon >= length || time_ < 0) {
        playing_ = false;
        // The End request carries the clamped final position; the reset to 0 follows it so that
        // the next Play starts at the beginning.
        time_ = std::clamp(time_, 0.0, length);
        engine().audio().Send(Action::End, *this);
        time_ = 0;
    }
}

}  // namespace vantrell
