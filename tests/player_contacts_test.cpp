/*
 * Drives the player's trigger and collision handlers directly with hand-built coins, blocks and
 * other tagged objects, so no test depends on physics finding an overlap. A fixture builds a small
 * scene, and results are read from the coin event, the traced running total, the effects parented
 * under the coin manager and the player body's velocity. Most outcomes are complete when the
 * handler returns. A Gold2 block touched from in front of the check point is the exception: it
 * stays pending, and later engine steps decide when it pays out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"

using namespace vantrell;

namespace {

struct ContactFixture {
    Engine e;
    GameController* gc = nullptr;
    BuildMove* world = nullptr;
    PlayerController1* pc = nullptr;
    Rigidbody* body = nullptr;
    GameObject* check = nullptr;
    GameObject* extra = nullptr;
    GameObject* coinEffect = nullptr;
    GameObject* breakEffect = nullptr;
    GameObject* coinManager = nullptr;
    int coinEvents = 0;
    std::vector<long long> coinTotals;

    // Builds the scene in game state 1. Gravity is off and the body kinematic, so a step adds no
    // fall to the velocities and heights that tests compare exactly.
    ContactFixture() {
        gc = e.CreateObject("GameController")->AddComponent<GameController>();
        world = e.CreateObject("Building")->AddComponent<BuildMove>();
        GameObject* player = e.CreateObject("Player");
        body = player->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        pc = player->AddComponent<PlayerController1>();
        check = e.CreateObject("Gold2CheckPoint", player->transform());
        pc->collisionGold2CheckPoint = check->transform();
        extra = e.CreateObject("AddStatePickup", player->transform());
        // Starts inactive and no test here activates it; the boost and portal cases just place it
        // as the height coins are measured from.
        extra->SetActive(false);
        pc->checkTriggerGold2WithAddStateObj = extra;
        coinEffect = e.CreateTemplate("CoinEffect");
        breakEffect = e.CreateTemplate("Gold2Break");
        pc->coinAniPrefab = coinEffect;
        pc->exploreGold2Effect = breakEffect;
        coinManager = e.CreateObject("CoinManager");
        pc->coinManagerTrans = coinManager->transform();
        // Records the run total carried by each coin trace event. It works without Subscribe, so a
        // test can tell the total apart from the event sent to listeners.
        e.trace.Add(this, [this](const TraceEvent& ev) {
            if (ev.kind == "coin") coinTotals.push_back(std::get<long long>(*ev.Find("total")));
        });
        // The first step comes before the state is set, so first-frame work of the components is
        // over before a test calls a handler or changes state.
        e.Step(0.02f);
        gc->SetGameState(1);
    }
    // Left out of the constructor so that a test can also run with nobody listening. Each event
    // must carry a count of 1, which makes coinEvents equal to the coins paid. Call it once per
    // fixture.
    void Subscribe() { pc->CoinGetEvent.Add(this, [this](CoinGetType t, int n) {
        EXPECT_EQ(t, CoinGetType::common);
        EXPECT_EQ(n, 1);
        ++coinEvents;
    }); }
    GameObject* Coin(Vector3 at) {
        GameObject* c = e.CreateObject("Gold1");
        c->tag = "Gold1";
        c->transform()->SetPosition(at);
        c->AddComponent<BoxCollider>()->isTrigger = true;
        return c;
    }
    // A Gold2 block at `at`, holding its reward as first child unless told otherwise.
    GameObject* Block(Vector3 at, bool withReward = true) {
        // The holder gives the reward a parent to move to when it leaves the block. The block is
        // the holder's first child, so a reward moved out lands at index 1.
        GameObject* holder = e.CreateObject("Combine");
        GameObject* b = e.CreateObject("Gold2", holder->transform());
        b->tag = "Gold2";
        b->transform()->SetPosition(at);
        b->AddComponent<BoxCollider>();
        // The reward starts hidden, so finding it active later proves that the contact revealed
        // it.
        if (withReward) e.CreateObject("Reward", b->transform())->SetActive(false);
        return b;
    }
    // Fills in just the object and its transform; the other collision fields keep their defaults,
    // so tests using this cannot cover behaviour that depends on them.
    Collision Touch(GameObject* o) const {
        Collision c;
        c.gameObject = o;
        c.transform = o->transform();
        return c;
    }
    int Effects() const { return coinManager->transform()->childCount(); }
};

}  // namespace

TEST(PlayerContacts, Gold1IsTakenInEveryStateAndCountedOnce) {
    // A new fixture per state keeps the counts separate, so each pass must end with one event, one
    // effect and a total of 1.
    for (int state : {0, 1, 2}) {
        ContactFixture f;
        f.Subscribe();
        f.gc->SetGameState(state);
        // Held through a Ref because the handler destroys the coin: the Ref then tests false,
        // where a raw pointer would dangle.
        Ref<GameObject> coin = f.Coin({1, 2, 3});
        f.pc->OnTriggerEnter(coin->GetComponent<BoxCollider>());
        EXPECT_FALSE(coin) << state;  // destroyed
        EXPECT_EQ(f.coinEvents, 1);
        ASSERT_EQ(f.Effects(), 1);
        // The effect appears one unit above the coin: a coin at y = 2 gives an effect at y = 3.
        EXPECT_EQ(f.coinManager->transform()->GetChild(0)->position(), Vector3(1, 3, 3));
        EXPECT_EQ(f.coinTotals, (std::vector<long long>{1}));
    }
    // With nobody listening the coin is still taken, and the run total still counts it.
    ContactFixture f;
    f.pc->OnTriggerEnter(f.Coin({0, 0, 0})->GetComponent<BoxCollider>());
    f.pc->OnTriggerEnter(f.Coin({0, 0, 0})->GetComponent<BoxCollider>());
    EXPECT_EQ(f.coinTotals, (std::vector<long long>{1, 2}));
}

TEST(PlayerContacts, DuringBoostOrPortalOnlyCoinsWellBelowTheExtraObjectAreTaken) {
    struct Case {
        float below;  // how far the coin is below the extra pickup object
        bool taken;
    };
    for (bool portal : {false, true}) {
        // The limit of 0.2 is inclusive: 0.19 below is refused and 0.2 is taken. The value -1 puts
        // the coin one unit above the extra object, which is refused too.
        for (Case c : {Case{0.19f, false}, Case{0.2f, true}, Case{0, false}, Case{-1, false}, Case{1.5f, true}}) {
            ContactFixture f;
            f.Subscribe();
            (portal ? f.pc->isInPortalDoorState : f.pc->isInAcceleState) = true;
            f.extra->transform()->SetPosition({0, 0, 0});
            Ref<GameObject> coin = f.Coin({0, -c.below, 0});
            f.pc->OnTriggerEnter(coin->GetComponent<BoxCollider>());
            EXPECT_EQ(f.coinEvents, c.taken ? 1 : 0) << c.below;
            EXPECT_EQ(bool(coin), !c.taken) << c.below;
        }
    }
}

TEST(PlayerContacts, Gold2HitLevelOrBehindTheCheckPointBreaksAtOnce) {
    ContactFixture f;
    f.Subscribe();
    f.check->transform()->SetPosition({0, 0, 5});
    GameObject* block = f.Block({0, 0, 5});  // p.z == g.z
    // Fetched before the contact, because afterwards the reward is no longer a child of the block.
    Transform* reward = block->transform()->GetChild(0);
    f.body->velocity = {0, 0, 7};
    f.pc->OnCollisionEnter(f.Touch(block));
    EXPECT_FALSE(block->activeSelf());
    EXPECT_FALSE(block->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(reward->gameObject()->activeSelf());
    // The reward must leave the block before the block is switched off, or it would be hidden
    // along with its parent.
    EXPECT_EQ(reward->parent(), block->transform()->parent());
    ASSERT_EQ(reward->childCount(), 1);  // the break effect, under the reward
    EXPECT_EQ(reward->GetChild(0)->gameObject()->name, "Gold2Break");
    EXPECT_EQ(f.coinEvents, 1);
    EXPECT_EQ(f.Effects(), 1);
    // Breaking at once reverses the motion, from 7 to -5 along z, whereas the pending touch in the
    // next test only slows it from 8 to 4.
    EXPECT_EQ(f.body->velocity, Vector3(0, 0, -5));
    EXPECT_FALSE(f.pc->isNeedCheckGold2Pos);
}

TEST(PlayerContacts, Gold2TouchedOtherwiseKicksAndPaysOutStrictlyAboveOnePointFour) {
    ContactFixture f;
    f.Subscribe();
    f.pc->isCanCollsionBuilding = true;
    // The world is set moving first, so that finding it stopped after the touch means something.
    f.world->StartAndStopMove(1);
    // At z = 4.9 the check point falls just short of the block at z = 5, so the hit is kept
    // pending instead of breaking the block.
    f.check->transform()->SetPosition({0, 0, 4.9f});
    GameObject* block = f.Block({0, 0, 5});
    f.body->velocity = {0, 0, 8};
    f.pc->OnCollisionEnter(f.Touch(block));
    EXPECT_TRUE(f.pc->isNeedCheckGold2Pos);
    EXPECT_EQ(f.pc->current_gold2_trans.get(), block->transform());
    EXPECT_EQ(f.body->velocity, Vector3(0, 0, 4));  // a kick, as off the wall
    EXPECT_FALSE(f.world->IsNeedMove());
    EXPECT_TRUE(block->activeSelf());
    EXPECT_EQ(f.coinEvents, 0);

    // Exactly 1.4 below the block is not enough; the world carries it a little further.
    block->transform()->SetPosition({0, 1.4f, 5});
    // The pending block is examined during the step, not in the handler. With the player side at
    // height 0, a block at 1.4 fails the strict comparison and one at 1.41 passes.
    f.e.Step(0.02f);
    EXPECT_TRUE(f.pc->isNeedCheckGold2Pos);
    EXPECT_TRUE(block->activeSelf());
    block->transform()->SetPosition({0, 1.41f, 5});
    f.e.Step(0.02f);
    EXPECT_FALSE(f.pc->isNeedCheckGold2Pos);
    EXPECT_FALSE(block->activeSelf());
    EXPECT_EQ(f.coinEvents, 1);
    EXPECT_EQ(f.Effects(), 1);
    EXPECT_EQ(f.pc->current_gold2_trans.get(), block->transform());  // kept after the payout

    // A pending block that is gone is skipped quietly.
    ContactFixture g;
    GameObject* gone = g.Block({0, 0, 5});
    g.check->transform()->SetPosition({0, 0, 4});
    g.pc->OnCollisionEnter(g.Touch(gone));
    g.e.Destroy(gone);
    // Capture starts after the block is destroyed, so the empty log speaks for the step alone. The
    // pending flag stays set, since a vanished block neither pays out nor cancels the wait.
    LogCapture log;
    g.e.Step(0.02f);
    EXPECT_TRUE(g.pc->isNeedCheckGold2Pos);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(PlayerContacts, Gold2WithoutARewardIsWarnedAboutAndNeverFaults) {
    ContactFixture f;
    f.Subscribe();
    LogCapture log;
    // Level with the block, so this would break at once if there were a reward to show.
    f.check->transform()->SetPosition({0, 0, 5});
    GameObject* block = f.Block({0, 0, 5}, false);
    f.pc->OnCollisionEnter(f.Touch(block));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no child"));
    EXPECT_TRUE(block->activeSelf());  // nothing to show: nothing happens
    EXPECT_EQ(f.coinEvents, 0);
}

TEST(PlayerContacts, InBoostOrPortalGold2IsTakenByTriggerOnlyAndSilently) {
    ContactFixture f;
    f.Subscribe();
    f.pc->isInAcceleState = true;
    f.check->transform()->SetPosition({0, 0, 5});
    GameObject* block = f.Block({0, 0, 5});
    // The same level contact that breaks a block in normal play does nothing during boost; only
    // the trigger call below takes it.
    f.pc->OnCollisionEnter(f.Touch(block));
    EXPECT_TRUE(block->activeSelf());
    EXPECT_EQ(f.coinEvents, 0);
    f.pc->OnTriggerEnter(block->GetComponent<BoxCollider>());
    EXPECT_FALSE(block->activeSelf());
    EXPECT_TRUE(block->transform()->parent()->GetChild(1)->gameObject()->activeSelf());  // the reward, moved out
    EXPECT_EQ(f.coinEvents, 1);
    // The coin is counted without a coin effect, unlike the collision path, which adds one under
    // the coin manager.
    EXPECT_EQ(f.Effects(), 0);
    // Without a reward the coin still counts.
    GameObject* bare = f.Block({0, 0, 5}, false);
    f.pc->OnTriggerEnter(bare->GetComponent<BoxCollider>());
    EXPECT_EQ(f.coinEvents, 2);
    // Outside those states the trigger path takes nothing.
    f.pc->isInAcceleState = false;
    GameObject* other = f.Block({0, 0, 5});
    f.pc->OnTriggerEnter(other->GetComponent<BoxCollider>());
    EXPECT_TRUE(other->activeSelf());
}

TEST(PlayerContacts, TheJumpLimitAndOtherTagsFollowTheirGuards) {
    ContactFixture f;
    GameObject* limit = f.e.CreateObject("JumpLimt");
    limit->tag = "JumpLimt";
    auto* box = limit->AddComponent<BoxCollider>();
    box->isTrigger = true;
    f.body->velocity = {0, 0, -10};
    f.pc->OnTriggerEnter(box);
    EXPECT_EQ(f.body->velocity, Vector3::Zero());
    // The same contact in state 2 must leave the velocity alone, which shows that the stop depends
    // on the game state.
    f.gc->SetGameState(2);
    f.body->velocity = {0, 0, -10};
    f.pc->OnTriggerEnter(box);
    EXPECT_EQ(f.body->velocity, Vector3(0, 0, -10));
    // Unknown tags are ignored.
    GameObject* odd = f.e.CreateObject("odd");
    odd->tag = "Whatever";
    f.gc->SetGameState(1);
    LogCapture log;
    f.pc->OnTriggerEnter(odd->AddComponent<BoxCollider>());
    f.pc->OnTriggerExit(odd->GetComponent<BoxCollider>());
    f.pc->OnCollisionEnter(f.Touch(odd));
    EXPECT_EQ(log.Lines().size(), 0u);
}
