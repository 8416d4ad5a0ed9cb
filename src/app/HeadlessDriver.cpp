#include "app/HeadlessDriver.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/DesktopApp.h"
#include "app/DeviceLanguage.h"
#include "app/FrameCapture.h"
#include "app/FrameClock.h"
#include "app/ScriptPlayer.h"
#include "app/TraceWriter.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/Resources.h"
#include "engine/render/GlesRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"
#include "platform/GameBridge.h"
#include "scenes/Scenes.h"

namespace vantrell {

namespace fs = std::filesystem;

namespace {
const char* kStoreFileName = "prefs.sqlite";

bool IsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

template <typename T>
const T* FieldOf(const TraceEvent& e, std::string_view key) {
    const TraceEvent::Value* v = e.Find(key);
    return v ? std::get_if<T>(v) : nullptr;
}
}  // namespace

HeadlessDriver::HeadlessDriver(AppOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::AddFrameDriver(std::unique_ptr<FrameDriver> driver) { drivers_.push_back(std::move(driver)); }

std::optional<std::string> HeadlessDriver::DataDir(const AppOptions& options) {
    if (options.dataDir) return *options.dataDir;
    // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "vantrell").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "vantrell").string();
    return std::nullopt;
}

std::string HeadlessDriver::AssetsDir() {
#ifdef VANTRELL_ASSETS_DIR
    if (IsFolder(VANTRELL_ASSETS_DIR)) return VANTRELL_ASSETS_DIR;
#endif
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& dir : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (IsFolder(dir)) return dir.string();
    }
    if (IsFolder("assets")) return fs::absolute("assets", ec).string();
    Log::Warning("no assets folder found next to the program or in the current folder");
    return "assets";
}

void HeadlessDriver::OpenStore(Engine& engine) {
    auto dir = DataDir(options_);
    if (!dir) {
        Log::Error("no data folder (neither XDG_DATA_HOME nor HOME is set): progress will not be kept");
        engine.SetStore(MakeMemoryStore());
        return;
    }
    engine.SetStore(OpenPreferenceStore((fs::path(*dir) / kStoreFileName).string()));
}

double HeadlessDriver::EndTime(const std::optional<InputScript>& script) const {
    if (options_.duration) return *options_.duration;
    if (script && script->QuitTime()) return std::numeric_limits<double>::infinity();
    // A picture ends the run once it is taken; a window runs until it is closed.
    if (options_.screenshotPath || options_.benchRender || !options_.headless)
        return std::numeric_limits<double>::infinity();
    // A script with no quit plays to its last line at least.
    double end = AppOptions::kDefaultDuration;
    if (script) end = std::max(end, script->LastTime() + options_.fixedDt);
    return end;
}

void HeadlessDriver::Observe(const TraceEvent& event) {
    if (event.kind == "score") {
        if (auto* v = FieldOf<long long>(event, "value")) report_.distance = *v;
    } else if (event.kind == "coin") {
        if (auto* v = FieldOf<long long>(event, "total")) report_.coins = *v;
    } else if (event.kind == "state") {
        auto* v = FieldOf<long long>(event, "value");
        if (!v || *v != 1) return;
        ended_.reset();
        if (!report_.death.empty()) {
            // Playing again after a death: a new run, unless a revive follows in the same step.
            ended_ = report_;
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
        report_.death = cause ? *cause : "unknown";
        if (auto* d = FieldOf<long long>(event, "distance")) report_.distance = *d;
    }
}

int HeadlessDriver::Run() {
    // The engine comes first so that the trace, which listens to it, goes before it.
    auto engine = std::make_unique<Engine>();
    std::optional<InputScript> script;
    if (options_.scriptPath) {
        std::string error;
        script = InputScript::Load(*options_.scriptPath, error);
        if (!script) {
            err_ << error << "\n";
            return kExitUsage;
        }
    }
    std::unique_ptr<TraceWriter> trace;
    if (options_.tracePath) {
        std::string error;
        trace = TraceWriter::Open(*options_.tracePath, options_.traceFlush, error);
        if (!trace) {
            err_ << "vantrell: " << error << "\n";
            return kExitFailure;
        }
    }
    const double end = EndTime(script);
    ScriptPlayer* player = nullptr;
    if (script) {
        auto p = std::make_unique<ScriptPlayer>(std::move(*script));
        player = p.get();
        drivers_.insert(drivers_.begin(), std::move(p));
    }
    FrameCapture* capture = nullptr;
    if (options_.screenshotPath || options_.benchRender) {
        FrameCapture::Settings c;
        c.at = options_.screenshotAt.value_or(AppOptions::kBenchRenderAt);
        c.width = options_.width;
        c.height = options_.height;
        c.pngPath = options_.screenshotPath;
        c.benchFrames = options_.benchRender ? 120 : 0;
        auto fc = std::make_unique<FrameCapture>(c, out_, err_);
        capture = fc.get();
        drivers_.push_back(std::move(fc));
    }
    const std::uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
    if (options_.autoplay) drivers_.push_back(std::make_unique<Autoplay>(seed));

    if (trace) trace->Attach(*engine);
    engine->trace.Add(this, [this](const TraceEvent& e) { Observe(e); });
    engine->SetResources(std::make_unique<Resources>(AssetsDir()));
    OpenStore(*engine);
    if (trace) trace->ObserveStore();
    engine->random().InitState(seed);
    RegisterScenes(*engine, options_.sceneOptions());

    // The window, when there is one to play in: real mouse events, pictures and sound.
    std::unique_ptr<DesktopApp> window;
    if (!options_.headless) {
        DesktopOptions d;
        // Half the canvas fits most screens; --size chooses another.
        bool sized = options_.width != AppOptions::kCanvasWidth || options_.height != AppOptions::kCanvasHeight;
        d.width = sized ? options_.width : AppOptions::kCanvasWidth / 2 + AppOptions::kCanvasWidth / 8;
        d.height = sized ? options_.height : AppOptions::kCanvasHeight / 2 + AppOptions::kCanvasHeight / 8;
        window = DesktopApp::Open(*engine, d);
        if (!window) {
            err_ << "vantrell: no window could be opened (no display?); --headless runs the game without one\n";
            return kExitFailure;
        }
        DesktopApp* w = window.get();
        if (player) player->SetPointerSink([w](bool down, Vector2 at) { w->PushMouse(down, at); });
        if (capture)
            capture->SetDrawer([w](Engine& e) {
                e.render().Render();
                return w->renderer().ReadPixels();
            });
    }

    auto started = std::chrono::steady_clock::now();
    engine->LoadSceneNow(kLaunchSceneIndex);
    // The native part reports the device language once the bridge exists, as on the phone.
    engine->PostMessage(GameBridge::OBJECT_NAME, "ReturnLanguage", DeviceLanguage(options_.language));
    const float dt = float(options_.fixedDt);
    std::string ending = options_.duration ? "--duration" : "the default length";
    long frames = 0;
    auto driversQuit = [&] {
        bool quit = false;
        for (auto& d : drivers_) quit = quit || d->WantsToQuit();
        if (quit) ending = capture && capture->taken() ? "the picture" : "the script's quit";
        return quit;
    };
    if (window) {
        ending = "the window's close";
        frames = window->Run([&](Engine& e) { for (auto& d : drivers_) d->BeforeFrame(e); },
                             [&] {
                                 if (driversQuit()) return true;
                                 if (FrameClock::NextFrameTime(*engine) + FrameClock::kEpsilon < end) return false;
                                 ending = "--duration";
                                 return true;
                             });
    } else {
        while (FrameClock::NextFrameTime(*engine) + FrameClock::kEpsilon < end) {
            for (auto& d : drivers_) d->BeforeFrame(*engine);
            engine->Step(dt);
            ++frames;
            if (driversQuit()) break;
        }
    }
    // The picture of the last frame, when the run ended right after it.
    if (capture && !capture->taken()) capture->BeforeFrame(*engine);
    const double gameSeconds = FrameClock::NextFrameTime(*engine);
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    int code = kExitOk;
    if (capture && !capture->taken()) {
        err_ << fmt::format("vantrell: the run ended before game second {}; no picture was taken\n",
                            capture->settings().at);
        code = kExitFailure;
    } else if (capture && !capture->ok()) {
        code = kExitFailure;
    }
    if (trace) {
        trace->Detach();
        if (!trace->Flush()) {
            err_ << "vantrell: the trace file \"" << *options_.tracePath << "\" could not be written in full\n";
            code = kExitFailure;
        }
    }
    out_ << Summary(ending, frames, gameSeconds, realSeconds, seed) << "\n";
    if (trace) out_ << "trace: " << *options_.tracePath << " (" << trace->lineCount() << " lines)\n";
    return code;
}

std::string HeadlessDriver::Summary(const std::string& ending, long frames, double gameSeconds,
                                    double realSeconds, std::uint64_t seed) const {
    std::string run;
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
                       options_.headless ? "headless" : "window", run, ending, gameSeconds, frames, realSeconds, seed);
}

}  // namespace vantrell
