#pragma once
// The app's start-up and its end, the same on every platform: builds the engine, reads the input
// script, opens the trace, finds the resources, opens the store (each platform hands its own
// in), seeds the shared random generator, registers the scenes, loads the launch scene and
// reports the device language; at the end it checks the picture, flushes the trace and says what
// the run did in one line. The headless loop, the desktop window and the web page each drive its
// frames: BeforeFrame, the engine's Step, then DriversQuit and TimeUp.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/FrameCapture.h"
#include "app/FrameDriver.h"
#include "app/InputScript.h"

namespace vantrell {

class Engine;
class PreferenceStore;
class Resources;
class ScriptPlayer;
class TraceWriter;
struct TraceEvent;

class GameHost {
public:
    // Exit codes of the app.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;
    static constexpr int kExitUsage = 2;

    // `out` gets the summary, `err` the app's own messages.
    GameHost(AppOptions options, std::ostream& out, std::ostream& err);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // What a platform brings: its resources and its store (none: the files of AssetsDir and the
    // store file in DataDir), and the offscreen drawing for pictures (none: no pictures).
    void SetResources(std::unique_ptr<Resources> resources);
    void SetStore(std::unique_ptr<PreferenceStore> store);
    void SetOffscreen(FrameCapture::Drawer drawer, FrameCapture::Bencher bench);
    // Adds a driver called before every frame, after those added before it. The script player
    // goes first; the autoplay and the picture are added by Start.
    void AddFrameDriver(std::unique_ptr<FrameDriver> driver);

    // Everything up to the launch scene; an exit code other than kExitOk when the run cannot
    // start (a bad script, an output path that would destroy a file the game reads, a trace file
    // that cannot be opened, a data folder another copy of the game plays on).
    int Start();
    // Loads the launch scene and reports the device language, as the phone's native part does.
    void Launch();

    // Before each frame the drivers play; after it, whether one of them ends the run (the
    // ending is then noted). TimeUp: the next frame would start at or after the end time.
    void BeforeFrame();
    bool DriversQuit();
    bool TimeUp() const;
    // Counts frames run by the loop.
    void CountFrame(long n = 1) { frames_ += n; }
    // How the run ended, for the summary ("the window's close" and the like).
    void SetEnding(std::string ending) { ending_ = std::move(ending); }

    // Checks the picture and flushes the trace, writes the summary; returns the exit code.
    int Finish();

    Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    // The input script's player, when there is a script; the window feeds its presses as mouse
    // events through it.
    ScriptPlayer* scriptPlayer() { return player_; }
    FrameCapture* capture() { return capture_; }
    std::uint64_t seed() const { return seed_; }
    long frames() const { return frames_; }
    // The game second the run ends at (infinity: a window, a picture, a script's quit).
    double endTime() const { return end_; }

    // The folder progress is stored in: --data-dir, else $XDG_DATA_HOME/vantrell, else
    // ~/.local/share/vantrell; nullopt when none can be named (no home).
    static std::optional<std::string> DataDir(const AppOptions& options);
    // The assets folder: one next to the program or a level above it, or ./assets.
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
    // The store file in the data folder; none when another process plays on that folder, and
    // `inUse` then says so.
    std::unique_ptr<PreferenceStore> OpenStore(std::string& inUse);
    // What is wrong with the output paths ("" when nothing): an output that is the same file as
    // the store, its companions, the script, the program or its assets would destroy it.
    std::string OutputClash() const;
    std::string Summary(double gameSeconds, double realSeconds) const;

    AppOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    // The engine comes first so that the trace, which listens to it, goes before it.
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<TraceWriter> trace_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<PreferenceStore> store_;
    FrameCapture::Drawer drawer_;
    FrameCapture::Bencher bench_;
    std::vector<std::unique_ptr<FrameDriver>> drivers_;
    ScriptPlayer* player_ = nullptr;
    FrameCapture* capture_ = nullptr;
    RunReport report_;
    int endedRuns_ = 0;
    // The run a death ended, kept while a revive may still take it up again.
    std::optional<RunReport> ended_;
    std::uint64_t seed_ = 0;
    double end_ = 0;
    long frames_ = 0;
    std::string ending_;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace vantrell
