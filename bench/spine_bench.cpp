// The cost of one frame of the game's spine while the world runs: the world mover translating
// the building root with three groups' worth of segments under it, the magma chasing, the score
// raised to a subscriber. Reported as `budget`, the share of a 60 fps frame (16.7 ms) it takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "scenes/Scenes.h"

using namespace vantrell;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kFrameBudgetSeconds = 1.0 / 60;

// Runs `frame` once per iteration and reports the mean wall time of a frame over the budget.
template <typename Fn>
void MeasureFrames(benchmark::State& state, Fn&& frame) {
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    double perFrame = state.iterations() ? spent.count() / double(state.iterations()) : 0;
    state.counters["budget"] = perFrame / kFrameBudgetSeconds;
}

struct ScoreSink {
    long long total = 0;
    void HandleScoreChangeEvent(UpdateScoreType, int score) { total += score; }
};

void BM_SpineFrame(benchmark::State& state) {
    const int children = int(state.range(0));
    Engine e;
    GameObject* root = e.CreateObject("Building");
    auto* mover = root->AddComponent<BuildMove>();
    mover->ropeMaterial = Material::Create("rope");
    // Segments with a few parts each, as the path generator lays them.
    auto shared = Material::Create("wall");
    for (int i = 0; i < children / 4; ++i) {
        GameObject* seg = e.CreateObject("road" + std::to_string(i), root->transform());
        seg->transform()->SetLocalPosition({0, -2.0f * float(i), 12});
        for (int p = 0; p < 3; ++p) {
            GameObject* part = e.CreateObject("part", seg->transform());
            part->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
        }
    }
    GameObject* magma = e.CreateObject("Magma", root->transform());
    magma->transform()->SetLocalPosition({0, 20, 10});
    mover->magmatTrans = magma->transform();
    mover->SetIsCanManmaMove(true);
    ScoreSink sink;
    mover->ScoreChangeEvent.Add(&sink, &ScoreSink::HandleScoreChangeEvent);
    e.Step(kFrame);
    MeasureFrames(state, [&] {
        mover->StartAndStopMove(1);
        e.Step(kFrame);
    });
    benchmark::DoNotOptimize(sink.total);
}
BENCHMARK(BM_SpineFrame)->Arg(600);

// The whole world of a run as the scenes build it, with the finger held.
void BM_MainSceneFrame(benchmark::State& state) {
    Engine e;
    RegisterScenes(e, SceneOptions{});
    e.LoadSceneNow(0);
    e.LoadSceneNow(1);
    e.Step(kFrame);
    GameController::Instance()->SetGameState(1);
    MeasureFrames(state, [&] {
        BuildMove::Instance()->StartAndStopMove(1);
        e.Step(kFrame);
    });
}
BENCHMARK(BM_MainSceneFrame);

}  // namespace
