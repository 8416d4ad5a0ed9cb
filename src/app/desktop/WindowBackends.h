#pragma once
// What the window module hands the program: the one place where the window, the GL ES 3
// renderer, the sound device and the fonts are made. The module (vantrell-window.so, built
// beside the program) links SDL2, SDL_mixer, SDL_ttf and GL ES with all they pull in, which a
// headless run never uses: the program loads it only when it opens a window or draws a picture,
// so a headless start maps none of those libraries. The module takes the engine from the
// program that loads it (the program exports its symbols), so there is one engine, one log and
// one set of singletons.
#include <memory>
#include <ostream>
#include <string>

#include "app/FrameCapture.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/GameWindow.h"
#include "engine/render/PngFile.h"

namespace vantrell {

class Engine;

class WindowBackends {
public:
    // Raised whenever this interface, or anything it passes, changes shape: a module left over
    // from another build is then refused instead of called.
    static constexpr int kVersion = 1;
    // The module's one entry point, a C name so it can be looked up.
    static constexpr const char* kEntryPoint = "vantrell_window_backends";

    virtual ~WindowBackends() = default;

    // The game's window on the engine, with its renderer, sound and input; none, with the
    // reason in `why`, when no window can be opened (no display).
    virtual std::unique_ptr<GameWindow> OpenWindow(Engine& engine, const DesktopOptions& options,
                                                   std::string* why) = 0;
    // The engine's current frame drawn offscreen at width x height; empty, with an error line,
    // when no offscreen GL ES 3 context can be had.
    virtual Image DrawOffscreen(Engine& engine, int width, int height) = 0;
    // Times the drawing of the current frame offscreen (--bench-render), figures on `out`.
    virtual bool BenchRender(Engine& engine, const FrameCapture::Settings& settings, std::ostream& out,
                             std::ostream& err) = 0;
};

}  // namespace vantrell

// The module's entry point: its backends, owned by the caller, if it was built for interface
// `version`; else null.
extern "C" vantrell::WindowBackends* vantrell_window_backends(int version);
