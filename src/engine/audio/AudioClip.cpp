/*
 * Builds clips whose length is fixed at creation, with samples that are absent, given at once or
 * made on first request. FromSamples and FromMaker both go through Create and then fill in the
 * private fields. Bad arguments give a clip of length 0 and an error line instead of a null
 * pointer.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace vantrell {

AudioClip::AudioClip(std::string name_, float lengthSeconds) : name(std::move(name_)), length_(lengthSeconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is caught along
    // with negative lengths.
    if (!(length_ >= 0) || !std::isfinite(length_)) {
        Log::Errorf("AudioClip \"{}\": length {} is not a length; 0 is used", name, lengthSeconds);
        length_ = 0;
    }
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels) {
    if (frequency <= 0 || channels <= 0) {
        Log::Errorf("AudioClip \"{}\": {} Hz with {} channels cannot be played; no samples kept", name, frequency,
                    channels);
        return Create(std::move(name), 0);
    }
    // A frame is one sample per channel, and an incomplete last frame is dropped: 7 samples in 2
    // channels make 3 frames, and 6 samples are kept.
    std::size_t frames = samples.size() / std::size_t(channels);
    auto clip = Create(std::move(name), float(double(frames) / double(frequency)));
    samples.resize(frames * std::size_t(channels));
    clip->samples_ = std::move(samples);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromMaker(std::string name, std::size_t count, int frequency,
                                                std::function<std::vector<float>()> make) {
    if (frequency <= 0 || count == 0 || !make) {
        Log::Errorf("AudioClip \"{}\": {} samples at {} Hz cannot be played; no samples kept", name, count, frequency);
        return Create(std::move(name), 0);
    }
    // The length comes from the promised count, so it is known before `make` runs: 22050 samples
    // at 44100 Hz last 0.5 seconds.
    auto clip = Create(std::move(name), float(double(count) / double(frequency)));
    clip->frequency_ = frequency;
    clip->maker_ = std::move(make);
    clip->makerCount_ = count;
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    if (maker_) {
        // The exchange empties maker_ before the call, so the maker runs at most once and later
        // calls return the stored samples.
        std::vector<float> made = std::exchange(maker_, nullptr)();
        if (made.size() != makerCount_) {
            Log::Errorf("AudioClip \"{}\": {} samples were made where {} were promised; the clip keeps its length",
                        name, made.size(), makerCount_);
            made.resize(makerCount_);
        }
        samples_ = std::move(made);
    }
    return samples_;
}

}  // namespace vantrell
