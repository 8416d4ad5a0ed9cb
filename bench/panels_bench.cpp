// The cost of the interface against the frame budget (1/60 s): opening and closing a screen
// with its scale tween through the panel manager, every frame of both animations; and a frame
// of a run with the HUD fully busy (three hearts, both tool bars emptying, a new distance and a
// coin every frame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "data/GameData.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "player/PlayerController1.h"
#include "scenes/UiPanels.h"
#include "ui/InGamePanel.h"
#include "ui/UIManager.h"

using namespace vantrell;

namespace {

constexpr float kFrame = 1.0f / 60;

// The launch scene's long-lived objects and a bare main scene, on the menu.
void ToMenu(Engine& e) {
    e.RegisterScene(0, [](Engine& en) {
        en.CreateObject("GameData")->AddComponent<GameData>();
        en.CreateObject(GameBridge::OBJECT_NAME)->AddComponent<GameBridge>()->platform = BridgePlatform::Script;
        en.CreateObject("AudioManager")->AddComponent<AudioManager>();
        BuildUiPanels(en);
    });
    e.RegisterScene(1, [](Engine& en) {
        en.CreateObject("GameController")->AddComponent<GameController>();
        en.CreateObject("Building")->AddComponent<BuildMove>();
        en.CreateObject("Player")->AddComponent<PlayerController1>();
    });
    e.LoadSceneNow(0);
    for (int i = 0; i < 4 * 60; ++i) e.Step(kFrame);
}

// Wall time of the measured loop per frame, and that as a percentage of the budget.
class FrameClock {
public:
    FrameClock() : start_(std::chrono::steady_clock::now()) {}
    void Report(benchmark::State& state, int framesPerIteration) const {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        double perFrame = seconds / (double(state.iterations()) * framesPerIteration);
        state.counters["us_per_frame"] = perFrame * 1e6;
        state.counters["pct_of_budget"] = perFrame / kFrame * 100;
    }

private:
    std::chrono::steady_clock::time_point start_;
};

void BM_PanelOpenCloseWithTween(benchmark::State& state) {
    Engine e;
    ToMenu(e);
    UIManager* ui = UIManager::Instance();
    // The opening tween, then the closing one and the 0.3 s until the panel goes.
    const int frames = int(0.35f / kFrame);
    FrameClock clock;
    for (auto _ : state) {
        ui->ShowHidePanel("SkinPanel", 1, 2);
        for (int f = 0; f < frames; ++f) e.Step(kFrame);
        ui->ShowHidePanel("SkinPanel", 0, 2);
        for (int f = 0; f < frames; ++f) e.Step(kFrame);
    }
    state.counters["frames"] = double(2 * frames);
    clock.Report(state, 2 * frames);
}
BENCHMARK(BM_PanelOpenCloseWithTween);

void BM_HudFrameFullyBusy(benchmark::State& state) {
    Engine e;
    ToMenu(e);
    UIManager::Instance()->ShowHidePanel("InGamePanel", 1, 3);
    InGamePanel* hud = InGamePanel::Instance();
    for (int i = 0; i < 60; ++i) e.Step(kFrame);
    for (int i = 0; i < 3; ++i) hud->TriggerTool(0);
    int metres = 0;
    FrameClock clock;
    for (auto _ : state) {
        if (!hud->isInDunTool) hud->TriggerTool(1);
        if (!hud->isInMagnetTool) hud->TriggerTool(2);
        BuildMove::Instance()->ScoreChangeEvent.Invoke(UpdateScoreType::common, ++metres);
        PlayerController1::Instance()->CoinGetEvent.Invoke(CoinGetType::common, 1);
        e.Step(kFrame);
    }
    clock.Report(state, 1);
}
BENCHMARK(BM_HudFrameFullyBusy);

}  // namespace
