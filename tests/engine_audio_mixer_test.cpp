// The device backend on SDL's dummy audio driver: a real mixer whose output goes nowhere, read
// back as the device is handed it; and the game's own sounds heard through it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "backends/sdl/MixerAudioBackend.h"
#include "data/GameData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "platform/AudioManager.h"
#include "scenes/AudioClips.h"
#include "scenes/AudioPlayerObject.h"

using namespace vantrell;

namespace {

AudioClipPtr Tone(const char* name, float seconds, int channels = 1) {
    int rate = 22050;
    std::vector<float> s(std::size_t(float(rate) * seconds) * std::size_t(channels));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(float(i) * 0.05f);
    return AudioClip::FromSamples(name, std::move(s), rate, channels);
}

class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto b = MixerAudioBackend::Open();
        ASSERT_NE(b, nullptr);
        mixer_ = b.get();
        engine_.audio().SetBackend(std::move(b));
    }
    AudioSource* Source(const char* name, AudioClipPtr clip) {
        auto* s = engine_.CreateObject(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(std::move(clip));
        return s;
    }
    Engine engine_;
    MixerAudioBackend* mixer_ = nullptr;
};

AudioClipPtr Sine(const char* name, float seconds, float hz, float amplitude) {
    int rate = 22050;
    std::vector<float> s(std::size_t(float(rate) * seconds));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(6.2831853f * hz * float(i) / float(rate));
    return AudioClip::FromSamples(name, std::move(s), rate);
}

}  // namespace

TEST_F(MixerAudio, ASumFarPastFullScaleIsTurnedDownSmoothlyNotCut) {
    // Four loud tones at full volume add up to about three times full scale.
    for (float hz : {220.0f, 330.0f, 440.0f, 550.0f}) {
        auto* s = Source("Tone", Sine("tone", 2.0f, hz, 0.9f));
        s->SetLoop(true);
        s->Play();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // past the limiter's first bite
    mixer_->StartCapture();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<float> out = mixer_->StopCapture();
    ASSERT_GT(out.size(), 4000u);
    float peak = 0;
    std::size_t flat = 0;
    double sum = 0;
    for (float v : out) {
        peak = std::max(peak, std::fabs(v));
        flat += std::fabs(v) >= MixerAudioBackend::kCeiling - 1e-3f;
        sum += double(v) * double(v);
    }
    EXPECT_LE(peak, MixerAudioBackend::kCeiling + 1e-6f);
    EXPECT_GT(peak, 0.5f);
    // Cutting at the ceiling holds a fifth of these samples there; the limiter only touches it
    // with the top of each loudest swell.
    EXPECT_LT(flat, out.size() / 10) << flat << " of " << out.size();
    EXPECT_GT(std::sqrt(sum / double(out.size())), 0.2);
}

TEST_F(MixerAudio, SourcesPlayPauseResumeAndStopOnTheirChannels) {
    auto* music = Source("Music", Tone("music", 2.0f, 2));
    auto* click = Source("Click", Tone("click", 0.5f));
    music->SetLoop(true);
    music->SetVolume(0.5f);
    music->Play();
    click->Play();
    EXPECT_TRUE(mixer_->IsSounding(*music));
    EXPECT_TRUE(mixer_->IsSounding(*click));
    EXPECT_EQ(mixer_->ChannelVolume(*music), 64);
    EXPECT_EQ(mixer_->channelsInUse(), 2);

    music->Pause();
    EXPECT_TRUE(mixer_->IsPaused(*music));
    music->UnPause();
    EXPECT_TRUE(mixer_->IsSounding(*music));
    music->SetMute(true);
    EXPECT_EQ(mixer_->ChannelVolume(*music), 0);

    // The one-shot ends in game time, and the device follows.
    engine_.Step(0.6f);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_FALSE(mixer_->IsSounding(*click));
    EXPECT_TRUE(mixer_->IsSounding(*music));
    music->Stop();
    EXPECT_EQ(mixer_->channelsInUse(), 0);
}

TEST_F(MixerAudio, PauseAllBringsBackOnlyWhatWasSounding) {
    auto* wind = Source("Wind", Tone("wind", 1.0f));
    auto* magma = Source("Magma", Tone("magma", 1.0f));
    wind->SetLoop(true);
    magma->SetLoop(true);
    wind->Play();
    magma->Play();
    magma->Pause();
    mixer_->PauseAll();
    EXPECT_TRUE(mixer_->IsPaused(*wind));
    // Starting a sound while the device is paused keeps it silent until the window is back.
    auto* coin = Source("Coin", Tone("coin", 0.5f));
    coin->Play();
    EXPECT_TRUE(mixer_->IsPaused(*coin));
    mixer_->ResumeAll();
    EXPECT_TRUE(mixer_->IsSounding(*wind));
    EXPECT_TRUE(mixer_->IsSounding(*coin));
    EXPECT_TRUE(mixer_->IsPaused(*magma));
}

TEST_F(MixerAudio, ClipsWithoutSamplesAndPastTheirEndAreSilent) {
    auto* named = Source("Named", AudioClip::Create("named only", 1.0f));
    named->Play();
    EXPECT_TRUE(named->isPlaying());  // the game's clock still runs it
    EXPECT_FALSE(mixer_->IsSounding(*named));

    auto* late = Source("Late", Tone("late", 0.5f));
    late->SetTime(0.4f);
    late->Play();
    EXPECT_TRUE(mixer_->IsSounding(*late));
    // Pitched sounds are resampled; backwards ones too.
    auto* odd = Source("Odd", Tone("odd", 0.5f));
    odd->SetPitch(-1.5f);
    odd->Play();
    EXPECT_TRUE(mixer_->IsSounding(*odd));
}

TEST(MixerAudioOpen, NoDeviceFallsBackWithOneWarning) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_EQ(MixerAudioBackend::Open(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "playing silence"));
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

namespace {

// The launch scene's audio player with its own clips and levels, heard through the mixer on
// SDL's dummy device: the real mixing path, with what the device is handed read back.
struct HeardRig {
    Engine e;
    MixerAudioBackend* mixer = nullptr;
    AudioManager* audio = nullptr;

    HeardRig() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        auto device = MixerAudioBackend::Open(AudioClips::kFrequency, 1);
        if (!device) return;
        mixer = device.get();
        e.audio().SetBackend(std::move(device));
        GameData* data = e.CreateObject("GameData")->AddComponent<GameData>();
        data->isTest = true;
        data->isCanPlayBgm = true;
        data->isCanPlaySounEffect = true;
        audio = BuildAudioPlayer(e.CreateObject("AudioManager"));
        e.Step(0.02f);
    }
    ~HeardRig() { e.audio().SetBackend(nullptr); }

    // What the device is handed over `seconds` of real time while `during` runs now and then.
    std::vector<float> Listen(double seconds, const std::function<void(double)>& during = {}) {
        mixer->StartCapture();
        auto start = std::chrono::steady_clock::now();
        for (;;) {
            double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (t >= seconds) break;
            if (during) during(t);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return mixer->StopCapture();
    }
    void Silence() {
        for (AudioSource* s : audio->gameObject()->GetComponents<AudioSource>()) s->Stop();
        Listen(0.1);  // what was mixed before the stop has gone out
    }
};

double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t count = SIZE_MAX) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from; i < s.size() && n < count; ++i, ++n) sum += double(s[i]) * double(s[i]);
    return n ? std::sqrt(sum / double(n)) : 0;
}

double Decibels(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

}  // namespace

TEST(AudioMix, NothingReachesFullScaleAndEffectsSitNearTheMusic) {
    HeardRig r;
    ASSERT_NE(r.mixer, nullptr);
    ASSERT_EQ(r.mixer->outputChannels(), 1);
    const double rate = r.mixer->outputFrequency();

    // The run's music at the game's own levels.
    r.audio->ChangeBGM(2, 1);
    std::vector<float> music = r.Listen(1.2);
    const double musicRms = Rms(music, std::size_t(rate * 0.2));
    ASSERT_GT(musicRms, 0.02) << "the music is not heard";
    r.Silence();

    // Each effect alone, over its own length from where it is first heard.
    struct Case {
        SoundEffects fx;
        AudioClipPtr clip;
        double least, most;  // dB against the music
    };
    for (Case c : {Case{SoundEffects::Get_Coin, r.audio->get_coin, -6, 6}, Case{SoundEffects::Gold2, r.audio->gold2, -6, 6},
                   Case{SoundEffects::GetTool, r.audio->get_tool, -6, 6}, Case{SoundEffects::ClickBtn, r.audio->clickBtn, -6, 6},
                   Case{SoundEffects::HeartRevive, r.audio->heartRevive, -6, 6}, Case{SoundEffects::Death, r.audio->death, -6, 6},
                   // The kick comes every second: it sits under the rest, but is heard.
                   Case{SoundEffects::Jump, r.audio->jump, -16, 0}}) {
        SCOPED_TRACE(c.clip->name);
        r.audio->PlaySoundEffect(c.fx);
        std::vector<float> heard = r.Listen(c.clip->length() + 0.15);
        std::size_t onset = 0;
        while (onset < heard.size() && std::fabs(heard[onset]) < 1e-4f) ++onset;
        ASSERT_LT(onset, heard.size()) << "not heard";
        double level = Decibels(Rms(heard, onset, std::size_t(rate * c.clip->length())) / musicRms);
        EXPECT_GE(level, c.least);
        EXPECT_LE(level, c.most);
        r.Silence();
    }

    // A streak of coins over the run's music and the wind at the game's own levels, as a run
    // plays them: up to three at once, still within a few decibels of the music.
    r.audio->ChangeBGM(2, 1);
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Up, 1);
    std::vector<float> under = r.Listen(1.0);
    int coins = 0;
    std::vector<float> coinStreak = r.Listen(1.5, [&](double t) {
        while (coins * 0.08 <= t) {
            r.audio->PlaySoundEffect(SoundEffects::Get_Coin);
            ++coins;
        }
    });
    const double streakLevel = Decibels(Rms(coinStreak, std::size_t(rate * 0.2)) / Rms(under, std::size_t(rate * 0.2)));
    EXPECT_LE(streakLevel, 6.0);
    EXPECT_GE(streakLevel, 1.0);  // and heard above it
    r.Silence();

    // A busy stretch with both sliders at the top: the run's music, the wind and the magma under
    // a streak of coins with blocks, tools and a death among them, every channel busy at once.
    r.audio->ChangeMusicVolum(1);
    r.audio->ChangeSoundVolum(1);
    r.audio->ChangeBGM(2, 1);
    r.audio->PlaySpecialBGM(SoundEffects::Wind_Up, 1);
    r.audio->PlaySpecialBGM(SoundEffects::Magma, 1);
    const SoundEffects streak[] = {SoundEffects::Get_Coin, SoundEffects::Gold2, SoundEffects::Get_Coin,
                                   SoundEffects::HeartRevive, SoundEffects::Get_Coin, SoundEffects::GetTool,
                                   SoundEffects::Death, SoundEffects::Jump};
    int next = 0;
    std::vector<float> busy = r.Listen(2.0, [&](double t) {
        while (next * 0.06 <= t) r.audio->PlaySoundEffect(streak[next++ % 8]);
    });
    ASSERT_GT(busy.size(), std::size_t(rate));
    float peak = 0;
    int atFullScale = 0, atCeiling = 0;
    for (float v : busy) {
        peak = std::max(peak, std::fabs(v));
        atFullScale += std::fabs(v) >= 1.0f;
        atCeiling += std::fabs(v) >= MixerAudioBackend::kCeiling - 1e-3f;
    }
    EXPECT_EQ(atFullScale, 0);
    EXPECT_LE(peak, MixerAudioBackend::kCeiling + 1e-6f);
    // Loud stretches are turned down, not cut flat at the ceiling.
    EXPECT_LT(atCeiling, int(busy.size() / 1000)) << peak;
    EXPECT_GT(Rms(busy), musicRms);  // turned down where it must be, not to nothing
}
