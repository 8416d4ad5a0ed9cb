// The cost of the engine's hot paths: one frame with N components updating, raising an event,
// cloning a 50-node template tree, and one committed write of the preference store. Compare the
// figures of one run with each other (per component, per handler), not across machines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Event.h"
#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Counter : Behaviour<Counter> {
    long ticks = 0;
    void Update() override { ++ticks; }
};

struct Handler {
    long calls = 0;
    void On(int v) { calls += v; }
};

// A component that points at another object of its tree, so the clone remaps a reference.
struct Link : Behaviour<Link> {
    Ref<GameObject> target;
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.CreateObject("c")->AddComponent<Counter>();
    engine.Step(kFrame);  // every Start is behind us
    for (auto _ : state) engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_RaiseEvent(benchmark::State& state) {
    Event<int> event;
    std::vector<Handler> handlers(std::size_t(state.range(0)));
    for (auto& h : handlers) event.Add(&h, &Handler::On);
    for (auto _ : state) event.Invoke(1);
    benchmark::DoNotOptimize(handlers.front().calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(100);

void BM_Instantiate50NodeTree(benchmark::State& state) {
    Engine engine;
    GameObject* root = engine.CreateTemplate("segment");
    std::vector<Transform*> nodes{root->transform()};
    // A shallow, bushy tree like a road segment: each node has up to 4 children.
    for (int i = 1; i < 50; ++i) {
        GameObject* o = engine.CreateObject(fmt::format("n{}", i), nodes[std::size_t(i - 1) / 4]);
        o->AddComponent<Link>()->target = nodes[std::size_t(i) / 2]->gameObject();
        nodes.push_back(o->transform());
    }
    for (auto _ : state) {
        GameObject* clone = engine.Instantiate(root);
        state.PauseTiming();
        engine.Destroy(clone);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50NodeTree);

void BM_CommittedStoreWrite(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-bench-{}", getpid());
    fs::create_directories(dir);
    {
        auto store = OpenPreferenceStore((dir / "prefs.sqlite").string());
        int i = 0;
        for (auto _ : state) store->SetString("GameMainData", fmt::format("{}/50", ++i));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_CommittedStoreWrite);

// Every one of 100 000 committed writes timed on its own: the store must never hold a frame up,
// so what counts is the slowest write, not the mean. Counters in nanoseconds.
void BM_StoreWriteLatency(benchmark::State& state) {
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-bench-latency-{}", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::size_t writes = std::size_t(state.range(0));
    std::vector<double> ns(writes);
    for (auto _ : state) {
        auto store = OpenPreferenceStore((dir / "prefs.sqlite").string());
        std::string value;
        for (std::size_t i = 0; i < writes; ++i) {
            value = fmt::format("{}/50", i);
            auto begin = Clock::now();
            store->SetString("GameMainData", value);
            ns[i] = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
        }
    }
    std::sort(ns.begin(), ns.end());
    auto at = [&](double q) { return ns[std::min(writes - 1, std::size_t(q * double(writes)))]; };
    state.counters["p50_ns"] = at(0.5);
    state.counters["p999_ns"] = at(0.999);
    state.counters["worst_ns"] = ns.back();
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreWriteLatency)->Arg(100000)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
