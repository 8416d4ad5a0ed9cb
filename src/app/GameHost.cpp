/*
 * Sets up one run of the game, steers it and reports on it. Start refuses bad paths, opens the
 * script, trace and store, and lines up the drivers; Launch then loads the first scene and starts
 * the real-time clock that Finish reads. Between frames the caller uses BeforeFrame, DriversQuit
 * and TimeUp to feed input and learn when to stop. Meanwhile Observe turns trace events into
 * report_, from which Summary builds the closing line. Finish settles the exit code.
 */
#include "app/GameHost.h"

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/DeviceLanguage.h"
#include "app/FrameClock.h"
#include "app/ScriptPlayer.h"
#include "app/TraceWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/Resources.h"
#include "engine/scene/Engine.h"
#include "platform/GameBridge.h"
#include "scenes/Scenes.h"

namespace vantrell {

namespace fs = std::filesystem;

namespace {
// Shared by OpenStore and OutputClash, so the path that is checked is the path that is opened.
const char* kStoreFileName = "prefs.sqlite";

// The error_code form does not throw: a path that cannot be examined counts as no folder.
bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Null means either that the key is absent or that its value has another type, as get_if matches
// the exact type. Observe can therefore skip such fields with a single test.
template <typename T>
const T* FieldOf(const TraceEvent& e, std::string_view key) {
    const TraceEvent::Value* v = e.Find(key);
    return v ? std::get_if<T>(v) : nullptr;
}
}  // namespace

GameHost::GameHost(AppOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err), engine_(std::make_unique<Engine>()) {}

// Finish, or a failed Start, may have detached the trace already, so Detach has to bear a second
// call.
GameHost::~GameHost() {
    if (trace_) trace_->Detach();
}

void GameHost::SetResources(std::unique_ptr<Resources> resources) { resources_ = std::move(resources); }
void GameHost::SetStore(std::unique_ptr<PreferenceStore> store) { store_ = std::move(store); }

void GameHost::SetOffscreen(FrameCapture::Drawer drawer, FrameCapture::Bencher bench) {
    drawer_ = std::move(drawer);
    bench_ = std::move(bench);
}

void GameHost::AddFrameDriver(std::unique_ptr<FrameDriver> driver) { drivers_.push_back(std::move(driver)); }

// A --data-dir value is used just as given, while the other two choices get a "vantrell" folder of
// their own: XDG_DATA_HOME=/x gives /x/vantrell. An empty variable counts as unset.
std::optional<std::string> GameHost::DataDir(const AppOptions& options) {
    if (options.dataDir) return *options.dataDir;
    // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "vantrell").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "vantrell").string();
    return std::nullopt;
}

std::string GameHost::AssetsDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside the program, or above it: a build folder, and one folder deeper, in the source tree.
        fs::path dir = exe.parent_path();
        // For /a/b/c/game this tries /a/b/c, /a/b and /a. The count is what ends the climb near
        // the root, because the parent of "/" is "/" again and never becomes empty.
        for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path())
            if (IsFolder(dir / "assets")) return (dir / "assets").string();
    }
    if (IsFolder("assets")) return fs::absolute("assets", ec).string();
    Log::Warning("no assets folder found next to the program or in the current folder");
    return "assets";
}

// Without a data folder the run goes on with a store in memory. A null result means the store
// could not be opened, and Start then prints `inUse` as the reason.
std::unique_ptr<PreferenceStore> GameHost::OpenStore(std::string& inUse) {
    auto dir = DataDir(options_);
    if (!dir) {
        Log::Error("no data folder (neither XDG_DATA_HOME nor HOME is set): progress will not be kept");
        return MakeMemoryStore();
    }
    // One process writes a data folder: two at once would each overwrite the other's progress.
    return OpenPreferenceStore((fs::path(*dir) / kStoreFileName).string(), &inUse);
}

namespace {

// Whether `a` and `b` name one file: the same file on disk when both exist (links and other
// spellings included), else the same path once every link and dot is resolved.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // fs::equivalent compares the files themselves and needs them to exist. An output file often
    // does not exist yet, which is why there is a comparison by path below. If a check fails with
    // an error, the files count as different.
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        bool same = fs::equivalent(a, b, ec);
        return !ec && same;
    }
    fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    fs::path cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

}  // namespace

// Gathers the files this run must not overwrite, then compares each output path with each of them
// and returns the message for the first match, or an empty string. It opens no file for writing,
// so Start can call it before anything else.
std::string GameHost::OutputClash() const {
    std::vector<std::pair<fs::path, std::string>> kept;
    if (auto dir = DataDir(options_)) {
        fs::path store = fs::path(*dir) / kStoreFileName;
        kept.emplace_back(store, "the store of saved progress");
        // SQLite keeps its -wal, -shm and -journal files beside the database under these names,
        // and overwriting one can cost saved data.
        for (const char* suffix : {"-wal", "-shm", "-journal", ".lock"})
            kept.emplace_back(store.string() + suffix, "a companion file of the store of saved progress");
    }
    if (options_.scriptPath) kept.emplace_back(*options_.scriptPath, "the --script file");
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) kept.emplace_back(exe, "the program itself");
    fs::path assets = AssetsDir();
    // With the error_code forms, a missing or unreadable assets folder ends the walk instead of
    // throwing, and files found up to then are still compared.
    for (auto it = fs::recursive_directory_iterator(assets, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) kept.emplace_back(it->path(), "one of the game's own data files");

    std::vector<std::pair<std::string, std::string>> outputs;
    if (options_.tracePath) outputs.emplace_back("--trace", *options_.tracePath);
    if (options_.screenshotPath) outputs.emplace_back("--screenshot", *options_.screenshotPath);
    for (const auto& [flag, path] : outputs) {
        for (const auto& [file, what] : kept)
            if (SameFile(path, file))
                return fmt::format("{} {} is {} ({}); writing there would destroy it, choose another path", flag,
                                   Printable(path, 200), what, Printable(file.string(), 200));
    }
    // Neither output is in `kept`, so a clash between the two needs its own test.
    if (outputs.size() == 2 && SameFile(outputs[0].second, outputs[1].second))
        return fmt::format("--trace and --screenshot name the same file ({})", Printable(outputs[0].second, 200));
    return {};
}

// Picks the first rule that applies: an explicit --duration wins over everything, even a quit in
// the script. Infinity means that TimeUp never ends the run, leaving it to a driver or the window.
double GameHost::EndTime(const std::optional<InputScript>& script) const {
    if (options_.duration) return *options_.duration;
    if (script && script->QuitTime()) return std::numeric_limits<double>::infinity();
    // A picture ends the run once it is taken; a window runs until it is closed.
    if (options_.screenshotPath || options_.benchRender || !options_.headless)
        return std::numeric_limits<double>::infinity();
    // A script with no quit plays to its last line at least.
    double end = AppOptions::kDefaultDuration;
    // TimeUp stops before a frame that starts at the end time, so the end must lie one frame past
    // the last line. A last line at 100 s with frames of 1/60 s gives an end of at least 100.017
    // s.
    if (script) end = std::max(end, script->LastTime() + options_.fixedDt);
    return end;
}

// Follows the current run in report_. An empty `death` there means that the run is still alive,
// and both this method and Summary rely on it.
void GameHost::Observe(const TraceEvent& event) {
    if (event.kind == "score") {
        if (auto* v = FieldOf<long long>(event, "value")) report_.distance = *v;
    } else if (event.kind == "coin") {
        if (auto* v = FieldOf<long long>(event, "total")) report_.coins = *v;
    } else if (event.kind == "state") {
        auto* v = FieldOf<long long>(event, "value");
        if (!v || *v != 1) return;
        // Only the latest restart can be undone by a revive, so an older saved run is dropped
        // first.
        ended_.reset();
        if (!report_.death.empty()) {
            // Playing again after a death: a new run, unless a revive follows in the same step.
            ended_ = report_;
            // Traced through: a death at distance 120 and then state 1 saves that report, makes
            // endedRuns_ 1 and starts a blank one. If "revive" follows, the report with 120 comes
            // back without its death and endedRuns_ returns to 0, as the run never really ended.
            ++endedRuns_;
            report_ = {};
        }
        report_.runStarted = true;
    } else if (event.kind == "revive") {
        if (ended_) {
            report_ = *ended_;
            report_.death.clear();
            --endedRuns_;
            ended_.reset();
        }
    } else if (event.kind == "death") {
        auto* cause = FieldOf<std::string>(event, "cause");
        // A death with no cause still needs some text, or the run would look alive.
        report_.death = cause ? *cause : "unknown";
        if (auto* d = FieldOf<long long>(event, "distance")) report_.distance = *d;
    }
}

int GameHost::Start() {
    // Refused before anything is opened or written.
    if (std::string clash = OutputClash(); !clash.empty()) {
        err_ << "vantrell: " << clash << "\n";
        return kExitUsage;
    }
    std::optional<InputScript> script;
    if (options_.scriptPath) {
        std::string error;
        script = InputScript::Load(*options_.scriptPath, error);
        if (!script) {
            err_ << error << "\n";
            return kExitUsage;
        }
    }
    // Opened only after the script has loaded, so a bad script leaves an existing trace file
    // alone.
    if (options_.tracePath) {
        std::string error;
        trace_ = TraceWriter::Open(*options_.tracePath, options_.traceFlush, error);
        if (!trace_) {
            err_ << "vantrell: " << error << "\n";
            return kExitFailure;
        }
    }
    // Must come before the script is moved into its player below.
    end_ = EndTime(script);
    if (script) {
        auto p = std::make_unique<ScriptPlayer>(std::move(*script));
        player_ = p.get();
        // The script goes to the front so that its input comes before that of drivers added
        // earlier. drivers_ owns the player, and player_ merely points to it, as capture_ does to
        // the capture.
        drivers_.insert(drivers_.begin(), std::move(p));
    }
    if (options_.screenshotPath || options_.benchRender) {
        FrameCapture::Settings c;
        c.at = options_.screenshotAt.value_or(AppOptions::kBenchRenderAt);
        c.width = options_.width;
        c.height = options_.height;
        c.pngPath = options_.screenshotPath;
        c.benchFrames = options_.benchRender ? 120 : 0;
        auto fc = std::make_unique<FrameCapture>(c, out_, err_);
        fc->SetDrawer(drawer_);
        fc->SetBencher(bench_);
        capture_ = fc.get();
        drivers_.push_back(std::move(fc));
    }
    // Without --seed a random one is drawn. It is kept in seed_ because Summary prints it, which
    // lets the run be repeated with --seed.
    seed_ = options_.seed ? *options_.seed : std::random_device{}();
    if (options_.autoplay) drivers_.push_back(std::make_unique<Autoplay>(seed_));

    Engine& engine = *engine_;
    // A headless run that takes a picture or times the drawing does not count as unseen.
    engine.SetUnseen(options_.headless && !options_.screenshotPath && !options_.benchRender);
    if (trace_) trace_->Attach(engine);
    // Registered before any scene is loaded, so events from the launch scene reach the report too.
    engine.trace.Add(this, [this](const TraceEvent& e) { Observe(e); });
    // Resources handed in earlier win over the assets folder. They are moved out here, as the
    // store is below, so Start is meant to run once per host.
    engine.SetResources(resources_ ? std::move(resources_) : std::make_unique<Resources>(AssetsDir()));
    if (!store_) {
        std::string inUse;
        store_ = OpenStore(inUse);
        if (!store_) {
            err_ << "vantrell: " << inUse << "\n";
            if (trace_) trace_->Detach();
            return kExitFailure;
        }
    }
    engine.SetStore(std::move(store_));
    if (trace_) trace_->ObserveStore();
    // Seeded before the scenes are registered and loaded, so that random numbers drawn there also
    // depend on the seed alone.
    engine.random().InitState(seed_);
    RegisterScenes(engine, options_.sceneOptions());
    // Stands as the reason for stopping unless DriversQuit replaces it.
    ending_ = options_.duration ? "--duration" : "the default length";
    return kExitOk;
}

void GameHost::Launch() {
    started_ = std::chrono::steady_clock::now();
    engine_->LoadSceneNow(kLaunchSceneIndex);
    // The native part reports the device language once the bridge exists, as on the phone.
    engine_->PostMessage(GameBridge::OBJECT_NAME, "ReturnLanguage", DeviceLanguage(options_.language));
}

void GameHost::BeforeFrame() {
    for (auto& d : drivers_) d->BeforeFrame(*engine_);
}

bool GameHost::DriversQuit() {
    bool quit = false;
    // Once one driver wants to quit, the rest are not asked. If the picture has been taken it is
    // named as the reason, even when the script quits at the same moment.
    for (auto& d : drivers_) quit = quit || d->WantsToQuit();
    if (quit) ending_ = capture_ && capture_->taken() ? "the picture" : "the script's quit";
    return quit;
}

// The tolerance absorbs rounding in the summed frame times: with an end of 1 s, a next frame at
// 0.9999995 s is not run.
bool GameHost::TimeUp() const { return FrameClock::NextFrameTime(*engine_) + FrameClock::kEpsilon >= end_; }

int GameHost::Finish() {
    // The picture of the last frame, when the run ended right after it.
    if (capture_ && !capture_->taken()) capture_->BeforeFrame(*engine_);
    // The start of the next frame is also the end of the last one, so this is the full game time
    // played.
    const double gameSeconds = FrameClock::NextFrameTime(*engine_);
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();

    int code = kExitOk;
    if (capture_ && !capture_->taken()) {
        err_ << fmt::format("vantrell: the run ended before game second {}; no picture was taken\n",
                            capture_->settings().at);
        code = kExitFailure;
    } else if (capture_ && !capture_->ok()) {
        code = kExitFailure;
    }
    if (trace_) {
        // Detached before the flush so that no event can add a line after the result has been
        // checked.
        trace_->Detach();
        if (!trace_->Flush()) {
            err_ << "vantrell: the trace file \"" << *options_.tracePath << "\" could not be written in full\n";
            code = kExitFailure;
        }
    }
    // The summary is printed on failure as well, since a run that missed its picture or trace
    // still has results to show.
    out_ << Summary(gameSeconds, realSeconds) << "\n";
    if (trace_) out_ << "trace: " << *options_.tracePath << " (" << trace_->lineCount() << " lines)\n";
    return code;
}

std::string GameHost::Summary(double gameSeconds, double realSeconds) const {
    std::string run;
    // Both tests are needed: a death seen without a start event still gives a run to report.
    if (!report_.runStarted && report_.death.empty()) {
        run = "no run was started: it played the launch scene only";
    } else {
        std::string earlier = endedRuns_ == 0   ? "no run ended before it"
                              : endedRuns_ == 1 ? "1 run ended before it"
                                                : fmt::format("{} runs ended before it", endedRuns_);
        run = fmt::format("the last run: distance {} m, coins {}, {}; {}", report_.distance, report_.coins,
                          report_.death.empty() ? "still going" : "ended in death by " + report_.death, earlier);
    }
    return fmt::format("{}: {}; stopped at {} after {:.3f} s of game time ({} frames in {:.2f} s), seed {}",
                       options_.headless ? "headless" : "window", run, ending_, gameSeconds, frames_, realSeconds,
                       seed_);
}

}  // namespace vantrell
