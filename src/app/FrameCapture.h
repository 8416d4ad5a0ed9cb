#pragma once
// Takes the picture of the frame at a given game second: once a frame starting at or after that
// second has run, it is drawn and written as a PNG (--screenshot), or drawn over and over to time
// the drawing (--bench-render), and the run ends. Headless, the picture is drawn offscreen; in
// the window, by the window's own renderer.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/FrameDriver.h"
#include "engine/render/PngFile.h"

namespace vantrell {

class FrameCapture : public FrameDriver {
public:
    struct Settings {
        double at = 0;
        int width = 720;
        int height = 1280;
        std::optional<std::string> pngPath;
        // Frames drawn for the timing; 0 for none.
        int benchFrames = 0;
    };
    // Draws the engine's current frame and gives the picture (empty when it cannot).
    using Drawer = std::function<Image(Engine&)>;

    FrameCapture(Settings settings, std::ostream& out, std::ostream& err);
    // The window's renderer instead of an offscreen one.
    void SetDrawer(Drawer drawer) { drawer_ = std::move(drawer); }

    void BeforeFrame(Engine& engine) override;
    bool WantsToQuit() const override { return taken_; }

    bool taken() const { return taken_; }
    // Whether everything asked for was done (false: no picture, or it could not be written).
    bool ok() const { return ok_; }
    const Settings& settings() const { return settings_; }

private:
    void Bench(Engine& engine);

    Settings settings_;
    std::ostream& out_;
    std::ostream& err_;
    Drawer drawer_;
    bool taken_ = false;
    bool ok_ = false;
};

}  // namespace vantrell
