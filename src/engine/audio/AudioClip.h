#pragma once
// A sound: a name and a length in seconds, with optional samples (generated in code or loaded)
// for a backend that can play them. Shared between sources through a shared_ptr.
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

    std::string name;

    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    bool hasSamples() const { return !samples_.empty(); }
    const std::vector<float>& samples() const { return samples_; }

private:
    float length_;
    int frequency_ = 44100;
    int channels_ = 1;
    std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace vantrell
