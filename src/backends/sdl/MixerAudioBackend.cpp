/*
 * Plays audio clips through SDL_mixer, giving each source a slot that holds its settings, its
 * mixer channel and the sound it plays. Play turns the clip into samples in the device's own
 * format, takes a channel that no slot holds and starts it there; converted sounds are cached by
 * clip and pitch. Pitch and loop are read when Play starts a sound, so they have to be set before
 * it. On the way out the mix goes through a limiter in the mixer's callback, which can also record
 * the result under a mutex.
 */
#include "backends/sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace vantrell {

// The chunk points into bytes and owns none of them, so bytes must not change size once the chunk
// is made. The destructor body frees the chunk before the bytes go.
struct MixerAudioBackend::Converted {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {
// Pitches that round to the same hundredth share a conversion: 1.004 and 1.0 both give 100. The
// sign stays, so -1 gives -100 and the reversed sound has its own entry.
int PitchKey(float pitch) { return int(std::lround(double(pitch) * 100)); }
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int frequency, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("Audio: no sound device ({}); playing silence", SDL_GetError());
        return nullptr;
    }
    // A driver that lists no output device has none to open; asking it anyway only makes the
    // sound library print its own errors.
    if (SDL_GetNumAudioDevices(0) == 0) {
        // Logged before the subsystem is quit, while the driver still has a name to give.
        Log::Warningf("Audio: no sound device ({} lists none); playing silence", SDL_GetCurrentAudioDriver());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // About 23 ms a buffer at any rate.
    int buffer = frequency > 32000 ? 1024 : 512;
    // Floating point: the channels' sum is kept whole for the limiter, whatever it comes to;
    // SDL converts to what the device takes.
    if (Mix_OpenAudio(frequency, AUDIO_F32SYS, std::clamp(channels, 1, 2), buffer) != 0) {
        Log::Warningf("Audio: no sound device ({}); playing silence", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    // The mixer may settle on another rate or channel count than was asked; Convert and Play work
    // from these values.
    Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    b->allocated_ = Mix_AllocateChannels(16);
    b->spareSlots_.reserve(kSpareSlots);
    // The limiter lets go over about a tenth of a second.
    b->limiterRelease_ = float(1.0 - std::exp(-1.0 / (0.1 * std::max(b->frequency_, 1))));
    // The callback keeps this raw pointer. Handing the unique_ptr on does not move the object, and
    // the destructor unhooks the callback.
    Mix_SetPostMix(&MixerAudioBackend::PostMix, b.get());
    return b;
}

void MixerAudioBackend::PostMix(void* self, Uint8* stream, int length) {
    auto* b = static_cast<MixerAudioBackend*>(self);
    // Only float samples may be read as floats; a mix in another format passes on unlimited and
    // unrecorded.
    if (b->format_ != AUDIO_F32SYS || length <= 0) return;
    b->Limit(reinterpret_cast<float*>(stream), std::size_t(length) / sizeof(float));
}

// Works frame by frame, with one gain for all channels of a frame so that the balance between left
// and right holds.
void MixerAudioBackend::Limit(float* samples, std::size_t count) {
    const std::size_t ch = std::size_t(std::max(channels_, 1));
    for (std::size_t at = 0; at + ch <= count; at += ch) {
        float peak = 0;
        for (std::size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(samples[at + c]));
        // Measured as it will be after the master gain. A peak of twice kCeiling gives an allowed
        // gain of 0.5.
        peak *= kMasterGain;
        // Down at once to what keeps this frame under the ceiling, back up slowly: the gain
        // never exceeds what the frame allows, so no sample gets through above it.
        float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
        if (!(allowed >= 0)) allowed = 0;  // a NaN in the mix is heard as silence
        // At 44100 Hz limiterRelease_ is about 0.000227 a frame, which closes some 63% of the gap
        // in 4410 frames, a tenth of a second.
        if (allowed < limiterGain_) limiterGain_ = allowed;
        else limiterGain_ += (allowed - limiterGain_) * limiterRelease_;
        limiterGain_ = std::min(limiterGain_, allowed);
        const float gain = kMasterGain * limiterGain_;
        for (std::size_t c = 0; c < ch; ++c) {
            float v = samples[at + c] * gain;
            // std::max passes over a NaN in the peak, so it is caught here. An infinite sample
            // brings the gain to 0, and infinity times 0 is a NaN too, written as 0.
            samples[at + c] = std::isfinite(v) ? std::clamp(v, -kCeiling, kCeiling) : 0.0f;
        }
    }
    // Taken after the limiting, so a capture call never waits for that work. The recording holds
    // the samples as limited, channels interleaved.
    std::lock_guard lock(captureMutex_);
    if (capturing_) captured_.insert(captured_.end(), samples, samples + count);
}

void MixerAudioBackend::StartCapture() {
    std::lock_guard lock(captureMutex_);
    captured_.clear();
    capturing_ = true;
}

std::vector<float> MixerAudioBackend::StopCapture() {
    std::lock_guard lock(captureMutex_);
    capturing_ = false;
    return std::move(captured_);
}

MixerAudioBackend::~MixerAudioBackend() {
    // The callback goes first, since it uses this object. Channels are then halted before their
    // chunks are freed, and the chunks are freed before the mixer closes.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [s, slot] : slots_)
        if (slot.partial) Mix_FreeChunk(static_cast<Mix_Chunk*>(slot.partial));
    slots_.clear();
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<MixerAudioBackend::Converted> MixerAudioBackend::Convert(const std::shared_ptr<AudioClip>& clip,
                                                                         float pitch) {
    if (!clip || !clip->hasSamples() || clip->frequency() <= 0 || clip->channels() <= 0) return nullptr;
    // Entries of clips that are gone are dropped first: the key is an address, which a new clip
    // may be given again. A slot still playing such a sound keeps its own share of it.
    for (auto it = cache_.begin(); it != cache_.end();)
        it = it->second.first.expired() ? cache_.erase(it) : std::next(it);
    auto key = std::make_pair(clip.get(), PitchKey(pitch));
    if (auto it = cache_.find(key); it != cache_.end() && it->second.first.lock() == clip) return it->second.second;

    std::vector<float> samples = clip->samples();
    int ch = clip->channels();
    if (pitch < 0) {
        // Backwards: the frames in reverse order, each frame's channels kept.
        std::size_t frames = samples.size() / std::size_t(ch);
        // Swaps from both ends to the middle: of five frames, 0 trades with 4 and 1 with 3, while
        // 2 stays.
        for (std::size_t i = 0; i < frames / 2; ++i)
            for (int c = 0; c < ch; ++c)
                std::swap(samples[i * std::size_t(ch) + std::size_t(c)],
                          samples[(frames - 1 - i) * std::size_t(ch) + std::size_t(c)]);
    }
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    // Heard faster by claiming the samples were taken at a higher rate.
    float speed = std::clamp(std::fabs(pitch), 0.05f, 3.0f);
    // A 22050 Hz clip at pitch 2 is declared as 44100 Hz and so lasts half as long. Pitch 0 counts
    // as 0.05.
    int srcRate = std::max(1, int(std::lround(double(clip->frequency()) * speed)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, Uint8(ch), srcRate, format_, Uint8(channels_), frequency_) < 0) {
        Log::Warningf("Audio: cannot convert clip \"{}\": {}", clip->name, SDL_GetError());
        return nullptr;
    }
    auto out = std::make_shared<Converted>();
    int len = int(samples.size() * sizeof(float));
    // SDL converts in place, so the buffer needs room for the largest step between, len_mult times
    // the input.
    out->bytes.resize(std::size_t(len) * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(out->bytes.data(), samples.data(), std::size_t(len));
    cvt.buf = out->bytes.data();
    cvt.len = len;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warningf("Audio: cannot convert clip \"{}\": {}", clip->name, SDL_GetError());
        return nullptr;
    }
    // len_cvt is set only by a conversion; without one the input length stands. Cut to size before
    // the chunk takes the pointer and length.
    out->bytes.resize(std::size_t(cvt.needed ? cvt.len_cvt : len));
    out->chunk = Mix_QuickLoad_RAW(out->bytes.data(), Uint32(out->bytes.size()));
    if (!out->chunk) return nullptr;
    cache_[key] = {clip, out};
    return out;
}

// A channel counts as taken while a slot names it, even after its sound has ended, so two slots
// never share one.
int MixerAudioBackend::FreeChannel() {
    std::vector<bool>& used = channelUsed_;
    used.assign(std::size_t(allocated_), false);
    for (auto& [s, slot] : slots_)
        if (slot.channel >= 0 && slot.channel < allocated_) used[std::size_t(slot.channel)] = true;
    for (int i = 0; i < allocated_; ++i)
        if (!used[std::size_t(i)]) return i;
    // All are taken: growing from 16 to 32 makes 16 the first free one. If the mixer gives no
    // more, the answer is -1.
    int at = allocated_;
    allocated_ = Mix_AllocateChannels(allocated_ * 2);
    return at < allocated_ ? at : -1;
}

// The channel stops before the samples it reads are let go. Volume, pitch and loop stay in the
// slot.
void MixerAudioBackend::Halt(Slot& slot) {
    if (slot.channel >= 0) Mix_HaltChannel(slot.channel);
    slot.channel = -1;
    slot.paused = false;
    slot.sound.reset();
    if (slot.partial) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(slot.partial));
        slot.partial = nullptr;
    }
}

MixerAudioBackend::Slot& MixerAudioBackend::SlotOf(const AudioSource& source) {
    if (auto it = slots_.find(&source); it != slots_.end()) return it->second;
    if (spareSlots_.empty()) return slots_[&source];
    auto node = std::move(spareSlots_.back());
    spareSlots_.pop_back();
    node.key() = &source;
    // Clears what the previous source left, its settings included.
    node.mapped() = Slot{};
    return slots_.insert(std::move(node)).position->second;
}

const MixerAudioBackend::Slot* MixerAudioBackend::Find(const AudioSource& source) const {
    auto it = slots_.find(&source);
    return it == slots_.end() ? nullptr : &it->second;
}

void MixerAudioBackend::Play(const AudioSource& source, double fromSeconds) {
    Slot& slot = SlotOf(source);
    Halt(slot);
    auto sound = Convert(source.clip(), slot.pitch);
    if (!sound) return;
    int channel = FreeChannel();
    if (channel < 0) return;
    // Where to start, in whole device frames.
    std::size_t frameBytes = std::size_t(channels_) * std::size_t(SDL_AUDIO_BITSIZE(format_) / 8);
    double speed = std::max(0.05, std::fabs(double(slot.pitch)));
    // Three seconds into a clip at pitch 1.5 on a 44100 Hz device is frame 88200.
    auto frames = std::size_t(std::max(0.0, fromSeconds) * frequency_ / speed);
    std::size_t offset = frames * frameBytes;
    Mix_Chunk* chunk = sound->chunk;
    if (offset >= sound->bytes.size()) {
        if (!slot.loop) return;  // already past the end of a one-shot
        offset = 0;
    }
    // A loop always comes back to the start of the clip, so a looping source resumed mid-clip
    // starts its loop from the top: the mixer can only repeat a whole chunk.
    if (offset > 0 && !slot.loop) {
        chunk = Mix_QuickLoad_RAW(sound->bytes.data() + offset, Uint32(sound->bytes.size() - offset));
        slot.partial = chunk;
    }
    // Set before playing, because a mixer channel keeps the volume of whatever it played last.
    Mix_Volume(channel, int(std::lround(Clamp01(slot.volume) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, slot.loop ? -1 : 0) < 0) {
        Halt(slot);
        return;
    }
    slot.channel = channel;
    // This share keeps the samples alive while the channel reads them, even if the cache drops its
    // own.
    slot.sound = std::move(sound);
    // slot.paused stays false, so ResumeAll will start this sound.
    if (allPaused_) Mix_Pause(channel);
}

void MixerAudioBackend::Pause(const AudioSource& source) {
    auto it = slots_.find(&source);
    if (it == slots_.end() || it->second.channel < 0) return;
    it->second.paused = true;
    Mix_Pause(it->second.channel);
}

void MixerAudioBackend::Resume(const AudioSource& source) {
    auto it = slots_.find(&source);
    if (it == slots_.end() || it->second.channel < 0) return;
    // During PauseAll only the flag changes, and ResumeAll then sets the channel going.
    it->second.paused = false;
    if (!allPaused_) Mix_Resume(it->second.channel);
}

void MixerAudioBackend::Stop(const AudioSource& source) {
    auto it = slots_.find(&source);
    if (it == slots_.end()) return;
    // Must come before the slot is set aside: FreeChannel and the destructor look only through
    // slots_, so a spare may hold no channel or chunk.
    Halt(it->second);
    // A stopped source may be gone soon; its settings come again with its next Play. Sound
    // effects come and go all through a run, so the slot's room is kept for the next one.
    if (spareSlots_.size() < kSpareSlots)
        spareSlots_.push_back(slots_.extract(it));
    else
        slots_.erase(it);
}

void MixerAudioBackend::SetVolume(const AudioSource& source, float volume) {
    Slot& slot = SlotOf(source);
    slot.volume = Clamp01(volume);
    // Volume 0.5 becomes 64 of the mixer's 128.
    if (slot.channel >= 0) Mix_Volume(slot.channel, int(std::lround(slot.volume * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::SetPitch(const AudioSource& source, float pitch) { SlotOf(source).pitch = pitch; }

void MixerAudioBackend::SetLoop(const AudioSource& source, bool loop) { SlotOf(source).loop = loop; }

void MixerAudioBackend::PauseAll() {
    if (allPaused_) return;
    allPaused_ = true;
    for (auto& [s, slot] : slots_)
        if (slot.channel >= 0) Mix_Pause(slot.channel);
}

void MixerAudioBackend::ResumeAll() {
    if (!allPaused_) return;
    allPaused_ = false;
    for (auto& [s, slot] : slots_)
        if (slot.channel >= 0 && !slot.paused) Mix_Resume(slot.channel);
}

bool MixerAudioBackend::IsSounding(const AudioSource& source) const {
    const Slot* s = Find(source);
    // Mix_Playing is also true of a paused channel, hence the second test; for a sound that has
    // ended it is false though the slot still names the channel.
    return s && s->channel >= 0 && Mix_Playing(s->channel) && !Mix_Paused(s->channel);
}

bool MixerAudioBackend::IsPaused(const AudioSource& source) const {
    const Slot* s = Find(source);
    return s && s->channel >= 0 && Mix_Playing(s->channel) && Mix_Paused(s->channel);
}

int MixerAudioBackend::ChannelVolume(const AudioSource& source) const {
    const Slot* s = Find(source);
    // A volume of -1 asks the mixer without changing anything.
    return s && s->channel >= 0 ? Mix_Volume(s->channel, -1) : 0;
}

int MixerAudioBackend::channelsInUse() const {
    int n = 0;
    // Paused sounds count, ended ones do not.
    for (auto& [s, slot] : slots_) n += slot.channel >= 0 && Mix_Playing(slot.channel) ? 1 : 0;
    return n;
}

std::string MixerAudioBackend::driver() const {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

}  // namespace vantrell
