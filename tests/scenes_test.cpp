#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "scenes/Scenes.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;

struct Game {
    Engine e;
    Game() {
        RegisterScenes(e, SceneOptions{});
        e.LoadSceneNow(0);
        e.LoadSceneNow(1);
        e.Step(kDt);
    }
    void Reload(int index) {
        e.LoadScene(index);
        e.Step(kDt);
    }
};

}  // namespace

TEST(MainScene, HoldsTheObjectsTheControllerAndMoverExpect) {
    Game g;
    GameController* gc = GameController::Instance();
    BuildMove* mover = BuildMove::Instance();
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(mover, nullptr);

    // The magma rides on the building root and is what the contacts know by its tag.
    ASSERT_TRUE(mover->magmatTrans);
    EXPECT_EQ(mover->magmatTrans->parent(), mover->transform());
    EXPECT_EQ(mover->magmatTrans->gameObject()->tag, "Magmat");
    auto* magmaTrigger = mover->magmatTrans->gameObject()->GetComponent<BoxCollider>();
    ASSERT_NE(magmaTrigger, nullptr);
    EXPECT_TRUE(magmaTrigger->isTrigger);
    EXPECT_GT(mover->magmatTrans->position().y, mover->magmaDownLimit + 1);  // starts silent
    EXPECT_EQ(mover->transform()->position().y, 0);

    // Upper rope: a rope strip, first child is the link; both ropes draw the scrolled material.
    ASSERT_TRUE(gc->ropeUpObj);
    ASSERT_NE(gc->ropeUpObj->GetComponent<RopeRenderer>(), nullptr);
    ASSERT_GE(gc->ropeUpObj->transform()->childCount(), 1);
    EXPECT_EQ(gc->ropeUpObj->transform()->GetChild(0)->gameObject()->name, "RopeLink");
    ASSERT_TRUE(gc->ropeDownRopeRender);
    EXPECT_EQ(gc->ropeDownRopeRender->sharedMaterial(), gc->ropeMater);
    EXPECT_EQ(gc->ropeUpObj->GetComponent<RopeRenderer>()->sharedMaterial(), gc->ropeMater);
    EXPECT_EQ(mover->ropeMaterial, gc->ropeMater);
    EXPECT_EQ(gc->ropeDownRopeRender->WorldPoints().size(), 2u);
    // One rope: the upper one ends where the lower one starts.
    auto upperPoints = gc->ropeUpObj->GetComponent<RopeRenderer>()->WorldPoints();
    ASSERT_EQ(upperPoints.size(), 2u);
    EXPECT_LT(Vector3::Distance(upperPoints.back(), gc->ropeDownRopeRender->WorldPoints().front()), 1e-4f);

    ASSERT_TRUE(gc->dropPoint);
    EXPECT_FALSE(gc->dropPoint->activeSelf());
    EXPECT_NE(gc->dropPoint->GetComponent<Rigidbody>(), nullptr);
    ASSERT_NE(gc->ropeUpObj->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(gc->ropeUpObj->GetComponent<Rigidbody>()->isKinematic);

    // The character: a body hanging from the rope link, pulled towards the wall, animated.
    ASSERT_TRUE(gc->playerTrans);
    GameObject* player = gc->playerTrans->gameObject();
    EXPECT_EQ(player->tag, "Player");
    EXPECT_NE(player->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(player->GetComponent<BoxCollider>(), nullptr);
    ASSERT_TRUE(gc->playerFixedJoint);
    EXPECT_EQ(gc->playerFixedJoint->gameObject(), player);
    EXPECT_EQ(gc->playerFixedJoint->connectedBody.get(),
              gc->ropeUpObj->transform()->GetChild(0)->gameObject()->GetComponent<Rigidbody>());
    ASSERT_NE(player->GetComponent<ConstantForce>(), nullptr);
    EXPECT_GT(player->GetComponent<ConstantForce>()->force.z, 0);
    auto* animator = player->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->controller);
    for (const char* trigger : {"Tri_Jump", "Tri_Idle", "Tri_Space", "Tri_Death"})
        EXPECT_TRUE(animator->controller->HasTrigger(trigger)) << trigger;
    EXPECT_TRUE(gc->playerMesh);

    // Skins: a texture per cloth of the catalogue, five rope textures, five plain colours.
    EXPECT_GE(gc->playerTexList.size(), 8u);
    EXPECT_EQ(gc->ropeTexList.size(), 5u);
    for (auto& t : gc->ropeTexList) EXPECT_EQ(t->wrapMode, Texture::WrapMode::Repeat);
    for (std::size_t i = 0; i < gc->ropeColorArray.size(); ++i)
        for (std::size_t j = i + 1; j < gc->ropeColorArray.size(); ++j)
            EXPECT_NE(gc->ropeColorArray[i], gc->ropeColorArray[j]);
    // The stored skins (0 and 0 on a fresh store) are on.
    EXPECT_EQ(gc->playerMesh->material()->mainTexture, gc->playerTexList[0]);
    EXPECT_EQ(gc->ropeMater->mainTexture, gc->ropeTexList[0]);

    // Views: the menu camera is live, the run camera waits; menu and run objects pair up.
    EXPECT_TRUE(gc->ciniCamera0->activeSelf());
    EXPECT_FALSE(gc->ciniCamera1->activeSelf());
    EXPECT_FALSE(gc->startList.empty());
    EXPECT_GE(gc->gameList.size(), gc->startList.size());
    for (auto& o : gc->startList) EXPECT_TRUE(o->activeSelf());
    for (auto& o : gc->gameList) EXPECT_FALSE(o->activeSelf());
    ASSERT_TRUE(gc->startMask);
    ASSERT_NE(gc->startMask->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(gc->startMask->GetComponent<SpriteRenderer>()->color.a, 0);

    ASSERT_EQ(gc->sceneEffectList.size(), 5u);
    for (auto& fx : gc->sceneEffectList) {
        ASSERT_TRUE(fx);
        EXPECT_FALSE(fx->activeSelf());
    }
    EXPECT_EQ(gc->GameState(), 0);
}

TEST(Scenes, EachReloadGivesAFreshWorldUnderTheSameLongLivedObjects) {
    Game g;
    GameData* data = GameData::Instance();
    AudioManager* audio = AudioManager::Instance();
    GameBridge* bridge = GameBridge::Instance();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->gameObject()->name, "GameBridge");
    EXPECT_NE(g.e.FindIncludingInactive("UI Root"), nullptr);
    EXPECT_EQ(audio->gameObject()->GetComponents<AudioSource>().size(), 6u);

    // Play a little, then reload: the run's world is new and at its start again. The face is
    // drawn at random, so every world here is drawn from the same seed; and the fresh world is
    // counted before playing, since the face lays its second group a second in.
    constexpr std::uint64_t kFaceSeed = 7;
    g.e.random().InitState(kFaceSeed);
    g.Reload(1);
    std::size_t objects = g.e.objectCount();
    Ref<GameController> firstController = GameController::Instance();
    GameController::Instance()->SetGameState(2);
    BuildMove::Instance()->StartAndStopMove(1);
    for (int i = 0; i < 90; ++i) g.e.Step(kDt);
    ASSERT_GT(BuildMove::Instance()->transform()->position().y, 0);
    ASSERT_GT(g.e.objectCount(), objects);

    for (int reload = 0; reload < 3; ++reload) {
        g.e.random().InitState(kFaceSeed);
        g.Reload(1);
        EXPECT_FALSE(firstController);
        EXPECT_EQ(GameController::Instance()->GameState(), 0);
        EXPECT_EQ(BuildMove::Instance()->transform()->position().y, 0);
        EXPECT_EQ(BuildMove::Instance()->CurrentSpeed(), 0);
        EXPECT_EQ(g.e.objectCount(), objects);
        EXPECT_EQ(GameData::Instance(), data);
        EXPECT_EQ(AudioManager::Instance(), audio);
        EXPECT_EQ(GameBridge::Instance(), bridge);
    }
    // Building the launch scene again makes no second long-lived object.
    g.Reload(0);
    g.e.random().InitState(kFaceSeed);
    g.e.LoadSceneNow(1);
    g.e.Step(kDt);
    EXPECT_EQ(g.e.objectCount(), objects);
    EXPECT_EQ(GameData::Instance(), data);
    EXPECT_EQ(AudioManager::Instance(), audio);
}
