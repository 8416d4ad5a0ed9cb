// The device backend on SDL's dummy audio driver: a real mixer whose output goes nowhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "backends/sdl/MixerAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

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

}  // namespace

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
