#pragma once
// Counts what the frames of the game in its window allocate: the real host, scenes and store,
// the desktop loop's turn (the window's events, the frame, the picture drawn by the GL ES 3
// renderer and presented) on SDL's offscreen video driver, which needs no display. Either on
// the main menu, or in a run played by RunPlayer (the finger held, the character kept alive).
//
// The game first goes `warmSeconds` of game time in plain frames with no picture, which is fast,
// then `warmFrames` turns of the window's loop, so every picture, text and list the drawing needs
// has been made once; then `frames` turns are counted. Every frame is 1/60 s of game time, so the
// same frames are played each time. Only the main thread counts: the sound
// device mixes on a thread of its own, and the GL driver's worker threads are its own. What the
// driver allocates inside its calls is counted apart.
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/AppOptions.h"
#include "app/GameHost.h"
#include "app/desktop/DesktopApp.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "testing/AllocationCounter.h"
#include "testing/RunPlayer.h"

namespace vantrell {

struct WindowFrameCounts {
    bool ok = false;
    std::string why;  // when not ok
    long frames = 0;
    long ours = 0;
    std::size_t oursBytes = 0;
    long driver = 0;
    std::size_t driverBytes = 0;
    // When counting ended: whether a run was going and how deep.
    bool playing = false;
    double metres = 0;
};

struct WindowFrameSettings {
    bool run = true;  // a run, else the main menu
    double warmSeconds = 150;
    int warmFrames = 600;
    int frames = 300;
    // The window's own size when the game opens one (a canvas pixel is 0.625 of a window pixel).
    int width = 450, height = 800;
};

inline WindowFrameCounts CountWindowFrames(const WindowFrameSettings& s, const std::filesystem::path& dataDir) {
    WindowFrameCounts r;
    AppOptions options;
    options.seed = 7;
    options.dataDir = dataDir.string();
    std::ostringstream out, err;
    GameHost host(options, out, err);
    if (s.run) host.AddFrameDriver(std::make_unique<RunPlayer>(false, true));
    if (host.Start() != GameHost::kExitOk) {
        r.why = "the host did not start: " + err.str();
        return r;
    }
    Engine& engine = host.engine();
    DesktopOptions d;
    d.width = s.width;
    d.height = s.height;
    d.offscreen = true;
    d.vsync = false;
    d.fixedStep = AppOptions::kDefaultFixedDt;
    std::string why;
    std::unique_ptr<DesktopApp> window = DesktopApp::Open(engine, d, &why);
    if (!window) {
        r.why = "no offscreen window: " + why;
        return r;
    }
    host.Launch();
    const float step = float(AppOptions::kDefaultFixedDt);
    while (engine.time().time() < s.warmSeconds) {
        host.BeforeFrame();
        engine.Step(step);
    }
    auto before = [&](Engine&) { host.BeforeFrame(); };
    for (int i = 0; i < s.warmFrames; ++i) window->Tick(before);
    AllocationCounter::CountGlDriverApart();
    {
        AllocationCounter counter;
        for (int i = 0; i < s.frames; ++i) r.frames += window->Tick(before) ? 1 : 0;
        r.ours = counter.count();
        r.oursBytes = counter.bytes();
        r.driver = counter.driverCount();
        r.driverBytes = counter.driverBytes();
    }
    GameController* gc = GameController::Instance();
    r.playing = gc && gc->GameState() == 1;
    r.metres = RunPlayer::Distance();
    r.ok = true;
    window.reset();
    return r;
}

}  // namespace vantrell
