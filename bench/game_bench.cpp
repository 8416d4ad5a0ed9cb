// The game's own figures, each read against the others of the same run by bench/ratios.py:
// one frame of game logic with physics and no rendering, mid-run and 20 km down (the cost must
// not grow with the run); the headless simulation speed of the program with its autoplay, over
// whole runs with deaths and restarts; and the saving a run's end does on the real store file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "testing/RunPlayer.h"
#include "app/AppOptions.h"
#include "app/FrameClock.h"
#include "app/FrameDriver.h"
#include "app/HeadlessDriver.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "scenes/Scenes.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = float(AppOptions::kDefaultFixedDt);

fs::path TempFolder(const char* what) {
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-bench-{}-{}", what, getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The headless program's options for `gameSeconds` of autoplay with seed 1, its store in `dir`.
AppOptions AutoplayRun(const fs::path& dir, double gameSeconds) {
    AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.duration = gameSeconds;
    options.dataDir = (dir / "data").string();
    options.autoplay = true;
    return options;
}

// The whole game in one engine, as the headless driver builds it, played by RunPlayer.
struct Game {
    RunPlayer player;  // declared first: the engine's handlers go before it
    Engine engine;

    explicit Game(bool deepFace = false) : player(deepFace) {
        Log::SetEchoToStderr(false);
        engine.SetResources(std::make_unique<Resources>(HeadlessDriver::AssetsDir()));
        engine.random().InitState(1);
        RegisterScenes(engine, SceneOptions{});
        engine.LoadSceneNow(kLaunchSceneIndex);
    }
    void Frame() {
        player.BeforeFrame(engine);
        engine.Step(kFrame);
    }
    // Plays until the current run is `metres` deep; false when that takes longer than `maxSeconds`.
    bool PlayTo(double metres, double maxSeconds) {
        while (RunPlayer::Distance() < metres) {
            if (engine.time().time() > maxSeconds) return false;
            Frame();
        }
        return true;
    }
};

// Arguments: the depth in metres, and whether the face is laid by its deep-run rules from the
// start (see RunPlayer).
void BM_GameFrame(benchmark::State& state) {
    const double metres = double(state.range(0));
    Game game(state.range(1) != 0);
    // A run descends 5 m a second and more: 20 km are at most some 70 game minutes.
    if (!game.PlayTo(metres, 2 * 3600)) {
        state.SkipWithError("no run got that deep");
        return;
    }
    for (auto _ : state) game.Frame();
    state.counters["metres"] = RunPlayer::Distance();
    state.counters["objects"] = double(game.engine.objectCount());
}
// A fixed count of frames, so the long way down is played once per repetition; the table takes
// the fastest repetition, the one least disturbed by the rest of the machine.
BENCHMARK(BM_GameFrame)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({20000, 0})
    ->Args({100, 1})
    ->Args({20000, 1})
    ->Iterations(3000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// The machine's load over the last minute, printed next to the speed it was measured at.
double LoadNow() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The program's own loop, headless, with its autoplay: game seconds simulated per wall second,
// from the driver's start-up on.
void BM_HeadlessRun(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const fs::path dir = TempFolder("headless");
    const double gameSeconds = double(state.range(0));
    double wall = 0;
    for (auto _ : state) {
        const AppOptions options = AutoplayRun(dir, gameSeconds);
        std::ostringstream out, err;
        auto begin = std::chrono::steady_clock::now();
        HeadlessDriver driver(options, out, err);
        if (driver.Run() != HeadlessDriver::kExitOk) state.SkipWithError("the headless run failed");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds * double(state.iterations()) / wall;
    state.counters["load_1min"] = LoadNow();
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessRun)->Arg(600)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The program itself, started as a player would start it, loading its libraries, opening a fresh
// store and playing with its autoplay: game seconds per wall second of the whole process.
void BM_HeadlessProgram(benchmark::State& state) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "vantrell";
    if (!fs::exists(program)) {
        state.SkipWithError("the program is not built next to the benchmarks");
        return;
    }
    const fs::path dir = TempFolder("program");
    const std::string seconds = fmt::format("{}", state.range(0));
    double wall = 0;
    int run = 0;
    for (auto _ : state) {
        const std::string data = (dir / fmt::format("data{}", run++)).string();
        std::vector<std::string> args{program.string(), "--headless", "--autoplay", "--seed", "7",
                                      "--duration", seconds, "--data-dir", data};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        auto begin = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the headless program failed");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        posix_spawn_file_actions_destroy(&quiet);
    }
    state.counters["game_s_per_wall_s"] = double(state.range(0)) * double(state.iterations()) / wall;
    state.counters["load_1min"] = LoadNow();
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessProgram)->Arg(600)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The process's resident memory now, in bytes.
double ResidentBytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// Reads the resident memory as the game clock passes the given times.
class ResidentProbe : public FrameDriver {
public:
    explicit ResidentProbe(std::vector<double> at) : at_(std::move(at)), bytes_(at_.size(), 0.0) {}
    void BeforeFrame(Engine& engine) override {
        const double now = FrameClock::NextFrameTime(engine);
        while (next_ < at_.size() && now >= at_[next_]) bytes_[next_++] = ResidentBytes();
    }
    double bytes(std::size_t i) const { return bytes_[i]; }

private:
    std::vector<double> at_;
    std::vector<double> bytes_;
    std::size_t next_ = 0;
};

// The program's own loop with its autoplay for an hour of game time: the resident memory after
// 60 game minutes against after 5, once the first runs have warmed every pool and cache up. The
// heap the benchmarks before it left behind is handed back first, so it does not hide growth.
void BM_HeadlessMemory(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const fs::path dir = TempFolder("memory");
    const double gameSeconds = double(state.range(0));
    double early = 0, late = 0, start = 0;
    for (auto _ : state) {
        malloc_trim(0);
        start = ResidentBytes();
        const AppOptions options = AutoplayRun(dir, gameSeconds);
        std::ostringstream out, err;
        HeadlessDriver driver(options, out, err);
        auto probe = std::make_unique<ResidentProbe>(std::vector<double>{300.0, gameSeconds - 1.0});
        ResidentProbe* seen = probe.get();
        driver.AddFrameDriver(std::move(probe));
        if (driver.Run() != HeadlessDriver::kExitOk) state.SkipWithError("the headless run failed");
        early = seen->bytes(0);
        late = seen->bytes(1);
    }
    state.counters["rss_start_mib"] = start / (1 << 20);
    state.counters["rss_5min_mib"] = early / (1 << 20);
    state.counters["rss_end_mib"] = late / (1 << 20);
    state.counters["rss_end_over_5min"] = early > 0 ? late / early : 0;
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessMemory)->Arg(3600)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// What a run's end saves: the new best distance and the run's coins added to the diamonds,
// each a committed write of the store file through the game's own setters.
void BM_RunEndWrites(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const fs::path dir = TempFolder("runend");
    {
        Engine engine;
        engine.SetStore(OpenPreferenceStore((dir / "prefs.sqlite").string()));
        GameObject* o = engine.CreateObject("GameData");
        GameData* data = o->AddComponent<GameData>();
        for (auto _ : state) {
            data->SetScore(data->Score() + 1);
            data->AddCoinAllNum(3);
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RunEndWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
