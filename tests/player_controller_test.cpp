/*
 * Drives PlayerController1 through a small scene on the real engine: wall kicks, bounce mode,
 * animation events, and the laying and dropping of road groups. The tests call the character's
 * contact and touch handlers directly and then read back the body's velocity, the world mover's
 * flags, the animator's triggers and the controller's own switches. PlayerFixture builds the
 * scene, steps once so the components start, and then puts the game into state 1; GroupFixture
 * adds a path generator and steps on until two groups lie ready. State, switches and handler calls
 * depend on each other, so their order within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"

using namespace vantrell;

namespace {

// The clips loop, so no state falls back by itself, and the tests end a jump by calling
// FinishJumeAni themselves. The any-state transitions let a trigger work from whatever state is
// current.
std::shared_ptr<const AnimatorController> Clips() {
    auto c = std::make_shared<AnimatorController>("test");
    c->AddState({"Stand", {"Stand", 10, {}}, 1, ClipEnd::Loop, {}});
    c->AddState({"Jump", {"Jump", 10, {}}, 1, ClipEnd::Loop, {}});
    for (const char* s : {"Idle", "Space", "Death"}) c->AddState({s, {s, 10, {}}, 1, ClipEnd::Loop, {}});
    c->AddAnyStateTransition("Tri_Jump", "Jump");
    c->AddAnyStateTransition("Tri_Idle", "Idle");
    c->AddAnyStateTransition("Tri_Space", "Space");
    c->AddAnyStateTransition("Tri_Death", "Death");
    return c;
}

// A character with its body and animator, the game controller and the world mover; no path
// unless asked for.
struct PlayerFixture {
    // The pointers below are borrowed from objects that live in this engine's scene; the fixture
    // does not delete them.
    Engine e;
    GameController* gc = nullptr;
    BuildMove* world = nullptr;
    PlayerController1* pc = nullptr;
    Rigidbody* body = nullptr;
    Animator* ani = nullptr;
    GameObject* wall = nullptr;
    GameObject* limit = nullptr;
    std::vector<TraceEvent> trace;

    PlayerFixture() {
        gc = e.CreateObject("GameController")->AddComponent<GameController>();
        world = e.CreateObject("Building")->AddComponent<BuildMove>();
        GameObject* player = e.CreateObject("Player");
        body = player->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;  // the tests set velocities and read them back
        ani = player->AddComponent<Animator>();
        ani->controller = Clips();
        pc = player->AddComponent<PlayerController1>();
        limit = e.CreateObject("JumpLimt");
        limit->transform()->SetPosition({0, 0, -3});
        // Must be set before the first step: start-up copies this position into oriVec_LimitTrans,
        // and the bounce test expects the limit back at z = -3 afterwards.
        pc->limitTrans = limit->transform();
        wall = e.CreateObject("Wall");
        wall->tag = "Building";
        e.trace.Add(this, [this](const TraceEvent& ev) { trace.push_back(ev); });
        e.Step(0.02f);  // start-up
        // Wall hits are ignored in states 0 and 2, so the kick tests need state 1 as their
        // starting point.
        SetState(1);
    }
    // Goes through the game controller instead of writing to the character, so the character's own
    // state handler is exercised too.
    void SetState(int s) { gc->SetGameState(s); }
    // Fills in only the object and its transform; the rest of the contact keeps its default
    // values.
    Collision Touch(GameObject* o) const {
        Collision c;
        c.gameObject = o;
        c.transform = o->transform();
        return c;
    }
    // The handler runs inside this call, with no physics step, so its effects can be checked on
    // the next line.
    void HitWall() { pc->OnCollisionEnter(Touch(wall)); }
    void LeaveWall() { pc->OnCollisionExit(Touch(wall)); }
    // Runs the world for a moment so the mover's state is seen.
    bool WorldMoving() const { return world->IsNeedMove(); }
    int Count(const char* kind) const {
        int n = 0;
        for (auto& ev : trace) n += ev.kind == kind;
        return n;
    }
};

}  // namespace

// ---------------------------------------------------------------- start-up and state

TEST(PlayerController1, StartUpCopiesTheControllerValuesAndFollowsTheGameState) {
    // PlayerFixture would already have stepped, and the controller's values have to be in place
    // before start-up copies them; hence a scene built by hand.
    Engine e;
    auto* gc = e.CreateObject("GameController")->AddComponent<GameController>();
    // Three different numbers, so a value copied into the wrong field would fail.
    gc->dunTool_time = 5;
    gc->magnetTool_time = 6;
    gc->reviveNum = 2;
    GameObject* player = e.CreateObject("Player");
    auto* body = player->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    auto* pc = player->AddComponent<PlayerController1>();
    GameObject* limit = e.CreateObject("JumpLimt");
    limit->transform()->SetPosition({1, 2, 3});
    pc->limitTrans = limit->transform();
    // The instance is registered as soon as the component is added, before any step.
    EXPECT_EQ(PlayerController1::Instance(), pc);
    e.Step(0.02f);
    // Start-up itself gives this velocity. The body is kinematic and free of gravity, so the value
    // can be compared exactly.
    EXPECT_EQ(body->velocity, Vector3(0, 0, 10));
    EXPECT_EQ(pc->dunTool_time, 5);
    EXPECT_EQ(pc->magnetTool_time, 6);
    EXPECT_EQ(pc->reviveHeartNum, 2);
    EXPECT_EQ(pc->oriVec_LimitTrans, Vector3(1, 2, 3));
    EXPECT_EQ(pc->GetPlayerGameState(), 0);
    gc->SetGameState(1);
    EXPECT_EQ(pc->GetPlayerGameState(), 1);
    gc->SetGameState(2);
    EXPECT_EQ(pc->GetPlayerGameState(), 2);
    e.Destroy(player);
    // No step lies between: the registration is dropped within Destroy.
    EXPECT_EQ(PlayerController1::Instance(), nullptr);
    gc->SetGameState(1);  // no handler left behind
}

// ---------------------------------------------------------------- kick cycle

TEST(PlayerController1, AFingerHeldThroughAKickRunsTheWorldOnlyAfterTheJump) {
    // One kick from end to end. The hit turns four switches off together and FinishJumeAni turns
    // them on together; in between, a held finger must not restart the world.
    PlayerFixture f;
    f.pc->isCanCollsionBuilding = true;  // past the intro jump
    f.pc->InTouch();
    EXPECT_TRUE(f.WorldMoving());
    f.body->velocity = {0, 0, 8};
    f.HitWall();
    // The hit halves the speed, 8 to 4, and stops the world in the same call.
    EXPECT_EQ(f.body->velocity, Vector3(0, 0, 4));
    EXPECT_FALSE(f.WorldMoving());
    EXPECT_FALSE(f.pc->isCanMove);
    EXPECT_FALSE(f.pc->isCanApplyForce);
    EXPECT_FALSE(f.pc->isCanPlayPopAni);
    EXPECT_FALSE(f.pc->isCanCollsionBuilding);
    EXPECT_TRUE(f.ani->IsTriggerSet("Tri_Jump"));
    f.pc->InTouch();  // held during the kick: nothing
    EXPECT_FALSE(f.WorldMoving());
    f.pc->FinishJumeAni();
    // The kick sets the velocity outright; added to the remaining 4 it would be -6.
    EXPECT_EQ(f.body->velocity, Vector3(0, 0, -10));
    EXPECT_TRUE(f.pc->isCanMove && f.pc->isCanApplyForce && f.pc->isCanPlayPopAni && f.pc->isCanCollsionBuilding);
    f.pc->InTouch();
    EXPECT_TRUE(f.WorldMoving());
    // Lifting brakes whatever the kick is doing.
    f.pc->TouchOver();
    EXPECT_TRUE(f.world->isNeedMinusSpeed);
}

// Each row breaks exactly one condition for a kick and leaves the others right: state 1, no boost,
// no portal, contacts allowed. A failing row therefore names the check that is missing.
TEST(PlayerController1, WallTouchesAreIgnoredWhenTheCycleOrTheStateSaysSo) {
    struct Case {
        const char* what;
        int state;
        bool accele;
        bool portal;
        bool canCollide;
    };
    const Case cases[] = {
        {"before the run", 0, false, false, true}, {"dead", 2, false, false, true},
        {"boosting", 1, true, false, true},        {"in a portal", 1, false, true, true},
        {"kick in progress", 1, false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh scene for each row, so switches set for one case cannot leak into the next.
        PlayerFixture f;
        f.pc->isCanCollsionBuilding = c.canCollide;
        f.pc->isInAcceleState = c.accele;
        f.pc->isInPortalDoorState = c.portal;
        f.SetState(c.state);
        // Started by hand, so that a hit which still stopped the world would show in WorldMoving
        // below.
        f.world->StartAndStopMove(1);
        f.body->velocity = {0, 0, 8};
        f.HitWall();
        EXPECT_EQ(f.body->velocity, Vector3(0, 0, 8)) << c.what;  // not even halved
        EXPECT_TRUE(f.WorldMoving()) << c.what;
        EXPECT_FALSE(f.ani->IsTriggerSet("Tri_Jump")) << c.what;
    }
}

// The speed halves on each AddForce but not on the ignored contact: 8, 4, still 4, 2, 1. Force and
// jump have separate switches, and leaving the wall re-arms the force while no second jump
// follows.
TEST(PlayerController1, ASecondAddForceInTheKickHalvesAndStopsButPlaysNoSecondJump) {
    PlayerFixture f;
    f.pc->isCanCollsionBuilding = true;
    f.body->velocity = {0, 0, 8};
    f.HitWall();
    f.HitWall();  // a second contact before the jump ends: ignored entirely
    EXPECT_EQ(f.body->velocity, Vector3(0, 0, 4));
    f.pc->AddForce(true, false);  // with the force still spent: only halves
    EXPECT_EQ(f.body->velocity, Vector3(0, 0, 2));
    f.LeaveWall();  // re-arms the force, as the clip's event does
    EXPECT_TRUE(f.pc->isCanApplyForce);
    // Mover and trigger are put back to a known state, so the checks below see only what the next
    // AddForce does.
    f.world->StartAndStopMove(1);
    f.ani->ResetTrigger("Tri_Jump");
    f.pc->AddForce(true, false);  // a Gold2 block in that window
    EXPECT_EQ(f.body->velocity, Vector3(0, 0, 1));
    EXPECT_FALSE(f.WorldMoving());
    // isCanPlayPopAni was spent by the first hit, and FinishJumeAni has not run since.
    EXPECT_FALSE(f.ani->IsTriggerSet("Tri_Jump"));
    f.pc->isCanApplyForce = false;
    // For this switch it has the same effect as leaving the wall.
    f.pc->AddForce_ParamsControl();
    EXPECT_TRUE(f.pc->isCanApplyForce);
}

TEST(PlayerController1, BounceModeKicksFourTimesFastThenResetsTheLimit) {
    PlayerFixture f;
    LogCapture log;
    f.pc->isInTool_Pop = true;
    // One pickup's shift of 2.4, from -3 to -5.4; two pickups together move the limit by 4.8.
    f.limit->transform()->SetPosition({0, 0, -5.4f});  // moved out by the pickup
    std::vector<float> speeds;
    for (int kick = 0; kick < 5; ++kick) {
        f.pc->FinishJumeAni();
        speeds.push_back(f.body->velocity.z);
    }
    // The fourth kick still leaves at -20 but ends the mode, so the fifth is an ordinary -10.
    // Exact comparison works because no frame is stepped and the velocities are simply set.
    EXPECT_EQ(speeds, (std::vector<float>{-20, -20, -20, -20, -10}));
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "弹起3次了"));
    EXPECT_EQ(f.pc->currentPopNum, 0);
    EXPECT_FALSE(f.pc->isInTool_Pop);
    EXPECT_EQ(f.limit->transform()->position(), Vector3(0, 0, -3));

    f.pc->isInTool_Pop = true;
    // Leaves bounce mode at once, without waiting for the count of kicks.
    f.pc->PlaySpace();
    EXPECT_FALSE(f.pc->isInTool_Pop);
    EXPECT_TRUE(f.ani->IsTriggerSet("Tri_Space"));
    f.body->velocity = {0, 0, -10};
    // Reaching the limit stops the body dead, where a wall contact would only halve its speed.
    f.pc->ColliderLimit();
    EXPECT_EQ(f.body->velocity, Vector3::Zero());
}

TEST(PlayerController1, AnimationEventsArriveAsMessages) {
    PlayerFixture f;
    f.pc->isCanCollsionBuilding = false;
    // The handler is found by its name as text, so renaming FinishJumeAni without its registration
    // would break the event. The switch was cleared above, which makes its return proof that the
    // handler ran.
    EXPECT_TRUE(f.pc->gameObject()->SendMessage("FinishJumeAni"));
    EXPECT_TRUE(f.pc->isCanCollsionBuilding);
    EXPECT_FALSE(f.pc->gameObject()->SendMessage("NoSuchEvent"));
}

// ---------------------------------------------------------------- group bookkeeping

namespace {

// A tiny path: one bare 10-unit road template, three segments a group.
struct GroupFixture : PlayerFixture {
    GeneratePath* path = nullptr;
    std::vector<std::string> groups;
    // generateMin is the lowest segment number the character must have passed last for entering a
    // new group to count. With three segments numbered 0 to 2, the default 1 accepts a group
    // entered after segment 2.
    explicit GroupFixture(int generateMin = 1) {
        GameObject* root = e.CreateObject("Root");
        GameObject* start = e.CreateObject("start", root->transform());
        // All of the generator's fields are filled in before the loop of steps below, during which
        // it lays its first groups.
        path = e.CreateObject("GeneratePath")->AddComponent<GeneratePath>();
        path->everyGroupNum = 3;
        path->pathManagerAllTrans = root->transform();
        path->currentPosBaseTrans = start->transform();
        GameObject* road = e.CreateTemplate("road");
        GameObject* sign = e.CreateObject("sign", road->transform());
        sign->transform()->SetLocalPosition({0, -10, 0});
        // Leaving this trigger is what tells the controller that a segment has been passed; Pass
        // looks it up by the name "sign".
        sign->AddComponent<BoxCollider>()->isTrigger = true;
        path->flatRoad_1.emplace_back(road);
        pc->generateRoadIndexMin = generateMin;
        // Registered under its own key, so it stands beside the base fixture's listener, which
        // uses the fixture's address.
        e.trace.Add(&groups, [this](const TraceEvent& ev) {
            // Other kinds are skipped first, because std::get throws when a field holds a
            // different type. A group event ends up as text such as "laid 3".
            if (ev.kind == "group")
                groups.push_back(std::get<std::string>(*ev.Find("action")) + " " +
                                 std::to_string(std::get<long long>(*ev.Find("index"))));
        });
        for (int i = 0; i < 60; ++i) e.Step(0.02f);  // both start groups are laid
    }
    // The character leaves the sign of the segment at `index` of the live list.
    void Pass(RoadItem* item) {
        // The controller works out the segment from the sign's parent, so handing over the
        // collider is enough.
        Transform* sign = item->transform()->FindDeep("sign");
        pc->OnTriggerExit(sign->gameObject()->GetComponent<BoxCollider>());
    }
    // Measures the span of group numbers, so a gap would count as well: groups 4, 5 and 6 give 3.
    // The list must not be empty, or the start values would yield a huge negative number.
    int LiveGroups() const {
        int lo = 1 << 30, hi = 0;
        for (auto& r : path->roadList) {
            lo = std::min(lo, r->groupIndex);
            hi = std::max(hi, r->groupIndex);
        }
        return hi - lo + 1;
    }
};

}  // namespace

TEST(PlayerController1, GroupsAreLaidAtOnceAndDroppedOneSignLater) {
    GroupFixture f;
    ASSERT_EQ(f.path->roadList.size(), 6u);
    EXPECT_EQ(f.groups, (std::vector<std::string>{"laid 1", "laid 2"}));
    int passed = 0;
    // Walk down the face, one sign at a time, for many groups.
    while (f.path->currentAllGroupIndex < 12) {
        // The next sign is the first in list order that is still enabled. This relies on a passed
        // sign switching its collider off, without which the walk would stay on one segment.
        RoadItem* next = nullptr;
        for (auto& r : f.path->roadList) {
            Transform* sign = r->transform()->FindDeep("sign");
            if (sign->gameObject()->GetComponent<BoxCollider>()->enabled()) {
                next = r.get();
                break;
            }
        }
        ASSERT_NE(next, nullptr);
        f.Pass(next);
        f.e.Step(0.02f);
        ++passed;
        // Three groups live only between two signs: entering group 4 leaves 3, 4 and 5, and the
        // following sign drops 3.
        EXPECT_LE(f.LiveGroups(), 3) << passed;
        // The segment just passed is still alive here, since the group dropped is the one before
        // its own.
        EXPECT_EQ(f.pc->numIndex, next->numIndex);
        // Entering group n lays group n + 1 at once; its next sign drops the oldest group.
        if (next->numIndex == 0 && next->groupIndex > 1) {
            // Group 1 is left out of these checks, because group 2 was already laid at the start
            // and nothing older exists to drop.
            EXPECT_EQ(f.pc->groupIndex, next->groupIndex);
            EXPECT_EQ(f.path->currentAllGroupIndex, next->groupIndex + 1);
            EXPECT_EQ(f.groups.back(), "laid " + std::to_string(next->groupIndex + 1));
        }
        if (next->numIndex == 1 && next->groupIndex > 1) {
            EXPECT_EQ(f.groups.back(), "dropped " + std::to_string(next->groupIndex - 1));
        }
    }
    // Entering group 11 lays group 12, which ends the loop.
    EXPECT_EQ(passed, 3 * 10 + 1);  // groups 1 to 10, and the first sign of group 11
}

TEST(PlayerController1, SignsThatDoNotCountChangeOnlyWhatTheyMay) {
    GroupFixture f(2);
    // A new group entered right after a segment numbered below the minimum: only numIndex moves.
    RoadItem* g2first = f.path->roadList[3].get();
    // Below the minimum of 2 asked for above, as if the last segment of group 1 had been skipped.
    // Entries 0 to 2 of the list are group 1, so entry 3 opens group 2.
    f.pc->numIndex = 1;
    f.Pass(g2first);
    EXPECT_EQ(f.pc->groupIndex, 1);
    EXPECT_EQ(f.path->currentAllGroupIndex, 2);
    EXPECT_EQ(f.pc->numIndex, 0);
    EXPECT_FALSE(f.pc->isNeedCheckGenerate);
    // Each sign counts once: its collider is off now.
    EXPECT_FALSE(g2first->transform()->FindDeep("sign")->gameObject()->GetComponent<BoxCollider>()->enabled());

    // A sign whose parent carries no segment, and a dead character, change nothing.
    GameObject* loose = f.e.CreateObject("holder");
    // Name, tag and trigger are as on a real sign; only the RoadItem on the parent is absent.
    GameObject* sign = f.e.CreateObject("sign", loose->transform());
    sign->tag = "sign";
    auto* box = sign->AddComponent<BoxCollider>();
    f.pc->OnTriggerExit(box);
    // A sign that belongs to no segment is not used up either.
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(f.pc->numIndex, 0);
    f.SetState(2);
    // No segment here has the number 5, so any write by the handler would show.
    f.pc->numIndex = 5;
    f.Pass(f.path->roadList[4].get());
    EXPECT_EQ(f.pc->numIndex, 5);
}
