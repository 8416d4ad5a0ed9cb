#pragma once
// Runs the game with no window at a fixed frame time, as fast as the machine allows: builds the
// engine, opens the store in the data folder, seeds the shared random generator, registers the
// scenes and loads the launch scene, then steps frames while the frame drivers (the input
// script, the autoplay) play from outside. Ends at --duration, at the script's quit, or after
// the default length; prints a one-line summary.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/FrameDriver.h"
#include "app/InputScript.h"

namespace vantrell {

class Engine;
class TraceWriter;
struct TraceEvent;

class HeadlessDriver {
public:
    // Exit codes of the app.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;

    // `out` gets the summary, `err` the driver's own messages.
    HeadlessDriver(AppOptions options, std::ostream& out, std::ostream& err);
    ~HeadlessDriver();

    // Reads the script (if any) and runs the game; returns the exit code.
    int Run();

    // Adds a driver called before every frame, after those added before it. The script player
    // is added by Run; the autoplay goes here.
    void AddFrameDriver(std::unique_ptr<FrameDriver> driver);

    // The folder progress is stored in: --data-dir, else $XDG_DATA_HOME/vantrell, else
    // ~/.local/share/vantrell; nullopt when none can be named (no home).
    static std::optional<std::string> DataDir(const AppOptions& options);
    // The assets folder: the one the build names, one next to the program, or ./assets.
    static std::string AssetsDir();

private:
    // What the last run did, read off the trace events the game emits, and how many runs
    // ended before it (a restart plays a new run; a revive goes on with the same one).
    struct RunReport {
        long long distance = 0;
        long long coins = 0;
        bool runStarted = false;
        std::string death;
    };
    void Observe(const TraceEvent& event);
    double EndTime(const std::optional<InputScript>& script) const;
    void OpenStore(Engine& engine);
    std::string Summary(const std::string& ending, long frames, double gameSeconds, double realSeconds,
                        std::uint64_t seed) const;

    AppOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<std::unique_ptr<FrameDriver>> drivers_;
    RunReport report_;
    int endedRuns_ = 0;
    // The run a death ended, kept while a revive may still take it up again.
    std::optional<RunReport> ended_;
};

}  // namespace vantrell
