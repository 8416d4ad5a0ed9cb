#include "app/desktop/App.h"

#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "app/ScriptPlayer.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/Screenshot.h"
#include "backends/gles/GlesRenderBackend.h"
#include "engine/core/Log.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

namespace {

Image OffscreenPicture(Engine& engine, int width, int height) { return Screenshot::Take(engine, width, height); }

// RunWindow's answer when a picture was asked for and no display answered: the picture is then
// drawn offscreen, as headless, which needs no display.
constexpr int kDrawOffscreen = -1;

// The game in a window: the host's start-up, then the window's loop drives the frames, with
// real mouse events, pictures and sound.
int RunWindow(const AppOptions& options) {
    GameHost host(options, std::cout, std::cerr);
    if (int code = host.Start(); code != GameHost::kExitOk) return code;
    Engine& engine = host.engine();
    DesktopOptions d;
    // Half the canvas fits most screens; --size chooses another.
    bool sized = options.width != AppOptions::kCanvasWidth || options.height != AppOptions::kCanvasHeight;
    d.width = sized ? options.width : AppOptions::kCanvasWidth / 2 + AppOptions::kCanvasWidth / 8;
    d.height = sized ? options.height : AppOptions::kCanvasHeight / 2 + AppOptions::kCanvasHeight / 8;
    std::string why;
    std::unique_ptr<DesktopApp> window = DesktopApp::Open(engine, d, &why);
    if (!window && options.screenshotPath) {
        Log::Infof("no window could be opened ({}); the picture is drawn offscreen", why);
        return kDrawOffscreen;
    }
    if (!window) {
        if (why.starts_with("Window: ")) why.erase(0, 8);
        std::cerr << "vantrell: no window could be opened: " << (why.empty() ? "no display" : why)
                  << "; --headless runs the game without one\n";
        return GameHost::kExitFailure;
    }
    DesktopApp* w = window.get();
    if (ScriptPlayer* player = host.scriptPlayer())
        player->SetPointerSink([w](bool down, Vector2 at) { w->PushMouse(down, at); });
    if (FrameCapture* capture = host.capture())
        capture->SetDrawer([w](Engine& e) {
            e.render().Render();
            return w->renderer().ReadPixels();
        });
    host.Launch();
    host.SetEnding("the window's close");
    long frames = window->Run([&](Engine&) { host.BeforeFrame(); },
                              [&] {
                                  if (host.DriversQuit()) return true;
                                  if (!host.TimeUp()) return false;
                                  host.SetEnding("--duration");
                                  return true;
                              });
    host.CountFrame(frames);
    int code = host.Finish();
    // The window and its backends go before the host's engine.
    window.reset();
    return code;
}

}  // namespace

int RunApp(int argc, char** argv) {
    CommandLine commandLine = CommandLine::Parse(argc, argv);
    if (!commandLine.ok()) {
        std::cerr << "vantrell: " << commandLine.error() << "\n";
        return GameHost::kExitUsage;
    }
    AppOptions options = commandLine.options();
    if (options.help) {
        std::cout << CommandLine::Usage();
        return GameHost::kExitOk;
    }
    // A player's terminal shows what went wrong; what the game reports as it goes is in the
    // trace, and on the terminal with --verbose.
    Log::SetEchoLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    // Timing the drawing needs no window.
    if (options.benchRender) options.headless = true;
    try {
        if (!options.headless) {
            int code = RunWindow(options);
            if (code != kDrawOffscreen) return code;
        }
        HeadlessDriver driver(options, std::cout, std::cerr);
        driver.SetOffscreen(
            [w = options.width, h = options.height](Engine& e) { return OffscreenPicture(e, w, h); },
            &Screenshot::Bench);
        return driver.Run();
    } catch (const std::exception& e) {
        std::cerr << "vantrell: unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "vantrell: unexpected error\n";
    }
    return GameHost::kExitFailure;
}

}  // namespace vantrell
