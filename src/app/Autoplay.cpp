#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <cstdio>
#include <cstdlib>

#include "app/AppOptions.h"
#include "app/ClickTarget.h"
#include "app/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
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
// character, which is more than two swings of travel, to just above it.
constexpr float kSegmentBelow = 32;
constexpr float kSegmentAbove = 8;
constexpr float kPieceBelow = 12;
constexpr float kPieceAbove = 2;

// The face's pieces as the scene builds them, half extents in world units. A thorn spins about
// its own up axis, so across and in depth it reaches as far as its box's half diagonal.
constexpr float kScale = pathscene::kCombinationScale;
const float kThornHalfHeight = pathscene::kThornSize.y * kScale / 2;
const float kThornHalfSpan = std::hypot(pathscene::kThornSize.x, pathscene::kThornSize.z) * kScale / 2;
constexpr float kGold2Half = pathscene::kGold2Size.x * kScale / 2;
constexpr float kPickupHalfWidth = pathscene::kPickupSize.x * kScale / 2;
constexpr float kPickupHalfDepth = pathscene::kPickupSize.z * kScale / 2;
// A pending Gold2 block pays out once the world has carried it this far above the character.
constexpr float kGold2Payout = 1.4f;

constexpr float kPhysicsStep = float(Time::kFixedDeltaTime);
// Frames a foreseen swing runs at most (a bounce swing lasts some 90), and frames after the
// second swing's kick during which it still leaves a thorn's reach.
constexpr int kSwingCap = 150;
constexpr int kTailFrames = 8;
constexpr int kNever = 1 << 20;
// Worth of a plan that meets a thorn with no heart: far below anything else.
constexpr float kDeath = -1000;

// Fixed steps the physics runs in the frame that starts at `at`, from an accumulator started
// with the clock.
int PhysicsSteps(double at, float dt) {
    constexpr double kEps = 1e-6;
    return int(std::floor((at + double(dt)) / Time::kFixedDeltaTime + kEps) -
               std::floor(at / Time::kFixedDeltaTime + kEps));
}

bool TagIs(const GameObject* o, std::string_view tag) { return o->tag == tag; }

// The part of the straight move from z0 to z1 that lies beyond `from`, as the fractions
// [u0, u1] of the move; false when none of it does.
bool Beyond(float z0, float z1, float from, float& u0, float& u1) {
    const bool in0 = z0 > from, in1 = z1 > from;
    if (!in0 && !in1) return false;
    u0 = 0, u1 = 1;
    if (in0 != in1) {
        const float u = (from - z0) / (z1 - z0);
        (in1 ? u0 : u1) = u;
    }
    return true;
}

// The least |y| over the fractions [u0, u1] of a straight move from y0 to y1.
float Closest(float y0, float y1, float u0, float u1) {
    const float a = y0 + (y1 - y0) * u0, b = y0 + (y1 - y0) * u1;
    if ((a <= 0) != (b <= 0)) return 0;
    return std::min(std::abs(a), std::abs(b));
}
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
Autoplay::Autoplay(std::uint64_t seed) : rng_(seed ^ 0x9E3779B97F4A7C15ull) {
    seen_.reserve(kMaxPieces);
    stack_.reserve(64);
    candidates_.reserve(kReleaseFrames / kReleaseStep + 2);
    order_.reserve(kReleaseFrames / kReleaseStep + 2);
    plan_.reserve(2 * kSwingCap + kTailFrames);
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
        lastAt_ = -1;
        stepRingCount_ = 0;
        lastStepCount_ = -1;
        kickSeenAt_ = -1;
        shieldSince_ = invincibleSince_ = -1;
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
    if (gc->GameState() == 0) {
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
    if (gc->GameState() != 1) {
        if (held_) Release(engine);
        runStartedAt_ = -1;
        return;
    }
    if (runStartedAt_ < 0) runStartedAt_ = now;
    DriveRun(engine, now);
}

bool Autoplay::DriveScreens(Engine& engine, double now) {
    // A held finger is lifted first; the button is pressed on the next frame.
    auto click = [&](const char* path) {
        if (held_) {
            Release(engine);
            return true;
        }
        if (auto at = ClickTarget(engine, path)) Click(engine, *at);
        return true;
    };
    if (startButton_.Visible(engine, now) && now >= worldSeenAt_ + kStartDelay) return click("MainPanel/GameStartBtn");
    if (guideButton_.Visible(engine, now)) return click("InGamePanel/DirectorBtn");
    bool restart = restartButton_.Visible(engine, now);
    bool over = restartButton_.PanelOpen();
    if (over != overPanelOpen_) {
        overPanelOpen_ = over;
        overPanelAt_ = now;
    }
    if (over && restart && now >= overPanelAt_ + kRestartDelay) {
        if (!held_) overPanelAt_ = now + 1e9;  // once per opening
        return click("OverPanel/RestartBtn");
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
    Vector3 me = player->transform()->position();
    Learn(*player, me, body->velocity.z, frame, now, engine.physics().stepCount());
    // Boost and portal carry the world whatever the finger does, and nothing on the face harms.
    if (world->isAccelerating || world->isPortalDoos || player->isInAcceleState || player->isInPortalDoorState ||
        body->isKinematic) {
        if (!held_) Press(engine);
        return;
    }
    bool want = true;
    if (!careless_) {
        Look(*player, me);
        want = Choose(Start(*player, *world, frame, now), frame);
    } else {
        planFrame_ = -1;
    }
    if (want && !held_) Press(engine);
    if (!want && held_) Release(engine);
    if (std::getenv("AP_DEBUG") && std::getenv("AP_FROM") && now >= std::atof(std::getenv("AP_FROM")) && now <= std::atof(std::getenv("AP_TO"))) {
        fprintf(stderr, "D t=%.3f z=%.3f vz=%.2f spd=%.2f mv=%d want=%d care=%d h=%d magma=%.2f |", now, me.z, body->velocity.z, world->currentSpeed, player->isCanMove, want, careless_, player->currentHeartNum,
                world->magmatTrans ? world->magmatTrans->position().y - me.y : 0.f);
        for (const Seen& p : seen_) fprintf(stderr, " %d@%.2f", int(p.kind), p.y);
        fprintf(stderr, "\n");
    }
}

void Autoplay::Learn(const PlayerController1& player, Vector3 me, float vz, long frame, double now, long physicsSteps) {
    Rules& r = rules_;
    r.dt = 1.0f / 60;
    if (lastAt_ >= 0 && now > lastAt_) r.dt = float(now - lastAt_);
    int steps = -1;
    if (lastAt_ >= 0 && lastStepCount_ >= 0) {
        steps = int(physicsSteps - lastStepCount_);
        stepRing_[std::size_t(stepRingAt_)] = steps;
        stepRingAt_ = (stepRingAt_ + 1) % kStepPattern;
        stepRingCount_ = std::min(stepRingCount_ + 1, kStepPattern);
    }
    lastStepCount_ = physicsSteps;
    if (!wallSeen_) {
        // Once a run: the character's and the jump limit's boxes, the pull, the kick speeds.
        wallSeen_ = true;
        r.wallZ = me.z;
        if (auto* box = player.gameObject()->GetComponent<BoxCollider>()) {
            r.halfDepth = box->size.z / 2;
            r.halfHeight = box->size.y / 2;
        }
        float limitHalf = 0.5f;
        if (Transform* limit = player.limitTrans.get())
            if (auto* box = limit->gameObject()->GetComponent<BoxCollider>()) limitHalf = box->size.z / 2;
        r.limitOffset = limitHalf + r.halfDepth;
        r.homeLimitZ = player.oriVec_LimitTrans.z + r.limitOffset;
        rope_ = player.gameObject()->GetComponent<FixedJoint>();
        if (!fitStarted_) {
            // Until swings are seen: the constant pull, the rope's share as a pendulum of the
            // rope's length would have it, as a few observations' worth.
            fitStarted_ = true;
            float pull = 12;
            if (const ConstantForce* f = player.playerConstance.get()) {
                float mass = player.rigi ? player.rigi->mass : 1.0f;
                pull = f->force.z / std::max(mass, 0.01f);
            }
            for (float x : {0.5f, 1.5f, 2.5f, 4.0f})
                for (float v : {2.0f, 10.0f, 18.0f}) FitPull(x, v, pull + 0.66f * x + 0.0045f * x * v * v, 0.3);
        }
    }
    r.wallZ = std::max(r.wallZ, me.z);
    r.kickSpeed = player.popSpeed;
    r.bounceSpeed = player.popSpeed_pop;
    r.popCalNum = player.popCalNum;
    r.heartsWanted = player.totalGetHeartNum < player.reviveHeartNum;

    // The pull, learnt from free swinging between two frames: not at the wall, not stopped by
    // the limit, not kicked.
    const float dz = r.wallZ - me.z;
    const bool carried = player.isInAcceleState || player.isInPortalDoorState || !player.rigi || player.rigi->isKinematic;
    if (lastAt_ >= 0 && !carried && !lastCarried_ && player.IsCanMove() && lastCanMove_ && dz > 0.05f &&
        r.wallZ - lastZ_ > 0.05f) {
        float dv = vz - lastVz_;
        if (steps > 0 && std::abs(dv) < 0.6f * float(steps))
            FitPull(0.5f * (dz + (r.wallZ - lastZ_)), 0.5f * (vz + lastVz_), dv / (float(steps) * kPhysicsStep), 1);
    }
    // The rope the character hangs from, and so how it rises as it swings.
    r.rope = false;
    if (const FixedJoint* joint = rope_.get())
        if (const Rigidbody* anchor = joint->connectedBody.get(); anchor && joint->isTied()) {
            Vector3 at = anchor->transform()->position();
            r.rope = true;
            r.anchorY = at.y;
            r.anchorZ = at.z;
            r.ropeLength = joint->length();
        }
    yWall_ = me.y - r.Lift(me.z);

    // The kick: its length in frames, from the frame the character stopped being free to move
    // to the frame it was again, for kicks off the wall.
    bool canMove = player.IsCanMove();
    if (!canMove && lastCanMove_) {
        kickSeenAt_ = frame;
        planFrame_ = -1;  // a new swing to plan
        kickFromWall_ = dz < 0.05f;
        careless_ = false;
    }
    if (canMove && !lastCanMove_) {
        if (kickFromWall_ && kickSeenAt_ >= 0) {
            long len = frame - kickSeenAt_;
            if (len >= 5 && len <= 120) r.kickFrames = int(len);
        }
        // A new swing: now and then it is played without looking, more often as the run wears
        // on, and much more often once a heart has saved the character and none is left.
        const float tired = float(std::max(0.0, (runStartedAt_ >= 0 ? now - runStartedAt_ : 0) - kTiredAfter));
        float chance = kCarelessAtStart + kCarelessTired * tired * tired;
        if (player.totalGetHeartNum > player.currentHeartNum && player.currentHeartNum == 0) chance += kCarelessOnceSaved;
        careless_ = rng_.Value() < chance;
        if (careless_ && std::getenv("AP_CARE")) fprintf(stderr, "CARELESS t=%.3f\n", now);
    }
    lastCanMove_ = canMove;

    // Protection: the shield lasts its time from when it was seen on, the invincibility after
    // a tool or a revive its own.
    if (player.isInDunTool) {
        if (shieldSince_ < 0) shieldSince_ = now;
    } else {
        shieldSince_ = -1;
    }
    if (player.isToolOverInvincibleState) {
        if (invincibleSince_ < 0) invincibleSince_ = now;
    } else {
        invincibleSince_ = -1;
    }
    r.safeUntil = -1;
    constexpr float kSafeSlack = 0.1f;
    if (shieldSince_ >= 0) r.safeUntil = shieldSince_ + player.dunTool_time - kSafeSlack;
    if (invincibleSince_ >= 0)
        r.safeUntil = std::max(r.safeUntil, invincibleSince_ + player.invincibleTime - kSafeSlack);

    lastZ_ = me.z;
    lastVz_ = vz;
    lastAt_ = now;
    lastCarried_ = carried;
}

void Autoplay::FitPull(float distance, float speed, float accel, double weight) {
    const std::array<double, 3> x{1.0, double(distance), double(distance) * double(speed) * double(speed)};
    if (std::getenv("AP_FIT") && weight == 1) fprintf(stderr, "FIT a=%.2f x=%.3f v=%.2f t=%.3f\n", accel, distance, speed, lastAt_);
    constexpr double kKeep = 0.998;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) fitA_[i][j] = fitA_[i][j] * kKeep + weight * x[i] * x[j];
        fitB_[i] = fitB_[i] * kKeep + weight * x[i] * double(accel);
    }
    // Solve the three normal equations by elimination; a singular set keeps the last fit.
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
            double f = m[i][c] / m[c][c];
            for (std::size_t j = c; j < 4; ++j) m[i][j] -= f * m[c][j];
        }
    }
    for (std::size_t i = 0; i < 3; ++i) rules_.pull[i] = float(m[i][3] / m[i][i]);
}

void Autoplay::Look(const PlayerController1& player, Vector3 me) {
    seen_.clear();
    seenSignature_ = 0;
    GeneratePath* path = GeneratePath::Instance();
    if (!path) return;
    const float base = me.y;
    // Segments run from the oldest, highest, downwards.
    for (const Ref<RoadItem>& ref : path->roadList) {
        RoadItem* road = ref.get();
        if (!road || road->obstacle_lst.empty()) continue;
        float dy = road->transform()->position().y - base;
        if (dy > kSegmentAbove) continue;
        if (dy < -kSegmentBelow) break;
        stack_.clear();
        for (const Ref<GameObject>& combination : road->obstacle_lst)
            if (GameObject* c = combination.get()) stack_.push_back(c->transform());
        while (!stack_.empty()) {
            Transform* t = stack_.back();
            stack_.pop_back();
            GameObject* o = t->gameObject();
            if (!o->activeInHierarchy()) continue;
            for (Transform* c : t->children()) stack_.push_back(c);
            if (TagIs(o, "Untagged") || TagIs(o, "Gold1")) continue;
            Piece kind;
            float reachX;
            if (TagIs(o, "Thorn")) {
                kind = Piece::Thorn, reachX = kThornHalfSpan;
            } else if (TagIs(o, "Gold2")) {
                kind = Piece::Gold2, reachX = kGold2Half;
            } else if (TagIs(o, "Life")) {
                kind = Piece::Heart, reachX = kPickupHalfWidth;
            } else if (TagIs(o, "Tool_acce")) {
                kind = Piece::Boost, reachX = kPickupHalfWidth;
            } else if (TagIs(o, "Tool_Dun")) {
                kind = Piece::Shield, reachX = kPickupHalfWidth;
            } else if (TagIs(o, "Tool_Magnet")) {
                kind = Piece::Magnet, reachX = kPickupHalfWidth;
            } else if (TagIs(o, "Tool_Pop")) {
                kind = Piece::Bounce, reachX = kPickupHalfWidth;
            } else if (TagIs(o, "Tool_Bomb")) {
                kind = Piece::Bomb, reachX = kPickupHalfWidth;
            } else if (TagIs(o, "Tool_portal")) {
                kind = Piece::Portal, reachX = kPickupHalfWidth;
            } else {
                continue;
            }
            Vector3 p = t->position();
            if (std::abs(p.x - me.x) > reachX + rules_.halfDepth) continue;
            if (kind != Piece::Thorn && kind != Piece::Gold2) {
                // A pickup already taken stays in the world a while with its box switched off;
                // the heart taken last keeps its box but counts no more, and a tool already on
                // is worth nothing more.
                if (kind == Piece::Heart && std::getenv("AP_DEBUG")) {
                    static std::vector<const void*> seenHearts;
                    if (std::find(seenHearts.begin(), seenHearts.end(), o) == seenHearts.end()) {
                        seenHearts.push_back(o);
                        fprintf(stderr, "HEART seen t=%.2f y=%.2f last=%d wanted=%d\n", lastAt_, p.y - yWall_, o == player.lastTouchHeart.get(), rules_.heartsWanted);
                    }
                }
                if (kind == Piece::Heart && (!rules_.heartsWanted || o == player.lastTouchHeart.get())) continue;
                if ((kind == Piece::Shield && player.isInDunTool) || (kind == Piece::Magnet && player.isInMagnetTool))
                    continue;
                const auto* box = o->GetComponent<BoxCollider>();
                if (!box || !box->enabled()) continue;
            }
            float y = p.y - yWall_;
            if (y < -kPieceBelow || y > kPieceAbove) continue;
            if (int(seen_.size()) < kMaxPieces) {
                seen_.push_back({kind, y, p.z});
                seenSignature_ = seenSignature_ * 31u + std::uint32_t(kind) + 1u;
            }
        }
    }
}

// ---------------------------------------------------------------- foresight

Autoplay::Sim Autoplay::Start(const PlayerController1& player, const BuildMove& world, long frame, double now) const {
    Sim s;
    s.at = now;
    Vector3 me = player.transform()->position();
    s.z = me.z;
    s.vz = player.rigi ? player.rigi->velocity.z : 0;
    s.canMove = player.isCanMove;
    s.canCollide = player.isCanCollsionBuilding;
    s.canApply = player.isCanApplyForce;
    s.canPlayPop = player.isCanPlayPopAni;
    s.atWall = s.z >= rules_.wallZ - 1e-3f;
    if (!s.canMove && kickSeenAt_ >= 0) {
        // The kick seen first before frame kickSeenAt_ began in the frame before it.
        s.kickEnd = int(std::max(0L, kickSeenAt_ - 1 + rules_.kickFrames - frame));
    } else if (!s.canMove) {
        s.kickEnd = rules_.kickFrames;
    }
    s.bounce = player.isInTool_Pop;
    s.popLeft = player.popCalNum - player.currentPopNum;
    s.limitZ = player.limitTrans ? player.limitTrans->position().z + rules_.limitOffset : rules_.homeLimitZ;
    s.inLimit = s.z <= s.limitZ;
    s.stepZ = s.z;
    s.speed = world.currentSpeed;
    s.moving = world.isNeedMove;
    s.adding = world.isNeedAddSpeed;
    s.braking = world.isNeedMinusSpeed;
    s.down = held_;
    s.hearts = player.currentHeartNum;
    for (const Seen& p : seen_) {
        if (s.pieceCount >= kMaxPieces) break;
        s.pieces[std::size_t(s.pieceCount++)] = {p.kind, true, false, false, p.y, p.z};
    }
    return s;
}

void Autoplay::StepFrame(Sim& s, bool want) const {
    const Rules& r = rules_;
    const bool pressed = want && !s.down;
    const bool released = !want && s.down;
    s.down = want;
    auto addForce = [&] {
        s.vz *= 0.5f;
        if (!s.canApply) return;
        s.canApply = false;
        if (s.canPlayPop) {
            s.kickEnd = int(s.frame) + r.kickFrames;
            s.canPlayPop = false;
        }
        s.speed = 0;
        s.moving = false;
        s.canMove = false;
    };
    const int steps = StepsAhead(s);
    for (int i = 0; i < steps && !s.dead; ++i) {
        if (!s.atWall || s.vz < 0) {
            const float dz = r.wallZ - s.z;
            s.vz += (r.pull[0] + dz * (r.pull[1] + r.pull[2] * s.vz * s.vz)) * kPhysicsStep;
            s.z += s.vz * kPhysicsStep;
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
        const float stepLift = r.Lift(s.stepZ);
        const bool safe = s.at < r.safeUntil;
        const float front = s.z + r.halfDepth;
        for (int k = 0; k < s.pieceCount; ++k) {
            SimPiece& p = s.pieces[std::size_t(k)];
            if (!p.alive) continue;
            const float dy = std::abs(p.y + s.travel - lift);
            // Triggers are met along the straight move since the last step, as the physics
            // sweeps them.
            const float y0 = p.y + s.stepTravel - stepLift, y1 = p.y + s.travel - lift;
            switch (p.kind) {
                case Piece::Thorn: {
                    // Touching it is deadly; coming within the margin of it, in height or in
                    // depth, is as good as deadly for a plan that has a better way; closer than
                    // comfortable is a small regret.
                    const float band = r.halfHeight + kThornHalfHeight;
                    const float reach = p.z - kThornHalfSpan - r.halfDepth;
                    float u0 = 0, u1 = 0;
                    if (!Beyond(s.stepZ, s.z, reach - kReachMargin, u0, u1)) {
                        p.touching = false;
                        break;
                    }
                    const float near = Closest(y0, y1, u0, u1) - band;
                    const bool touches = Beyond(s.stepZ, s.z, reach, u0, u1) && Closest(y0, y1, u0, u1) < band;
                    if (debugSim_) fprintf(stderr, "  gap f=%ld z=%.3f y=%.3f gap=%.3f travel=%.3f\n", s.frame, s.z, y1, near, s.travel);
                    if (safe) {
                        p.touching = touches;
                        break;
                    }
                    if (touches && !p.touching) {
                        if (s.hearts > 0) {
                            s.hearts -= 1;
                            s.gain -= kHeartSpendCost;
                            s.bounce = false;
                            p.alive = false;
                        } else {
                            s.dead = true;
                            if (std::getenv("AP_DEATHS")) fprintf(stderr, "  simdeath f=%ld z=%.3f y=%.3f travel=%.3f\n", s.frame, s.z, y1, s.travel);
                        }
                    } else if (!touches && near < kComfort) {
                        float regret = near < kThornMargin ? kMarginCost * (1 - std::max(near, 0.0f) / kThornMargin) + kComfortCost
                                                           : kComfortCost * (kComfort - near) / (kComfort - kThornMargin);
                        s.regret = std::max(s.regret, regret);
                    }
                    p.touching = touches;
                    break;
                }
                case Piece::Gold2: {
                    const bool overlap = dy < r.halfHeight + kGold2Half && front > p.z - kGold2Half;
                    if (overlap && !p.touching) {
                        p.touching = true;
                        if (s.z >= p.z) {
                            // Met from the front: it breaks and pushes the character back.
                            p.alive = false;
                            s.vz = -r.kickSpeed * 0.5f;
                            s.atWall = false;
                        } else {
                            p.pending = true;
                            addForce();
                        }
                    } else if (!overlap) {
                        p.touching = false;
                    }
                    if (p.alive && p.touching && front > p.z - kGold2Half) {
                        // Solid: the character rests against its front.
                        s.z = p.z - kGold2Half - r.halfDepth;
                        if (s.vz > 0) s.vz = 0;
                    }
                    if (p.pending && p.y + s.travel - lift > kGold2Payout) p.alive = false;
                    break;
                }
                default: {
                    float u0 = 0, u1 = 0;
                    if (!Beyond(s.stepZ, s.z, p.z - kPickupHalfDepth - r.halfDepth, u0, u1) ||
                        Closest(y0, y1, u0, u1) >= r.halfHeight + kPickupHalfWidth)
                        break;
                    p.alive = false;
                    switch (p.kind) {
                        case Piece::Heart:
                            if (r.heartsWanted) {
                                s.gain += kHeartWorth;
                                s.hearts += 1;
                            }
                            break;
                        case Piece::Boost: s.gain += kBoostWorth; break;
                        case Piece::Shield: s.gain += kShieldWorth; break;
                        case Piece::Magnet: s.gain += kMagnetWorth; break;
                        case Piece::Bomb: s.gain += kBombWorth; break;
                        case Piece::Portal: s.gain += kPortalWorth; break;
                        case Piece::Bounce:
                            s.gain += kBounceWorth;
                            if (!s.bounce) s.popLeft = r.popCalNum;
                            s.bounce = true;
                            s.limitZ -= 2.4f;
                            break;
                        default: break;
                    }
                    break;
                }
            }
        }
        s.stepZ = s.z;
        s.stepTravel = s.travel;
    }
    // The world mover, then the finger's input, then the kick's animation, in the frame's order.
    if (s.moving) {
        if (s.adding) {
            s.speed += r.ramp * r.dt;
            if (s.speed >= r.cruise) {
                s.speed = r.cruise;
                s.adding = false;
            }
        }
        if (s.braking) {
            s.speed -= 2 * r.ramp * r.dt;
            if (s.speed <= 0) {
                s.speed = 0;
                s.moving = false;
                s.braking = false;
            }
        }
        s.travel += s.speed * r.dt;
    }
    if (released) {
        s.adding = false;
        s.braking = true;
    } else if (want && !pressed && s.canMove) {
        s.moving = true;
        s.adding = true;
        s.braking = false;
    }
    if (s.kickEnd == int(s.frame)) {
        s.kickEnd = -1;
        s.vz = -(s.bounce ? r.bounceSpeed : r.kickSpeed);
        if (s.bounce && --s.popLeft <= 0) {
            s.bounce = false;
            s.limitZ = r.homeLimitZ;
        }
        s.canPlayPop = s.canCollide = s.canApply = s.canMove = true;
        s.kicks += 1;
    }
    s.frame += 1;
    s.at += double(r.dt);
}

float Autoplay::Rules::Lift(float z) const {
    if (!rope) return 0;
    auto below = [&](float at) {
        const float across = at - anchorZ;
        return std::sqrt(std::max(0.0f, ropeLength * ropeLength - across * across));
    };
    return below(wallZ) - below(z);
}

int Autoplay::StepsAhead(const Sim& s) const {
    if (stepRingCount_ < kStepPattern) return PhysicsSteps(s.at, rules_.dt);
    return stepRing_[std::size_t((stepRingAt_ + s.frame) % kStepPattern)];
}

void Autoplay::RunSwing(Sim& s, int releaseAt, bool toKickEnd, std::vector<Expect>* record) const {
    // One swing: the finger held until `releaseAt` frames in, and again through the kick that
    // ends the swing, ready for the next; the swing ends with that kick (and a few frames more
    // for the last one foreseen, while the character leaves the wall).
    const long first = s.frame;
    bool kicked = false;
    int tail = -1;
    while (!s.dead && s.frame - first < kSwingCap) {
        const bool kicking = s.kickEnd >= 0;
        const bool want = (kicking && kicked) || s.frame - first < releaseAt;
        if (record) record->push_back({s.z, s.vz, s.speed, s.travel, s.canMove, want});
        StepFrame(s, want);
        if (!kicking && s.kickEnd >= 0) kicked = true;
        if (kicked && s.kickEnd < 0) {
            if (toKickEnd) return;
            if (tail < 0) tail = kTailFrames;
            if (--tail <= 0) return;
        }
    }
}

float Autoplay::NextSwingWorth(const Sim& s, int* bestRelease) const {
    float best = kDeath * 2;
    for (int releaseAt : kNextReleases) {
        Sim next = s;
        RunSwing(next, releaseAt, false);
        float worth = next.dead ? kDeath + float(next.frame) : next.travel + next.gain - next.regret;
        if (worth > best) {
            best = worth;
            if (bestRelease) *bestRelease = releaseAt;
        }
    }
    return best;
}

bool Autoplay::Choose(const Sim& start, long frame) {
    // Nothing in line within reach of two swings: hold on.
    if (start.pieceCount == 0) {
        planFrame_ = -1;
        return true;
    }
    // The plan chosen before still holds while the swing and the face go as it foresaw.
    if (planFrame_ >= 0 && seenSignature_ == planSignature_ && frame - planFrame_ < long(plan_.size())) {
        const Expect& e = plan_[std::size_t(frame - planFrame_)];
        if (std::getenv("AP_PRED")) fprintf(stderr, "P %ld dz=%.3f dvz=%.3f dspd=%.3f z=%.3f pz=%.3f travel=%.3f piece0=%.3f\n", frame - planFrame_, start.z - e.z, start.vz - e.vz, start.speed - e.speed, start.z, e.z, e.travel, start.pieceCount ? start.pieces[0].y : 0.f);
        constexpr float kZ = 0.015f, kVz = 0.08f, kSpeed = 0.05f;
        if (std::abs(e.z - start.z) < kZ && std::abs(e.vz - start.vz) < kVz && std::abs(e.speed - start.speed) < kSpeed &&
            e.canMove == start.canMove)
            return e.want;
    }
    // Each way of playing this swing, to its kick; then, best first, the swing after it, until
    // no way left could beat the best found.
    const int base = start.kickEnd >= 0 ? start.kickEnd + 1 : 0;
    candidates_.clear();
    float pickupWorth = 0;
    for (int k = 0; k < start.pieceCount; ++k) {
        const SimPiece& p = start.pieces[std::size_t(k)];
        if (p.kind != Piece::Thorn && p.kind != Piece::Gold2) pickupWorth += kHeartWorth;
    }
    float nextTravel = 0;
    // Lift times on a grid fixed to the clock, so that a plan chosen before is still one of the
    // ways tried; and the lift at once, which keeps the world standing.
    const int aligned = base + (kReleaseStep - int((frame + base) % kReleaseStep)) % kReleaseStep;
    for (int releaseAt = base; releaseAt <= base + kReleaseFrames + kReleaseStep;
         releaseAt = releaseAt < aligned ? aligned : releaseAt + kReleaseStep) {
        const int at = releaseAt > base + kReleaseFrames ? kNever : releaseAt;
        Candidate c{at, 0, start};
        RunSwing(c.end, at, true);
        if (at == kNever && !c.end.dead) {
            // The most the next swing can travel: held all through.
            Sim next = c.end;
            RunSwing(next, kNever, false);
            nextTravel = next.travel - c.end.travel;
        }
        candidates_.push_back(c);
    }
    constexpr float kTravelSlack = 1.5f;
    order_.clear();
    for (int i = 0; i < int(candidates_.size()); ++i) {
        Candidate& c = candidates_[std::size_t(i)];
        c.bound = c.end.dead ? kDeath + float(c.end.frame)
                             : c.end.travel + c.end.gain + nextTravel + kTravelSlack + pickupWorth;
        order_.push_back(i);
    }
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return candidates_[std::size_t(a)].bound > candidates_[std::size_t(b)].bound; });
    float bestWorth = kDeath * 4;
    int bestAt = kNever, bestNext = kNever;
    for (int i : order_) {
        const Candidate& c = candidates_[std::size_t(i)];
        if (c.bound <= bestWorth) break;
        int next = kNever;
        float worth = c.end.dead ? c.bound : NextSwingWorth(c.end, &next);
        if (std::getenv("AP_PRED")) fprintf(stderr, "  cand at=%d bound=%.2f worth=%.2f dead=%d travel=%.2f\n", c.releaseAt, c.bound, worth, c.end.dead, c.end.travel);
        if (worth > bestWorth) {
            bestWorth = worth;
            bestAt = c.releaseAt;
            bestNext = next;
        }
    }
    // Keep what this plan expects frame by frame, to play it on while it holds.
    plan_.clear();
    Sim s = start;
    debugSim_ = std::getenv("AP_GAP") != nullptr;
    RunSwing(s, bestAt, true, &plan_);
    if (!s.dead) RunSwing(s, bestNext, false, &plan_);
    debugSim_ = false;
    planFrame_ = frame;
    planSignature_ = seenSignature_;
    if (std::getenv("AP_PRED")) fprintf(stderr, "PLAN t=%.3f at=%d next=%d worth=%.2f pull=%.2f per=%.3f %.4f kick=%d\n", start.at, bestAt, bestNext, bestWorth, rules_.pull[0], rules_.pull[1], rules_.pull[2], rules_.kickFrames);
    return plan_.empty() ? bestAt > 0 : plan_.front().want;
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
