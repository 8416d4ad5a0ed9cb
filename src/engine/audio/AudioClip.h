#pragma once
// A sound: a name and a length in seconds, with optional samples (generated in code or loaded)
// for a backend that can play them. Shared between sources through a shared_ptr. Samples made
// in code may be made when first asked for: a run with no sound device never asks.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrell {

class AudioClip {
public:
    AudioClip(std::string name, float lengthSeconds);
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    // Interleaved samples from -1 to 1; the length follows from their count.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels = 1);
    // Mono samples, `count` of them, made by `make` the first time samples() is called. Should
    // `make` return another count, an error line says so and the samples are cut or padded with
    // silence to `count`: the length the clip has had since it was made does not change.
    static std::shared_ptr<AudioClip> FromMaker(std::string name, std::size_t count, int frequency,
                                                std::function<std::vector<float>()> make);

    std::string name;

    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    bool hasSamples() const { return !samples_.empty() || maker_; }
    const std::vector<float>& samples() const;

private:
    float length_;
    int frequency_ = 44100;
    int channels_ = 1;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> maker_;  // until the samples are made
    std::size_t makerCount_ = 0;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace vantrell
