#pragma once
// Plays runs for the benchmarks the way a player with one idea does: once the main scene
// stands it starts a run as the main menu does, holds the finger for the whole run, and after a
// death starts the next one on a freshly loaded world. It acts from inside the frame, right
// after input is sampled, where a button click or the input component's report happens.
#include <string_view>

#include "app/FrameDriver.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "scenes/Scenes.h"

namespace vantrell {

class RunPlayer final : public FrameDriver {
public:
    // Seconds from a death to the next run: the game-over panel's wait and a press.
    static constexpr double kRestartSeconds = 3.0;
    // When the launch scene has no loader to bring up the main scene, it is loaded at this time.
    static constexpr double kLoadFallbackSeconds = 4.0;

    int runs = 0;
    int deaths = 0;

    void BeforeFrame(Engine& e) override {
        if (!engine_) {
            engine_ = &e;
            e.afterInput.Add(this, [this] { InFrame(); });
            e.sceneEvent.Add(this, [this](int index, std::string_view phase) {
                if (index == kMainSceneIndex && phase == "loaded") newWorld_ = true;
            });
        }
        if (!loadAsked_ && !GameController::Instance() && e.time().time() >= kLoadFallbackSeconds) {
            e.LoadSceneAsync(kMainSceneIndex);
            loadAsked_ = true;
        }
    }

    // The building root's height: the distance of the current run in metres.
    static double Distance() {
        BuildMove* mover = BuildMove::Instance();
        return mover ? double(mover->transform()->position().y) : 0;
    }

private:
    void InFrame() {
        GameController* gc = GameController::Instance();
        BuildMove* mover = BuildMove::Instance();
        if (!gc || !mover) return;
        const double t = engine_->time().time();
        if (newWorld_) {
            // A new world: its components start in this frame; the run starts in the next.
            newWorld_ = false;
            started_ = false;
            deadSince_ = -1;
            return;
        }
        if (!started_) {
            gc->ChangeCiniCamera1();
            started_ = true;
            ++runs;
            return;
        }
        if (gc->GameState() == 1) mover->StartAndStopMove(1);
        if (gc->GameState() == 2) {
            if (deadSince_ < 0) {
                deadSince_ = t;
                ++deaths;
            } else if (t - deadSince_ >= kRestartSeconds) {
                deadSince_ = -1;
                engine_->LoadScene(kMainSceneIndex);
            }
        }
    }

    Engine* engine_ = nullptr;
    bool newWorld_ = false;
    bool loadAsked_ = false;
    bool started_ = false;
    double deadSince_ = -1;
};

}  // namespace vantrell
