// The game's own figures, each read against the others of the same run by bench/ratios.py:
// one frame of game logic with physics and no rendering, mid-run and 20 km down (the cost must
// not grow with the run); the headless simulation speed of the program with its autoplay, over
// whole runs with deaths and restarts; and the saving a run's end does on the real store file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "RunPlayer.h"
#include "app/AppOptions.h"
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

// The program's own loop, headless, with its autoplay: game seconds simulated per wall second.
void BM_HeadlessRun(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const fs::path dir = TempFolder("headless");
    const double gameSeconds = double(state.range(0));
    double wall = 0;
    for (auto _ : state) {
        AppOptions options;
        options.headless = true;
        options.seed = 1;
        options.duration = gameSeconds;
        options.dataDir = (dir / "data").string();
        options.autoplay = true;
        std::ostringstream out, err;
        HeadlessDriver driver(options, out, err);
        auto begin = std::chrono::steady_clock::now();
        if (driver.Run() != HeadlessDriver::kExitOk) state.SkipWithError("the headless run failed");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["game_s_per_wall_s"] = gameSeconds * double(state.iterations()) / wall;
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessRun)->Arg(600)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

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
