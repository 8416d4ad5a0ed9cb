#include "app/desktop/App.h"

#include <exception>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "app/ScriptPlayer.h"
#include "app/desktop/WindowModule.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace vantrell {

namespace {

// RunWindow's answer when a picture was asked for and no display answered: the picture is then
// drawn offscreen, as headless, which needs no display.
constexpr int kDrawOffscreen = -1;

// The game in a window: the host's start-up, then the window's loop drives the frames, with
// real mouse events, pictures and sound. A window module that cannot be loaded counts as a
// display that cannot be reached.
int RunWindow(const AppOptions& options, WindowModule& module) {
    GameHost host(options, std::cout, std::cerr);
    if (int code = host.Start(); code != GameHost::kExitOk) return code;
    Engine& engine = host.engine();
    DesktopOptions d;
    // Half the canvas fits most screens; --size chooses another.
    bool sized = options.width != AppOptions::kCanvasWidth || options.height != AppOptions::kCanvasHeight;
    d.width = sized ? options.width : AppOptions::kCanvasWidth / 2 + AppOptions::kCanvasWidth / 8;
    d.height = sized ? options.height : AppOptions::kCanvasHeight / 2 + AppOptions::kCanvasHeight / 8;
    std::string why;
    std::unique_ptr<GameWindow> window;
    if (WindowBackends* backends = module.Backends(&why)) window = backends->OpenWindow(engine, d, &why);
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
    GameWindow* w = window.get();
    if (ScriptPlayer* player = host.scriptPlayer())
        player->SetPointerSink([w](bool down, Vector2 at) { w->PushMouse(down, at); });
    if (FrameCapture* capture = host.capture())
        capture->SetDrawer([w](Engine&) { return w->Picture(); });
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
        // Loaded only when a window opens or a picture is drawn: a plain headless run maps none
        // of the window's libraries.
        WindowModule module;
        if (!options.headless) {
            int code = RunWindow(options, module);
            if (code != kDrawOffscreen) return code;
        }
        HeadlessDriver driver(options, std::cout, std::cerr);
        driver.SetOffscreen(
            [&module, w = options.width, h = options.height](Engine& e) {
                std::string why;
                WindowBackends* backends = module.Backends(&why);
                if (!backends) Log::Errorf("Screenshot: {}", why);
                return backends ? backends->DrawOffscreen(e, w, h) : Image{};
            },
            [&module](Engine& e, const FrameCapture::Settings& s, std::ostream& out, std::ostream& err) {
                std::string why;
                WindowBackends* backends = module.Backends(&why);
                if (!backends) err << "vantrell: --bench-render needs the window module: " << why << "\n";
                return backends && backends->BenchRender(e, s, out, err);
            });
        return driver.Run();
    } catch (const std::exception& e) {
        std::cerr << "vantrell: unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "vantrell: unexpected error\n";
    }
    return GameHost::kExitFailure;
}

}  // namespace vantrell
