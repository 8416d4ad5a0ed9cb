#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "app/AppOptions.h"
#include "app/ClickTarget.h"
#include "app/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/physics/BodyStep.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Obb.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/PathTemplates.h"
#include "scenes/Scenes.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"

namespace vantrell {

namespace {
constexpr Vector2 kCanvasCentre{AppOptions::kCanvasWidth / 2.0f, AppOptions::kCanvasHeight / 2.0f};
// How often a button that is not there yet is looked for again.
constexpr double kLookAgainSeconds = 0.5;

// Segments whose root stands this far around the character are looked at (a column of pieces
// reaches some 15 below its segment's root), and the pieces on them from this far below the
// character, more than two swings of travel, to just above it.
constexpr float kSegmentBelow = 32;
constexpr float kSegmentAbove = 8;
constexpr float kPieceBelow = 12;
constexpr float kPieceAbove = 2;
// What one segment holds at most, as far as any face lays: combinations, and pieces on them; and
// how many segments are in view at once.
constexpr std::size_t kSegmentCombinations = 8;
constexpr std::size_t kSegmentPieces = 32;
constexpr std::size_t kSegmentsInView = 48;
// No piece stands this far above its segment's root: the rows sit within the segment, the column
// hangs below it, and a moving hazard circles across and out of the face, never up. So a segment
// whose root is this far below the lowest piece looked at holds none of them (in the full
// foresight, which is held against the quick one, every segment is looked through all the same).
constexpr float kHighestAboveRoot = 3;

// The face's pieces as the scene builds them, half extents in world units. A thorn spins about
// its own up axis, so across and in depth it reaches as far as its box's half diagonal.
constexpr float kScale = pathscene::kCombinationScale;
const float kThornHalfHeight = pathscene::kThornSize.y * kScale / 2;
const float kThornHalfSpan = std::hypot(pathscene::kThornSize.x, pathscene::kThornSize.z) * kScale / 2;
constexpr float kGold2Half = pathscene::kGold2Size.x * kScale / 2;
constexpr float kPickupHalfWidth = pathscene::kPickupSize.x * kScale / 2;
constexpr float kPickupHalfDepth = pathscene::kPickupSize.z * kScale / 2;

constexpr float kPhysicsStep = float(Time::kFixedDeltaTime);
// Frames a foreseen swing runs at most (a bounce swing lasts some 90).
constexpr int kSwingCap = 150;
constexpr int kNever = 1 << 20;
// Worth of a plan that meets a thorn with no heart: far below anything else, the later the
// better.
constexpr float kDeath = -1000;
// What a swing may travel beyond the same swing with nothing in the way, after a kick off a
// Gold2 block or a bounce.
constexpr float kTravelSlack = 0.5f;
// Back near the wall: within this of it, having been twice as far.
constexpr float kNearWall = 0.3f;
// A plan under way is played on while what it foresaw is seen within these.
constexpr float kExpectZ = 0.015f, kExpectVz = 0.08f, kExpectSpeed = 0.05f;
// What a way left unweighed counts for, to the others weighed beside it: less than anything.
constexpr float kUnweighed = 8 * kDeath;
// Room against rounding when a piece is passed over as out of reach of a step: far more than a
// float's error over the heights and travels foreseen, far less than any box.
constexpr float kSkipRoom = 0.01f;

// The part of the straight move from z0 to z1 that lies beyond `from`, as the fractions
// [u0, u1] of the move; false when none of it does.
bool Beyond(float z0, float z1, float from, float& u0, float& u1) {
    const bool in0 = z0 > from, in1 = z1 > from;
    if (!in0 && !in1) return false;
    u0 = 0, u1 = 1;
    if (in0 != in1) (in1 ? u0 : u1) = (from - z0) / (z1 - z0);
    return true;
}

// The least |y| over the fractions [u0, u1] of a straight move from y0 to y1.
float Closest(float y0, float y1, float u0, float u1) {
    const float a = y0 + (y1 - y0) * u0, b = y0 + (y1 - y0) * u1;
    if ((a <= 0) != (b <= 0)) return 0;
    return std::min(std::abs(a), std::abs(b));
}

// Whether the character's box meets a piece's over the physics step just taken, as the physics
// sweeps a trigger: the piece's offset from the character at the end of the step in height and
// in depth, its move relative to the character over the step, and the two boxes' half sizes
// added up. Across the face the piece was found in line already.
bool SweptMeet(float y, float moveY, float z, float moveZ, float reachY, float reachZ) {
    float lo = 0, hi = 1;
    return NarrowSweepWindow(y, moveY, reachY, lo, hi) && NarrowSweepWindow(z, moveZ, reachZ, lo, hi);
}

bool TagIs(const GameObject* o, std::string_view tag) { return o->tag == tag; }

// A tool of the scene's table as a piece. The tools the pieces name must be in the table, or
// their effects would be played out for something else.
constexpr Autoplay::Piece ToolPiece(std::size_t tool) { return Autoplay::Piece(Autoplay::kFirstTool + tool); }
static_assert(Autoplay::kFirstTool + tools::kTools.size() <= 255);
static_assert([] {
    for (Autoplay::Piece named : {Autoplay::Piece::Heart, Autoplay::Piece::Boost, Autoplay::Piece::Shield,
                                  Autoplay::Piece::Magnet, Autoplay::Piece::Bounce, Autoplay::Piece::Bomb,
                                  Autoplay::Piece::Portal})
        if (std::size_t(named) >= Autoplay::kFirstTool + tools::kTools.size()) return false;
    return true;
}());
}  // namespace

bool Autoplay::Button::Visible(Engine& engine, double now) {
    // Looking up by name walks every object, so a found button is kept and a missing one is
    // looked for only now and then.
    if (!button && now >= nextLook) {
        nextLook = now + kLookAgainSeconds;
        if (GameObject* p = engine.FindIncludingInactive(panel)) {
            panelObj = p;
            if (Transform* b = p->transform()->FindDeep(name)) button = b->gameObject();
        }
    }
    return button && button->activeInHierarchy();
}

bool Autoplay::Button::PanelOpen() const { return panelObj && panelObj->activeInHierarchy(); }

// Mixed so its draws do not repeat the shared generator's, which the same seed starts.
Autoplay::Autoplay(std::uint64_t seed, bool mistakes, bool shortcuts, int helpers)
    : rng_(seed ^ 0x9E3779B97F4A7C15ull), mistakes_(mistakes), shortcuts_(shortcuts),
      pool_(helpers == kHelpersToSuit ? WorkerPool::HelpersForThisMachine() : helpers),
      forks_(std::size_t(pool_.workers())) {
    seen_.reserve(kMaxPieces);
    stack_.reserve(64);
    segments_.reserve(kSegmentsInView);
    plan_.reserve(2 * kSwingCap + kTailFrames);
    scratch_.reserve(kSwingCap + kTailFrames);
    frameSteps_.steps.reserve(4 * kSwingCap);
}

void Autoplay::BeforeFrame(Engine& engine) {
    if (releasePending_) {
        engine.input().FeedRelease();
        releasePending_ = false;
        held_ = false;
        return;
    }
    double now = FrameClock::NextFrameTime(engine);
    GameController* gc = GameController::Instance();
    if (gc != world_.get()) {
        world_ = gc;
        worldSeenAt_ = now;
        startedThisWorld_ = false;
        runStartedAt_ = -1;
        wallSeen_ = false;
        nextFreeKey_ = {};
        lastFrame_ = -1;
        kickSeenAt_ = -1;
        shieldSince_ = invincibleSince_ = -1;
        planFrame_ = -1;
        careless_ = false;
        if (held_) Release(engine);
    }
    if (DriveScreens(engine, now)) return;
    if (!gc) {
        if (!loadAsked_ && now >= kLoadFallback && engine.activeSceneIndex() != kMainSceneIndex) {
            loadAsked_ = true;
            engine.LoadSceneAsync(kMainSceneIndex);
        }
        return;
    }
    if (gc->GameState() == GameController::kGameNotStarted) {
        if (held_) Release(engine);
        // Until the menu exists the run is started the way its start button will.
        startButton_.Visible(engine, now);
        bool screens = bool(startButton_.panelObj);
        if (!screens && !startedThisWorld_ && now >= worldSeenAt_ + kStartDelay) {
            startedThisWorld_ = true;
            gc->ChangeCiniCamera1();
        }
        return;
    }
    if (gc->GameState() != GameController::kGamePlaying) {
        if (held_) Release(engine);
        runStartedAt_ = -1;
        return;
    }
    if (runStartedAt_ < 0) runStartedAt_ = now;
    DriveRun(engine, now);
}

bool Autoplay::DriveScreens(Engine& engine, double now) {
    // A held finger is lifted first; the button is pressed on the next frame.
    auto click = [&](const Button& b) {
        if (held_) {
            Release(engine);
            return true;
        }
        // Named as a script's click names it, by the panel and the button the autoplay looks for.
        std::string path(b.panel);
        path += '/';
        path += b.name;
        if (auto at = ClickTarget(engine, path)) Click(engine, *at);
        return true;
    };
    if (startButton_.Visible(engine, now) && now >= worldSeenAt_ + kStartDelay) return click(startButton_);
    if (guideButton_.Visible(engine, now)) return click(guideButton_);
    bool restart = restartButton_.Visible(engine, now);
    bool over = restartButton_.PanelOpen();
    if (over != overPanelOpen_) {
        overPanelOpen_ = over;
        overPanelAt_ = now;
    }
    if (over && restart && now >= overPanelAt_ + kRestartDelay) {
        if (!held_) overPanelAt_ = now + 1e9;  // once per opening
        return click(restartButton_);
    }
    return false;
}

// ---------------------------------------------------------------- the run

void Autoplay::DriveRun(Engine& engine, double now) {
    PlayerController1* player = PlayerController1::Instance();
    BuildMove* world = BuildMove::Instance();
    Rigidbody* body = player ? player->rigi.get() : nullptr;
    if (!player || !world || !body) {
        if (!held_) Press(engine);
        return;
    }
    const long frame = engine.time().frameCount();
    const Vector3 me = player->transform()->position();
    rules_.dt = engine.time().deltaTime() > 0 ? engine.time().deltaTime() : 1.0f / 60;
    rules_.cruise = world->moveSpeed;
    rules_.ramp = world->speedOffset_add_common;
    rules_.maxSteps = engine.physics().maxStepsPerFrame();
    rules_.drag = body->drag;
    Learn(*player, me, body->velocity.z, frame, now, engine.physics().stepCount());
    // Boost and portal carry the world whatever the finger does, and nothing on the face harms.
    bool want = true;
    if (world->isAccelerating || world->isPortalDoos || player->isInAcceleState || player->isInPortalDoorState ||
        body->isKinematic || careless_) {
        planFrame_ = -1;
    } else {
        Look(*player, me);
        frameSteps_.Reset(engine.physics().accumulator(), rules_.dt, rules_.maxSteps);
        Sim start = Start(*player, *world, frame, now);
        start.physicsCarry = engine.physics().accumulator();
        want = Choose(start, frame);
    }
    if (want && !held_) Press(engine);
    if (!want && held_) Release(engine);
}

void Autoplay::Learn(const PlayerController1& player, Vector3 me, float vz, long frame, double now, long physicsSteps) {
    Rules& r = rules_;
    const bool consecutive = lastFrame_ >= 0 && frame == lastFrame_ + 1;
    int steps = -1;
    if (consecutive && lastStepCount_ >= 0) steps = int(physicsSteps - lastStepCount_);
    lastStepCount_ = physicsSteps;
    if (!wallSeen_) {
        // Once a run: the character's box, the jump limit's, the rope.
        wallSeen_ = true;
        r.wallZ = me.z;
        if (auto* box = player.gameObject()->GetComponent<BoxCollider>()) {
            r.halfWidth = box->size.x / 2;
            r.halfHeight = box->size.y / 2;
            r.halfDepth = box->size.z / 2;
        }
        float limitHalf = 0.5f;
        if (Transform* limit = player.limitTrans.get())
            if (auto* box = limit->gameObject()->GetComponent<BoxCollider>()) limitHalf = box->size.z / 2;
        r.limitOffset = limitHalf + r.halfDepth;
        r.homeLimitZ = player.oriVec_LimitTrans.z + r.limitOffset;
        rope_ = player.gameObject()->GetComponent<FixedJoint>();
        if (!fitStarted_) {
            // Until swings are seen: the constant force, and a guess at the rope's share, as a
            // few observations' worth.
            fitStarted_ = true;
            float pull = 12;
            if (const ConstantForce* f = player.playerConstance.get())
                pull = f->force.z / std::max(player.rigi ? player.rigi->mass : 1.0f, 0.01f);
            for (float x : {0.5f, 1.5f, 2.5f, 4.0f})
                for (float v : {2.0f, 10.0f, 18.0f}) FitPull(x, v, pull + 0.66f * x + 0.0045f * x * v * v, 0.3);
        }
    }
    r.wallZ = std::max(r.wallZ, me.z);
    r.kickSpeed = player.popSpeed;
    r.bounceSpeed = player.popSpeed_pop;
    r.popCalNum = player.popCalNum;
    r.limitMove = player.limitMoveDis;
    r.heartsWanted = player.totalGetHeartNum < player.reviveHeartNum;
    r.pieceReach = std::max({r.halfHeight + kThornHalfHeight + kComfort, r.halfHeight + kGold2Half,
                             r.halfHeight + kPickupHalfWidth}) +
                   kSkipRoom;

    // The pull, learnt from free swinging between two frames: away from the wall, not stopped
    // by the limit, not kicked, not carried by a boost.
    const float dz = r.wallZ - me.z;
    const bool carried = player.isInAcceleState || player.isInPortalDoorState || !player.rigi || player.rigi->isKinematic;
    const bool canMove = player.IsCanMove();
    if (steps > 0 && !carried && !lastCarried_ && canMove && lastCanMove_ && dz > 0.05f && r.wallZ - lastZ_ > 0.05f) {
        const float dv = vz - lastVz_;
        if (std::abs(dv) < 0.6f * float(steps)) {
            // The pull before drag: over n steps each keeping k of the velocity, v0 becomes
            // v0 k^n + a dt (k + ... + k^n).
            const float keep = StepVelocity(1.0f, 0.0f, 0.0f, r.drag, kPhysicsStep);
            float kept = 1, gained = 0;
            for (int i = 0; i < steps; ++i) {
                kept *= keep;
                gained += kept;
            }
            if (gained > 0)
                FitPull(0.5f * (dz + r.wallZ - lastZ_), 0.5f * (vz + lastVz_), (vz - lastVz_ * kept) / (gained * kPhysicsStep), 1);
        }
    }
    // The rope the character hangs from, and so how it rises as it swings.
    r.rope = false;
    if (const FixedJoint* joint = rope_.get())
        if (const Rigidbody* anchor = joint->connectedBody.get(); anchor && joint->isTied()) {
            const Vector3 at = anchor->transform()->position();
            r.rope = true;
            r.anchorY = at.y;
            r.anchorZ = at.z;
            r.ropeLength = joint->length();
            const float across = r.wallZ - r.anchorZ;
            r.wallBelow = std::sqrt(std::max(0.0f, r.ropeLength * r.ropeLength - across * across));
        }
    yWall_ = me.y - r.Lift(me.z);

    // The kick: its length in frames, from the frame the character stopped being free to move
    // to the frame it was again, learnt from kicks off the wall.
    if (!canMove && lastCanMove_) {
        kickSeenAt_ = frame;
        kickFromWall_ = dz < 0.05f;
        planFrame_ = -1;  // the next swing is planned afresh
        careless_ = false;
    }
    if (canMove && !lastCanMove_) {
        if (kickFromWall_ && kickSeenAt_ >= 0) {
            const long length = frame - kickSeenAt_;
            if (length >= 5 && length <= 120) r.kickFrames = int(length);
        }
        // A new swing: now and then it is played without looking, more often as the run wears
        // on, and much more often once a heart has saved the character and none is left.
        const float tired = float(std::max(0.0, (runStartedAt_ >= 0 ? now - runStartedAt_ : 0) - kTiredAfter));
        float chance = kCarelessAtStart + kCarelessTired * tired * tired;
        if (player.totalGetHeartNum > player.currentHeartNum && player.currentHeartNum == 0) chance += kCarelessOnceSaved;
        careless_ = rng_.Value() < chance && mistakes_;
    }
    lastCanMove_ = canMove;
    lastCarried_ = carried;

    // Protection: the shield lasts its time from when it was seen on, the invincibility after
    // a tool or a revive its own.
    if (!player.isInDunTool) {
        shieldSince_ = -1;
    } else if (shieldSince_ < 0) {
        shieldSince_ = now;
    }
    if (!player.isToolOverInvincibleState) {
        invincibleSince_ = -1;
    } else if (invincibleSince_ < 0) {
        invincibleSince_ = now;
    }
    constexpr double kSafeSlack = 0.1;
    r.safeUntil = -1;
    if (shieldSince_ >= 0) r.safeUntil = shieldSince_ + player.dunTool_time - kSafeSlack;
    if (invincibleSince_ >= 0) r.safeUntil = std::max(r.safeUntil, invincibleSince_ + player.invincibleTime - kSafeSlack);

    lastZ_ = me.z;
    lastVz_ = vz;
    lastFrame_ = frame;
}

void Autoplay::FitPull(float distance, float speed, float accel, double weight) {
    const std::array<double, 3> x{1.0, double(distance), double(distance) * double(speed) * double(speed)};
    constexpr double kKeep = 0.998;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) fitA_[i][j] = fitA_[i][j] * kKeep + weight * x[i] * x[j];
        fitB_[i] = fitB_[i] * kKeep + weight * x[i] * double(accel);
    }
    // The three normal equations by elimination; a set too near singular keeps the last fit.
    std::array<std::array<double, 4>, 3> m{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) m[i][j] = fitA_[i][j];
        m[i][3] = fitB_[i];
    }
    for (std::size_t c = 0; c < 3; ++c) {
        std::size_t pivot = c;
        for (std::size_t i = c + 1; i < 3; ++i)
            if (std::abs(m[i][c]) > std::abs(m[pivot][c])) pivot = i;
        if (std::abs(m[pivot][c]) < 1e-9) return;
        std::swap(m[c], m[pivot]);
        for (std::size_t i = 0; i < 3; ++i) {
            if (i == c) continue;
            const double f = m[i][c] / m[c][c];
            for (std::size_t j = c; j < 4; ++j) m[i][j] -= f * m[c][j];
        }
    }
    for (std::size_t i = 0; i < 3; ++i) rules_.pull[i] = float(m[i][3] / m[i][i]);
}

bool Autoplay::KindOf(const GameObject* o, Piece& kind) {
    // The pieces the player cares about, by tag.
    if (TagIs(o, "Untagged") || TagIs(o, "Gold1")) return false;
    if (TagIs(o, "Thorn")) {
        kind = Piece::Thorn;
    } else if (TagIs(o, "Gold2")) {
        kind = Piece::Gold2;
    } else if (const std::size_t tool = tools::IndexOf(o->tag); tool < tools::kTools.size()) {
        kind = ToolPiece(tool);
    } else {
        return false;
    }
    return true;
}

const Autoplay::SegmentPieces& Autoplay::PiecesOf(const RoadItem& road, std::uint64_t hierarchy) {
    // Looked for from where the last one was found: Look goes through the segments in the same
    // order frame after frame.
    SegmentPieces* found = nullptr;
    SegmentPieces* free = nullptr;
    const std::size_t count = segments_.size();
    std::size_t at = segmentCursor_ < count ? segmentCursor_ : 0;
    for (std::size_t k = 0; k < count; ++k, at = at + 1 == count ? 0 : at + 1) {
        SegmentPieces& seg = segments_[at];
        if (seg.road == &road) {
            found = &seg;
            break;
        }
        if (!seg.used && !free) free = &seg;
    }
    if (!found) found = free;
    if (!found) {
        // Room from the start for what a segment holds, so that the segments taking the slot
        // over later find it there.
        found = &segments_.emplace_back();
        found->combinations.reserve(kSegmentCombinations);
        found->pieces.reserve(kSegmentPieces);
    }
    segmentCursor_ = std::size_t(found - segments_.data()) + 1;
    SegmentPieces& seg = *found;
    seg.used = true;
    bool same = seg.road == &road && seg.hierarchy == hierarchy && seg.combinations.size() == road.obstacle_lst.size();
    for (std::size_t i = 0; same && i < seg.combinations.size(); ++i)
        same = seg.combinations[i] == road.obstacle_lst[i].get();
    if (same) return seg;
    seg.road = &road;
    seg.hierarchy = hierarchy;
    seg.combinations.clear();
    seg.pieces.clear();
    stack_.clear();
    for (const Ref<GameObject>& combination : road.obstacle_lst) {
        seg.combinations.push_back(combination.get());
        if (GameObject* c = combination.get()) stack_.push_back(c->transform());
    }
    // Depth first, the last child first, as the pieces have always been gone through: one under
    // an inactive object is passed over when it is looked at, which keeps the others' order.
    while (!stack_.empty()) {
        Transform* t = stack_.back();
        stack_.pop_back();
        for (Transform* c : t->children()) stack_.push_back(c);
        Piece kind;
        if (KindOf(t->gameObject(), kind)) seg.pieces.push_back({t, t->gameObject(), kind});
    }
    return seg;
}

void Autoplay::Look(const PlayerController1& player, Vector3 me) {
    seen_.clear();
    GeneratePath* path = GeneratePath::Instance();
    if (!path) return;
    for (SegmentPieces& seg : segments_) seg.used = false;
    const std::uint64_t hierarchy = player.engine().hierarchyVersion();
    // The segments run from the oldest, highest, downwards: the first near enough is searched
    // for by halves.
    const auto& roads = path->roadList;
    auto above = [&](const Ref<RoadItem>& ref) {
        const RoadItem* road = ref.get();
        return !road || road->transform()->position().y - me.y > kSegmentAbove;
    };
    const float lowestRoot = yWall_ - kPieceBelow - kHighestAboveRoot;
    for (auto it = std::partition_point(roads.begin(), roads.end(), above); it != roads.end(); ++it) {
        RoadItem* road = it->get();
        if (!road || road->obstacle_lst.empty()) continue;
        const float rootY = road->transform()->position().y;
        if (rootY - me.y < -kSegmentBelow || (shortcuts_ && rootY < lowestRoot)) break;
        const SegmentPieces& seg = PiecesOf(*road, hierarchy);
        for (const PieceRef& piece : seg.pieces) {
            Transform* t = piece.transform;
            const GameObject* o = piece.object;
            // Off, or under an object that is.
            if (!o->activeInHierarchy()) continue;
            Piece kind = piece.kind;
            if (!shortcuts_ && !KindOf(o, kind)) continue;
            const Vector3 p = t->position();
            const float y = p.y - yWall_;
            if (y < -kPieceBelow || y > kPieceAbove) continue;
            const float across = kind == Piece::Thorn ? kThornHalfSpan : kind == Piece::Gold2 ? kGold2Half : kPickupHalfWidth;
            if (std::abs(p.x - me.x) > across + rules_.halfWidth) continue;
            if (kind != Piece::Thorn && kind != Piece::Gold2) {
                // A pickup taken stays in the world a while with its box switched off; the heart
                // taken last keeps its box but counts no more, and a tool already on is worth
                // nothing more.
                if (kind == Piece::Heart && (!rules_.heartsWanted || o == player.lastTouchHeart.get())) continue;
                if ((kind == Piece::Shield && player.isInDunTool) || (kind == Piece::Magnet && player.isInMagnetTool))
                    continue;
                const auto* box = o->GetComponent<BoxCollider>();
                if (!box || !box->enabled()) continue;
            }
            if (int(seen_.size()) >= kMaxPieces) continue;
            seen_.push_back({kind, y, p.z});
        }
    }
}

// ---------------------------------------------------------------- foresight

float Autoplay::Rules::Lift(float z) const {
    if (!rope) return 0;
    const float across = z - anchorZ;
    return wallBelow - std::sqrt(std::max(0.0f, ropeLength * ropeLength - across * across));
}

Autoplay::Sim Autoplay::Start(const PlayerController1& player, const BuildMove& world, long frame, double now) const {
    Sim s;
    s.at = now;
    s.z = player.transform()->position().z;
    s.vz = player.rigi ? player.rigi->velocity.z : 0;
    s.stepZ = s.z;
    s.stepLift = rules_.Lift(s.z);
    s.canMove = player.isCanMove;
    s.canCollide = player.isCanCollsionBuilding;
    s.canApply = player.isCanApplyForce;
    s.canPlayPop = player.isCanPlayPopAni;
    s.atWall = s.z >= rules_.wallZ - 1e-3f;
    if (!s.canMove) {
        // The kick seen first before frame kickSeenAt_ began in the frame before it.
        s.kickEnd = kickSeenAt_ >= 0 ? int(std::max(0L, kickSeenAt_ - 1 + rules_.kickFrames - frame)) : rules_.kickFrames;
    }
    s.bounce = player.isInTool_Pop;
    s.popLeft = player.popCalNum - player.currentPopNum;
    s.limitZ = player.limitTrans ? player.limitTrans->position().z + rules_.limitOffset : rules_.homeLimitZ;
    s.inLimit = s.z <= s.limitZ;
    s.speed = world.currentSpeed;
    s.moving = world.isNeedMove;
    s.adding = world.isNeedAddSpeed;
    s.braking = world.isNeedMinusSpeed;
    s.down = held_;
    s.hearts = player.currentHeartNum;
    s.safeUntil = rules_.safeUntil;
    for (const Seen& p : seen_) s.pieces[std::size_t(s.pieceCount++)] = {p.kind, true, false, false, p.y, p.z};
    return s;
}

void Autoplay::FrameSteps::Reset(double accumulator, float frameDt, int maxStepsPerFrame) {
    carry = accumulator;
    dt = frameDt;
    maxSteps = maxStepsPerFrame;
    steps.clear();
}

int Autoplay::FrameSteps::Extend(long frame) {
    while (long(steps.size()) <= frame) steps.push_back(std::uint8_t(PhysicsWorld::StepsDue(carry, dt, maxSteps)));
    return steps[std::size_t(frame)];
}

[[gnu::always_inline]] inline void Autoplay::StepFrame(Sim& s, bool want) const {
    const Rules& r = rules_;
    const bool pressed = want && !s.down;
    const bool released = !want && s.down;
    s.down = want;
    // The finger's move states, as the world mover takes them.
    auto steer = [&](int moveState) {
        const BuildMove::Motion m = BuildMove::Steer({s.speed, s.moving, s.adding, s.braking}, moveState);
        s.speed = m.speed;
        s.moving = m.moving;
        s.adding = m.adding;
        s.braking = m.braking;
    };
    // A kick: the velocity halves, and unless one is under way the world stops for the jump.
    auto addForce = [&] {
        s.vz *= PlayerController1::kKickKeeps;
        if (!s.canApply) return;
        s.canApply = false;
        if (s.canPlayPop) {
            s.kickEnd = int(s.frame) + r.kickFrames;
            s.canPlayPop = false;
        }
        steer(BuildMove::kMoveStop);
        s.canMove = false;
    };
    const int steps = shortcuts_ ? frameSteps_.At(s.frame) : PhysicsWorld::StepsDue(s.physicsCarry, r.dt, r.maxSteps);
    for (int i = 0; i < steps && !s.dead; ++i) {
        if (!s.atWall || s.vz < 0) {
            // The body's step, in the physics' own rule, under the pull learnt.
            const float dz = r.wallZ - s.z;
            const float pull = r.pull[0] + dz * (r.pull[1] + r.pull[2] * s.vz * s.vz);
            s.vz = StepVelocity(s.vz, 0.0f, pull, r.drag, kPhysicsStep);
            s.z = StepPosition(s.z, s.vz, kPhysicsStep);
        }
        if (s.z >= r.wallZ) {
            s.z = r.wallZ;
            if (s.vz > 0) s.vz = 0;
            if (!s.atWall) {
                s.atWall = true;
                if (s.canCollide) {
                    s.canCollide = false;
                    addForce();
                }
            }
        } else if (s.atWall) {
            s.atWall = false;
            s.canApply = true;  // leaving the wall re-arms the kick
        }
        if (s.z <= s.limitZ) {
            if (!s.inLimit) s.vz = 0;
            s.inLimit = true;
        } else {
            s.inLimit = false;
        }
        const float lift = r.Lift(s.z);
        const float stepLift = s.stepLift;
        const bool safe = s.at < s.safeUntil;
        const float front = s.z + r.halfDepth;
        const float a = s.stepTravel - stepLift, b = s.travel - lift;
        // Pieces whose height no step's sweep brings within reach are passed over, unless a touch
        // under way or a payout pending needs them.
        const float lowest = -r.pieceReach - std::max(a, b), highest = r.pieceReach - std::min(a, b);
        for (int k = 0; k < s.pieceCount; ++k) {
            SimPiece& p = s.pieces[std::size_t(k)];
            if (!p.alive) continue;
            if (shortcuts_ && (p.y < lowest || p.y > highest) && !p.touching && !p.pending) continue;
            // Triggers are met along the straight move since the last step, as the physics
            // sweeps them.
            const float y0 = p.y + s.stepTravel - stepLift, y1 = p.y + s.travel - lift;
            float u0 = 0, u1 = 0;
            switch (p.kind) {
                case Piece::Thorn: {
                    // Touching it is deadly; within the margin of it, in height or in depth,
                    // nearly as bad; closer than comfortable a small regret.
                    const float band = r.halfHeight + kThornHalfHeight;
                    const float reach = p.z - kThornHalfSpan - r.halfDepth;
                    const float far = band + kComfort;
                    if ((y0 > far && y1 > far) || (y0 < -far && y1 < -far) ||
                        !Beyond(s.stepZ, s.z, reach - kReachMargin, u0, u1)) {
                        p.touching = false;
                        break;
                    }
                    const float near = Closest(y0, y1, u0, u1) - band;
                    const bool touches = SweptMeet(y1, y1 - y0, p.z - s.z, s.stepZ - s.z, band, kThornHalfSpan + r.halfDepth);
                    if (!safe && touches && !p.touching) {
                        if (s.hearts > 0) {
                            s.hearts -= 1;
                            s.gain -= kHeartSpendCost;
                            s.bounce = false;
                            p.alive = false;
                        } else {
                            s.dead = true;
                        }
                    } else if (!safe && !touches && near < kComfort) {
                        const float regret = near < kThornMargin
                                                 ? kMarginCost * (1 - std::max(near, 0.0f) / kThornMargin) + kComfortCost
                                                 : kComfortCost * (kComfort - near) / (kComfort - kThornMargin);
                        s.regret = std::max(s.regret, regret);
                    }
                    p.touching = touches;
                    break;
                }
                case Piece::Gold2: {
                    // Solid: met at a step, not swept.
                    const bool overlap = std::abs(y1) < r.halfHeight + kGold2Half && front > p.z - kGold2Half;
                    if (overlap && !p.touching) {
                        p.touching = true;
                        if (s.z >= p.z) {
                            // Met from the front: it breaks and pushes the character back.
                            p.alive = false;
                            s.vz = -r.kickSpeed * PlayerController1::kGold2PushBack;
                            s.atWall = false;
                        } else {
                            // Otherwise the character kicks off it as off the wall.
                            p.pending = true;
                            addForce();
                        }
                    } else if (!overlap) {
                        p.touching = false;
                    }
                    if (p.alive && p.touching && front > p.z - kGold2Half) {
                        s.z = p.z - kGold2Half - r.halfDepth;
                        if (s.vz > 0) s.vz = 0;
                    }
                    if (p.pending && y1 > PlayerController1::kGold2PayoutHeight) p.alive = false;
                    break;
                }
                default: {
                    if (!SweptMeet(y1, y1 - y0, p.z - s.z, s.stepZ - s.z, r.halfHeight + kPickupHalfWidth,
                                   kPickupHalfDepth + r.halfDepth))
                        break;
                    p.alive = false;
                    if (p.kind == Piece::Heart && !r.heartsWanted) break;
                    s.gain += Worth(p.kind);
                    if (p.kind == Piece::Heart) {
                        s.hearts += 1;
                    } else if (p.kind == Piece::Boost || p.kind == Piece::Portal || p.kind == Piece::Shield) {
                        // Carried, or shielded, past whatever follows.
                        s.safeUntil = 1e18;
                    } else if (p.kind == Piece::Bounce) {
                        if (!s.bounce) s.popLeft = r.popCalNum;
                        s.bounce = true;
                        s.limitZ -= r.limitMove;
                    }
                    break;
                }
            }
        }
        s.stepZ = s.z;
        s.stepLift = lift;
        s.stepTravel = s.travel;
    }
    // The world mover, then the finger's input, then the kick's animation, in the frame's order.
    if (s.moving) {
        if (s.adding) {
            const BuildMove::Ramp ramp = BuildMove::RampUp(s.speed, r.ramp, r.dt, r.cruise);
            s.speed = ramp.speed;
            if (ramp.done) s.adding = false;
        }
        if (s.braking) {
            const BuildMove::Ramp ramp = BuildMove::RampDown(s.speed, BuildMove::kBrakeFactor * r.ramp, r.dt);
            s.speed = ramp.speed;
            if (ramp.done) {
                s.moving = false;
                s.braking = false;
            }
        }
        s.travel += BuildMove::FrameTravel(s.speed, r.dt);
    }
    // The press frame itself forwards nothing; a lift brakes at once.
    if (released) {
        steer(BuildMove::kMoveBrake);
    } else if (want && !pressed && s.canMove) {
        steer(BuildMove::kMoveRun);
    }
    if (s.kickEnd == int(s.frame)) {
        s.kickEnd = -1;
        s.vz = -(s.bounce ? r.bounceSpeed : r.kickSpeed);
        if (s.bounce && --s.popLeft <= 0) {
            s.bounce = false;
            s.limitZ = r.homeLimitZ;
        }
        s.canPlayPop = s.canCollide = s.canApply = s.canMove = true;
    }
    s.frame += 1;
    s.at += double(r.dt);
}

bool Autoplay::RunSwing(Sim& s, Swing& w, int releaseAt, bool toKickEnd, std::vector<Expect>* record,
                        long stopAt, Forks* forks) const {
    // One swing: the finger held until `releaseAt` frames in, and again through the kick that
    // ends the swing, ready for the next; the swing ends with that kick (and, for the last one
    // foreseen, a few frames more while the character leaves the wall). With `stopAt` it stops
    // before that frame, to be taken on from there.
    while (!s.dead && s.frame - w.first < kSwingCap && s.frame != stopAt) {
        // Until a lift's frame is reached its swing is this one, frame for frame.
        while (forks && forks->next < forks->at.size() && s.frame - w.first >= kNextReleases[forks->next]) {
            forks->at[forks->next] = s;
            forks->swing[forks->next] = w;
            forks->reached[forks->next] = true;
            ++forks->next;
        }
        const bool kicking = s.kickEnd >= 0;
        const bool want = (kicking && w.kicked) || s.frame - w.first < releaseAt;
        if (kicking && s.atWall && !s.moving && s.vz == 0 && s.down == want && s.kickEnd > s.frame + 1) {
            // Kicking off the wall with the world standing, nothing moves until the kick's last
            // frame.
            long skip = s.kickEnd - s.frame - 1;
            if (stopAt >= 0) skip = std::min(skip, stopAt - s.frame);
            if (record) record->insert(record->end(), std::size_t(skip), Expect{s.z, s.vz, s.speed, s.travel, s.canMove, want});
            s.frame += skip;
            s.at += double(rules_.dt) * double(skip);
            if (!shortcuts_)
                for (long i = 0; i < skip; ++i) PhysicsWorld::StepsDue(s.physicsCarry, rules_.dt, rules_.maxSteps);
            continue;
        }
        if (record) record->push_back({s.z, s.vz, s.speed, s.travel, s.canMove, want});
        StepFrame(s, want);
        if (!kicking && s.kickEnd >= 0) w.kicked = true;
        if (w.kicked && s.kickEnd < 0 && (toKickEnd || --w.tail <= 0)) return true;
    }
    return s.dead || s.frame - w.first >= kSwingCap;
}

float Autoplay::NextSwingWorth(const Sim& end, float reach, int* bestRelease, Forks& forks) const {
    // Only what the next swing can reach counts.
    Sim s = end;
    Cull(s, reach);
    // The latest lift first: when held all through meets nothing and nothing is left to take,
    // no other way goes further; and no way goes further than it would with nothing in the way.
    const float pickups = PickupsLeft(s);
    float best = 2 * kDeath;
    // Held all through first, noting where each earlier lift parts from it: each of those is
    // played on from there, and one that never parts from it ends as it does.
    forks.reached = {};
    forks.next = 0;
    Sim held = s, plain;
    for (std::size_t i = kNextReleases.size(); i-- > 0;) {
        if (s.travel + nextFree_[i] + kTravelSlack + pickups - s.regret <= best) break;
        const int releaseAt = kNextReleases[i];
        const Sim* played = &held;
        if (!shortcuts_) {
            plain = s;
            Swing w{plain.frame};
            RunSwing(plain, w, releaseAt, false);
            played = &plain;
        } else if (i + 1 == kNextReleases.size()) {
            Swing w{held.frame};
            RunSwing(held, w, releaseAt, false, nullptr, -1, &forks);
        } else if (forks.reached[i]) {
            RunSwing(forks.at[i], forks.swing[i], releaseAt, false);
            played = &forks.at[i];
        }
        const Sim& next = *played;
        const float worth = next.dead ? kDeath + float(next.frame) : next.travel + next.gain - next.regret;
        if (worth > best) {
            best = worth;
            *bestRelease = releaseAt;
        }
        if (i + 1 == kNextReleases.size() && pickups == 0 && !next.dead && next.regret <= s.regret) break;
    }
    return best;
}

void Autoplay::Cull(Sim& s, float reach) const {
    // A piece that has passed above the character stays above it, and one further below than
    // the world can travel is not met.
    const float above = rules_.halfHeight + kGold2Half + kComfort;
    const float below = reach + rules_.halfHeight + kGold2Half + kComfort;
    int kept = 0;
    for (int k = 0; k < s.pieceCount; ++k) {
        const SimPiece& p = s.pieces[std::size_t(k)];
        const float y = p.y + s.travel;
        if (p.alive && y < above && y > -below) s.pieces[std::size_t(kept++)] = p;
    }
    s.pieceCount = kept;
}

float Autoplay::PickupsLeft(const Sim& s) {
    float worth = 0;
    for (int k = 0; k < s.pieceCount; ++k) {
        const SimPiece& p = s.pieces[std::size_t(k)];
        if (p.alive) worth += Worth(p.kind);
    }
    return worth;
}

float Autoplay::Worth(Piece kind) {
    if (std::uint8_t(kind) < kFirstTool) return 0;
    const std::size_t tool = std::size_t(std::uint8_t(kind) - kFirstTool);
    return tool < tools::kTools.size() ? tools::kTools[tool].worth : 0;
}

bool Autoplay::Choose(const Sim& start, long frame) {
    // Nothing in line within reach of two swings: hold on.
    if (start.pieceCount == 0) {
        planFrame_ = -1;
        return true;
    }
    // The plan under way is played on while the swing goes as foreseen and the pieces within
    // its reach are the ones it foresaw (a piece coming into view further below cannot change
    // it; the plan made at the next kick will see it).
    if (planFrame_ >= 0 && frame - planFrame_ < long(plan_.size())) {
        const Expect& e = plan_[std::size_t(frame - planFrame_)];
        if (std::abs(e.z - start.z) < kExpectZ && std::abs(e.vz - start.vz) < kExpectVz &&
            std::abs(e.speed - start.speed) < kExpectSpeed && e.canMove == start.canMove &&
            Signature(plan_.back().travel - e.travel) == planSignature_)
            return e.want;
    }
    // Deciding, from here on: the pool's threads look for ways to foresee until it is done.
    // Those threads only read the counts of physics steps ahead, so they are counted first, as
    // far as the foresight can reach: this swing, then the next (below).
    pool_.Wake();
    if (shortcuts_) frameSteps_.Extend(kSwingCap);
    // Every way of playing this swing, to its kick: the lift at once, which keeps the world
    // standing, and lift times on a grid fixed to the clock, so that the plan chosen a frame
    // before is still among them.
    const int base = start.kickEnd >= 0 ? start.kickEnd + 1 : 0;
    const int aligned = base + (kReleaseStep - int((frame + base) % kReleaseStep)) % kReleaseStep;
    // They are all the same until they lift: the swing held is taken on frame by frame, and
    // each way is played on from it, by whichever thread comes first, as soon as it parts.
    auto finish = [this](int index, int) { FinishCandidate(index); };
    pool_.Begin(finish, kMaxCandidates, 0);
    int count = 0;
    Sim held = start;
    Swing heldSwing{start.frame};
    bool heldEnded = false;
    for (int releaseAt = base; releaseAt <= base + kReleaseFrames + kReleaseStep;
         releaseAt = releaseAt < aligned ? aligned : releaseAt + kReleaseStep) {
        // Once the held swing has met the wall, a later lift is the same as none.
        const int at = releaseAt > base + kReleaseFrames || heldEnded || heldSwing.kicked ? kNever : releaseAt;
        if (at != kNever) heldEnded = RunSwing(held, heldSwing, kNever, true, nullptr, at);
        Candidate& c = candidates_[std::size_t(count)];
        if (at == kNever || heldEnded) {
            // Held all through, which any later lift is too.
            if (!heldEnded) RunSwing(held, heldSwing, kNever, true);
            c.releaseAt = kNever;
            c.end = held;
            ++count;
            break;
        }
        c.releaseAt = at;
        c.end = held;
        c.from = heldSwing;
        pool_.Offer(++count);
    }
    // The last, held all through, was played to its end already.
    for (int i = 0; i + 1 < count; ++i) pool_.WaitFor(i);
    pool_.Close();
    long last = 0;
    for (int i = 0; i < count; ++i) last = std::max(last, candidates_[std::size_t(i)].end.frame);
    if (shortcuts_) frameSteps_.Extend(last + kSwingCap);
    // How far the next swing travels with nothing in the way, for each way of playing it, and,
    // held all through, by the time the character is back near the wall.
    for (int i = 0; i < count; ++i) {
        const Candidate& c = candidates_[std::size_t(i)];
        if (c.end.dead) continue;
        // The same after every kick off the wall alike: kept while the swing starts alike.
        const std::array<float, 6> key{c.end.z, c.end.vz, c.end.limitZ, float(c.end.bounce), float(c.end.popLeft),
                                       float(c.end.kickEnd >= 0)};
        if (key == nextFreeKey_) break;
        nextFreeKey_ = key;
        freeFrom_ = &c.end;
        auto free = [this](int index, int) { FreeNextSwing(index); };
        pool_.Begin(free, int(kNextReleases.size()), int(kNextReleases.size()));
        for (int k = 0; k < int(kNextReleases.size()); ++k) pool_.WaitFor(k);
        pool_.Close();
        nextNear_ = 0;
        bool away = false;
        for (const Expect& e : scratch_) {
            away = away || e.z < rules_.wallZ - 2 * kNearWall;
            if (away && e.z > rules_.wallZ - kNearWall) {
                nextNear_ = e.travel - c.end.travel;
                break;
            }
        }
        break;
    }
    const float nextTravel = nextFree_.back(), nearTravel = nextNear_;
    // Then, best first, the swing after each, until no way left could beat the best found. The
    // next swing travels no further than held all through (with some slack for a kick off a
    // Gold2 block or a bounce), and not past a thorn below that it cannot pass before it is
    // back near the wall; it takes at most the pickups still in view, and regrets no less.
    const float band = rules_.halfHeight + kThornHalfHeight;
    for (int i = 0; i < count; ++i) {
        Candidate& c = candidates_[std::size_t(i)];
        float next = nextTravel + kTravelSlack;
        for (int k = 0; k < c.end.pieceCount && !c.end.dead; ++k) {
            const SimPiece& p = c.end.pieces[std::size_t(k)];
            const float y = p.y + c.end.travel;
            if (p.alive && p.kind == Piece::Thorn && y < -band && band - y > nearTravel + kTravelSlack)
                next = std::min(next, -band - y);
        }
        c.bound = c.end.dead ? kDeath + float(c.end.frame) : c.end.travel + c.end.gain - c.end.regret + next + PickupsLeft(c.end);
        // Best bound first, ties in the ways' order (an insertion sort: a couple of dozen, and
        // nothing to allocate).
        int at = i;
        for (; at > 0 && candidates_[std::size_t(order_[std::size_t(at - 1)])].bound < c.bound; --at)
            order_[std::size_t(at)] = order_[std::size_t(at - 1)];
        order_[std::size_t(at)] = i;
    }
    // The threads weigh the ways in this order, a little ahead of where the best is taken from
    // their results; a way that cannot beat a result already found before it is not weighed.
    nextReach_ = nextTravel + kTravelSlack;
    auto weigh = [this](int index, int worker) { WeighNextSwing(index, worker); };
    pool_.Begin(weigh, count, count);
    float bestWorth = 4 * kDeath;
    int bestAt = kNever, bestNext = kNever;
    for (int j = 0; j < count; ++j) {
        const Candidate& c = candidates_[std::size_t(order_[std::size_t(j)])];
        if (c.bound <= bestWorth) break;
        pool_.WaitFor(j);
        if (c.worth > bestWorth) {
            bestWorth = c.worth;
            bestAt = c.releaseAt;
            bestNext = c.nextRelease;
        }
    }
    pool_.Close();
    pool_.Rest();
    // What the plan expects frame by frame, to play it on while it holds.
    plan_.clear();
    Sim s = start;
    Swing first{s.frame};
    RunSwing(s, first, bestAt, true, &plan_);
    Swing second{s.frame};
    if (!s.dead) RunSwing(s, second, bestNext, false, &plan_);
    planFrame_ = frame;
    planSignature_ = Signature(plan_.back().travel);
    return plan_.front().want;
}

void Autoplay::FinishCandidate(int index) {
    Candidate& c = candidates_[std::size_t(index)];
    RunSwing(c.end, c.from, c.releaseAt, true);
}

void Autoplay::FreeNextSwing(int index) {
    Sim free = *freeFrom_;
    free.pieceCount = 0;
    Swing w{free.frame};
    const bool held = std::size_t(index) + 1 == kNextReleases.size();
    if (held) scratch_.clear();
    RunSwing(free, w, kNextReleases[std::size_t(index)], false, held ? &scratch_ : nullptr);
    nextFree_[std::size_t(index)] = free.travel - freeFrom_->travel;
}

void Autoplay::WeighNextSwing(int index, int worker) {
    Candidate& c = candidates_[std::size_t(order_[std::size_t(index)])];
    c.nextRelease = kNever;
    c.worth = kUnweighed;
    if (c.end.dead) {
        c.worth = c.bound;
        return;
    }
    // A result before it in the order that it cannot beat: the best is taken before this one
    // is reached.
    for (int k = 0; k < index; ++k)
        if (pool_.Done(k) && candidates_[std::size_t(order_[std::size_t(k)])].worth >= c.bound) return;
    c.worth = NextSwingWorth(c.end, nextReach_, &c.nextRelease, forks_[std::size_t(worker)]);
}

std::uint32_t Autoplay::Signature(float reach) const {
    const float below = reach + rules_.halfHeight + kGold2Half + kComfort;
    std::uint32_t signature = 1;
    for (const Seen& p : seen_)
        if (p.y > -below) signature = signature * 31u + std::uint32_t(p.kind) + 1u;
    return signature;
}

void Autoplay::Press(Engine& engine) {
    engine.input().FeedPress(kCanvasCentre);
    held_ = true;
}

void Autoplay::Release(Engine& engine) {
    engine.input().FeedRelease();
    held_ = false;
}

void Autoplay::Click(Engine& engine, Vector2 at) {
    engine.input().FeedPress(at);
    held_ = true;
    releasePending_ = true;
}

}  // namespace vantrell
