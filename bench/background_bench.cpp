// The cost of one frame of the parallax landscape at full world speed, with every stage's
// pieces switched on and the mountains cloned on for several stages: the five layers scrolled,
// and the physics step of their pieces against the two trigger volumes. Reported as `budget`,
// the share of a 60 fps frame (16.7 ms) it takes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "scenes/Background.h"
#include "world/GenerateBg.h"
#include "world/GeneratePath.h"

using namespace vantrell;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kFrameBudgetSeconds = 1.0 / 60;

void BM_BackgroundFrame(benchmark::State& state) {
    const float speed = float(state.range(0));
    const int stages = int(state.range(1));
    Engine e;
    // The landscape reads the themes' length from the path generator, as in the main scene; this
    // one lays no face (it has nothing to lay it from), so it never starts.
    e.CreateObject("PathGenerator")->AddComponent<GeneratePath>()->SetEnabled(false);
    GameObject* o = e.CreateObject("Background");
    o->SetActive(false);
    GenerateBg* bg = BuildBackground(e, o);
    o->SetActive(true);
    e.Step(kFrame);
    for (int g = 1; g <= stages * background::kGroupsPerStage; ++g) bg->GenerateBgTex(g);
    bg->SetMoveState(true);

    // Back and forth at full speed, so every frame scrolls as far and costs the same.
    float dir = 1;
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        bg->SetMoveSpeed(speed * dir);
        dir = -dir;
        e.Step(kFrame);
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
    double perFrame = state.iterations() ? spent.count() / double(state.iterations()) : 0;
    state.counters["budget"] = perFrame / kFrameBudgetSeconds;
    state.counters["colliders"] = double(e.physics().colliderCount());
    state.counters["mountains"] = double(bg->bigMountineList.size());
}
// The run's top speed and the portal ride, with every prepared piece on and mountains cloned for
// five more stages.
BENCHMARK(BM_BackgroundFrame)->Args({20, 8})->Args({50, 8});

}  // namespace
