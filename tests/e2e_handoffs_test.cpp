// Runs of the real scenes in this process, driven the way the frame loop drives them, checking the
// places where one component hands something to another: the world mover to the landscape, the
// player to the HUD, the path and the controller, the controller to the rope clone, the panels to
// the audio player. Each component is tested on its own elsewhere; here a missing call between two
// of them fails. Contacts are reported to the character's own hooks with the real scene objects,
// as the physics step reports them; every number is read from the scene's own fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/ClickTarget.h"
#include "app/HeadlessDriver.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/StringManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TraceEvent.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RopeRenderer.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "player/CameraController.h"
#include "player/PlayerController1.h"
#include "player/RopeClone_Control.h"
#include "player/ToolAni.h"
#include "scenes/Scenes.h"
#include "ui/InGamePanel.h"
#include "ui/SkinPanel.h"
#include "ui/UIManager.h"
#include "world/CheckBgPos.h"
#include "world/GenerateBg.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"
#include "world/ToolCombineItem.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;

std::string Str(const TraceEvent& t, std::string_view key) {
    const TraceEvent::Value* v = t.Find(key);
    if (!v) return {};
    if (auto* s = std::get_if<std::string>(v)) return *s;
    if (auto* i = std::get_if<long long>(v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(v)) return *b ? "true" : "false";
    return {};
}

// The app's two scenes in an engine of its own, with the shipped assets and an empty store.
class RealGame : public ::testing::Test {
protected:
    struct Line {
        double t;
        TraceEvent ev;
    };
    LogCapture log;
    Engine e;
    std::vector<Line> trace;
    // Runs once, inside the frame in which the main scene's objects first exist and before any of
    // them has started: where a test changes a scene value the components copy at start-up.
    std::function<void()> beforeWorldStarts;
    bool worldSeen = false;

    void SetUp() override {
        DataManager::Reset();  // the shipped catalogues, read afresh
        e.SetStore(MakeMemoryStore());
        e.SetResources(std::make_unique<Resources>(HeadlessDriver::AssetsDir()));
        e.random().InitState(5);
        RegisterScenes(e, SceneOptions{});
        e.trace.Add(this, [this](const TraceEvent& t) { trace.push_back({e.time().time(), t}); });
        e.afterInput.Add(this, [this] {
            if (worldSeen || !GameController::Instance()) return;
            worldSeen = true;
            if (beforeWorldStarts) beforeWorldStarts();
        });
        e.LoadSceneNow(kLaunchSceneIndex);
    }
    void TearDown() override {
        e.trace.Remove(this);
        e.afterInput.Remove(this);
    }

    void Run(double seconds) {
        double end = e.time().time() + seconds;
        while (e.time().time() + 1e-9 < end) e.Step(kDt);
    }
    bool RunUntil(const std::function<bool()>& done, double limit) {
        double end = e.time().time() + limit;
        while (!done() && e.time().time() < end) e.Step(kDt);
        return done();
    }
    void Click(std::string_view path) {
        auto at = ClickTarget(e, path);
        ASSERT_TRUE(at) << path;
        e.input().FeedPress(*at);
        e.Step(kDt);
        e.input().FeedRelease(*at);
        e.Step(kDt);
    }
    bool Open(std::string_view panel) {
        GameObject* p = UIManager::Instance() ? e.FindIncludingInactive(panel) : nullptr;
        return p && p->activeInHierarchy();
    }
    // The menu after the splash, then the start button and the intro, until the run is on.
    void StartRun() {
        ASSERT_TRUE(RunUntil([&] { return Open("MainPanel") && ClickTarget(e, "MainPanel/GameStartBtn"); }, 6));
        Run(0.1);
        Click("MainPanel/GameStartBtn");
        ASSERT_TRUE(RunUntil([] { return GameController::Instance()->GameState() == 1; }, 3));
        // The intro's own jump ends before the first wall touch counts.
        ASSERT_TRUE(RunUntil([] { return PlayerController1::Instance()->isCanCollsionBuilding; }, 3));
    }

    std::vector<Line> All(std::string_view kind) const {
        std::vector<Line> out;
        for (auto& l : trace)
            if (l.ev.kind == kind) out.push_back(l);
        return out;
    }
    // The sound lines from `from` on, as "effect channel action".
    std::vector<std::string> SoundsSince(double from) const {
        std::vector<std::string> out;
        for (auto& l : trace)
            if (l.t >= from && l.ev.kind == "sound")
                out.push_back(Str(l.ev, "effect") + " " + Str(l.ev, "channel") + " " + Str(l.ev, "action"));
        return out;
    }

    // The path's template of what carries `tag`: a pickup of its own, or a part of a combination.
    static GameObject* TemplateTagged(std::string_view tag) {
        GeneratePath* path = GeneratePath::Instance();
        for (auto& t : path->obstacle_list)
            if (t && t->tag == tag) return t.get();
        for (auto& c : path->toolCombineList)
            if (c)
                for (Transform* x : c->GetComponentsInChildren<Transform>(true))
                    if (x->gameObject()->tag == tag) return x->gameObject();
        return nullptr;
    }
    // A copy of that template laid under the building root where the character is, as a
    // segment holds it.
    GameObject* Pickup(std::string_view tag) {
        GameObject* t = TemplateTagged(tag);
        if (!t) {
            ADD_FAILURE() << "no template tagged " << tag;
            return nullptr;
        }
        GameObject* copy = e.Instantiate(t, BuildMove::Instance()->transform());
        copy->SetActive(true);
        copy->transform()->SetPosition(PlayerController1::Instance()->transform()->position());
        return copy;
    }
    static Collider* ColliderOf(GameObject* o) {
        if (!o) return nullptr;
        if (auto* c = o->GetComponent<BoxCollider>()) return c;
        return o->GetComponentInChildren<BoxCollider>();
    }
    void Enter(GameObject* o) {
        Collider* c = ColliderOf(o);
        ASSERT_NE(c, nullptr) << (o ? o->name : "none");
        PlayerController1::Instance()->OnTriggerEnter(c);
    }
    void Leave(GameObject* o) {
        Collider* c = ColliderOf(o);
        ASSERT_NE(c, nullptr) << (o ? o->name : "none");
        PlayerController1::Instance()->OnTriggerExit(c);
    }
    void TouchWall(RoadItem* segment) {
        Collision c;
        c.gameObject = segment->gameObject();
        c.transform = segment->transform();
        c.collider = segment->gameObject()->GetComponent<BoxCollider>();
        PlayerController1::Instance()->OnCollisionEnter(c);
    }
    // A thorn with a child on a laid segment of a later group, that a heart can break.
    static GameObject* AThorn() {
        for (auto& item : GeneratePath::Instance()->roadList) {
            if (!item || item->groupIndex < 2) continue;
            for (Transform* t : item->gameObject()->GetComponentsInChildren<Transform>())
                if (t->gameObject()->tag == "Thorn" && t->childCount() >= 1 && t->gameObject()->activeInHierarchy())
                    return t->gameObject();
        }
        return nullptr;
    }
};

}  // namespace

// The world mover tells the landscape its speed and whether it moves, and the landscape's layers
// rise by their share of the world's travel; the rope's texture runs with it.
TEST_F(RealGame, HoldingTheFingerScrollsTheLandscapeInStepWithTheWorld) {
    StartRun();
    BuildMove* mover = BuildMove::Instance();
    GenerateBg* bg = GenerateBg::Instance();
    ASSERT_NE(bg, nullptr);
    struct Layer {
        Transform* root;
        float share;
    } layers[] = {{bg->speed1_trans.get(), bg->speed1_sensity}, {bg->speed2_trans.get(), bg->speed2_sensity},
                  {bg->speed3_trans.get(), bg->speed3_sensity}};
    std::vector<float> from;
    for (auto& l : layers) from.push_back(l.root->position().y);
    float worldFrom = mover->transform()->position().y;

    e.input().FeedPress({360, 900});
    bool sawRunning = false;
    for (int i = 0; i < 180; ++i) {
        e.Step(kDt);
        // What the landscape was told is what the world does, every frame.
        EXPECT_EQ(bg->speed, mover->CurrentSpeed()) << "frame " << i;
        EXPECT_EQ(bg->isCanMove, mover->IsNeedMove()) << "frame " << i;
        sawRunning = sawRunning || (mover->IsNeedMove() && mover->CurrentSpeed() > 0);
    }
    e.input().FeedRelease();
    ASSERT_TRUE(sawRunning) << "the held finger never ran the world";
    float travelled = mover->transform()->position().y - worldFrom;
    ASSERT_GT(travelled, 2.0f);
    for (std::size_t i = 0; i < std::size(layers); ++i)
        EXPECT_NEAR(layers[i].root->position().y - from[i], travelled * layers[i].share,
                    0.05f + 0.05f * travelled * layers[i].share)
            << "layer " << i + 1;
}

// Passing the markers of the path: entering the second group lays a third one at once, the
// landscape is told of each group laid, and one marker later the oldest group goes.
TEST_F(RealGame, PassingTheMarkersLaysAndDropsGroupsAndTellsTheLandscape) {
    // A landscape stage for every group, so the hand-over shows within a short run.
    beforeWorldStarts = [] { GeneratePath::Instance()->everyThemeGroupNum = 1; };
    StartRun();
    GeneratePath* path = GeneratePath::Instance();
    GenerateBg* bg = GenerateBg::Instance();
    PlayerController1* pc = PlayerController1::Instance();
    ASSERT_EQ(bg->everyStageNum, 1) << "the landscape did not take the path's groups per stage";
    ASSERT_EQ(path->currentAllGroupIndex, 2);
    EXPECT_EQ(bg->currentStageIndex, path->currentAllGroupIndex - 1);
    const int perGroup = path->everyGroupNum;
    ASSERT_EQ(int(path->roadList.size()), 2 * perGroup);

    auto signOf = [](RoadItem* item) {
        return StringManager::FindChildByName(item->transform(), StringManager::Tag_BaseTransName)->gameObject();
    };
    std::vector<RoadItem*> segments;
    for (auto& r : path->roadList) segments.push_back(r.get());
    // The whole first group, then the first marker of the second.
    auto shownBackgrounds = [&] {
        int shown = 0;
        for (auto& piece : bg->bigBgList) shown += piece && piece->activeSelf();
        return shown;
    };
    const int shownBefore = shownBackgrounds();
    for (int i = 0; i <= perGroup; ++i) Leave(signOf(segments[std::size_t(i)]));
    EXPECT_EQ(path->currentAllGroupIndex, 3);
    EXPECT_EQ(pc->groupIndex, 2);
    EXPECT_EQ(int(path->roadList.size()), 3 * perGroup);
    EXPECT_EQ(bg->currentStageIndex, path->currentAllGroupIndex - 1) << "the landscape was not told of group 3";
    if (shownBefore < int(bg->bigBgList.size())) {
        EXPECT_EQ(shownBackgrounds(), shownBefore + 1);
    }
    // Each marker counts once: its trigger is off.
    EXPECT_FALSE(signOf(segments[0])->GetComponent<BoxCollider>()->enabled());

    Leave(signOf(segments[std::size_t(perGroup + 1)]));
    e.Step(kDt);  // destroyed objects go at the end of the frame
    EXPECT_EQ(int(path->roadList.size()), 2 * perGroup);
    EXPECT_EQ(path->roadList.front()->groupIndex, 2);
    int dropped = 0;
    for (auto& l : All("group")) dropped += Str(l.ev, "action") == "dropped";
    EXPECT_GE(dropped, 1);
}

// One run through the hand-overs of pickups, hearts and death: a heart gained and spent shows in
// the HUD, a thorn met with a heart breaks, the magnet takes each touched segment once, the tool
// looks fly to their target, and a thorn with no heart left ends the run the way the controller,
// the rope clone and the panels together end it. The controller's tool durations are set apart
// from their defaults so that every copy of them is seen.
TEST_F(RealGame, PickupsHeartsAThornTheMagnetAndDeathThroughTheRealScene) {
    beforeWorldStarts = [] {
        GameController* gc = GameController::Instance();
        gc->dunTool_time = 5.5f;
        gc->magnetTool_time = 6.5f;
        gc->accele_all_time = 2.25f;
        gc->doorTool_time = 1.75f;
        gc->reviveNum = 2;
    };
    StartRun();
    GameController* gc = GameController::Instance();
    BuildMove* mover = BuildMove::Instance();
    PlayerController1* pc = PlayerController1::Instance();
    InGamePanel* hud = InGamePanel::Instance();
    ASSERT_NE(hud, nullptr);

    // The copies made at start-up: the player's, the world mover's and the HUD's.
    EXPECT_EQ(pc->dunTool_time, 5.5f);
    EXPECT_EQ(pc->magnetTool_time, 6.5f);
    EXPECT_EQ(pc->reviveHeartNum, 2);
    EXPECT_EQ(mover->accele_all_time, 2.25f);
    EXPECT_EQ(mover->toolDoor_all_time, 1.75f);
    EXPECT_EQ(hud->dunTool_time, 5.5f);
    EXPECT_EQ(hud->magnetTool_time, 6.5f);

    // A heart: counted by the player, one icon more in the HUD, and its look flies off.
    GameObject* heart = Pickup("Life");
    ASSERT_NE(heart->GetComponentInChildren<ToolAni>(), nullptr);
    Ref<GameObject> heartLook(heart->GetComponentInChildren<ToolAni>()->gameObject());
    Enter(heart);
    EXPECT_EQ(pc->currentHeartNum, 1);
    ASSERT_EQ(hud->heartList.size(), 1u);
    EXPECT_TRUE(hud->containerList[0]->gameObject()->activeSelf());
    Run(0.3);
    EXPECT_FALSE(heartLook) << "the heart's look did not fly to its target";

    // Bounce on, then a thorn met with the heart: the heart goes, in the HUD too, the thorn
    // shows what it held and the bounce flag is cleared.
    pc->isInTool_Pop = true;
    GameObject* thorn = AThorn();
    ASSERT_NE(thorn, nullptr) << "no thorn with a child on the laid path";
    Transform* thornParent = thorn->transform()->parent();
    Transform* inside = thorn->transform()->GetChild(0);
    Enter(thorn);
    EXPECT_EQ(gc->GameState(), 1);
    EXPECT_EQ(pc->currentHeartNum, 0);
    EXPECT_TRUE(hud->heartList.empty()) << "the HUD was not told of the heart spent";
    EXPECT_FALSE(thorn->activeSelf());
    EXPECT_TRUE(inside->gameObject()->activeSelf());
    EXPECT_EQ(inside->parent(), thornParent);
    EXPECT_FALSE(pc->isInTool_Pop);

    // A coin: the player's coin event reaches the HUD's count.
    Enter(Pickup("Gold1"));
    EXPECT_EQ(hud->coinNum, 1) << "the HUD did not hear the coin";

    // The shield and the magnet: the HUD shows their bars for the copied times, their looks fly.
    struct Tool {
        const char* tag;
        int slot;
        float* left;
        float full;
    } tools[] = {{"Tool_Dun", 1, &hud->curr_dunTool_time, 5.5f}, {"Tool_Magnet", 2, &hud->curr_magnetTool_time, 6.5f}};
    for (auto& tool : tools) {
        GameObject* pickup = Pickup(tool.tag);
        ASSERT_NE(pickup->GetComponentInChildren<ToolAni>(), nullptr) << tool.tag;
        Ref<GameObject> look(pickup->GetComponentInChildren<ToolAni>()->gameObject());
        Enter(pickup);
        EXPECT_TRUE(hud->containerList[std::size_t(tool.slot)]->gameObject()->activeSelf()) << tool.tag;
        EXPECT_EQ(*tool.left, tool.full) << tool.tag;
        Run(0.3);
        EXPECT_FALSE(look) << tool.tag << "'s look did not fly to its target";
    }
    ASSERT_TRUE(pc->isInMagnetTool);

    // With the magnet on, a wall touch hands the segment to it: that segment's coins fly to the
    // magnet's point.
    auto coinsOf = [](RoadItem* item) {
        std::vector<Transform*> out;
        for (Transform* t : item->gameObject()->GetComponentsInChildren<Transform>())
            if (t->gameObject()->tag == "Gold1") out.push_back(t);
        return out;
    };
    std::vector<RoadItem*> withCoins;
    for (auto& item : GeneratePath::Instance()->roadList)
        if (item && item->groupIndex >= 2 && !coinsOf(item.get()).empty()) withCoins.push_back(item.get());
    ASSERT_GE(withCoins.size(), 2u);
    auto flies = [&](RoadItem* segment) {
        std::vector<Ref<Transform>> coins;
        std::vector<Vector3> at;
        for (Transform* c : coinsOf(segment)) {
            coins.emplace_back(c);
            at.push_back(c->localPosition());
        }
        EXPECT_TRUE(RunUntil([&] { return pc->isCanCollsionBuilding; }, 3)) << "the kick never ended";
        TouchWall(segment);
        EXPECT_FALSE(pc->IsCanMove()) << "the touch started no kick";
        EXPECT_EQ(pc->currentRoadIndex, segment->numIndex);
        Run(0.1);
        bool moved = false;
        for (std::size_t i = 0; i < coins.size(); ++i)
            moved = moved || !coins[i] || (coins[i]->localPosition() - at[i]).Magnitude() > 0.05f;
        return moved;
    };
    // A camera trigger starts the camera's follow; the next wall touch eases it back.
    CameraController* camera = CameraController::Instance();
    ASSERT_NE(camera, nullptr);
    GameObject* follow = e.CreateObject("DisCamera", mover->transform());
    follow->tag = "DisCamera";
    follow->AddComponent<BoxCollider>()->isTrigger = true;
    Enter(follow);
    EXPECT_TRUE(camera->isNeedCameraFollowTwo) << "the camera was not told to follow";
    EXPECT_FALSE(camera->isInitData);
    EXPECT_TRUE(flies(withCoins[0])) << "the touched segment was not handed to the magnet";
    EXPECT_TRUE(camera->isInitData) << "the wall touch did not ease the camera back";
    EXPECT_TRUE(flies(withCoins[1]));


    // Wait out the shield (and the thorns harm again), then the last heart the run allows: the
    // path places no more, and it is spent on a thorn. Then a thorn with no heart ends the run.
    ASSERT_TRUE(RunUntil([&] { return !pc->isInDunTool; }, 6));
    // The last heart lies in a segment's tool slot, and another one further down the path.
    std::vector<Transform*> emptySlots;
    for (auto& item : GeneratePath::Instance()->roadList) {
        auto* combination = item ? item->gameObject()->GetComponentInChildren<ToolCombineItem>() : nullptr;
        Transform* slot = combination ? combination->transform()->GetChild(0) : nullptr;
        if (slot && slot->childCount() == 0) emptySlots.push_back(slot);
    }
    ASSERT_GE(emptySlots.size(), 2u);
    auto heartIn = [&](Transform* slot) {
        GameObject* h = e.Instantiate(TemplateTagged("Life"), slot);
        h->SetActive(true);
        return h;
    };
    GameObject* last = heartIn(emptySlots.front());
    GameObject* further = heartIn(emptySlots.back());
    Enter(last);
    EXPECT_EQ(pc->totalGetHeartNum, pc->reviveHeartNum);
    EXPECT_TRUE(GeneratePath::Instance()->isArriveMaxHeart) << "the path was not told of the heart limit";
    EXPECT_FALSE(further->activeSelf()) << "a heart further down the path stayed";
    EXPECT_EQ(hud->heartList.size(), 1u);
    Enter(AThorn());
    EXPECT_TRUE(hud->heartList.empty());
    EXPECT_EQ(gc->GameState(), 1);
    GameObject* deadly = AThorn();
    ASSERT_NE(deadly, nullptr);
    // Met while the finger runs the world and the magma chases, so that stopping both shows.
    mover->SetIsCanManmaMove(true);
    e.input().FeedPress({360, 900});
    ASSERT_TRUE(RunUntil([&] { return mover->IsNeedMove() && mover->CurrentSpeed() > 0; }, 3));
    double diedAt = e.time().time();
    Enter(deadly);
    EXPECT_EQ(gc->GameState(), 2);
    // The controller's death steps: the character hangs from the drop point, the world stops,
    // the player may not run it and the pull to the wall is off; the rope clone is shown.
    EXPECT_FALSE(pc->IsCanMove());
    EXPECT_FALSE(pc->playerConstance->enabled());
    EXPECT_FALSE(mover->IsNeedMove());
    EXPECT_EQ(mover->CurrentSpeed(), 0);
    EXPECT_TRUE(gc->dropPoint->activeSelf());
    EXPECT_FALSE(gc->ropeDownRopeRender->enabled());
    RopeClone_Control* clone = RopeClone_Control::Instance();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->clone_rope_render->enabled()) << "the rope clone was not told of the death";
    // A thorn death stops the magma; the player stops the magnet at once.
    EXPECT_FALSE(mover->IsCanManmaMove());
    EXPECT_FALSE(pc->isInMagnetTool);
    EXPECT_FALSE(Open("InGamePanel"));
    e.Step(kDt);
    EXPECT_EQ(mover->CurrentSpeed(), 0) << "the held finger ran the world of a dead character";
    e.input().FeedRelease();
    ASSERT_TRUE(RunUntil([&] { return Open("OverPanel"); }, 2));
    EXPECT_NEAR(e.time().time() - diedAt, 1.5, 2 * kDt);
    // The HUD handed its run to the controller as it closed.
    EXPECT_EQ(gc->Score(), int(mover->transform()->position().y));
    EXPECT_GE(gc->CoinNum(), 1) << "the run's coins did not reach the controller";
    EXPECT_EQ(hud->coinNum, 0);

    // A revive ties the character back: the rope clone goes, the player may run the world and
    // is pulled to the wall again, briefly invincible, and the magma moves.
    gc->Revive();
    EXPECT_EQ(gc->GameState(), 1);
    EXPECT_FALSE(clone->clone_rope_render->enabled()) << "the rope clone was not told of the revive";
    EXPECT_TRUE(pc->IsCanMove());
    EXPECT_TRUE(pc->playerConstance->enabled());
    EXPECT_TRUE(pc->isToolOverInvincibleState);
    EXPECT_TRUE(mover->IsCanManmaMove());
    EXPECT_FALSE(gc->dropPoint->activeSelf());
}

// Inside a portal door the world runs at the portal speed; leaving by the exit pushes the
// character back to the wall and stops the world.
TEST_F(RealGame, ThePortalExitPushesTheCharacterBackToTheWall) {
    StartRun();
    BuildMove* mover = BuildMove::Instance();
    PlayerController1* pc = PlayerController1::Instance();
    GameObject* door = Pickup("Tool_portal");
    Enter(door);
    ASSERT_TRUE(pc->isInPortalDoorState);
    EXPECT_EQ(mover->CurrentSpeed(), mover->portal_doorSpeed);
    EXPECT_TRUE(pc->rigi->isKinematic);
    Run(0.2);
    Leave(Pickup("Tool_portal_exit"));
    EXPECT_FALSE(pc->isInPortalDoorState);
    EXPECT_FALSE(pc->rigi->isKinematic);
    // Back towards the wall, at the speed the character swings back at after every tool.
    EXPECT_EQ(pc->rigi->velocity, Vector3(0, 0, 10)) << "not sent back to the wall";
    EXPECT_FALSE(mover->IsNeedMove());
    EXPECT_EQ(mover->CurrentSpeed(), 0);
    EXPECT_TRUE(pc->isToolOverInvincibleState);
}

// A finger lifted during a kick still brakes: the world, stopped by the kick, does not run again
// when the kick ends.
TEST_F(RealGame, ALiftDuringAKickBrakes) {
    StartRun();
    BuildMove* mover = BuildMove::Instance();
    PlayerController1* pc = PlayerController1::Instance();
    e.input().FeedPress({360, 900});
    ASSERT_TRUE(RunUntil([&] { return mover->IsNeedMove() && mover->CurrentSpeed() > 0; }, 3));
    RoadItem* segment = GeneratePath::Instance()->roadList.front().get();
    if (!pc->isCanCollsionBuilding) {
        ASSERT_TRUE(RunUntil([&] { return pc->isCanCollsionBuilding; }, 3));
    }
    TouchWall(segment);
    ASSERT_FALSE(pc->IsCanMove()) << "the touch started no kick";
    EXPECT_FALSE(mover->IsNeedMove());
    e.input().FeedRelease();
    e.Step(kDt);
    e.Step(kDt);
    EXPECT_FALSE(mover->isNeedAddSpeed);
    EXPECT_TRUE(mover->isNeedMinusSpeed) << "the lift during the kick was not forwarded as a brake";
}

// The menu plays its own track each time it opens, the run its own.
TEST_F(RealGame, TheMenuAndTheRunEachSwitchTheMusic) {
    AudioManager* audio = nullptr;
    ASSERT_TRUE(RunUntil([&] { return Open("MainPanel"); }, 6));
    audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->bgm_MainPanel && audio->bgm_game);
    EXPECT_EQ(audio->BackMusicAudio()->clip(), audio->bgm_MainPanel);
    StartRun();
    EXPECT_EQ(audio->BackMusicAudio()->clip(), audio->bgm_game);
    // Back to the menu: its track again.
    UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
    double back = e.time().time();
    UIManager::Instance()->ShowHidePanel("MainPanel", 1, 3);
    EXPECT_EQ(audio->BackMusicAudio()->clip(), audio->bgm_MainPanel);
    auto sounds = SoundsSince(back);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), audio->bgm_MainPanel->name + " music play"), sounds.end());
}

// The skin panel offers the catalogue's skins that the run can put on. The shipped catalogues and
// the scene agree: every skin has its cell and nothing is said.
TEST_F(RealGame, AsShippedEverySkinOfTheCataloguesCanBeWornAndHasItsCell) {
    ASSERT_TRUE(RunUntil([&] { return Open("MainPanel") && ClickTarget(e, "MainPanel/SkinPanelBtn"); }, 6));
    Run(0.1);
    Click("MainPanel/SkinPanelBtn");
    Run(0.4);
    GameController* gc = GameController::Instance();
    auto* skins = e.FindIncludingInactive("SkinPanel")->GetComponent<SkinPanel>();
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->clothNum, gc->WearableClothCount()) << "the cloth catalogue and the scene's cloths differ";
    EXPECT_EQ(skins->ropeNum, gc->WearableRopeCount()) << "the rope catalogue and the scene's ropes differ";
    EXPECT_EQ(skins->clothItemList.size(), std::size_t(skins->clothNum));
    EXPECT_EQ(skins->ropeItemList.size(), std::size_t(skins->ropeNum));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A cloth the scene has no texture for is not offered, with an error line, so it can never be
// paid for and not worn.
TEST_F(RealGame, ACatalogueClothTheRunCannotWearIsNotOffered) {
    beforeWorldStarts = [] { GameController::Instance()->playerTexList.pop_back(); };
    ASSERT_TRUE(RunUntil([&] { return Open("MainPanel") && ClickTarget(e, "MainPanel/SkinPanelBtn"); }, 6));
    Run(0.1);
    Click("MainPanel/SkinPanelBtn");
    Run(0.4);
    GameController* gc = GameController::Instance();
    auto* skins = e.FindIncludingInactive("SkinPanel")->GetComponent<SkinPanel>();
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->clothNum, gc->WearableClothCount() + 1);
    EXPECT_EQ(skins->clothItemList.size(), std::size_t(gc->WearableClothCount()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not offered"));
}

// A speed boost runs the world at its top speed for the controller's boost time, brakes, and only
// then ends on the player's side, with a short invincibility.
TEST_F(RealGame, ABoostRunsForTheControllersTimeAndEndsOnThePlayersSide) {
    beforeWorldStarts = [] { GameController::Instance()->accele_all_time = 1.5f; };
    StartRun();
    BuildMove* mover = BuildMove::Instance();
    PlayerController1* pc = PlayerController1::Instance();
    double at = e.time().time();
    Enter(Pickup("Tool_acce"));
    ASSERT_TRUE(pc->isInAcceleState);
    EXPECT_TRUE(mover->isAccelerating);
    EXPECT_TRUE(pc->rigi->isKinematic);
    Run(1.0);
    EXPECT_EQ(mover->CurrentSpeed(), mover->moveSpeedMax);
    ASSERT_TRUE(RunUntil([&] { return !pc->isInAcceleState; }, 5)) << "the boost never ended for the player";
    // Braking from the top speed at twice its value a second takes half a second.
    EXPECT_NEAR(e.time().time() - at, 1.5 + 0.5, 0.05);
    EXPECT_FALSE(mover->isAccelerating);
    EXPECT_FALSE(pc->rigi->isKinematic);
    EXPECT_TRUE(pc->isToolOverInvincibleState);
}

// A portal ride with no exit ends by the controller's portal time: the world stops and an exit
// door shows above the character, on the path's first child so that it rises with the world.
TEST_F(RealGame, APortalRideEndsByTimeWithTheExitDoorAboveTheCharacter) {
    beforeWorldStarts = [] { GameController::Instance()->doorTool_time = 1.25f; };
    StartRun();
    BuildMove* mover = BuildMove::Instance();
    PlayerController1* pc = PlayerController1::Instance();
    Transform* doors = GeneratePath::Instance()->transform()->GetChild(0);
    ASSERT_NE(doors, nullptr);
    int before = doors->childCount();
    double at = e.time().time();
    Enter(Pickup("Tool_portal"));
    ASSERT_TRUE(RunUntil([&] { return !pc->isInPortalDoorState; }, 3));
    EXPECT_NEAR(e.time().time() - at, 1.25, 0.05);
    EXPECT_FALSE(mover->IsNeedMove());
    EXPECT_EQ(mover->CurrentSpeed(), 0);
    ASSERT_EQ(doors->childCount(), before + 1) << "no exit door";
    Transform* door = doors->GetChild(before);
    EXPECT_NEAR(door->position().y, pc->transform()->position().y + 3, 0.1f);
}

// A bomb taken on a segment clears the thorns of that segment.
TEST_F(RealGame, ABombClearsTheThornsOfItsSegment) {
    StartRun();
    RoadItem* segment = nullptr;
    for (auto& item : GeneratePath::Instance()->roadList) {
        if (!item || item->groupIndex < 2 || !item->gameObject()->GetComponentInChildren<ToolCombineItem>()) continue;
        for (Transform* t : item->gameObject()->GetComponentsInChildren<Transform>())
            if (t->gameObject()->tag == "Thorn") segment = item.get();
        if (segment) break;
    }
    ASSERT_NE(segment, nullptr);
    Transform* slot = segment->gameObject()->GetComponentInChildren<ToolCombineItem>()->transform()->GetChild(0);
    GameObject* bomb = e.Instantiate(TemplateTagged("Tool_Bomb"), slot);
    bomb->SetActive(true);
    Enter(bomb);
    int thorns = 0;
    for (Transform* t : segment->gameObject()->GetComponentsInChildren<Transform>())
        thorns += t->gameObject()->tag == "Thorn";
    EXPECT_EQ(thorns, 0) << "the bomb's segment kept its thorns";
}

// The landscape's weather band starts its effect and its wind, and the magma low enough starts
// its own loop.
TEST_F(RealGame, TheWeatherBandsAndTheMagmaStartTheirLoops) {
    StartRun();
    GameController* gc = GameController::Instance();
    BuildMove* mover = BuildMove::Instance();
    AudioManager* audio = AudioManager::Instance();
    GameObject* watcher = e.FindObject([](const GameObject& o) { return o.GetComponent<CheckBgPos>() != nullptr; });
    ASSERT_NE(watcher, nullptr);
    GameObject* sky = e.CreateObject("sky_2");
    auto* box = sky->AddComponent<BoxCollider>();
    box->isTrigger = true;
    watcher->GetComponent<CheckBgPos>()->OnTriggerEnter(box);
    EXPECT_TRUE(gc->sceneEffectList[0]->activeSelf());
    ASSERT_TRUE(audio->windAudio->clip());
    EXPECT_EQ(audio->windAudio->clip(), audio->wind_up);
    EXPECT_TRUE(audio->windAudio->isPlaying()) << "the band's wind does not sound";

    ASSERT_FALSE(audio->magmaAudio->isPlaying());
    Vector3 p = mover->magmatTrans->position();
    mover->magmatTrans->SetPosition({p.x, mover->magmaDownLimit - 1, p.z});
    mover->SetIsCanManmaMove(true);
    e.Step(kDt);
    EXPECT_TRUE(audio->magmaAudio->isPlaying()) << "the magma close by does not sound";
}

// The magma met with a heart: the heart goes and the world boosts the character away; met with
// none, the run ends and the magma keeps moving, and a revive escapes it half a second later.
TEST_F(RealGame, TheMagmaWithAHeartEscapesAndWithoutOneKillsAndTheReviveEscapesIt) {
    StartRun();
    GameController* gc = GameController::Instance();
    BuildMove* mover = BuildMove::Instance();
    PlayerController1* pc = PlayerController1::Instance();
    InGamePanel* hud = InGamePanel::Instance();
    GameObject* magma = mover->magmatTrans->gameObject();
    Enter(Pickup("Life"));
    ASSERT_EQ(hud->heartList.size(), 1u);
    Enter(magma);
    EXPECT_EQ(gc->GameState(), 1);
    EXPECT_TRUE(hud->heartList.empty());
    EXPECT_TRUE(mover->isAccelerating) << "the world was not asked for the escape";
    EXPECT_TRUE(mover->IsCanManmaMove());
    EXPECT_TRUE(pc->isInAcceleState);
    EXPECT_TRUE(pc->rigi->isKinematic);
    ASSERT_TRUE(RunUntil([&] { return !pc->isInAcceleState && !pc->isToolOverInvincibleState; }, 5));

    Enter(magma);
    ASSERT_EQ(gc->GameState(), 2);
    EXPECT_TRUE(mover->IsCanManmaMove()) << "a magma death stopped the magma";
    ASSERT_TRUE(RunUntil([&] { return Open("OverPanel"); }, 2));
    gc->Revive();
    EXPECT_FALSE(mover->isAccelerating);
    Run(0.5 + kDt);
    EXPECT_TRUE(mover->isAccelerating) << "no escape half a second after the revive";
    EXPECT_TRUE(pc->isInAcceleState);
}
