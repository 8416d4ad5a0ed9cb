/*
 * Plays audio sources through the browser's Web Audio. The C++ side keeps a slot with an id,
 * volume, pitch and loop flag for a source and an id for a clip, and passes these numbers to
 * JavaScript functions that work on one shared object, Module.vantrellAudio. A clip's samples are
 * copied to the page before the first play that needs them. Voices may be told to play before any
 * audio context exists: they keep their state, and the page's call to start makes the context and
 * sounds them.
 */
#include "backends/web/WebAudioBackend.h"

#include <emscripten.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace vantrell {

namespace {

EM_JS(void, vantrell_audio_init, (), {
    if (Module.vantrellAudio) return;
    var a = {ctx: null, clips: {}, voices: {}, suspended: false};
    a.buffer = function(id) {
        var c = a.clips[id];
        if (!c || !a.ctx) return null;
        if (!c.buffer) {
            // Samples are interleaved, so 6 samples in 2 channels make 3 frames, and frame 1 of
            // channel 1 is sample 3. At least one frame is asked for, as createBuffer refuses a
            // length of zero.
            var frames = Math.max(1, Math.floor(c.samples.length / c.channels));
            c.buffer = a.ctx.createBuffer(c.channels, frames, c.frequency);
            for (var ch = 0; ch < c.channels; ++ch) {
                var data = c.buffer.getChannelData(ch);
                for (var i = 0; i < frames; ++i) data[i] = c.samples[i * c.channels + ch];
            }
        }
        return c.buffer;
    };
    a.silence = function(v) {
        if (!v.node) return;
        // Turns the context time since the start into clip time: 2 seconds at rate 1.5 move the
        // offset on by 3. The next sound call resumes from there.
        v.offset += (a.ctx.currentTime - v.startedAt) * v.rate;
        v.node.onended = null;
        try { v.node.stop(); } catch (e) {}
        v.node.disconnect();
        v.node = null;
    };
    a.sound = function(v) {
        if (!a.ctx || a.suspended || v.node || !v.playing || v.paused) return;
        var b = a.buffer(v.clip);
        if (!b) return;
        var offset = v.offset;
        // The offset is not wrapped while a loop runs, so it can pass the end: 7.5 in a 3 second
        // clip resumes at 1.5. Without looping, such a voice has simply ended.
        if (offset >= b.duration) {
            if (!v.loop) { v.playing = false; return; }
            offset = offset % b.duration;
        }
        // A source node can be started only once, so each start or resume needs a new one; the
        // gain node stays with the voice.
        var node = a.ctx.createBufferSource();
        node.buffer = b;
        node.loop = v.loop;
        node.playbackRate.value = v.rate;
        if (!v.gain) { v.gain = a.ctx.createGain(); v.gain.connect(a.ctx.destination); }
        v.gain.gain.value = v.volume;
        node.connect(v.gain);
        // The check keeps a late event from an older node from ending the voice that has since
        // been started again.
        node.onended = function() { if (v.node === node) { v.node = null; v.playing = false; } };
        node.start(0, offset);
        v.node = node;
        v.offset = offset;
        v.startedAt = a.ctx.currentTime;
    };
    // Called by the page on the first touch, click or key: browsers allow sound from then on.
    a.start = function() {
        if (!a.ctx) {
            var Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            a.ctx = new Context();
        }
        // A touch during a suspension must not bring the sound back. Repeated calls are harmless,
        // since sound skips a voice that already has a node.
        if (!a.suspended) a.ctx.resume();
        for (var id in a.voices) a.sound(a.voices[id]);
    };
    a.state = function() { return a.ctx ? a.ctx.state : "waiting for a touch"; };
    Module.vantrellAudio = a;
});

// The shift turns a byte address into a float index (4096 becomes 1024). The slice is a copy, so
// the page does not depend on the clip's memory afterwards.
EM_JS(void, vantrell_audio_clip, (int id, const float* samples, int count, int frequency, int channels), {
    Module.vantrellAudio.clips[id] = {samples: HEAPF32.slice(samples >> 2, (samples >> 2) + count),
                                      frequency: frequency, channels: Math.max(1, channels), buffer: null};
});

EM_JS(void, vantrell_audio_forget_clip, (int id), { delete Module.vantrellAudio.clips[id]; });

// Restarts the voice if it is already sounding. The rate is the pitch without its sign and at
// least 0.05, so -2 plays forwards at 2.
EM_JS(void, vantrell_audio_play, (int id, int clip, double from, float volume, float pitch, int loop), {
    var a = Module.vantrellAudio;
    var v = a.voices[id] || (a.voices[id] = {gain: null, node: null});
    if (a.ctx) a.silence(v);
    v.clip = clip;
    v.offset = Math.max(0, from);
    v.volume = volume;
    v.rate = Math.max(0.05, Math.abs(pitch));
    v.loop = !!loop;
    v.playing = true;
    v.paused = false;
    a.sound(v);
});

EM_JS(void, vantrell_audio_pause, (int id, int paused), {
    var a = Module.vantrellAudio, v = a.voices[id];
    if (!v || !v.playing) return;
    v.paused = !!paused;
    if (v.paused) { if (a.ctx) a.silence(v); } else a.sound(v);
});

EM_JS(void, vantrell_audio_stop, (int id, int forget), {
    var a = Module.vantrellAudio, v = a.voices[id];
    if (!v) return;
    if (a.ctx) a.silence(v);
    v.playing = false;
    if (forget) {
        if (v.gain) v.gain.disconnect();
        delete a.voices[id];
    }
});

// Before the first play there is no voice and nothing happens here; the slot keeps the values and
// Play passes them on.
EM_JS(void, vantrell_audio_set, (int id, float volume, float pitch, int loop), {
    var a = Module.vantrellAudio, v = a.voices[id];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
    var rate = Math.max(0.05, Math.abs(pitch));
    if (v.node && a.ctx) {
        // The place in the clip is counted at the old rate up to now.
        v.offset += (a.ctx.currentTime - v.startedAt) * v.rate;
        // Counting starts afresh, or the time already added would be added again: 2 seconds at
        // rate 1, then 1 at rate 2, give 4.
        v.startedAt = a.ctx.currentTime;
        v.node.playbackRate.value = rate;
        v.node.loop = !!loop;
    }
    v.rate = rate;
    v.loop = !!loop;
});

EM_JS(void, vantrell_audio_suspend, (int suspend), {
    var a = Module.vantrellAudio;
    a.suspended = !!suspend;
    if (!a.ctx) return;
    if (a.suspended) a.ctx.suspend(); else a.ctx.resume();
});

}  // namespace

WebAudioBackend::WebAudioBackend() { vantrell_audio_init(); }

WebAudioBackend::~WebAudioBackend() {
    for (auto& [source, slot] : slots_) vantrell_audio_stop(slot.id, 1);
    for (auto& [clip, entry] : clips_) vantrell_audio_forget_clip(entry.second);
}

WebAudioBackend::Slot& WebAudioBackend::SlotOf(const AudioSource& source) {
    Slot& slot = slots_[&source];
    if (slot.id == 0) slot.id = nextId_++;
    return slot;
}

int WebAudioBackend::ClipId(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || !clip->hasSamples()) return 0;
    auto it = clips_.find(clip.get());
    // The address alone does not prove it is the same clip, so the weak pointer must still lead to
    // it.
    if (it != clips_.end() && it->second.first.lock() == clip) return it->second.second;
    // A new clip, or a dead one's address taken again.
    if (it != clips_.end()) vantrell_audio_forget_clip(it->second.second);
    // Clips that died are let go on the page as well.
    for (auto c = clips_.begin(); c != clips_.end();) {
        if (c->second.first.expired()) {
            vantrell_audio_forget_clip(c->second.second);
            c = clips_.erase(c);
        } else {
            ++c;
        }
    }
    int id = nextId_++;
    const std::vector<float>& samples = clip->samples();
    vantrell_audio_clip(id, samples.data(), int(samples.size()), clip->frequency(), clip->channels());
    clips_[clip.get()] = {clip, id};
    return id;
}

void WebAudioBackend::Play(const AudioSource& source, double fromSeconds) {
    Slot& slot = SlotOf(source);
    int clip = ClipId(source.clip());
    // The source has nothing to play, so whatever its voice was playing must end too.
    if (clip == 0) {
        vantrell_audio_stop(slot.id, 0);
        return;
    }
    vantrell_audio_play(slot.id, clip, fromSeconds, slot.volume, slot.pitch, slot.loop ? 1 : 0);
}

void WebAudioBackend::Pause(const AudioSource& source) { vantrell_audio_pause(SlotOf(source).id, 1); }
void WebAudioBackend::Resume(const AudioSource& source) { vantrell_audio_pause(SlotOf(source).id, 0); }

void WebAudioBackend::Stop(const AudioSource& source) {
    // Looks the source up without SlotOf, so stopping one that was never used makes no slot.
    auto it = slots_.find(&source);
    if (it == slots_.end()) return;
    vantrell_audio_stop(it->second.id, 0);
}

void WebAudioBackend::SetVolume(const AudioSource& source, float volume) {
    Slot& slot = SlotOf(source);
    slot.volume = volume;
    vantrell_audio_set(slot.id, slot.volume, slot.pitch, slot.loop ? 1 : 0);
}

void WebAudioBackend::SetPitch(const AudioSource& source, float pitch) {
    Slot& slot = SlotOf(source);
    slot.pitch = pitch;
    vantrell_audio_set(slot.id, slot.volume, slot.pitch, slot.loop ? 1 : 0);
}

void WebAudioBackend::SetLoop(const AudioSource& source, bool loop) {
    Slot& slot = SlotOf(source);
    slot.loop = loop;
    vantrell_audio_set(slot.id, slot.volume, slot.pitch, slot.loop ? 1 : 0);
}

void WebAudioBackend::PauseAll() { vantrell_audio_suspend(1); }
void WebAudioBackend::ResumeAll() { vantrell_audio_suspend(0); }

}  // namespace vantrell
