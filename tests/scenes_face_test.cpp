// The building face and the character's rig as the main scene builds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/MainSceneValues.h"
#include "scenes/PlayerRig.h"
#include "scenes/Scenes.h"
#include "world/GeneratePath.h"
#include "world/ToolCombineItem.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;

struct MainScene {
    Engine e;
    MainScene() {
        e.random().InitState(3);
        RegisterScenes(e, SceneOptions{});
        // The splash loads the main scene by itself.
        e.LoadSceneNow(kLaunchSceneIndex);
        for (int i = 0; i < 60 * 6 && !GameController::Instance(); ++i) e.Step(kDt);
        e.Step(kDt);
    }
    // Starts the run the way the menu does and waits for the intro to end.
    void StartRun() {
        GameController::Instance()->ChangeCiniCamera1();
        for (int i = 0; i < 120 && GameController::Instance()->GameState() != 1; ++i) e.Step(kDt);
        ASSERT_EQ(GameController::Instance()->GameState(), 1);
    }
};

}  // namespace

TEST(FaceScene, TemplatesCarryWhatTheGeneratorSegmentsAndCombinationsExpect) {
    MainScene s;
    GeneratePath* path = GeneratePath::Instance();
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->flatRoad_1.size(), 3u);
    for (auto& road : path->flatRoad_1) {
        EXPECT_EQ(road->tag, "Building");
        auto* box = road->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);  // the wall on the root, with the segment component
        EXPECT_FALSE(box->isTrigger);
        EXPECT_EQ(road->GetComponent<MeshRenderer>()->materialCount(), 2);
        Transform* sign = road->transform()->Find("sign");  // a direct child, below the segment
        ASSERT_NE(sign, nullptr);
        EXPECT_LT(sign->localPosition().y, 0);
        EXPECT_NE(sign->gameObject()->GetComponent<BoxCollider>(), nullptr);
    }
    ASSERT_EQ(path->toolCombineList.size(), 8u);
    bool portal = false, exit = false;
    for (int k = 0; k < 8; ++k) {
        GameObject* c = path->toolCombineList[std::size_t(k)].get();
        auto* item = c->GetComponent<ToolCombineItem>();
        ASSERT_NE(item, nullptr) << k;
        EXPECT_EQ(item->groupIndex, k);
        EXPECT_EQ(c->transform()->GetChild(0)->childCount(), 0) << k;  // the empty tool slot
        EXPECT_FALSE(item->deathList.empty()) << k;
        EXPECT_FALSE(item->gold1List.empty()) << k;
        for (auto& t : item->deathList) EXPECT_EQ(t->gameObject()->tag, "Thorn");
        for (auto& t : item->gold1List) EXPECT_EQ(t->gameObject()->tag, "Gold1");
        // Only the column template keeps its pieces a level deeper, under child 1.
        Transform* holder = k == 7 ? c->transform()->GetChild(1) : c->transform();
        EXPECT_EQ(item->deathList[0]->parent(), holder) << k;
        for (Transform* ch : c->transform()->children()) {
            portal = portal || ch->gameObject()->tag == "Tool_portal";
            exit = exit || ch->gameObject()->tag == "Tool_portal_exit";
            if (ch->gameObject()->tag == "Gold2") {
                EXPECT_GE(ch->childCount(), 1);  // its reward
            }
        }
    }
    EXPECT_TRUE(portal);
    EXPECT_TRUE(exit);
    struct Pickup {
        const char* tag;
        int children;
    };
    const Pickup pickups[] = {{"Life", 2}, {"Tool_acce", 2}, {"Tool_Dun", 2},
                              {"Tool_Magnet", 2}, {"Tool_Pop", 1}, {"Tool_Bomb", 4}};
    ASSERT_EQ(path->obstacle_list.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        GameObject* p = path->obstacle_list[i].get();
        EXPECT_EQ(p->tag, pickups[i].tag);
        EXPECT_GE(p->transform()->childCount(), pickups[i].children) << pickups[i].tag;
        EXPECT_TRUE(p->GetComponent<BoxCollider>()->isTrigger);
    }
    EXPECT_EQ(path->roadMatList.size(), 10u);
    EXPECT_GE(path->cloundMaskColor.size(), 3u);
    EXPECT_TRUE(path->cloundMask && path->cloundMaskMat && path->effect_crash_prefab);
    // The portal's exit doors go under the generator's first child, which rides with the world.
    Transform* doors = path->transform()->GetChild(0);
    ASSERT_NE(doors, nullptr);
    EXPECT_TRUE(doors->IsChildOf(path->pathManagerAllTrans.get()));
}

TEST(FaceScene, TheCharacterKicksOffSwingsOutToTheLimitAndComesBack) {
    MainScene s;
    s.StartRun();
    PlayerController1* pc = PlayerController1::Instance();
    const float touch = mainscene::kWallZ - pc->GetComponent<BoxCollider>()->size.z / 2;
    float nearest = -1e9f, farthest = 1e9f;
    for (int i = 0; i < 60 * 4; ++i) {
        s.e.Step(kDt);
        nearest = std::max(nearest, pc->transform()->position().z);
        farthest = std::min(farthest, pc->transform()->position().z);
    }
    EXPECT_NEAR(nearest, touch, 0.05f);
    // Stopped by the limit (at rest there), not by the pull alone.
    EXPECT_NEAR(farthest, touch - playerrig::kJumpLimitDistance, 0.25f);
    EXPECT_NEAR(pc->limitTrans->position().z, pc->oriVec_LimitTrans.z, 1e-4);
}

TEST(FaceScene, BounceModeLastsItsFourKicksThroughTheRealClips) {
    MainScene s;
    s.StartRun();
    PlayerController1* pc = PlayerController1::Instance();
    pc->isInTool_Pop = true;
    int kicks = 0, last = 0;
    for (int i = 0; i < 60 * 20 && pc->isInTool_Pop; ++i) {
        s.e.Step(kDt);
        if (pc->currentPopNum != last) {
            ++kicks;
            last = pc->currentPopNum;
        }
    }
    EXPECT_FALSE(pc->isInTool_Pop);
    // Three counted kicks, then the fourth resets the count and ends the mode.
    EXPECT_EQ(kicks, 4);
    EXPECT_EQ(pc->currentPopNum, 0);
}
