// The window loop on SDL's offscreen video driver: real events, frames and pictures, no display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "app/desktop/DesktopApp.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "backends/sdl/MixerAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "backends/gles/GlesRenderBackend.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

std::unique_ptr<DesktopApp> OpenOffscreen(Engine& engine) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DesktopOptions o;
    o.width = 180;
    o.height = 320;
    o.offscreen = true;
    o.vsync = false;
    o.framesPerSecond = 240;  // keeps the test short
    return DesktopApp::Open(engine, o);
}

}  // namespace

TEST(DesktopApp, RunsFramesUntilClosedAndFeedsMouseEventsToTheCanvas) {
    Engine engine;
    engine.CreateObject("Main Camera")->AddComponent<Camera>();
    auto app = OpenOffscreen(engine);
    ASSERT_NE(app, nullptr);
    bool pressSeen = false;
    Vector2 at;
    long n = app->Run(
        [&](Engine& e) {
            if (e.time().frameCount() == 2) app->PushMouse(true, {360, 960});
            if (e.time().frameCount() == 5) app->PushClose();
        },
        [&] {
            if (engine.input().GetMouseButtonDown(0)) {
                pressSeen = true;
                at = engine.input().mousePosition();
            }
            return engine.time().frameCount() > 100;
        });
    // Pushed while the sixth frame was about to run, the close is seen before the seventh.
    EXPECT_EQ(n, 6);
    EXPECT_TRUE(pressSeen);
    EXPECT_NEAR(at.x, 360, 4);  // window points are whole: a few canvas pixels of rounding
    EXPECT_NEAR(at.y, 960, 4);
    EXPECT_EQ(app->renderer().frames(), 6u);
    EXPECT_GT(app->firstFrameSeconds(), 0);
}

TEST(DesktopApp, FocusLossPausesFramesAndSoundWithNoJumpInGameTime) {
    Engine engine;
    engine.CreateObject("Main Camera")->AddComponent<Camera>();
    auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->SetClip(AudioClip::FromSamples("tone", std::vector<float>(22050, 0.1f), 22050));
    music->SetLoop(true);
    auto app = OpenOffscreen(engine);
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->mixer(), nullptr);
    music->Play();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(app->Tick());
    EXPECT_TRUE(app->mixer()->IsSounding(*music));

    app->PushMouse(true, {100, 100});  // a finger down when the focus goes
    EXPECT_TRUE(app->Tick());
    EXPECT_TRUE(engine.input().GetMouseButton(0));
    app->PushFocus(false);
    EXPECT_FALSE(app->Tick());
    EXPECT_TRUE(app->paused());
    EXPECT_TRUE(app->mixer()->IsPaused(*music));
    double pausedAt = engine.time().time();
    long frames = engine.time().frameCount();
    EXPECT_FALSE(app->Tick());  // waits in the event queue, runs nothing
    EXPECT_EQ(engine.time().frameCount(), frames);

    app->PushFocus(true);
    EXPECT_TRUE(app->Tick());
    EXPECT_FALSE(app->paused());
    EXPECT_TRUE(app->mixer()->IsSounding(*music));
    // One frame's worth of game time, not the time spent away.
    EXPECT_LE(engine.time().time() - pausedAt, 2.0 / 240 + 1e-6);
    // The press that was down when the focus went was let go.
    EXPECT_FALSE(engine.input().GetMouseButton(0));
}

TEST(DesktopApp, PacesToTheFrameRateTheGameAsksOfTheEngine) {
    Engine engine;
    engine.CreateObject("Main Camera")->AddComponent<Camera>();
    auto app = OpenOffscreen(engine);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->FramesPerSecond(), 240);  // the window's own, until the game asks
    engine.time().SetTargetFrameRate(30);    // as the game controller does when its world is built
    EXPECT_EQ(app->FramesPerSecond(), 30);
    float firstDt = 0;
    auto start = std::chrono::steady_clock::now();
    long n = app->Run(
        [&](Engine& e) {
            if (e.time().frameCount() == 1) firstDt = e.time().deltaTime();
        },
        [&] { return engine.time().frameCount() >= 7; });
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(n, 7);
    EXPECT_FLOAT_EQ(firstDt, 1.0f / 30);
    // With no vsync the loop sleeps to the rate: six frame periods at least between seven frames.
    EXPECT_GE(spent, 6.0 / 30 * 0.95);
}
