/*
 * Runs audio sources through engine frames with made-up clips and no real device, and checks what
 * plays, for how long and which requests are announced. Most tests build a Rig, start a source and
 * move game time on with Run, so nothing depends on the wall clock. The Rig's heard list keeps the
 * announced requests in order, and comparing the whole list also catches a request too many. One
 * test attaches a Recorder as the backend to see the calls a device would get. The last test
 * covers clip lengths, samples made on demand and the listener lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

struct Rig {
    Engine e;
    // Built in declaration order: the object needs the engine, and the source needs the object.
    GameObject* obj = e.CreateObject("AudioManager");
    AudioSource* src = obj->AddComponent<AudioSource>();
    std::vector<std::string> heard;  // "action clip" per request
    Rig() {
        e.audio().requested.Add(this, [this](const AudioRequest& r) {
            heard.push_back(std::string(AudioActionName(r.action)) + " " + r.clip);
        });
    }
    // Must unsubscribe here: heard is declared last and so destroyed first, and a request raised
    // while the engine is torn down would write to a dead list.
    ~Rig() { e.audio().requested.Remove(this); }
    void Run(float dt, int frames) {
        for (int i = 0; i < frames; ++i) e.Step(dt);
    }
};

// Remembers what a device backend would have been told.
struct Recorder final : AudioBackend {
    // Borrowed from the test, which reads and clears the list between steps.
    std::vector<std::string>* lines;
    explicit Recorder(std::vector<std::string>* l) : lines(l) {}
    void Play(const AudioSource& s, double from) override {
        lines->push_back(fmt::format("play {} {:.2f}", s.clip()->name, from));
    }
    void Pause(const AudioSource&) override { lines->push_back("pause"); }
    void Resume(const AudioSource&) override { lines->push_back("resume"); }
    void Stop(const AudioSource&) override { lines->push_back("stop"); }
    void SetVolume(const AudioSource&, float v) override { lines->push_back(fmt::format("volume {:.2f}", v)); }
    // Pitch and loop changes leave no line, so the expected lists say nothing about them.
    void SetPitch(const AudioSource&, float) override {}
    void SetLoop(const AudioSource&, bool) override {}
};

}  // namespace

TEST(AudioPlayback, OneShotEndsAfterItsLengthWhateverTheFrames) {
    struct Case {
        float dt;
        int framesPlaying;  // frames after which it still plays
        float pitch;
    };
    // At 0.1 s a frame, nine frames reach 0.9 s of the 1 s clip and the tenth ends it. At pitch 2
    // the clip runs twice as fast, so four frames reach 0.8 and the fifth ends it. The 3 s frame
    // overshoots the whole clip at once and must still give a single end.
    for (Case c : {Case{0.1f, 9, 1}, Case{1.0f / 60, 59, 1}, Case{0.25f, 3, 1}, Case{3.0f, 0, 1}, Case{0.1f, 4, 2}}) {
        SCOPED_TRACE(testing::Message() << c.dt << " x" << c.pitch);
        Rig r;
        r.src->SetClip(AudioClip::Create("get_coin", 1.0f));
        r.src->SetPitch(c.pitch);
        r.heard.clear();
        r.src->Play();
        r.Run(c.dt, c.framesPlaying);
        EXPECT_TRUE(r.src->isPlaying());
        r.Run(c.dt, 1);
        EXPECT_FALSE(r.src->isPlaying());
        // A source that ran out is rewound, not left at the clip's end.
        EXPECT_EQ(r.src->time(), 0);
        EXPECT_EQ(r.heard, (std::vector<std::string>{"play get_coin", "end get_coin"}));
    }
}

TEST(AudioPlayback, LoopPlaysOnAndWraps) {
    Rig r;
    r.src->SetClip(AudioClip::Create("wind_up", 2.0f));
    r.src->SetLoop(true);
    r.src->Play();
    r.Run(0.5f, 9);  // 4.5 s
    EXPECT_TRUE(r.src->isPlaying());
    // 4.5 s into a 2 s loop is two full passes and 0.5 s of the third.
    EXPECT_NEAR(r.src->time(), 0.5f, 1e-5f);
    r.src->SetLoop(false);  // the current pass is the last
    // Two more frames reach 1.5 s of this pass; the one after reaches 2.0 s and ends it.
    r.Run(0.5f, 2);
    EXPECT_TRUE(r.src->isPlaying());
    r.Run(0.5f, 1);
    EXPECT_FALSE(r.src->isPlaying());
}

TEST(AudioPlayback, PauseKeepsThePlaceAndPlayOrUnPauseGoesOn) {
    for (bool viaPlay : {false, true}) {
        SCOPED_TRACE(viaPlay ? "Play" : "UnPause");
        Rig r;
        r.src->SetClip(AudioClip::Create("magma", 3.0f));
        r.src->Play();
        r.Run(0.1f, 10);
        r.src->Pause();
        EXPECT_FALSE(r.src->isPlaying());
        EXPECT_TRUE(r.src->isPaused());
        // Five seconds of frames, longer than the clip itself, must not move a paused source.
        r.Run(0.1f, 50);
        EXPECT_NEAR(r.src->time(), 1.0f, 1e-5f);
        viaPlay ? r.src->Play() : r.src->UnPause();
        EXPECT_TRUE(r.src->isPlaying());
        // From 1.0 s, nineteen frames reach 2.9 s and the twentieth ends the clip at 3.0 s.
        r.Run(0.1f, 19);
        EXPECT_TRUE(r.src->isPlaying());
        r.Run(0.1f, 1);
        EXPECT_FALSE(r.src->isPlaying());
        // Play on a paused source is announced as an unpause, the same as UnPause, and not as a
        // new play.
        EXPECT_EQ(r.heard, (std::vector<std::string>{"play magma", "pause magma", "unpause magma", "end magma"}));
    }
}

TEST(AudioPlayback, PlayRestartsStopRewindsAnotherClipStops) {
    Rig r;
    auto wind = AudioClip::Create("wind_down", 5.0f);
    r.src->SetClip(wind);
    r.src->Play();
    r.Run(0.5f, 2);
    r.src->Play();
    EXPECT_EQ(r.src->time(), 0);
    r.Run(0.5f, 2);
    r.src->SetClip(wind);  // the same clip changes nothing
    EXPECT_TRUE(r.src->isPlaying());
    r.src->SetClip(AudioClip::Create("wind_up", 5.0f));
    EXPECT_FALSE(r.src->isPlaying());
    r.src->Play();
    r.src->Stop();
    EXPECT_EQ(r.src->time(), 0);
    r.src->Stop();  // stopping a stopped source asks nothing
    r.src->SetClip(nullptr);
    r.src->Play();  // no clip: nothing
    EXPECT_FALSE(r.src->isPlaying());
    // Restarting announces a second play with no stop between, while changing the clip announces a
    // stop that names the old clip. The repeated Stop and the Play without a clip add nothing.
    EXPECT_EQ(r.heard, (std::vector<std::string>{"play wind_down", "play wind_down", "stop wind_down",
                                                 "play wind_up", "stop wind_up"}));
}

TEST(AudioSources, OnlyLiveSourcesPlayAndDeactivationStops) {
    Rig r;
    auto clip = AudioClip::Create("bgm_game", 60.0f);
    r.src->SetClip(clip);
    r.src->Play();
    r.obj->SetActive(false);
    EXPECT_FALSE(r.src->isPlaying());
    LogCapture logs;
    r.src->Play();
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "cannot play"));
    EXPECT_FALSE(r.src->isPlaying());
    // Neither the deactivated source nor the refused Play leaves an entry among the playing
    // sources.
    EXPECT_TRUE(r.e.audio().sources().empty());

    // Play on awake starts a live source that has a clip; the six sources of the player don't.
    GameObject* other = r.e.CreateObject("Jingle");
    // Inactive first, so the clip can be set before the source wakes; activating the object then
    // starts it.
    other->SetActive(false);
    auto* jingle = other->AddComponent<AudioSource>();
    jingle->SetClip(clip);
    other->SetActive(true);
    EXPECT_TRUE(jingle->isPlaying());
    // Added to an active object, it wakes at once with no clip to play.
    auto* silent = other->AddComponent<AudioSource>();
    EXPECT_FALSE(silent->isPlaying());
    EXPECT_EQ(r.heard, (std::vector<std::string>{"play bgm_game", "stop bgm_game", "play bgm_game"}));
}

TEST(AudioBackendRequests, BackendHearsVolumesAndPicksUpPlayingSources) {
    Rig r;
    r.src->SetClip(AudioClip::Create("clickBtn", 2.0f));
    r.src->SetVolume(1.4f);  // a channel goes no louder than full
    EXPECT_EQ(r.src->volume(), 1.0f);
    r.src->SetVolume(0.56f);
    r.src->Play();
    r.Run(0.5f, 1);
    std::vector<std::string> device;
    r.e.audio().SetBackend(std::make_unique<Recorder>(&device));
    // A backend attached half a second into the sound is told the volume first, then to play from
    // 0.50.
    EXPECT_EQ(device, (std::vector<std::string>{"volume 0.56", "play clickBtn 0.50"}));
    device.clear();
    // Muted, the channel gets 0.00, and the listener change sends 0.00 again. Unmuting sends 0.56
    // * 0.5 = 0.28.
    r.src->SetMute(true);
    r.e.audio().SetListenerVolume(0.5f);
    r.src->SetMute(false);
    r.src->Pause();
    r.src->UnPause();
    // Three frames take the source from 0.5 s to its 2 s end, which the backend hears as a plain
    // stop.
    r.Run(0.5f, 3);
    EXPECT_EQ(device,
              (std::vector<std::string>{"volume 0.00", "volume 0.00", "volume 0.28", "pause", "resume", "stop"}));
}

TEST(AudioClips, LengthFromSamplesAndListener) {
    // 44101 samples in two channels make 22050 full frames, one second at this rate, with one
    // sample over.
    auto tone = AudioClip::FromSamples("tone", std::vector<float>(22050 * 2 + 1), 22050, 2);
    EXPECT_FLOAT_EQ(tone->length(), 1.0f);
    EXPECT_EQ(tone->samples().size(), 44100u);  // an odd sample of no full frame is dropped
    LogCapture logs;
    EXPECT_EQ(AudioClip::Create("bad", -1)->length(), 0);
    EXPECT_EQ(AudioClip::FromSamples("bad", {0.5f}, 0)->length(), 0);
    EXPECT_EQ(logs.Count(LogLevel::Error), 2);

    // Made on first use, once; a maker that breaks its promise keeps the clip's length.
    int makes = 0;
    // Promises 22050 frames but returns 100 samples: the rest is filled with silence, and the
    // broken promise is the third error logged. Length and hasSamples are answered without running
    // the maker.
    auto later = AudioClip::FromMaker("later", 22050, 22050, [&] {
        ++makes;
        return std::vector<float>(100, 0.25f);
    });
    EXPECT_FLOAT_EQ(later->length(), 1.0f);
    EXPECT_TRUE(later->hasSamples());
    EXPECT_EQ(makes, 0);
    EXPECT_EQ(later->samples().size(), 22050u);
    EXPECT_EQ(later->samples()[99], 0.25f);
    EXPECT_EQ(later->samples()[100], 0.0f);
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(logs.Count(LogLevel::Error), 3);

    Engine e;
    EXPECT_EQ(e.audio().listener(), nullptr);
    auto* ears = e.CreateObject("Main Camera")->AddComponent<AudioListener>();
    EXPECT_EQ(e.audio().listener(), ears);
}
