// The cost of the death-and-revive path and of a frame with every tool running at once, in the
// world the scenes build. Reported as `budget`, the share of a 60 fps frame (16.7 ms) taken by
// one measured frame.
#include <benchmark/benchmark.h>

#include <chrono>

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
        // The launch scene's loader brings up the main scene after the splash.
        while (!GameController::Instance() || e.time().time() < kMainSceneSettled) e.Step(kFrame);
        GameController::Instance()->SetGameState(1);
        e.Step(kFrame);
    }
    static constexpr double kMainSceneSettled = 5.0;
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
    // Held by reference: the death path may destroy what killed the character.
    Ref<GameObject> thorn;
    std::chrono::duration<double> spent{};
    for (auto _ : state) {
        // The revive's invincibility would shield the next iteration's contact.
        pc->isToolOverInvincibleState = false;
        state.PauseTiming();
        if (!thorn) thorn = g.Trigger("Thorn");
        state.ResumeTiming();
        auto* box = thorn->GetComponent<BoxCollider>();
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

