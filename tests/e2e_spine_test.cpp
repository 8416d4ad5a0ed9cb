// A run through the headless driver's real frame loop: the launch scene, then the main scene,
// the run started the way the main menu starts it, the finger held and lifted the way the
// player asks the world mover, and the trace file read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "JsonLine.h"
#include "app/AppOptions.h"
#include "app/FrameDriver.h"
#include "app/HeadlessDriver.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/Scenes.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

// Plays the menu and the finger from inside the frame, where a button click and the input
// component's report happen: it starts the run once the main scene stands, asks the world to
// run every frame of a live run until `holdSeconds` after the start, then asks it to brake once.
class StartAndHold final : public FrameDriver {
public:
    // The driver's engine, and the handler with it, ends before this player does.
    explicit StartAndHold(double holdSeconds) : holdSeconds_(holdSeconds) {}

    double startAt = -1;
    double releaseAt = -1;
    double stoppedAt = -1;

    void BeforeFrame(Engine& e) override {
        if (!engine_) {
            engine_ = &e;
            e.afterInput.Add(this, [this] { InFrame(); });
        }
        // The scene loader will load the main scene after the splash; until it exists, do it here.
        if (!loadAsked_ && !GameController::Instance() && e.time().time() >= kLoadFallbackSeconds) {
            e.LoadSceneAsync(kMainSceneIndex);
            loadAsked_ = true;
        }
        if (releaseAt >= 0 && stoppedAt < 0 && BuildMove::Instance() && !BuildMove::Instance()->IsNeedMove())
            stoppedAt = e.time().time();  // the frame just run ended at rest
    }

private:
    static constexpr double kLoadFallbackSeconds = 4.0;

    void InFrame() {
        GameController* gc = GameController::Instance();
        BuildMove* mover = BuildMove::Instance();
        if (!gc || !mover) return;
        double t = engine_->time().time();
        if (startAt < 0) {
            // One frame after the world was built its components have started.
            if (!worldSeen_) {
                worldSeen_ = true;
                return;
            }
            startAt = t;
            gc->ChangeCiniCamera1();
            // The character is held still, so no wall touch starts a kick that would stop the
            // world: the speed model is seen alone.
            if (PlayerController1* player = PlayerController1::Instance())
                if (Rigidbody* body = player->rigi.get()) body->isKinematic = true;
            return;
        }
        if (releaseAt < 0) {
            if (t < startAt + holdSeconds_) {
                if (gc->GameState() == 1) mover->StartAndStopMove(1);
            } else {
                releaseAt = t;
                mover->StartAndStopMove(2);
            }
        }
    }

    double holdSeconds_;
    Engine* engine_ = nullptr;
    bool loadAsked_ = false;
    bool worldSeen_ = false;
};

struct Line {
    double t = 0;
    std::string ev, key, value;
};

std::vector<Line> ReadTrace(const fs::path& path) {
    std::vector<Line> out;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        auto fields = jsonline::Reader(text).Object();
        if (!fields) {
            ADD_FAILURE() << "not a JSON line: " << text;
            continue;
        }
        Line l;
        for (auto& [k, v] : *fields) {
            if (k == "t") l.t = std::stod(v);
            if (k == "ev") l.ev = v;
            if (k == "key") l.key = v;
            if (k == "value") l.value = v;
        }
        out.push_back(l);
    }
    return out;
}

}  // namespace

TEST(SpineEndToEnd, IntroStartsTheRunAndTheScoreFollowsHoldAndRelease) {
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-spine-e2e-{}", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    AppOptions options;
    options.headless = true;
    options.duration = 16.0;
    options.seed = 1;
    options.dataDir = (dir / "data").string();  // a fresh data folder
    options.tracePath = (dir / "trace.jsonl").string();
    std::ostringstream out, err;
    HeadlessDriver driver(options, out, err);
    auto owned = std::make_unique<StartAndHold>(6.0);
    StartAndHold* play = owned.get();
    driver.AddFrameDriver(std::move(owned));
    ASSERT_EQ(driver.Run(), HeadlessDriver::kExitOk) << err.str();
    constexpr double kFrame = AppOptions::kDefaultFixedDt;

    ASSERT_GE(play->startAt, 0) << "the main scene never came up";
    ASSERT_GE(play->releaseAt, 0);
    std::vector<Line> states, scores, mainData;
    for (auto& l : ReadTrace(options.tracePath.value())) {
        if (l.ev == "state") states.push_back(l);
        if (l.ev == "score") scores.push_back(l);
        if (l.ev == "store" && l.key == "GameMainData") mainData.push_back(l);
    }

    // 0 from the load until the intro's jump, then 1, announced once.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].value, "1");
    EXPECT_NEAR(states[0].t - play->startAt, 1.2, 1e-3);

    // Each whole metre once and in order, none before the run.
    ASSERT_GE(scores.size(), 20u);
    for (std::size_t i = 0; i < scores.size(); ++i) EXPECT_EQ(scores[i].value, std::to_string(i + 1));
    EXPECT_GT(scores.front().t, states[0].t);
    // At speed, 5 metres a second: 10 metres take 2 s, to a frame.
    auto at = [&](int metre) {
        for (auto& s : scores)
            if (s.value == std::to_string(metre)) return s.t;
        return -1.0;
    };
    EXPECT_NEAR(at(20) - at(10), 2.0, kFrame + 1e-3);
    // After the lift the world brakes for 0.25 s and the score moves no more.
    EXPECT_NEAR(play->stoppedAt - play->releaseAt, 0.25, kFrame + 1e-3);
    EXPECT_LE(scores.back().t, play->stoppedAt + 1e-3);
    // Held from 1.2 s to 6 s: 0.5 s ramp (1.25 m), 4.3 s at 5 (21.5 m), 0.25 s brake (0.625 m).
    EXPECT_NEAR(std::stod(scores.back().value), 23.0, 1.0);

    // A new player's best distance and diamonds are written at launch.
    ASSERT_FALSE(mainData.empty());
    EXPECT_EQ(mainData.front().value, "0/50");

    fs::remove_all(dir);
}
