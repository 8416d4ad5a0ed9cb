// The cost of one frame of game logic down the generated face (physics, the character, the
// segments and their combinations, the autoplay's finger; no render), early in a run and two
// hundred groups in. The two must cost about the same: the face keeps three groups alive
// however far the run has gone. (Long runs with their memory are the soak's: script/soak.)
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Autoplay.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/Scenes.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"

using namespace vantrell;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr std::uint64_t kSeed = 7;

// A seeded run played by the autoplay from the launch scene, with the character shielded for
// good so that no thorn ends it while it is measured.
struct Run {
    Engine e;
    Autoplay autoplay{kSeed};

    Run() {
        e.random().InitState(kSeed);
        RegisterScenes(e, SceneOptions{});
        e.LoadSceneNow(kLaunchSceneIndex);
        for (int i = 0; i < 60 * 30 && !Playing(); ++i) Frame();
    }
    bool Playing() const { return GameController::Instance() && GameController::Instance()->GameState() == 1; }
    void Frame() {
        if (PlayerController1* p = PlayerController1::Instance()) p->isInDunTool = true;
        autoplay.BeforeFrame(e);
        e.Step(kFrame);
    }
    // Lays and drops groups the way the character's bookkeeping does, and carries the face up
    // with them, until the character is in group `group`.
    void SkipTo(int group) {
        GeneratePath* path = GeneratePath::Instance();
        PlayerController1* player = PlayerController1::Instance();
        Transform* root = path->pathManagerAllTrans.get();
        // The skipped groups rush past in single steps; the character takes nothing from them.
        auto* body = player->GetComponent<BoxCollider>();
        body->SetEnabled(false);
        while (path->currentAllGroupIndex < group + 1) {
            float before = path->roadList.front()->transform()->position().y;
            path->GenerateGroupPath();
            path->DestroySomeOfRoadList(path->everyGroupNum);
            float after = path->roadList.front()->transform()->position().y;
            root->TranslateWorld({0, before - after, 0});
            RoadItem* first = path->roadList.front().get();
            player->groupIndex = first->groupIndex;
            player->groupRoadNum = first->groupRoadNum;
            player->numIndex = first->numIndex;
            player->isNeedCheckGenerate = false;
            e.Step(kFrame);
        }
        body->SetEnabled(true);
        for (int i = 0; i < 60 * 5; ++i) Frame();
    }
};

// A fixed number of frames (50 game seconds), so the run stays in the group it was taken to.
constexpr int kMeasuredFrames = 3000;

void MeasureFace(benchmark::State& state, bool hazardsStill) {
    Run run;
    if (hazardsStill) {
        // From group 26 on every hazard swings; held still here, the face is what group 2 has.
        GeneratePath::Instance()->toolStage_3 = 1 << 30;
        GeneratePath::Instance()->toolStage_4 = 1 << 30;
    }
    run.SkipTo(int(state.range(0)));
    for (auto _ : state) run.Frame();
    state.counters["group"] = double(PlayerController1::Instance()->groupIndex);
    state.counters["segments"] = double(GeneratePath::Instance()->roadList.size());
    state.counters["objects"] = double(run.e.objectCount());
}

void BM_FaceFrame(benchmark::State& state) { MeasureFace(state, false); }
void BM_FaceFrameHazardsStill(benchmark::State& state) { MeasureFace(state, true); }
BENCHMARK(BM_FaceFrame)->Arg(2)->Arg(200)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FaceFrameHazardsStill)->Arg(200)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
