#pragma once
// Everything the command line says, in one place. New front ends (the window, the autoplay,
// screenshots) read their settings from here; add a field and a flag in CommandLine.cpp.
#include <cstdint>
#include <optional>
#include <string>

#include "scenes/Scenes.h"

namespace vantrell {

struct AppOptions {
    // Reference canvas of the game, in pixels.
    static constexpr int kCanvasWidth = 720;
    static constexpr int kCanvasHeight = 1280;
    static constexpr double kDefaultFixedDt = 1.0 / 60.0;
    // Length of a run that nothing else ends (no --duration, no script quit).
    static constexpr double kDefaultDuration = 120.0;
    // The latest game time a run, a script line or a picture may name: a year. Beyond it a run
    // would never end in practice (and 1e308 never at all).
    static constexpr double kMaxSeconds = 365.0 * 24 * 3600;

    bool help = false;
    bool headless = false;
    std::optional<std::string> scriptPath;
    bool autoplay = false;
    // Seed of the shared random generator; a fresh one per launch when absent.
    std::optional<std::uint64_t> seed;
    // Game seconds to run; absent: until the script quits, or kDefaultDuration.
    std::optional<double> duration;
    std::optional<std::string> tracePath;
    bool traceFlush = false;
    // Where progress is stored; absent: the platform's data folder.
    std::optional<std::string> dataDir;
    double fixedDt = kDefaultFixedDt;
    NativeMode native = NativeMode::Sim;
    // Device language to report; empty for the platform's own.
    std::string language;
    bool dev = false;
    // The theme the face starts in (1 to 5); 0 keeps the scene's own order.
    int theme = 0;
    // Info lines on the terminal too; without it the terminal shows warnings and errors only
    // (the trace has every line either way).
    bool verbose = false;
    std::optional<std::string> screenshotPath;
    std::optional<double> screenshotAt;
    // Time the drawing of the frame at screenshotAt (kBenchRenderAt when absent), then quit.
    bool benchRender = false;
    static constexpr double kBenchRenderAt = 10.0;
    int width = kCanvasWidth;
    int height = kCanvasHeight;

    SceneOptions sceneOptions() const {
        SceneOptions s;
        s.native = native;
        s.language = language;
        s.dev = dev;
        s.firstTheme = theme;
        return s;
    }
};

}  // namespace vantrell
