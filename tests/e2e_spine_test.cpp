// A run through the real frame loop: the launch scene, then the main scene, the run started the
// way the main menu starts it, the finger held and lifted the way the player asks the world
// mover, and the trace read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/host/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "scenes/LaunchScene.h"
#include "scenes/MainScene.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60;

struct Line {
    double t;
    std::string ev;
    std::string key;
    std::string text;
    long long value = 0;
};

}  // namespace

TEST(SpineEndToEnd, IntroStartsTheRunAndTheScoreFollowsHoldAndRelease) {
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-spine-e2e-{}", getpid());
    fs::remove_all(dir);
    {
        Engine e;
        std::vector<Line> trace;
        e.SetStore(OpenPreferenceStore((dir / "prefs.db").string()));
        e.store().SetObserver([&](const PreferenceStore::Write& w, bool) {
            trace.push_back({e.time().time(), "store", w.key, w.isInt ? std::to_string(w.number) : w.text});
        });
        e.trace.Add(&trace, [&](const TraceEvent& ev) {
            if (ev.kind == "state" || ev.kind == "score")
                trace.push_back({e.time().time(), ev.kind, {}, {}, std::get<long long>(*ev.Find("value"))});
        });
        e.RegisterScene(0, [](Engine& en) { BuildLaunchScene(en); });
        e.RegisterScene(1, [](Engine& en) { BuildMainScene(en); });
        e.LoadSceneNow(0);
        auto load = e.LoadSceneAsync(1);
        while (!load->isDone) e.Step(kDt);
        e.Step(kDt);  // the world's first frame: its components start
        ASSERT_NE(GameController::Instance(), nullptr);

        const double start = e.time().time();
        GameController::Instance()->ChangeCiniCamera1();
        const double releaseAt = start + 6.0;
        bool released = false;
        double stoppedAt = -1;
        while (e.time().time() < start + 8.0) {
            GameController* gc = GameController::Instance();
            BuildMove* mover = BuildMove::Instance();
            double next = e.time().time() + kDt;
            // The player asks to run every frame the finger is held in a live run, and to brake once
            // when it is lifted.
            if (gc->GameState() == 1 && next < releaseAt) mover->StartAndStopMove(1);
            if (next >= releaseAt && !released) {
                mover->StartAndStopMove(2);
                released = true;
            }
            e.Step(kDt);
            if (released && stoppedAt < 0 && !mover->IsNeedMove()) stoppedAt = e.time().time();
        }
        e.trace.Remove(&trace);
        e.store().SetObserver(nullptr);

        std::vector<Line> states, scores, mainData;
        for (auto& l : trace) {
            if (l.ev == "state") states.push_back(l);
            if (l.ev == "score") scores.push_back(l);
            if (l.ev == "store" && l.key == "GameMainData") mainData.push_back(l);
        }
        // 0 until the intro's jump, then 1, announced once.
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].value, 1);
        EXPECT_NEAR(states[0].t - start, 1.2, 1e-3);

        // Each whole metre once, in order, none before the run.
        ASSERT_GE(scores.size(), 20u);
        for (std::size_t i = 0; i < scores.size(); ++i) EXPECT_EQ(scores[i].value, (long long)i + 1);
        EXPECT_GT(scores.front().t, states[0].t);
        // At speed: 5 metres a second (10 metres take 2 s, to a frame).
        auto at = [&](long long metre) {
            for (auto& s : scores)
                if (s.value == metre) return s.t;
            return -1.0;
        };
        EXPECT_NEAR(at(20) - at(10), 2.0, kDt + 1e-6);
        // After the lift the world brakes for 0.25 s and the score stops.
        EXPECT_NEAR(stoppedAt - releaseAt, 0.25, kDt + 1e-6);
        EXPECT_LE(scores.back().t, stoppedAt);
        // Held from 1.2 s to 6 s: 0.5 s ramp (1.25 m), 4.3 s at 5 (21.5 m), 0.25 s brake (0.625 m).
        EXPECT_NEAR(double(scores.back().value), 23.0, 1.0);

        // A fresh data folder: the new player's best and diamonds are written at launch.
        ASSERT_FALSE(mainData.empty());
        EXPECT_EQ(mainData.front().text, "0/50");
    }
    fs::remove_all(dir);
}
