#pragma once
// A player for headless runs, with one finger as a person plays: it holds to descend and lifts
// to brake, through the same pointer a finger presses. Before every frame it looks at the face
// below it (thorns, Gold2 blocks, hearts and tools in line with the character), foresees the
// character's swing and the world's travel for this swing and the next under a set of ways to
// hold and lift, and plays the way that goes furthest without meeting a thorn, counting the
// hearts and tools it would take on the way. What it knows of the swing (the pull back to the
// wall, how long a kick lasts, where the wall and the jump limit are) it reads off the scene
// or learns from the swings it has seen.
//
// It is not flawless, or runs would never end: once it holds a heart to spare it takes a thorn
// rather than brake for it, and it tires as a run goes on, so that now and then a swing is
// played without looking, the more often the longer the run. It starts runs the way the screens
// do, and draws from a generator of its own, so the game's shared generator sees the same draws
// with or without it.
#include <array>
#include <cstdint>
#include <vector>

#include "app/FrameDriver.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class Engine;
class GameController;
class BuildMove;
class PlayerController1;
class FixedJoint;

class Autoplay : public FrameDriver {
public:
    explicit Autoplay(std::uint64_t seed);

    void BeforeFrame(Engine& engine) override;

    // What the character can meet on the face, told apart by tag.
    enum class Piece : std::uint8_t { Thorn, Gold2, Heart, Boost, Shield, Magnet, Bounce, Bomb, Portal };

    // Height kept from a thorn beyond touching it, and depth beyond its reach, against what a
    // foreseen swing may be off by: coming closer is dear (kMarginCost metres of travel, more
    // the closer), though not as dear as touching it, so that a plan already under way that
    // turns out a little closer than foreseen is played on rather than dropped for a worse one.
    static constexpr float kThornMargin = 0.12f;
    static constexpr float kReachMargin = 0.06f;
    static constexpr float kMarginCost = 12;
    // A thorn passed closer than this is passed with regret, up to this many metres of travel.
    static constexpr float kComfort = 0.3f;
    static constexpr float kComfortCost = 3;
    // Worth of what a swing takes, in metres of travel. A heart is worth most while more can
    // be held; the boost carries the world far; a shield and the bounce make the next swings
    // safer and longer.
    static constexpr float kHeartWorth = 14;
    static constexpr float kBoostWorth = 8;
    static constexpr float kShieldWorth = 5;
    static constexpr float kBounceWorth = 3;
    static constexpr float kBombWorth = 2;
    static constexpr float kMagnetWorth = 1.5f;
    static constexpr float kPortalWorth = 8;
    // With a heart held a thorn costs this much, so the player takes it rather than brake hard.
    static constexpr float kHeartSpendCost = 1.5f;
    // Chance that a swing is played without looking: a little at the start of a run, growing
    // with the square of the seconds the run has lasted past kTiredAfter, and a good deal once
    // a heart has been spent and none is left.
    static constexpr float kCarelessAtStart = 0.002f;
    static constexpr float kTiredAfter = 120;
    static constexpr float kCarelessTired = 4e-6f;
    static constexpr float kCarelessOnceSaved = 0.15f;
    // Seconds from the scene's start to the run's start, and from the game-over panel to restart.
    static constexpr double kStartDelay = 1.2;
    static constexpr double kRestartDelay = 1.0;
    // Until the scene loader exists the main scene is loaded here, a little after the splash would.
    static constexpr double kLoadFallback = 4.0;

    // Ways of playing one swing tried before each frame: lift after this many frames (every
    // kReleaseStep up to kReleaseFrames, or never), and for the swing after, a few lift times.
    static constexpr int kReleaseStep = 2;
    static constexpr int kReleaseFrames = 84;
    static constexpr std::array<int, 9> kNextReleases{0, 8, 16, 24, 30, 36, 42, 50, 1 << 20};

private:
    // A piece in line with the character: its kind, its height above the character's at the
    // wall, and the world depth of its centre.
    struct Seen {
        Piece kind;
        float y;
        float z;
    };
    // The swing and the world as foreseen frame by frame, with the pieces as they move.
    struct SimPiece {
        Piece kind;
        bool alive;
        bool touching;
        bool pending;
        float y;
        float z;
    };
    static constexpr int kMaxPieces = 24;
    struct Sim {
        long frame = 0;      // frames from now
        double at = 0;       // game time at the start of that frame
        float z = 0, vz = 0;
        int kickEnd = -1;    // frame in which the kick under way ends, -1 none
        bool canCollide = true, canApply = true, canPlayPop = true, canMove = true;
        bool inLimit = false, atWall = false;
        bool bounce = false;
        int popLeft = 0;
        float limitZ = 0;
        float speed = 0;
        bool moving = false, adding = false, braking = false;
        bool down = false;
        float travel = 0;
        // Where the character and the world stood at the last physics step.
        float stepZ = 0, stepTravel = 0;
        int hearts = 0;
        int kicks = 0;
        float gain = 0;      // worth of what was taken, less what thorns cost
        float regret = 0;    // thorns passed uncomfortably close
        bool dead = false;
        int pieceCount = 0;
        std::array<SimPiece, kMaxPieces> pieces{};
    };
    // Constants of the run the foresight needs, read or learnt before the frame.
    struct Rules {
        float dt = 1.0f / 60;
        float wallZ = 0;
        float homeLimitZ = 0;
        float limitOffset = 0;
        // The pull back to the wall: a constant, and the rope's share, which grows with the
        // distance from the wall and, swinging fast, with the square of the speed.
        std::array<float, 3> pull{12, 0.66f, 0.0045f};
        // The rope: the character swings on a circle round its anchor, rising as it swings
        // out of the anchor's plumb line.
        bool rope = false;
        float anchorY = 0, anchorZ = 0, ropeLength = 0;
        // How far the character stands above where it stands against the wall.
        float Lift(float z) const;
        float kickSpeed = 10, bounceSpeed = 20;
        int popCalNum = 4;
        int kickFrames = 23;
        float cruise = 5, ramp = 10;
        float halfDepth = 0.3f, halfHeight = 0.8f;
        double safeUntil = -1;  // game time until which thorns do nothing
        bool heartsWanted = true;
    };

    // Screens (once they exist): start button, first-game guide, restart after a death.
    bool DriveScreens(Engine& engine, double now);
    void DriveRun(Engine& engine, double now);
    // The pieces in line with the character near it, from the path generator's segments.
    void Look(const PlayerController1& player, Vector3 me);
    // What the swing has shown since the last frame: the pull, the kick's length, the wall.
    void Learn(const PlayerController1& player, Vector3 me, float vz, long frame, double now, long physicsSteps);
    // The foresight: the state now, one frame of it, a swing of it, and the best way to play.
    Sim Start(const PlayerController1& player, const BuildMove& world, long frame, double now) const;
    void StepFrame(Sim& s, bool want) const;
    int StepsAhead(const Sim& s) const;
    // What the foresight expects to see before a frame of the plan chosen, and does in it.
    struct Expect {
        float z, vz, speed, travel;
        bool canMove, want;
    };
    void RunSwing(Sim& s, int releaseAt, bool toKickEnd, std::vector<Expect>* record = nullptr) const;
    float NextSwingWorth(const Sim& s, int* bestRelease = nullptr) const;
    // Whether the finger should be down in the frame about to run. A plan is chosen afresh at
    // each kick and whenever the face or the swing turns out other than foreseen.
    bool Choose(const Sim& start, long frame);
    void Press(Engine& engine);
    void Release(Engine& engine);
    // A press now and the release before the next frame: a click on a widget.
    void Click(Engine& engine, Vector2 at);

    Random rng_;
    bool held_ = false;
    bool releasePending_ = false;
    // The run being played: when it started, the swing's lore, the careless swing.
    double runStartedAt_ = -1;
    bool careless_ = false;
    Rules rules_;
    bool wallSeen_ = false;
    float lastZ_ = 0, lastVz_ = 0, yWall_ = 0;
    Ref<FixedJoint> rope_;
    mutable bool debugSim_ = false;
    double lastAt_ = -1;
    long kickSeenAt_ = -1;
    // Physics steps run in each of the last frames: the fixed step against the frame time
    // repeats with a short period, so they tell the steps of the frames ahead.
    static constexpr int kStepPattern = 6;
    std::array<int, kStepPattern> stepRing_{};
    int stepRingAt_ = 0, stepRingCount_ = 0;
    long lastStepCount_ = -1;
    bool kickFromWall_ = false;
    bool lastCanMove_ = true;
    bool lastCarried_ = false;
    double shieldSince_ = -1, invincibleSince_ = -1;
    // The pull's least-squares fit: its normal equations, older swings counting less.
    void FitPull(float distance, float speed, float accel, double weight);
    std::array<std::array<double, 3>, 3> fitA_{};
    std::array<double, 3> fitB_{};
    bool fitStarted_ = false;
    std::vector<Seen> seen_;
    std::uint32_t seenSignature_ = 0;
    std::vector<Transform*> stack_;
    // The ways of playing this swing, foreseen to its kick, best first.
    struct Candidate {
        int releaseAt;
        float bound;
        Sim end;
    };
    std::vector<Candidate> candidates_;
    std::vector<int> order_;
    // The plan being played: from which frame, for which face, and what it expects.
    std::vector<Expect> plan_;
    long planFrame_ = -1;
    std::uint32_t planSignature_ = 0;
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
