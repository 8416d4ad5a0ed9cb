#pragma once
// Plays one endless run for the benchmarks and the frame tests: once the main scene stands it
// starts the run as the main menu does and holds the finger for good, so the world always moves
// at full speed, and it keeps the character from dying, so a run gets as deep as a benchmark needs. The
// world still lays, passes and drops everything on the face and the contacts are still
// handled: only their deadly outcome is switched off. It acts from inside the frame, right
// after input is sampled, where a button click or the input component's report happens.
//
// With `deepFace` the path generator lays the face by the rules it reaches deep in a run from
// the first group on (every combination, every hazard moving, staggered), so a frame early in
// the run and one far down it carry the same kind of face and differ only in the run's length.
//
// With `throughMenu` the run starts through the main menu's start button, as a player's does:
// the in-game HUD opens and the menu closes, so the screen shows what a run's shows.
#include "app/FrameDriver.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/Scenes.h"
#include "ui/MainPanel.h"
#include "ui/PanelNames.h"
#include "world/GeneratePath.h"

namespace vantrell {

class RunPlayer final : public FrameDriver {
public:
    // When the launch scene has not brought up the main scene by itself, it is loaded at this time.
    static constexpr double kLoadFallbackSeconds = 4.0;

    explicit RunPlayer(bool deepFace = false, bool throughMenu = false)
        : deepFace_(deepFace), throughMenu_(throughMenu) {}

    void BeforeFrame(Engine& e) override {
        if (!engine_) {
            engine_ = &e;
            e.afterInput.Add(this, [this] { InFrame(); });
        }
        if (!loadAsked_ && !GameController::Instance() && e.time().time() >= kLoadFallbackSeconds) {
            e.LoadSceneAsync(kMainSceneIndex);
            loadAsked_ = true;
        }
    }

    // The building root's height: the distance of the run in metres.
    static double Distance() {
        BuildMove* mover = BuildMove::Instance();
        return mover ? double(mover->transform()->position().y) : 0;
    }

private:
    void InFrame() {
        GameController* gc = GameController::Instance();
        BuildMove* mover = BuildMove::Instance();
        if (!gc || !mover) return;
        if (framesSeen_++ == 0) {
            // The world's components start in this frame, the path generator's first group with them.
            if (deepFace_) {
                GeneratePath* path = GeneratePath::Instance();
                path->toolStage_1 = path->toolStage_3 = path->toolStage_4 = -1;
            }
            return;
        }
        if (!started_) {
            GameObject* menu = throughMenu_ ? engine_->Find(panels::kMainPanel) : nullptr;
            MainPanel* start = menu ? menu->GetComponent<MainPanel>() : nullptr;
            if (throughMenu_ && !start) return;  // the menu is not up yet
            if (start)
                start->OnClickGameStartBtn();
            else
                gc->ChangeCiniCamera1();
            started_ = true;
            return;
        }
        // The invincibility the game gives after a tool ends, kept on for good.
        if (PlayerController1* player = PlayerController1::Instance()) player->isToolOverInvincibleState = true;
        if (gc->GameState() == 1) mover->StartAndStopMove(1);
    }

    bool deepFace_;
    bool throughMenu_;
    Engine* engine_ = nullptr;
    bool loadAsked_ = false;
    long framesSeen_ = 0;
    bool started_ = false;
};

}  // namespace vantrell
