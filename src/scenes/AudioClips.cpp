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

// A bright two-note ding; coins come in streaks, so it rings briefly and lightly.
std::vector<float> GetCoin(double seconds) {
    Track t(seconds, false);
    t.Note(0, 0.07, MidiHz(83), MidiHz(83), 0.5, Wave::Triangle, 20, 0.002);
    t.Note(0.06, 0.16, MidiHz(88), MidiHz(88), 0.5, Wave::Triangle, 16, 0.002);
    t.Note(0.06, 0.16, MidiHz(100), MidiHz(100), 0.12, Wave::Sine, 30, 0.002);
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

// The kick off the wall: a soft-soled thock, a falling body with a short scuff on top. It comes
// every second or so, so it is short and sits below the other effects.
std::vector<float> Jump(double seconds) {
    Track t(seconds, false);
    t.Note(0, 0.2, 230, 110, 0.8, Wave::Sine, 9, 0.002);
    t.Note(0, 0.06, 900, 700, 0.25, Wave::Triangle, 45, 0.001);
    Noise noise(0x7ac4u);
    t.Hiss(0, 0.04, 0.3, 0.35, 70, noise);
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

// ---------------------------------------------------------------- music
//
// Each track is a piece of its own, in sections, long enough that nothing in it comes round
// again within a minute: the menu's is 28 bars at 90 beats a minute (75 s), the run's 36 bars at
// 120 (72 s). The melodies are built from a motif that the later sections vary (moved up, broken
// into passing notes, answered by a second line); every hat and every humanised note draws on
// the track's own noise, so no two bars are alike sample for sample. Made once, at start-up.

// A minor / C major, as scale steps from A: degree 0 is A3 (57).
int ScaleNote(int degree) {
    static const int steps[7] = {0, 2, 3, 5, 7, 8, 10};
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - octave * 7;
    return 57 + 12 * octave + steps[d];
}

// One note of a motif: where in the bar (beats), how long (beats), which scale degree.
struct MotifNote {
    double beat, beats;
    int degree;
};
using Motif = std::vector<MotifNote>;  // one bar

// A bar of a motif, moved by `shift` scale degrees; with `passing`, each long note is broken
// into itself and a step towards the next, so the line flows where it used to hold.
void PlayMotif(Track& t, const Motif& bar, double at, double beat, int shift, bool passing, double level, Wave wave,
               double decay, Noise& human) {
    for (std::size_t i = 0; i < bar.size(); ++i) {
        const MotifNote& n = bar[i];
        double lv = level * (0.85 + 0.15 * (human.Next() + 1) * 0.5);
        int note = ScaleNote(n.degree + shift);
        if (passing && n.beats >= 1.0) {
            int next = i + 1 < bar.size() ? bar[i + 1].degree + shift : n.degree + shift + 1;
            int step = next > n.degree + shift ? 1 : -1;
            double half = n.beats / 2;
            t.Note(at + n.beat * beat, half * beat, MidiHz(note), MidiHz(note), lv, wave, decay);
            int p = ScaleNote(n.degree + shift + step);
            t.Note(at + (n.beat + half) * beat, half * beat, MidiHz(p), MidiHz(p), lv * 0.9, wave, decay);
        } else {
            t.Note(at + n.beat * beat, n.beats * beat, MidiHz(note), MidiHz(note), lv, wave, decay);
        }
    }
}

// The menu: a calm pad under a plucked arpeggio, a soft bell melody from the first A section on.
std::vector<float> MenuMusic(double seconds) {
    constexpr double beat = 60.0 / 90.0, bar = 4 * beat;
    Track t(seconds, true);
    Noise human(0x3e9du);
    // Chords as MIDI triads, one a bar, by section: intro, A, B, A'.
    const int C[3] = {60, 64, 67}, Am[3] = {57, 60, 64}, F[3] = {53, 57, 60}, G[3] = {55, 59, 62},
              Em[3] = {52, 55, 59}, Dm[3] = {50, 53, 57};
    const int* chords[28] = {C,  Am, F, G, C, Am, F,  G, C,  Am, Dm, G, Am, Em,
                             F,  C,  Dm, G, Em, Am, C, Am, F, G, F,  G,  C,  G};
    // The melody's motifs in scale degrees (0 = A3): the question, and the B section's answer.
    const Motif question[4] = {{{0, 1.5, 9}, {1.5, 0.5, 8}, {2, 2, 7}},
                               {{0, 1, 7}, {1, 1, 9}, {2, 1, 8}, {3, 1, 7}},
                               {{0, 1.5, 5}, {1.5, 0.5, 7}, {2, 2, 8}},
                               {{0, 1, 6}, {1, 1, 5}, {2, 2, 4}}};
    const Motif answer[4] = {{{0, 2, 11}, {2, 1, 10}, {3, 1, 9}},
                             {{0, 1, 8}, {1, 1, 9}, {2, 2, 11}},
                             {{0, 1, 10}, {1, 1, 9}, {2, 1, 8}, {3, 1, 6}},
                             {{0, 3, 7}, {3, 1, 6}}};
    const int arpA[8] = {0, 1, 2, 1, 0, 2, 1, 2}, arpB[8] = {0, 2, 1, 2, 0, 1, 2, 1};
    for (int b = 0; b < 28; ++b) {
        const double at = b * bar;
        const int* ch = chords[b];
        const bool intro = b < 4, sectionB = b >= 12 && b < 20, last = b >= 20;
        // The pad swells over the bar and hangs into the next.
        for (int i = 0; i < 3; ++i)
            t.Note(at, bar + 0.4, MidiHz(ch[i]), MidiHz(ch[i]), intro ? 0.10 : 0.08, Wave::Sine, 0.5, 0.4);
        if (!intro) {
            t.Note(at, bar, MidiHz(ch[0] - 12), MidiHz(ch[0] - 12), 0.18, Wave::Triangle, 1.0);
            if (b % 2 == 1) t.Note(at + 2 * beat, 2 * beat, MidiHz(ch[2] - 24), MidiHz(ch[2] - 24), 0.12, Wave::Triangle, 1.5);
        }
        const int* arp = sectionB ? arpB : arpA;
        for (int step = 0; step < 8; ++step) {
            if (intro && step % 2 == 1) continue;  // the intro plucks on the beats only
            int note = ch[arp[step]] + 12 + (last && step == 7 ? 12 : 0);
            double lv = 0.13 * (0.8 + 0.2 * (human.Next() + 1) * 0.5);
            t.Note(at + step * beat / 2, 0.5, MidiHz(note), MidiHz(note), lv, Wave::Triangle, 6);
        }
        if (b >= 4 && b < 12) {
            // A: the question, then once more with its close moved up a step.
            PlayMotif(t, question[b % 4], at, beat, b >= 8 && b % 4 == 3 ? 1 : 0, false, 0.16, Wave::Sine, 2.2, human);
        } else if (sectionB) {
            PlayMotif(t, answer[b % 4], at, beat, b >= 16 ? 2 : 0, b >= 16, 0.15, Wave::Sine, 2.2, human);
        } else if (last) {
            // A': the question an octave up and flowing, with the answer's echo below it.
            PlayMotif(t, question[b % 4], at, beat, 7, true, 0.13, Wave::Sine, 2.6, human);
            if (b % 2 == 0) PlayMotif(t, answer[(b / 2) % 4], at + beat / 2, beat, -2, false, 0.07, Wave::Triangle, 3, human);
        }
    }
    return t.samples();
}

// The run: a driving bass on eighths, kick on the beat, hats between, and a lead that grows from
// a riff into a melody, Am - F - C - G at heart.
std::vector<float> RunMusic(double seconds) {
    constexpr double beat = 0.5, bar = 4 * beat;
    Track t(seconds, true);
    Noise noise(0x4a75u);
    Noise human(0x51d3u);
    // Roots (bass, MIDI) a bar, by section: intro 0-3, A 4-11, B 12-19, break 20-23, A' 24-31,
    // turn 32-35.
    const int roots[36] = {45, 41, 48, 43, 45, 41, 48, 43, 45, 41, 48, 43, 41, 43, 40, 45, 38, 40, 41, 43,
                           45, 41, 48, 43, 45, 41, 48, 43, 45, 41, 48, 43, 38, 40, 41, 43};
    const Motif riff[4] = {{{0.5, 0.5, 7}, {1, 0.5, 9}, {1.5, 1, 11}, {3, 0.5, 9}},
                           {{0.5, 0.5, 5}, {1, 0.5, 7}, {1.5, 1, 9}, {3, 0.5, 7}},
                           {{0.5, 0.5, 9}, {1, 0.5, 11}, {1.5, 1, 13}, {3, 0.5, 11}},
                           {{0.5, 0.5, 8}, {1, 0.5, 10}, {1.5, 1.5, 12}}};
    const Motif tune[4] = {{{0, 1, 14}, {1, 0.5, 13}, {1.5, 0.5, 12}, {2, 2, 11}},
                           {{0, 1, 12}, {1, 1, 13}, {2, 1, 14}, {3, 1, 16}},
                           {{0, 1.5, 15}, {1.5, 0.5, 14}, {2, 1, 12}, {3, 1, 11}},
                           {{0, 2, 12}, {2, 1, 11}, {3, 1, 10}}};
    for (int b = 0; b < 36; ++b) {
        const double at = b * bar;
        const bool intro = b < 4, sectionA = b >= 4 && b < 12, sectionB = b >= 12 && b < 20,
                   breakdown = b >= 20 && b < 24, again = b >= 24 && b < 32, turn = b >= 32;
        const int root = roots[b];
        // Bass: eighths with the octave on the fourth, half time in the break.
        for (int step = 0; step < 8; ++step) {
            if (breakdown && step % 4 != 0) continue;
            int bass = root + (step % 4 == 3 ? 12 : 0);
            t.Note(at + step * beat / 2, breakdown ? 0.9 : 0.22, MidiHz(bass), MidiHz(bass), 0.28, Wave::Square,
                   breakdown ? 3 : 9);
        }
        // Drums: the kick on every beat (the first only in the break), hats between, a snare on
        // two and four in B and after, and a fill to close every fourth bar.
        for (int k = 0; k < 4; ++k) {
            if (!breakdown || k == 0) t.Note(at + k * beat, 0.18, 130, 42, 0.6, Wave::Sine, 16);
            if (!breakdown && !intro) t.Hiss(at + k * beat + beat / 2, 0.05, 0.11, 0.9, 70, noise);
            if ((sectionB || again || turn) && k % 2 == 1) t.Hiss(at + k * beat, 0.12, 0.22, 0.45, 30, noise);
        }
        if (intro) {
            for (int k = 0; k < 8; ++k) t.Hiss(at + k * beat / 2, 0.03, 0.05 + 0.01 * b, 0.9, 90, noise);
        }
        if (b % 4 == 3 && !breakdown) {
            for (int k = 0; k < 4; ++k) t.Hiss(at + 3 * beat + k * beat / 4, 0.06, 0.12 + 0.03 * k, 0.5, 40, noise);
        }
        // Lead: the riff in A (answered a third up the second time), the tune in B, a held pad in
        // the break, the tune an octave down under the riff's return in A', the riff climbing in
        // the turn.
        if (sectionA) {
            PlayMotif(t, riff[b % 4], at, beat, b >= 8 ? 2 : 0, false, 0.14, Wave::Triangle, 7, human);
        } else if (sectionB) {
            PlayMotif(t, tune[b % 4], at, beat, -7 + (b >= 16 ? 2 : 0), b >= 16, 0.13, Wave::Triangle, 5, human);
        } else if (breakdown) {
            for (int note : {root + 24, root + 27 + (b % 2 == 0 ? 0 : 1), root + 31})
                t.Note(at, bar + 0.3, MidiHz(note), MidiHz(note), 0.07, Wave::Sine, 0.8, 0.3);
            for (int step = 0; step < 8; ++step) {
                int note = root + 24 + (step % 3) * 7 + (step == 7 ? 12 : 0);
                t.Note(at + step * beat / 2, 0.3, MidiHz(note), MidiHz(note), 0.06 + 0.01 * (b - 20), Wave::Triangle, 9);
            }
        } else if (again) {
            PlayMotif(t, riff[b % 4], at, beat, 7, b >= 28, 0.11, Wave::Triangle, 7, human);
            PlayMotif(t, tune[b % 4], at, beat, -14, false, 0.09, Wave::Sine, 3, human);
        } else if (turn) {
            PlayMotif(t, riff[b % 4], at, beat, 2 * (b - 32), true, 0.13, Wave::Triangle, 7, human);
        }
    }
    return t.samples();
}

// Loudness of the sounds, as the RMS of each clip, with no sample beyond kClipPeak. The audio
// player plays each effect at its own share of the sound level (the click at 0.4, the coin at
// 0.8, a tool at 0.34 ...), so each clip is made as loud as it has to be for what is heard to
// come out near one level; the kick, played at the smallest
// share, is made as loud as a clip may be. One effect alone sounds about as loud as the music; a
// streak of them, three channels at once, a few decibels above it.
constexpr double kClipPeak = 0.95;
constexpr double kMusicRms = 0.2;
constexpr double kHeardEffectRms = 0.075;  // at the share of 1 and the default sound level
constexpr double kDefaultEffectChannel = 0.98;  // 0.7 x 1.4, the player's own scaling

double EffectRms(double share) { return std::min(0.33, kHeardEffectRms / (share * kDefaultEffectChannel)); }

// Scales the buffer to `rms`, then rounds off what would pass `peak` so that nothing does.
std::vector<float> Levelled(std::vector<float> s, double rms, double peak = kClipPeak) {
    double sum = 0;
    for (float v : s) sum += double(v) * double(v);
    double now = s.empty() ? 0 : std::sqrt(sum / double(s.size()));
    if (now <= 0) return s;
    const double gain = rms / now, knee = 0.7 * peak;
    for (float& v : s) {
        double x = v * gain, a = std::abs(x);
        if (a > knee) a = knee + (peak - knee) * std::tanh((a - knee) / (peak - knee));
        v = float(std::copysign(a, x));
    }
    return s;
}

// Each clip's length and how it is made, by name.
struct Recipe {
    std::string_view name;
    double seconds;
    std::function<std::vector<float>(double)> make;
};

const Recipe* RecipeOf(std::string_view name) {
    auto effect = [](std::vector<float> (*make)(double), double share) {
        return [make, share](double seconds) { return Levelled(make(seconds), EffectRms(share)); };
    };
    auto level = [](std::vector<float> (*make)(double), double rms) {
        return [make, rms](double seconds) { return Levelled(make(seconds), rms); };
    };
    static const Recipe recipes[] = {
        {"bgm_MainPanel", 28 * 4 * 60.0 / 90.0, level(MenuMusic, kMusicRms)},
        {"bgm_game", 36 * 4 * 0.5, level(RunMusic, kMusicRms)},
        {"wind_down", 4.0, [](double seconds) { return Levelled(Wind(false, seconds), 0.16); }},
        {"wind_up", 4.0, [](double seconds) { return Levelled(Wind(true, seconds), 0.16); }},
        {"magma", 4.0, level(Magma, 0.25)},
        {"clickBtn", 0.07, effect(ClickBtn, 0.4)},
        {"get_coin", 0.22, effect(GetCoin, 0.8)},
        {"gold2", 0.3, effect(Gold2, 1)},
        {"jump", 0.2, effect(Jump, 0.08)},
        {"get_tool", 0.45, effect(GetTool, 0.34)},
        {"heartRevive", 0.6, effect(HeartRevive, 1)},
        {"death", 0.95, effect(Death, 1)},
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
