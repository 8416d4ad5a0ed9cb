#include "scenes/AudioClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "platform/AudioManager.h"

namespace vantrell {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = AudioClips::kFrequency;

enum class Wave { Sine, Triangle, Square };

double Oscillator(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
        case Wave::Square: return p < 0.5 ? 0.6 : -0.6;  // softened: a full square is harsh
    }
    return 0;
}

// The samples in `seconds` of sound.
std::size_t SampleCount(double seconds) { return std::size_t(seconds * kRate); }

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A small xorshift generator: the sounds come out the same on every machine and every launch.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    // -1 to 1.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// A mono sample buffer that notes are added into. With `wrap`, what runs past the end comes in
// again at the start, so a loop made of notes repeats without a seam.
class Track {
public:
    Track(double seconds, bool wrap) : samples_(SampleCount(seconds), 0.0f), wrap_(wrap) {}

    // A note from `start` for `length` seconds: the pitch glides from f0 to f1, the level rises in
    // `attack` seconds and falls off exponentially at `decay` per second.
    void Note(double start, double length, double f0, double f1, double level, Wave wave, double decay,
              double attack = 0.004) {
        const std::size_t n = samples_.size();
        const auto first = std::size_t(start * kRate);
        const auto count = std::size_t(length * kRate);
        // The decay and a steady sine are carried from sample to sample by one multiplication
        // each (a falling factor, a turning phasor) rather than an exp and a sin per sample: the
        // music alone is a million samples, made at start-up.
        const double fall = std::exp(-decay / kRate);
        const bool steadySine = wave == Wave::Sine && f0 == f1;
        const double turn = kTwoPi * f0 / kRate;
        const double turnCos = std::cos(turn), turnSin = std::sin(turn);
        double cosPhase = 1, sinPhase = 0;
        double decayed = 1;
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            double t = double(i) / kRate;
            double f = f0 + (f1 - f0) * (t / length);
            phase += f / kRate;
            double sample;
            if (steadySine) {
                const double c = cosPhase * turnCos - sinPhase * turnSin;
                sinPhase = sinPhase * turnCos + cosPhase * turnSin;
                cosPhase = c;
                sample = sinPhase;
            } else {
                sample = Oscillator(wave, phase);
            }
            double env = std::min(1.0, t / attack) * decayed;
            decayed *= fall;
            // A short release at the end of the note avoids a click.
            double tail = length - t;
            if (tail < 0.01) env *= tail / 0.01;
            std::size_t at = first + i;
            if (at >= n) {
                if (!wrap_) break;
                at %= n;
            }
            samples_[at] += float(level * env * sample);
        }
    }

    // Noise through a one-pole low-pass filter, for ticks and hisses.
    void Hiss(double start, double length, double level, double smoothing, double decay, Noise& noise) {
        const std::size_t n = samples_.size();
        const auto first = std::size_t(start * kRate);
        const auto count = std::size_t(length * kRate);
        const double fall = std::exp(-decay / kRate);
        double decayed = 1;
        double y = 0;
        for (std::size_t i = 0; i < count; ++i) {
            y += (noise.Next() - y) * smoothing;
            std::size_t at = first + i;
            if (at >= n) {
                if (!wrap_) break;
                at %= n;
            }
            samples_[at] += float(level * decayed * y);
            decayed *= fall;
        }
    }

    std::vector<float>& samples() { return samples_; }

private:
    std::vector<float> samples_;
    bool wrap_;
};

// Scales the buffer so its loudest sample reaches `peak`.
std::vector<float> Normalised(std::vector<float> s, float peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top > 0)
        for (float& v : s) v *= peak / top;
    return s;
}

// A seamless loop of `seconds` from a generator of one sample at a time: `fade` seconds more are
// made and blended into the start, so the last sample leads straight into the first.
template <typename Gen>
std::vector<float> SeamlessLoop(double seconds, double fade, Gen&& next) {
    const auto n = SampleCount(seconds);
    const auto f = SampleCount(fade);
    std::vector<float> raw(n + f);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = float(next(double(i) / kRate));
    std::vector<float> out(raw.begin(), raw.begin() + std::ptrdiff_t(n));
    for (std::size_t i = 0; i < f; ++i) {
        float w = float(i) / float(f);
        out[i] = raw[n + i] * (1 - w) + raw[i] * w;
    }
    return out;
}

// ---------------------------------------------------------------- effects

std::vector<float> ClickBtn(double seconds) {
    Track t(seconds, false);
    t.Note(0, 0.07, 1400, 1100, 0.8, Wave::Sine, 60);
    return t.samples();
}

std::vector<float> GetCoin(double seconds) {
    Track t(seconds, false);
    t.Note(0, 0.07, MidiHz(83), MidiHz(83), 0.5, Wave::Square, 12);
    t.Note(0.06, 0.16, MidiHz(88), MidiHz(88), 0.5, Wave::Square, 14);
    return t.samples();
}

std::vector<float> Gold2(double seconds) {
    // Inharmonic partials ring like a struck metal block.
    Track t(seconds, false);
    for (auto [f, lv] : {std::pair{720.0, 0.5}, {1130.0, 0.35}, {1710.0, 0.25}, {2380.0, 0.15}})
        t.Note(0, 0.3, f, f * 0.99, lv, Wave::Sine, 14);
    Noise noise(0x60d2u);
    t.Hiss(0, 0.03, 0.3, 0.6, 80, noise);
    return t.samples();
}

std::vector<float> Jump(double seconds) {
    Track t(seconds, false);
    t.Note(0, 0.2, 280, 620, 0.7, Wave::Triangle, 8);
    return t.samples();
}

std::vector<float> GetTool(double seconds) {
    Track t(seconds, false);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        t.Note(0.08 * i, 0.45 - 0.08 * i, MidiHz(notes[i]), MidiHz(notes[i]), 0.4, Wave::Triangle, 7);
    return t.samples();
}

std::vector<float> HeartRevive(double seconds) {
    Track t(seconds, false);
    for (int note : {60, 64, 67, 72}) t.Note(0, 0.6, MidiHz(note), MidiHz(note + 2), 0.3, Wave::Sine, 4, 0.05);
    t.Note(0.25, 0.35, MidiHz(84), MidiHz(84), 0.25, Wave::Triangle, 8);
    return t.samples();
}

std::vector<float> Death(double seconds) {
    Track t(seconds, false);
    t.Note(0, 0.95, 440, 90, 0.6, Wave::Square, 2.5);
    t.Note(0, 0.95, 445, 92, 0.3, Wave::Triangle, 2.5);
    Noise noise(0xdea7u);
    t.Hiss(0, 0.5, 0.35, 0.15, 6, noise);
    return t.samples();
}

// ---------------------------------------------------------------- loops

// Gusting wind: noise through a low-pass filter whose opening swells and falls. The rising wind
// is brighter and gusts faster than the falling one.
std::vector<float> Wind(bool up, double seconds) {
    Noise noise(up ? 0x57a1u : 0x57a2u);
    double y1 = 0, y2 = 0;
    const double base = up ? 0.05 : 0.025;
    const double swing = up ? 0.04 : 0.02;
    const double gust = up ? 0.75 : 0.5;  // gusts per second
    return Normalised(SeamlessLoop(seconds, 0.5,
                                   [&](double t) {
                                       double g = 0.5 + 0.5 * std::sin(kTwoPi * gust * t);
                                       double a = base + swing * g;
                                       y1 += (noise.Next() - y1) * a;
                                       y2 += (y1 - y2) * a;
                                       return y2 * (0.5 + 0.5 * g);
                                   }),
                      0.7f);
}

// The magma: a deep rumble of filtered noise over a low hum, with slow bubbles bursting.
std::vector<float> Magma(double seconds) {
    Noise noise(0x3a63u);
    Noise bubbles(0xb0b1u);
    double brown = 0, low = 0;
    double bubbleAt = 0.3, bubbleF = 0, bubblePhase = 0;
    return Normalised(SeamlessLoop(seconds, 0.5,
                                   [&](double t) {
                                       brown = brown * 0.995 + noise.Next() * 0.05;
                                       low += (brown - low) * 0.02;
                                       double hum = 0.35 * std::sin(kTwoPi * 48 * t) + 0.2 * std::sin(kTwoPi * 71 * t);
                                       double s = low * 3 + hum * (0.6 + 0.4 * std::sin(kTwoPi * 0.5 * t));
                                       if (t >= bubbleAt) {
                                           // A bubble: a short blip falling in pitch.
                                           double age = t - bubbleAt;
                                           if (age < 0.09) {
                                               if (bubbleF == 0) bubbleF = 180 + 160 * (bubbles.Next() + 1);
                                               bubblePhase += bubbleF * (1 - age * 5) / kRate;
                                               s += 0.5 * std::exp(-age * 40) * std::sin(kTwoPi * bubblePhase);
                                           } else {
                                               bubbleAt = t + 0.25 + 0.35 * (bubbles.Next() + 1);
                                               bubbleF = 0;
                                               bubblePhase = 0;
                                           }
                                       }
                                       return s;
                                   }),
                      0.7f);
}

// Four bars of four beats at 120 beats a minute: eight seconds that loop without a seam.
constexpr double kBeat = 0.5;
constexpr double kMusicSeconds = 16 * kBeat;

// The menu: a calm pad under a plucked arpeggio, C - Am - F - G.
std::vector<float> MenuMusic(double seconds) {
    Track t(seconds, true);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        double at = bar * 4 * kBeat;
        for (int note : chords[bar]) t.Note(at, 4 * kBeat + 0.3, MidiHz(note), MidiHz(note), 0.12, Wave::Sine, 0.6, 0.3);
        t.Note(at, 4 * kBeat, MidiHz(chords[bar][0] - 12), MidiHz(chords[bar][0] - 12), 0.2, Wave::Triangle, 1.2);
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step) {
            int note = chords[bar][pattern[step]] + 12;
            t.Note(at + step * kBeat / 2, 0.45, MidiHz(note), MidiHz(note), 0.16, Wave::Triangle, 6);
        }
    }
    return Normalised(t.samples(), 0.75f);
}

// The run: a driving bass on eighths, kick on the beat, hats between, and a short lead riff,
// Am - F - C - G.
std::vector<float> RunMusic(double seconds) {
    Track t(seconds, true);
    Noise noise(0x4a75u);
    const int roots[4] = {45, 41, 48, 43};
    const int lead[16] = {69, 72, 76, 72, 65, 69, 72, 69, 67, 72, 76, 79, 67, 71, 74, 71};
    for (int bar = 0; bar < 4; ++bar) {
        double at = bar * 4 * kBeat;
        for (int step = 0; step < 8; ++step) {
            double s = at + step * kBeat / 2;
            int bass = roots[bar] + (step % 4 == 3 ? 12 : 0);
            t.Note(s, 0.22, MidiHz(bass), MidiHz(bass), 0.3, Wave::Square, 9);
            t.Hiss(s + kBeat / 4, 0.05, 0.12, 0.9, 70, noise);
        }
        for (int beat = 0; beat < 4; ++beat) {
            t.Note(at + beat * kBeat, 0.18, 130, 42, 0.7, Wave::Sine, 16);
            t.Note(at + beat * kBeat + kBeat / 2, 0.22, MidiHz(lead[bar * 4 + beat]), MidiHz(lead[bar * 4 + beat]),
                   0.14, Wave::Triangle, 7);
        }
    }
    return Normalised(t.samples(), 0.75f);
}

// Each clip's length and how it is made, by name.
struct Recipe {
    std::string_view name;
    double seconds;
    std::function<std::vector<float>(double)> make;
};

const Recipe* RecipeOf(std::string_view name) {
    auto effect = [](std::vector<float> (*make)(double)) {
        return [make](double seconds) { return Normalised(make(seconds), 0.8f); };
    };
    static const Recipe recipes[] = {
        {"bgm_MainPanel", kMusicSeconds, MenuMusic},
        {"bgm_game", kMusicSeconds, RunMusic},
        {"wind_down", 4.0, [](double seconds) { return Wind(false, seconds); }},
        {"wind_up", 4.0, [](double seconds) { return Wind(true, seconds); }},
        {"magma", 4.0, Magma},
        {"clickBtn", 0.07, effect(ClickBtn)},
        {"get_coin", 0.22, effect(GetCoin)},
        {"gold2", 0.3, effect(Gold2)},
        {"jump", 0.2, effect(Jump)},
        {"get_tool", 0.45, effect(GetTool)},
        {"heartRevive", 0.6, effect(HeartRevive)},
        {"death", 0.95, effect(Death)},
    };
    for (const Recipe& r : recipes)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace

AudioClipPtr AudioClips::Make(std::string_view name) {
    const Recipe* recipe = std::find(kNames.begin(), kNames.end(), name) == kNames.end() ? nullptr : RecipeOf(name);
    if (!recipe) {
        Log::Errorf("资源加载错误：no sound named \"{}\"", name);
        return nullptr;
    }
    // The samples are made when a sound device first asks for them (at once when one is open,
    // see Assign): a headless run never does.
    const double seconds = recipe->seconds;
    return AudioClip::FromMaker(std::string(name), SampleCount(seconds), kFrequency,
                                [make = recipe->make, seconds] { return make(seconds); });
}

void AudioClips::Assign(AudioManager& audio) {
    audio.bgm_MainPanel = Make("bgm_MainPanel");
    audio.bgm_game = Make("bgm_game");
    audio.wind_down = Make("wind_down");
    audio.wind_up = Make("wind_up");
    audio.magma = Make("magma");
    audio.clickBtn = Make("clickBtn");
    audio.get_coin = Make("get_coin");
    audio.gold2 = Make("gold2");
    audio.jump = Make("jump");
    audio.get_tool = Make("get_tool");
    audio.heartRevive = Make("heartRevive");
    audio.death = Make("death");
    // With a sound device every clip is made now, while the game starts, rather than at the
    // moment it is first heard.
    if (audio.engine().audio().backend().playsSamples()) {
        for (const AudioClipPtr& clip : {audio.bgm_MainPanel, audio.bgm_game, audio.wind_down, audio.wind_up,
                                         audio.magma, audio.clickBtn, audio.get_coin, audio.gold2, audio.jump,
                                         audio.get_tool, audio.heartRevive, audio.death})
            if (clip) clip->samples();
    }
}

}  // namespace vantrell
