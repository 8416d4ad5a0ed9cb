#pragma once
// A simple player for headless runs: it holds the finger to descend and lifts it when, as the
// character swings back towards the wall, a thorn close ahead would be at the character's height
// when it arrives and braking would keep it short; on the way out it holds again, and the thorn
// may pass while the character is away from the wall. Its judgement is off by an amount drawn
// afresh every moment, and now and then it does not look, so some thorns are met anyway. It
// presses the same pointer a finger does, starts runs the way the screens do, and draws from a
// generator of its own, so the game's shared generator sees the same draws with or without it.
#include <cstdint>
#include <vector>

#include "app/FrameDriver.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class Engine;
class GameController;

class Autoplay : public FrameDriver {
public:
    explicit Autoplay(std::uint64_t seed);

    void BeforeFrame(Engine& engine) override;

    // Thorns looked at: this far below and above the character, and to its side.
    static constexpr float kLookBelow = 6.0f;
    static constexpr float kLookAbove = 1.5f;
    static constexpr float kReachSide = 0.9f;
    // Half the height band in which a thorn meets the character (its half height and a thorn's).
    static constexpr float kBand = 1.1f;
    // Speed towards the wall above which the character counts as swinging back, and how far
    // from the wall a thorn standing out of it reaches.
    static constexpr float kReturning = 0.5f;
    static constexpr float kReach = 0.65f;
    // Every moment the player misjudges the band by an amount drawn from this range, and now
    // and then does not look at all; so some thorns are met anyway.
    static constexpr double kRedrawSeconds = 0.3;
    static constexpr float kMisjudgeMin = -0.25f;
    static constexpr float kMisjudgeMax = 0.15f;
    static constexpr float kInattention = 0.01f;
    // Seconds from the scene's start to the run's start, and from the game-over panel to restart.
    static constexpr double kStartDelay = 1.2;
    static constexpr double kRestartDelay = 1.0;
    // Until the scene loader exists the main scene is loaded here, a little after the splash would.
    static constexpr double kLoadFallback = 4.0;

private:
    // Screens (once they exist): start button, first-game guide, restart after a death.
    bool DriveScreens(Engine& engine, double now);
    void DriveRun(Engine& engine, double now);
    // Heights of the thorns near the character that stand in its line.
    std::vector<float> ThornHeights(Vector3 me) const;
    // How far the world carries the face in `t` seconds with the finger held, and lifted.
    static float HeldTravel(float speed, float cruise, float t);
    static float BrakedTravel(float speed, float t);
    void Press(Engine& engine);
    void Release(Engine& engine);
    // A press now and the release before the next frame: a click on a widget.
    void Click(Engine& engine, Vector2 at);

    Random rng_;
    bool held_ = false;
    float misjudge_ = 0;
    bool attentive_ = true;
    float wallZ_ = -1e9f;
    float pull_ = 12;
    float lastVz_ = 0;
    double lastAt_ = 0;
    double nextRedraw_ = 0;
    bool releasePending_ = false;
    // The world being played: a new game controller is a new main scene.
    Ref<GameController> world_;
    double worldSeenAt_ = 0;
    bool startedThisWorld_ = false;
    bool loadAsked_ = false;
    // The screens' buttons it presses, found once they exist.
    struct Button {
        const char* panel;
        const char* name;
        Ref<GameObject> panelObj;
        Ref<GameObject> button;
        double nextLook = 0;
        bool Visible(Engine& engine, double now);
        bool PanelOpen() const;
    };
    Button startButton_{"MainPanel", "GameStartBtn", {}, {}, 0};
    Button guideButton_{"InGamePanel", "DirectorBtn", {}, {}, 0};
    Button restartButton_{"OverPanel", "RestartBtn", {}, {}, 0};
    bool overPanelOpen_ = false;
    double overPanelAt_ = -1;
};

}  // namespace vantrell
