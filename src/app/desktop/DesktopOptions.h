#pragma once
// How the game's window is opened and paced.
#include <string>

namespace vantrell {

struct DesktopOptions {
    // The window's size in points; the picture is letterboxed into it.
    int width = 450;
    int height = 800;
    bool vsync = true;
    // The window is made but not shown; offscreen: on SDL's offscreen video driver (tests).
    bool hidden = false;
    bool offscreen = false;
    int framesPerSecond = 60;
    double maxFrameSeconds = 0.1;
    // When above 0, every frame is this many seconds long whatever the wall clock says, so a
    // run in the window plays the same frames each time (tests and benchmarks).
    double fixedStep = 0;
    // Sound through the default device (silence when there is none).
    bool audio = true;
    std::string title = "Vantrell";
};

}  // namespace vantrell
