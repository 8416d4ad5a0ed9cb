/*
 * Checks GameController in a small hand-built scene: skins, state announcements, the timed intro,
 * death and revive on the rope, and the scene effects. Each test makes a ControllerRig, whose
 * constructor wires plain objects into the controller's fields and then steps the engine once so
 * that Start runs. From there a test calls the controller directly and reads the outcome from the
 * scene objects, or from the journal the rig fills through GameStateEvent and the engine trace.
 * Time moves only by stepping in sixtieths of a second, so the intro can be checked to the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;

// The controller with just the scene objects it switches, and a journal of the state it announces.
struct ControllerRig {
    Engine e;
    GameData* data;
    GameController* gc;
    BuildMove* mover;
    MaterialPtr skin = Material::Create("skin");
    MaterialPtr rope = Material::Create("rope");
    std::vector<int> stateSeen;    // GameState read by a subscriber at each raise
    std::vector<int> stateTraced;  // "state" trace values
    std::vector<double> stateTimes;

    // The stored ids must be in GameData, and the lists filled, before the Step at the end,
    // because Start reads them there. A test that needs other ids passes them in here.
    explicit ControllerRig(int cloth = 0, int ropeId = 0, int firstGame = 1) {
        GameObject* keeper = e.CreateObject("GameData");
        data = keeper->AddComponent<GameData>();
        data->isTest = true;
        data->currentClothId = cloth;
        data->currentRopeId = ropeId;
        data->isFirstPlayGame = firstGame;

        mover = e.CreateObject("Building")->AddComponent<BuildMove>();
        GameObject* root = e.CreateObject("GameController");
        gc = root->AddComponent<GameController>();
        // Eight textures make cloth ids 0 to 7 valid, so 8 is the first one out of range.
        for (int i = 0; i < 8; ++i) gc->playerTexList.push_back(Texture::Create("cloth" + std::to_string(i), 4, 4));
        for (int i = 0; i < 5; ++i) gc->ropeTexList.push_back(Texture::Create("rope" + std::to_string(i), 4, 4));
        // Five textures and five colours together cover rope ids 0 to 9: id 7 is past the textures
        // and takes colour 7 - 5 = 2. The red part differs per entry, 0.2 for that one, so a wrong
        // index shows.
        for (int i = 0; i < 5; ++i) gc->ropeColorArray[std::size_t(i)] = Color(0.1f * float(i), 0.5f, 0.5f, 1);
        gc->ropeMater = rope;

        GameObject* player = e.CreateObject("Player");
        player->transform()->SetPosition({0, 1, -2});
        gc->playerTrans = player->transform();
        auto* mesh = player->AddComponent<SkinnedMeshRenderer>();
        mesh->SetSharedMaterial(skin);
        gc->playerMesh = mesh;

        GameObject* ropeUp = e.CreateObject("RopeUp");
        ropeUp->AddComponent<MeshRenderer>()->SetSharedMaterial(rope);
        ropeUp->AddComponent<Rigidbody>()->useGravity = false;
        // Has to stay the first child of RopeUp, since linkBody() finds it with GetChild(0).
        GameObject* link = e.CreateObject("RopeLink", ropeUp->transform());
        link->transform()->SetLocalPosition({0, 6, 0});
        link->AddComponent<Rigidbody>()->isKinematic = true;
        gc->ropeUpObj = ropeUp;
        player->AddComponent<Rigidbody>()->useGravity = false;
        // Added ahead of the spare, so GetComponent on the player finds this joint.
        auto* joint = player->AddComponent<FixedJoint>();
        joint->connectedBody = link->GetComponent<Rigidbody>();
        // The scene may name any joint of the character; the first one on it is used.
        auto* spare = player->AddComponent<FixedJoint>();
        spare->SetEnabled(false);
        gc->playerFixedJoint = spare;
        auto* ropeDown = e.CreateObject("RopeDown")->AddComponent<RopeRenderer>();
        ropeDown->SetSharedMaterial(rope);
        gc->ropeDownRopeRender = ropeDown;
        GameObject* drop = e.CreateObject("dropPoint");
        drop->AddComponent<Rigidbody>()->isKinematic = true;
        // Starts inactive, so that finding it active after a death proves the controller switched
        // it on.
        drop->SetActive(false);
        gc->dropPoint = drop;

        gc->ciniCamera0 = e.CreateObject("CM vcam0");
        GameObject* cam1 = e.CreateObject("CM vcam1");
        cam1->SetActive(false);
        gc->ciniCamera1 = cam1;
        for (int i = 0; i < 2; ++i) {
            gc->startList.push_back(e.CreateObject("menu" + std::to_string(i)));
            GameObject* run = e.CreateObject("run" + std::to_string(i));
            run->SetActive(false);
            gc->gameList.push_back(run);
        }
        GameObject* mask = e.CreateObject("startMask");
        // Fully transparent at first; the intro test measures the fade in from this 0.
        mask->AddComponent<SpriteRenderer>()->color = Color(1, 1, 1, 0);
        gc->startMask = mask;
        for (int i = 0; i < 5; ++i) {
            GameObject* fx = e.CreateObject("effect" + std::to_string(i + 1));
            fx->SetActive(false);
            gc->sceneEffectList.push_back(fx);
        }

        // Ignores the event's argument and asks the controller instead, which shows that the new
        // value is already stored when the event is raised.
        gc->GameStateEvent.Add(this, [this](StateType) { stateSeen.push_back(gc->GameState()); });
        e.trace.Add(this, [this](const TraceEvent& ev) {
            if (ev.kind != "state") return;
            stateTraced.push_back(int(std::get<long long>(*ev.Find("value"))));
            stateTimes.push_back(e.time().time());
        });
        // Both subscriptions exist by now, so a state announced in Start would land in the journal
        // as well.
        e.Step(kDt);  // Start
    }
    // The trace handler writes to the vectors, and these are destroyed before the engine because
    // they are declared after it. Removing the handler first keeps a late trace from reaching
    // them.
    ~ControllerRig() { e.trace.Remove(this); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Step(kDt);
    }
    // Runs every frame whose time is at most `t` seconds after `from`.
    void RunUntil(double from, double t) {
        while (e.time().time() + kDt <= from + t + 1e-6) e.Step(kDt);
    }
    // Goes through material(), the renderer's own instance, and not the shared one that `skin`
    // points to.
    MaterialPtr ownSkin() { return gc->playerMesh->material(); }
    Rigidbody* ropeUpBody() const { return gc->ropeUpObj->GetComponent<Rigidbody>(); }
    Rigidbody* linkBody() const { return gc->ropeUpObj->transform()->GetChild(0)->gameObject()->GetComponent<Rigidbody>(); }
};

}  // namespace

TEST(GameControllerSkins, StartPutsTheStoredSkinsOnAndRopeIdsPickTextureOrColour) {
    ControllerRig r(3, 2);
    EXPECT_EQ(r.e.time().targetFrameRate(), 60);
    EXPECT_EQ(r.ownSkin()->mainTexture, r.gc->playerTexList[3]);
    EXPECT_EQ(r.skin->mainTexture, nullptr);  // the shared skin material is left alone
    EXPECT_EQ(r.rope->mainTexture, r.gc->ropeTexList[2]);

    struct Case {
        int id;
        int texture;  // -1: none
        Color color;
    };
    // The order matters: id 0 follows a plain colour, so its row also checks that the texture
    // returns and the tint goes back to white.
    const Case cases[] = {
        {4, 4, Color::White()},
        {5, -1, r.gc->ropeColorArray[0]},
        {9, -1, r.gc->ropeColorArray[4]},
        {0, 0, Color::White()},
    };
    for (const Case& c : cases) {
        r.gc->ChangeRopeSkin(c.id);
        EXPECT_EQ(r.rope->mainTexture, c.texture < 0 ? nullptr : r.gc->ropeTexList[std::size_t(c.texture)]) << c.id;
        EXPECT_EQ(r.rope->color, c.color) << c.id;
    }
}

TEST(GameControllerSkins, OutOfRangeIdsChangeNothingAndWarn) {
    {
        // A stored cloth beyond the textures falls back to cloth 0 for this launch.
        LogCapture log;
        // Built after the log capture, because the warning comes out of Start, inside the rig's
        // constructor.
        ControllerRig beyond(12, 3);
        EXPECT_EQ(beyond.ownSkin()->mainTexture, beyond.gc->playerTexList[0]);
        EXPECT_EQ(beyond.data->currentClothId, 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "cloth"));
    }
    // Rope 7 leaves no texture and colour 2, a state that none of the rejected ids below could
    // produce by falling back to id 0.
    ControllerRig r(1, 7);
    for (int id : {-1, 10, 42}) {
        // A fresh capture per id makes the count of 1 apply to a single call.
        LogCapture log;
        r.gc->ChangeRopeSkin(id);
        EXPECT_EQ(r.rope->mainTexture, nullptr);
        EXPECT_EQ(r.rope->color, r.gc->ropeColorArray[2]);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << id;
    }
    for (int id : {-1, 8}) {
        LogCapture log;
        r.gc->ChangePlayerSkin(id);
        EXPECT_EQ(r.ownSkin()->mainTexture, r.gc->playerTexList[1]);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << id;
    }
}

// The expected lists begin with the test's own first write, so they also prove that Start
// announces no state.
TEST(GameControllerState, EveryWriteRaisesTheEventAndTheTraceWithTheValueThen) {
    ControllerRig r;
    r.gc->SetGameState(1);
    r.gc->SetGameState(1);  // unchanged values are announced too
    r.gc->SetGameState(2);
    EXPECT_EQ(r.stateSeen, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(r.stateTraced, r.stateSeen);
    r.gc->UpdateData(37, 5);
    EXPECT_EQ(r.gc->Score(), 37);
    EXPECT_EQ(r.gc->CoinNum(), 5);
}

// Walks along the intro's time line, stopping just before and right at each switch. RunUntil
// counts from t0, the moment the camera is changed, and both values of firstGame go through the
// same times.
TEST(GameControllerIntro, CameraSwitchesAtOnceStatePlaysAtOnePointTwoMaskGoesAtTwoPointNine) {
    for (int firstGame : {1, 0}) {
        ControllerRig r(0, 0, firstGame);
        // Lets some time pass, so the delays are shown to count from the call and not from the
        // start of the clock.
        r.Frames(5);
        double t0 = r.e.time().time();
        r.gc->ChangeCiniCamera1();
        EXPECT_FALSE(r.gc->ciniCamera0->activeSelf());
        EXPECT_TRUE(r.gc->ciniCamera1->activeSelf());
        // Fetched while the object still exists; once it is destroyed, at 1.0 s, the list entry
        // reads as null and this pointer must not be used.
        GameObject* menu0 = r.gc->startList[0];

        SpriteRenderer* mask = r.gc->startMask->GetComponent<SpriteRenderer>();
        // One frame short of 0.5 s, the last moment at which the fade in has not begun.
        r.RunUntil(t0, 0.5 - kDt);
        EXPECT_EQ(mask->color.a, 0);
        r.RunUntil(t0, 0.75);
        // Out-quad gives 1 - (1 - 0.5)² = 0.75 at half time. One frame is 1/30 of this fade and
        // moves the alpha by about 0.03, hence the tolerance.
        EXPECT_NEAR(mask->color.a, 0.75f, 0.06f);  // half way through the 0.5 s fade in (out-quad)
        r.RunUntil(t0, 0.99);
        EXPECT_TRUE(menu0->activeSelf());
        EXPECT_GT(mask->color.a, 0.95f);  // faded in over 0.5 s
        r.RunUntil(t0, 1.0);
        // The menu objects are gone and the run objects shown; the list keeps its length.
        EXPECT_EQ(r.e.FindIncludingInactive("menu0"), nullptr);
        ASSERT_EQ(r.gc->startList.size(), 2u);
        EXPECT_EQ(r.gc->startList[1], nullptr);
        EXPECT_TRUE(r.gc->gameList[0]->activeSelf());
        EXPECT_TRUE(r.gc->gameList[1]->activeSelf());

        r.RunUntil(t0, 1.19);
        EXPECT_TRUE(r.stateSeen.empty());
        // 1.2 s is 72 frames. RunUntil's slack of 1e-6 keeps rounding in the summed time from
        // leaving out the last one.
        r.RunUntil(t0, 1.2);
        EXPECT_EQ(r.stateSeen, std::vector<int>{1});
        ASSERT_EQ(r.stateTimes.size(), 1u);
        EXPECT_NEAR(r.stateTimes[0] - t0, 1.2, 1e-4);

        r.RunUntil(t0, 2.0);
        // The reverse of the fade in: (1 - 0.5)² = 0.25 is left. The fade would last until 3.0 s,
        // so when the mask is destroyed at 2.9 s only about 0.05² = 0.0025 of it can still be
        // seen.
        EXPECT_NEAR(mask->color.a, 0.25f, 0.05f);  // half way through the 2 s fade out (out-quad)
        r.RunUntil(t0, 2.89);
        // The field turns false when the object it refers to is destroyed, so from 2.9 s on the
        // raw `mask` pointer is dead too.
        EXPECT_TRUE(r.gc->startMask);
        EXPECT_FALSE(r.mover->IsCanManmaMove());
        r.RunUntil(t0, 2.9);
        EXPECT_FALSE(r.gc->startMask);
        // Only a player past the first-run guide has the magma released by the intro.
        EXPECT_EQ(r.mover->IsCanManmaMove(), firstGame == 1) << firstGame;
        // Two more seconds, to catch a second announcement.
        r.Frames(120);
        EXPECT_EQ(r.stateSeen, std::vector<int>{1});
    }
}

TEST(GameControllerIntro, NeverOverwritesAStateAlreadyWritten) {
    ControllerRig r;
    double t0 = r.e.time().time();
    r.gc->ChangeCiniCamera1();
    r.RunUntil(t0, 0.7);
    // Falls between the start of the intro and its own write at 1.2 s. Had that write gone
    // through, the journal would read 2, 1.
    r.gc->SetGameState(2);
    r.RunUntil(t0, 3.0);
    EXPECT_EQ(r.stateSeen, std::vector<int>{2});
    EXPECT_EQ(r.gc->GameState(), 2);
}

TEST(GameControllerRope, DeathCutsTheCharacterLooseAndStopsTheWorld) {
    ControllerRig r;
    r.mover->StartAndStopMove(1);
    // The world has to be moving before the death, or the speed of 0 checked below would prove
    // nothing.
    r.Frames(20);
    ASSERT_GT(r.mover->CurrentSpeed(), 0);
    // Differs from the start place (0, 1, -2) in every coordinate, so the anchor and revivePos can
    // only match if they were taken from the character at the moment of death.
    r.gc->playerTrans->SetPosition({0.5f, 0.8f, -1.5f});
    // The rig handed over the spare joint; by now the controller has replaced it with the first
    // one on the character.
    ASSERT_EQ(r.gc->playerFixedJoint.get(), r.gc->playerTrans->gameObject()->GetComponent<FixedJoint>());
    r.gc->Death_ChangeRopeState();
    EXPECT_FALSE(r.gc->ropeUpObj->GetComponent<MeshRenderer>()->enabled());
    EXPECT_TRUE(r.ropeUpBody()->isKinematic);
    EXPECT_EQ(r.gc->playerFixedJoint->connectedBody.get(), r.gc->dropPoint->GetComponent<Rigidbody>());
    EXPECT_FALSE(r.gc->ropeDownRopeRender->enabled());
    EXPECT_TRUE(r.gc->dropPoint->activeSelf());
    EXPECT_EQ(r.gc->dropPoint->transform()->position(), Vector3(0.5f, 0.8f, -1.5f));
    EXPECT_EQ(r.gc->revivePos, Vector3(0.5f, 0.8f, -1.5f));
    EXPECT_EQ(r.mover->CurrentSpeed(), 0);
    EXPECT_FALSE(r.mover->IsNeedMove());
    // The character stays where it died, held by the anchor.
    r.Frames(30);
    // Gravity is off for this body, so any drift would come from the joint or its anchor and not
    // from falling.
    EXPECT_LT(Vector3::Distance(r.gc->playerTrans->position(), {0.5f, 0.8f, -1.5f}), 1e-3f);
}

TEST(GameControllerRope, ReviveAnnouncesPlayingBeforeTheRopeAndCharacterAreRestored) {
    ControllerRig r;
    r.gc->SetGameState(2);
    r.gc->Death_ChangeRopeState();
    r.gc->playerTrans->SetPosition({3, 3, 3});  // the body swung away on the anchor
    // What a subscriber finds in the middle of Revive. Checks made after the call could not tell
    // in which order things were restored.
    struct Seen {
        int state;
        bool ropeShown, dropActive;
        Vector3 player;
        Rigidbody* heldBy;
    };
    std::vector<Seen> seen;
    // Keyed by &seen, apart from the rig's own subscription, which goes on running beside it.
    r.gc->GameStateEvent.Add(&seen, [&](StateType) {
        seen.push_back({r.gc->GameState(), r.gc->ropeDownRopeRender->enabled(), r.gc->dropPoint->activeSelf(),
                        r.gc->playerTrans->position(), r.gc->playerFixedJoint->connectedBody.get()});
    });
    r.gc->Revive();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, 1);
    EXPECT_FALSE(seen[0].ropeShown);
    EXPECT_TRUE(seen[0].dropActive);
    EXPECT_EQ(seen[0].player, Vector3(3, 3, 3));
    EXPECT_EQ(seen[0].heldBy, r.gc->dropPoint->GetComponent<Rigidbody>());
    // Then everything is back on the rope.
    EXPECT_TRUE(r.gc->ropeUpObj->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(r.ropeUpBody()->isKinematic);
    EXPECT_TRUE(r.gc->ropeDownRopeRender->enabled());
    EXPECT_EQ(r.gc->playerFixedJoint->connectedBody.get(), r.linkBody());
    EXPECT_FALSE(r.gc->dropPoint->activeSelf());
    // The death was taken at the start place, so the character returns there and not to (3, 3, 3).
    EXPECT_EQ(r.gc->playerTrans->position(), Vector3(0, 1, -2));
    // A yaw of -90 degrees turns forward (0, 0, 1) into (-1, 0, 0). Comparing directions avoids
    // the two signs that one rotation can have as a quaternion.
    Vector3 facing = r.gc->playerTrans->localRotation() * Vector3::Forward();  // (0, -90, 0): facing -x
    EXPECT_NEAR(facing.x, -1, 1e-5);
    EXPECT_NEAR(facing.z, 0, 1e-5);
}

// Effects stay on as the loop goes, so after type 3 the entries 0 to 2 are active and 3 and 4 are
// not: type n belongs to entry n - 1.
TEST(GameControllerEffects, TypesOneToFiveSwitchTheirEffectOthersNothing) {
    ControllerRig r;
    for (int type = 1; type <= 5; ++type) {
        r.gc->ChangeSceneEffect(type, true);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(r.gc->sceneEffectList[std::size_t(i)]->activeSelf(), i < type) << type << " " << i;
    }
    // Switches off while all five are on; a type wrongly mapped to an entry would leave a gap.
    for (int type : {0, 6, -1}) r.gc->ChangeSceneEffect(type, false);
    for (auto& fx : r.gc->sceneEffectList) EXPECT_TRUE(fx->activeSelf());
    r.gc->ChangeSceneEffect(3, false);
    EXPECT_FALSE(r.gc->sceneEffectList[2]->activeSelf());
    EXPECT_TRUE(r.gc->sceneEffectList[3]->activeSelf());
}
