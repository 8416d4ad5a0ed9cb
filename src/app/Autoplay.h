#pragma once
// A player for headless runs, with one finger as a person plays: it holds to descend and lifts
// to brake, through the same pointer a finger presses. Before every frame it looks at the face
// below it (thorns, Gold2 blocks, hearts and tools in line with the character), foresees the
// character's swing and the world's travel for this swing and the next under a set of ways to
// hold and lift, and plays the way that goes furthest without meeting a thorn, counting the
// hearts and tools it would take on the way. What it needs to know of the swing (the pull back
// to the wall, the rope, how long a kick lasts, where the wall and the jump limit are) it reads
// off the scene or learns from the swings it has seen. A plan, once chosen, is played on while
// the swing and the face go as foreseen; it is chosen afresh at each kick, when something new
// comes into view, or when the swing turns out otherwise.
//
// It is not flawless, or runs would never end: holding a heart to spare it takes a thorn rather
// than brake for it, and now and then it plays a swing without looking, rarely early in a run,
// more often as the run wears on, and often once a heart has saved it and none is left. It
// starts runs the way the screens do, and draws from a generator of its own, so the game's
// shared generator sees the same draws with or without it.
//
// The ways of playing a swing are foreseen each on its own from the same state, as tasks that a
// few threads of its own (WorkerPool) can share; their results are weighed in the same order as
// on one thread, so it decides the same to the bit with any number of them (the program starts
// none today: see WorkerPool::HelpersForThisMachine).
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/FrameDriver.h"
#include "app/WorkerPool.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "scenes/ToolTable.h"
#include "ui/PanelNames.h"

namespace vantrell {

class BuildMove;
class Engine;
class FixedJoint;
class GameController;
class PlayerController1;
class RoadItem;

class Autoplay : public FrameDriver {
public:
    // `mistakes` false gives a player that always looks (it still takes thorns with a heart to
    // spare). `shortcuts` false foresees every way in full, frame by frame, keeping nothing
    // between two foresights: it decides the same, only slower, and is there to be held against.
    // `helpers` threads besides the game's foresee with it (kHelpersToSuit: as many as suit the
    // machine); it decides the same with any number.
    static constexpr int kHelpersToSuit = -1;
    explicit Autoplay(std::uint64_t seed, bool mistakes = true, bool shortcuts = true, int helpers = kHelpersToSuit);

    void BeforeFrame(Engine& engine) override;
    // Whether its finger is on the screen.
    bool fingerDown() const { return held_; }

    // What the character can meet on the face, told apart by tag: thorns, Gold2 blocks and then
    // the tools of the scene's tool table, in its order (kFirstTool + entry). The tools named
    // here are those whose effect the foresight plays out; any other is reckoned by its worth.
    static constexpr std::uint8_t kFirstTool = 2;
    enum class Piece : std::uint8_t {
        Thorn,
        Gold2,
        Heart = kFirstTool + tools::IndexOf("Life"),
        Boost = kFirstTool + tools::IndexOf("Tool_acce"),
        Shield = kFirstTool + tools::IndexOf("Tool_Dun"),
        Magnet = kFirstTool + tools::IndexOf("Tool_Magnet"),
        Bounce = kFirstTool + tools::IndexOf("Tool_Pop"),
        Bomb = kFirstTool + tools::IndexOf("Tool_Bomb"),
        Portal = kFirstTool + tools::IndexOf("Tool_portal"),
    };

    // Height kept from a thorn beyond touching it, and depth beyond its reach, against what a
    // foreseen swing may be off by. Coming closer is dear (kMarginCost metres of travel, more the
    // closer) but not as dear as touching it, so that a plan under way that turns out a little
    // closer than foreseen is played on rather than dropped for one that touches.
    static constexpr float kThornMargin = 0.12f;
    static constexpr float kReachMargin = 0.06f;
    static constexpr float kMarginCost = 12;
    // A thorn passed closer than this is passed with regret, up to this many metres of travel.
    static constexpr float kComfort = 0.3f;
    static constexpr float kComfortCost = 3;
    // With a heart held a thorn costs this much, so the player takes it rather than brake hard.
    static constexpr float kHeartSpendCost = 1.5f;
    // Chance that a swing is played without looking: a little from the start of a run, growing
    // with the square of the seconds the run has lasted past kTiredAfter, and a good deal more
    // once a heart has been spent and none is left.
    static constexpr float kCarelessAtStart = 0.002f;
    static constexpr float kTiredAfter = 130;
    static constexpr float kCarelessTired = 1.6e-5f;
    static constexpr float kCarelessOnceSaved = 0.15f;
    // Seconds from the scene's start to the run's start, and from the game-over panel to restart.
    static constexpr double kStartDelay = 1.2;
    static constexpr double kRestartDelay = 1.0;
    // Until the scene loader exists the main scene is loaded here, a little after the splash would.
    static constexpr double kLoadFallback = 4.0;

    // Ways of playing a swing that are tried: lift after every kReleaseStep-th frame up to
    // kReleaseFrames, or never; for the swing after, a few lift times.
    static constexpr int kReleaseStep = 2;
    static constexpr int kReleaseFrames = 84;
    static constexpr std::array<int, 9> kNextReleases{0, 8, 16, 24, 30, 36, 42, 50, 1 << 20};

private:
    // A piece in line with the character: its kind, its height above the character's height
    // against the wall, and the world depth of its centre.
    struct Seen {
        Piece kind;
        float y;
        float z;
    };
    // A piece as the foresight moves it.
    struct SimPiece {
        Piece kind;
        bool alive;
        bool touching;
        bool pending;  // a Gold2 block met off its front, paid out once carried above
        float y;
        float z;
    };
    static constexpr int kMaxPieces = 24;
    // The swing and the world foreseen, frame by frame, in the game's own rules.
    struct Sim {
        long frame = 0;  // frames from now
        double at = 0;   // game time at the start of that frame
        double physicsCarry = 0;  // the physics' accumulator then, when foreseen without shortcuts
        float z = 0, vz = 0;
        int kickEnd = -1;  // frame in which the kick under way ends, -1 when none
        bool canCollide = true, canApply = true, canPlayPop = true, canMove = true;
        bool inLimit = false, atWall = false;
        bool bounce = false;
        int popLeft = 0;
        float limitZ = 0;
        float speed = 0;
        bool moving = false, adding = false, braking = false;
        bool down = false;  // the finger
        float travel = 0;
        // Where the character and the world stood at the last physics step.
        float stepZ = 0, stepLift = 0, stepTravel = 0;
        int hearts = 0;
        double safeUntil = -1;  // game time until which thorns do nothing
        float gain = 0;         // worth of what was taken, less what thorns cost
        float regret = 0;       // the closest call with a thorn, in metres
        bool dead = false;
        int pieceCount = 0;
        std::array<SimPiece, kMaxPieces> pieces{};
    };
    // What the foresight needs to know of the run, read or learnt before the frame.
    struct Rules {
        float dt = 1.0f / 60;
        int maxSteps = 8;  // the physics' fixed steps a frame at most
        float wallZ = 0;
        float homeLimitZ = 0, limitOffset = 0, limitMove = 2.4f;
        // The pull back to the wall: a constant, and the rope's share, which grows with the
        // distance from the wall and, swinging fast, with the square of the speed.
        std::array<float, 3> pull{12, 0.66f, 0.0045f};
        float drag = 0;  // the body's, which the physics applies after the pull
        // The rope: the character swings on a circle round its anchor, and so rises as it swings
        // out of the anchor's plumb line.
        bool rope = false;
        float anchorY = 0, anchorZ = 0, ropeLength = 0;
        float wallBelow = 0;  // how far below the anchor the character hangs against the wall
        float kickSpeed = 10, bounceSpeed = 20;
        int popCalNum = 4;
        int kickFrames = 23;
        float cruise = 5, ramp = 10;
        float halfWidth = 0.3f, halfHeight = 0.8f, halfDepth = 0.3f;  // the character's box
        double safeUntil = -1;
        bool heartsWanted = true;
        // How near in height a piece of any kind must come to the character to meet its box,
        // with room against rounding: one further off at both ends of a step is passed over.
        float pieceReach = 2;
        // How far the character stands above its height against the wall, at depth z.
        float Lift(float z) const;
    };
    // What the plan being played expects to see before each of its frames, and does in it.
    struct Expect {
        float z, vz, speed, travel;
        bool canMove, want;
    };
    // Where a foreseen swing stands: the frame it began, whether its closing kick has begun,
    // and the frames still to run after that kick while the character leaves the wall.
    static constexpr int kTailFrames = 8;
    struct Swing {
        long first;
        bool kicked = false;
        int tail = kTailFrames;
    };
    // The ways of playing this swing, foreseen to its kick from where they part from the swing
    // held (`from`); then the best the swing after can do, and how. Each on lines of its own, as
    // two threads may foresee two side by side.
    static constexpr int kMaxCandidates = kReleaseFrames / kReleaseStep + 3;
    struct alignas(64) Candidate {
        int releaseAt;
        float bound;
        Sim end;
        Swing from;
        float worth;
        int nextRelease;
    };

    // Screens (once they exist): start button, first-game guide, restart after a death.
    bool DriveScreens(Engine& engine, double now);
    void DriveRun(Engine& engine, double now);
    // What the swing has shown since the last frame: the pull, the kick's length, the wall, the
    // protections under way; and whether the swing starting now is played without looking.
    void Learn(const PlayerController1& player, Vector3 me, float vz, long frame, double now, long physicsSteps);
    void FitPull(float distance, float speed, float accel, double weight);
    // The pieces in line with the character near it, from the path generator's segments.
    void Look(const PlayerController1& player, Vector3 me);
    // Look reads every piece's object and place every frame: the two side by side, so that
    // the reads of one piece do not wait on each other.
    struct PieceRef {
        Transform* transform;
        const GameObject* object;
        Piece kind;  // fixed as it was made
    };
    // What a segment's combinations hold that may be a piece, in the order Look goes through
    // them: worked out again only when the world's hierarchy or the segment's combinations
    // changed (a tag is set as its object is made, before it is hung in the world).
    struct SegmentPieces {
        const RoadItem* road = nullptr;
        std::uint64_t hierarchy = 0;
        std::vector<const GameObject*> combinations;
        std::vector<PieceRef> pieces;
        bool used = false;
    };
    const SegmentPieces& PiecesOf(const RoadItem& road, std::uint64_t hierarchy);
    static bool KindOf(const GameObject* o, Piece& kind);
    // The foresight: the state now, one frame of it, and a swing of it played one way.
    Sim Start(const PlayerController1& player, const BuildMove& world, long frame, double now) const;
    void StepFrame(Sim& s, bool want) const;
    // The physics' fixed steps in each frame from now. Every foreseen swing of a frame starts
    // from the same accumulator, so a frame's count is the same whichever way it is played: it is
    // worked out once, the first time the foresight reaches that frame.
    struct FrameSteps {
        double carry = 0;
        float dt = 1.0f / 60;
        int maxSteps = 8;
        std::vector<std::uint8_t> steps;
        void Reset(double accumulator, float frameDt, int maxStepsPerFrame);
        int At(long frame) { return frame < long(steps.size()) ? steps[std::size_t(frame)] : Extend(frame); }
        int Extend(long frame);
    };
    // The swing held all through, as it stands when each later lift of kNextReleases would
    // lift: the first frame at which that lift's swing parts from it (none: it never does, and
    // ends as the held one).
    struct Forks {
        std::array<Sim, kNextReleases.size() - 1> at;
        std::array<Swing, kNextReleases.size() - 1> swing;
        std::array<bool, kNextReleases.size() - 1> reached{};
        std::size_t next = 0;
    };
    // Plays a swing on; true once it has ended (or the character died). With `forks` the swing
    // is held all through and noted where each later lift would part from it.
    bool RunSwing(Sim& s, Swing& w, int releaseAt, bool toKickEnd, std::vector<Expect>* record = nullptr,
                  long stopAt = -1, Forks* forks = nullptr) const;
    // The best the swing after `end` can do, travelling at most `reach`, and how; `forks` is
    // scratch of the calling thread's own.
    float NextSwingWorth(const Sim& end, float reach, int* bestRelease, Forks& forks) const;
    // Drops the pieces that a swing travelling at most `reach` cannot meet.
    void Cull(Sim& s, float reach) const;
    // What the pickups still in view are worth, and what one of a kind is.
    static float PickupsLeft(const Sim& s);
    static float Worth(Piece kind);
    // Whether the finger should be down in the frame about to run.
    bool Choose(const Sim& start, long frame);
    // Choose's parts that run as tasks, on any of the pool's threads: a way of this swing played
    // on from where it parts from the swing held; the swing after a way, as far as it can go
    // with nothing in the way, one way of playing it (index in kNextReleases); and the best the
    // swing after the `index`-th way in order_ can do.
    void FinishCandidate(int index);
    void FreeNextSwing(int index);
    void WeighNextSwing(int index, int worker);
    // Tells the pieces in view apart from others, those within `reach` of the world's travel.
    std::uint32_t Signature(float reach) const;
    void Press(Engine& engine);
    void Release(Engine& engine);
    // A press now and the release before the next frame: a click on a widget.
    void Click(Engine& engine, Vector2 at);

    Random rng_;
    bool mistakes_;
    bool shortcuts_;
    bool held_ = false;
    bool releasePending_ = false;
    // The run being played and what has been learnt of it.
    double runStartedAt_ = -1;
    bool careless_ = false;
    Rules rules_;
    bool wallSeen_ = false;
    Ref<FixedJoint> rope_;
    float lastZ_ = 0, lastVz_ = 0, yWall_ = 0;
    long lastFrame_ = -1;
    bool lastCanMove_ = true, lastCarried_ = false;
    long kickSeenAt_ = -1;
    bool kickFromWall_ = false;
    double shieldSince_ = -1, invincibleSince_ = -1;
    // Physics steps run by the last frame seen.
    long lastStepCount_ = -1;
    // The pull's least-squares fit: its normal equations, older swings counting less.
    std::array<std::array<double, 3>, 3> fitA_{};
    std::array<double, 3> fitB_{};
    bool fitStarted_ = false;
    // Kept between frames so that a frame allocates nothing.
    std::vector<Seen> seen_;
    std::vector<Transform*> stack_;
    mutable FrameSteps frameSteps_;
    std::vector<SegmentPieces> segments_;
    std::size_t segmentCursor_ = 0;
    std::array<Candidate, kMaxCandidates> candidates_;
    std::array<int, kMaxCandidates> order_{};
    // Where the swing after is foreseen with nothing in the way, and the reach it is weighed in.
    const Sim* freeFrom_ = nullptr;
    float nextReach_ = 0;
    WorkerPool pool_;
    std::vector<Forks> forks_;  // a thread's each
    // The plan being played: from which frame, for which pieces in view, and what it expects.
    std::vector<Expect> plan_, scratch_;
    // How far the next swing goes with nothing in the way, for each way of playing it, and by
    // the time it is back near the wall; and the start of a swing they were foreseen from.
    std::array<float, kNextReleases.size()> nextFree_{};
    float nextNear_ = 0;
    std::array<float, 6> nextFreeKey_{};
    long planFrame_ = -1;
    std::uint32_t planSignature_ = 0;
    // The world being played: a new game controller is a new main scene.
    Ref<GameController> world_;
    double worldSeenAt_ = 0;
    bool startedThisWorld_ = false;
    bool loadAsked_ = false;
    // The screens' buttons it presses, found once they exist.
    struct Button {
        std::string_view panel;
        std::string_view name;
        Ref<GameObject> panelObj;
        Ref<GameObject> button;
        double nextLook = 0;
        bool Visible(Engine& engine, double now);
        bool PanelOpen() const;
    };
    Button startButton_{panels::kMainPanel, "GameStartBtn", {}, {}, 0};
    Button guideButton_{panels::kInGamePanel, "DirectorBtn", {}, {}, 0};
    Button restartButton_{panels::kOverPanel, "RestartBtn", {}, {}, 0};
    bool overPanelOpen_ = false;
    double overPanelAt_ = -1;
};

}  // namespace vantrell
