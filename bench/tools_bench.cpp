// The cost of the death-and-revive path and of a frame with every tool running at once, in the
// world the scenes build. Reported as `budget`, the share of a 60 fps frame (16.7 ms) taken by
// one measured frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/Scenes.h"

using namespace vantrell;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kFrameBudgetSeconds = 1.0 / 60;

void ReportBudget(benchmark::State& state, std::chrono::duration<double> spent, int framesPerIteration) {
    double frames = double(state.iterations()) * framesPerIteration;
    state.counters["budget"] = frames > 0 ? spent.count() / frames / kFrameBudgetSeconds : 0;
}

struct Game {
    Engine e;
    Game() {
        RegisterScenes(e, SceneOptions{});
        e.LoadSceneNow(0);
        e.LoadSceneNow(1);
        e.Step(kFrame);
        GameController::Instance()->SetGameState(1);
        e.Step(kFrame);
    }
    GameObject* Trigger(const char* tag) {
        GameObject* o = e.CreateObject(tag);
        o->tag = tag;
        o->AddComponent<BoxCollider>()->isTrigger = true;
        return o;
    }
};

// A thorn kills (the death frame), then the controller revives the character (the revive frame).
void BM_DeathAndRevive(benchmark::State& state) {
    Game g;
    PlayerController1* pc = PlayerController1::Instance();
    GameObject* thorn = g.Trigger("Thorn");
    auto* box = thorn->GetComponent<BoxCollider>();
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        // The revive's invincibility would shield the next iteration's contact.
        pc->isToolOverInvincibleState = false;
        thorn->SetActive(true);
        auto begin = std::chrono::steady_clock::now();
        pc->OnTriggerEnter(box);
        g.e.Step(kFrame);
        GameController::Instance()->Revive();
        g.e.Step(kFrame);
        spent += std::chrono::steady_clock::now() - begin;
    }
    ReportBudget(state, spent, 2);
    benchmark::DoNotOptimize(pc->gameState);
}
BENCHMARK(BM_DeathAndRevive);

// Shield, magnet, bounce and boost all on while the world runs at boost speed; each tool is
// taken again as soon as it has ended.
void BM_EveryToolFrame(benchmark::State& state) {
    Game g;
    PlayerController1* pc = PlayerController1::Instance();
    auto refresh = [&] {
        if (!pc->isInDunTool) pc->TriggerDunTool();
        if (!pc->isInMagnetTool) pc->TriggerMagnetTool();
        if (!pc->isInTool_Pop) pc->TriggerTool_Pop();
        if (!pc->isInAcceleState) {
            pc->TriggerAcceleTool(nullptr);
            pc->isInAcceleState = true;
        }
    };
    refresh();
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        refresh();
        auto begin = std::chrono::steady_clock::now();
        g.e.Step(kFrame);
        spent += std::chrono::steady_clock::now() - begin;
    }
    ReportBudget(state, spent, 1);
    benchmark::DoNotOptimize(pc->currentRoadIndex);
}
BENCHMARK(BM_EveryToolFrame);

}  // namespace

namespace {

// Autoplay soak: for each seed, 30 game-minutes of runs with a simple finger (held for a while,
// lifted for a moment), the main scene reloaded for a new run after every death. Fails on any
// error line, and reports the most objects alive at once so a leak shows as growth.
struct SoakResult {
    int deaths = 0;
    int errors = 0;
    std::size_t firstHalfMaxObjects = 0;
    std::size_t secondHalfMaxObjects = 0;
};

SoakResult Soak(std::uint64_t seed, double seconds) {
    SoakResult out;
    Engine e;
    e.random().InitState(seed);
    RegisterScenes(e, SceneOptions{});
    e.LoadSceneNow(0);
    e.LoadSceneNow(1);
    LogCapture log;
    Random policy(seed * 7919u + 1);
    double nextToggle = 0;
    bool held = false;
    double reloadAt = -1;     // when the main scene is loaded again after a death, or -1
    Ref<GameController> run;  // the controller of the run started last
    const long frames = long(seconds * 60);
    for (long f = 0; f < frames; ++f) {
        double t = e.time().time();
        GameController* gc = GameController::Instance();
        if (gc && gc != run.get()) {
            // A fresh main scene: start its run as the start button does.
            run = gc;
            reloadAt = -1;
            gc->ChangeCiniCamera1();
        }
        if (gc && gc->GameState() == 2 && reloadAt < 0) {
            ++out.deaths;
            reloadAt = t + 2;  // the death sequence and the game-over panel have their time
        }
        if (reloadAt >= 0 && t >= reloadAt) {
            e.LoadScene(1);
            reloadAt = 1e30;  // once
        }
        if (t >= nextToggle) {
            held = !held;
            nextToggle = t + (held ? policy.Range(0.5f, 2.5f) : policy.Range(0.1f, 0.6f));
            if (held)
                e.input().FeedPress({360, 640});
            else
                e.input().FeedRelease();
        }
        e.Step(kFrame);
        std::size_t objects = e.ObjectCount();
        auto& slot = f < frames / 2 ? out.firstHalfMaxObjects : out.secondHalfMaxObjects;
        if (objects > slot) slot = objects;
    }
    out.errors = log.Count(LogLevel::Error);
    return out;
}

void BM_AutoplaySoak(benchmark::State& state) {
    const int seeds = int(state.range(0));
    const double minutes = double(state.range(1));
    for (auto _ : state) {
        SoakResult total;
        for (int s = 1; s <= seeds; ++s) {
            SoakResult r = Soak(std::uint64_t(s), minutes * 60);
            total.deaths += r.deaths;
            total.errors += r.errors;
            total.firstHalfMaxObjects = std::max(total.firstHalfMaxObjects, r.firstHalfMaxObjects);
            total.secondHalfMaxObjects = std::max(total.secondHalfMaxObjects, r.secondHalfMaxObjects);
        }
        state.counters["deaths"] = total.deaths;
        state.counters["errors"] = total.errors;
        state.counters["maxObjects1"] = double(total.firstHalfMaxObjects);
        state.counters["maxObjects2"] = double(total.secondHalfMaxObjects);
        if (total.errors > 0) state.SkipWithError("error lines during the soak");
        // Every run is a fresh main scene: the second half may not need more than the first.
        if (total.secondHalfMaxObjects > total.firstHalfMaxObjects * 5 / 4)
            state.SkipWithError("live objects grow over the soak");
    }
}
BENCHMARK(BM_AutoplaySoak)->Args({20, 30})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
