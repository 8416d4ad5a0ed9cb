#pragma once
// Takes the picture of the frame at a given game second: once a frame starting at or after that
// second has run, it is drawn and written as a PNG (--screenshot), or drawn over and over to time
// the drawing (--bench-render), and the run ends. Headless, the picture is drawn offscreen; in
// the window, by the window's own renderer. The drawing itself is the platform's: it is handed
// in, so the game's headless parts need no GL.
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
    // Times the drawing of the engine's current frame, writing the figures to `out`; false (with
    // a line on `err`) when it cannot draw.
    using Bencher = std::function<bool(Engine&, const Settings&, std::ostream& out, std::ostream& err)>;

    FrameCapture(Settings settings, std::ostream& out, std::ostream& err);
    // The offscreen drawing, or the window's renderer.
    void SetDrawer(Drawer drawer) { drawer_ = std::move(drawer); }
    void SetBencher(Bencher bencher) { bencher_ = std::move(bencher); }

    void BeforeFrame(Engine& engine) override;
    bool WantsToQuit() const override { return taken_; }

    bool taken() const { return taken_; }
    // Whether everything asked for was done (false: no picture, or it could not be written).
    bool ok() const { return ok_; }
    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
    std::ostream& out_;
    std::ostream& err_;
    Drawer drawer_;
    Bencher bencher_;
    bool taken_ = false;
    bool ok_ = false;
};

}  // namespace vantrell
