#pragma once
// Runs the game with no window at a fixed frame time, as fast as the machine allows: the host
// does the start-up (engine, store, seed, scenes, launch scene), then this steps frames while
// the frame drivers (the input script, the autoplay) play from outside. Ends at --duration, at
// the script's quit, or after the default length; prints a one-line summary.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/AppOptions.h"
#include "app/FrameCapture.h"
#include "app/FrameDriver.h"
#include "app/GameHost.h"

namespace vantrell {

class HeadlessDriver {
public:
    // Exit codes of the app.
    static constexpr int kExitOk = GameHost::kExitOk;
    static constexpr int kExitFailure = GameHost::kExitFailure;
    static constexpr int kExitUsage = GameHost::kExitUsage;

    // `out` gets the summary, `err` the driver's own messages.
    HeadlessDriver(AppOptions options, std::ostream& out, std::ostream& err);
    ~HeadlessDriver();

    // Reads the script (if any) and runs the game; returns the exit code.
    int Run();

    // Adds a driver called before every frame, after those added before it. The script player
    // is added by Run; the autoplay goes here.
    void AddFrameDriver(std::unique_ptr<FrameDriver> driver);
    // How pictures are drawn offscreen (--screenshot, --bench-render); none: they cannot be.
    void SetOffscreen(FrameCapture::Drawer drawer, FrameCapture::Bencher bench);

    static std::optional<std::string> DataDir(const AppOptions& options) { return GameHost::DataDir(options); }
    static std::string AssetsDir() { return GameHost::AssetsDir(); }

private:
    GameHost host_;
};

}  // namespace vantrell
