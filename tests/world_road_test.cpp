/*
 * Checks how road segments set themselves up and respond to obstacle calls, then how a whole
 * generated path behaves over a long simulated ride. The first three tests build one small road
 * object by hand, call Init on its RoadItem and inspect the resulting children, fields and log
 * lines. The last test builds the real path templates, moves their root past a character that is
 * held in place, and compares the group counters with the distance travelled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/PathTemplates.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"
#include "world/ToolCombineItem.h"

using namespace vantrell;

namespace {

// A fresh engine with one road, one combination template and one tool template. The raw pointers
// refer to objects created through e and are not deleted here, so use them only while the fixture
// lives.
struct RoadFixture {
    Engine e;
    GameObject* road = nullptr;
    GameObject* combo = nullptr;
    GameObject* tool = nullptr;

    // withCollider matters only when withSign is true, since the collider goes on the sign.
    explicit RoadFixture(bool withSign = true, bool withCollider = true) {
        road = e.CreateObject("road");
        if (withSign) {
            // Deeper than a direct child, as the depth-first search allows.
            GameObject* holder = e.CreateObject("frame", road->transform());
            GameObject* sign = e.CreateObject("sign", holder->transform());
            if (withCollider) sign->AddComponent<BoxCollider>()->isTrigger = true;
        }
        combo = e.CreateTemplate("combo");
        combo->AddComponent<ToolCombineItem>();
        // The slot must be created before the thorn, because the placement test looks for the
        // pickup under child 0 of the placed combination.
        e.CreateObject("slot", combo->transform());
        GameObject* thorn = e.CreateObject("thorn", combo->transform());
        thorn->tag = "Thorn";
        combo->GetComponent<ToolCombineItem>()->deathList.emplace_back(thorn->transform());
        tool = e.CreateTemplate("Tool_Dun");
        tool->tag = "Tool_Dun";
    }
    // Adds the component on the first call and returns the same one afterwards, so repeated calls
    // do not stack RoadItems on the road.
    RoadItem* Item() { return road->GetComponent<RoadItem>() ? road->GetComponent<RoadItem>() : road->AddComponent<RoadItem>(); }
    GameObject* Sign() { return road->transform()->FindDeep("sign") ? road->transform()->FindDeep("sign")->gameObject() : nullptr; }
};

}  // namespace

TEST(RoadItem, InitArmsTheSignAndPlacesACombinationFromGroupTwoOn) {
    struct Case {
        int group;
        bool combination;
        std::size_t placed;
    };
    // Group 1 places nothing even with a combination, and group 2 places nothing without one.
    // Groups 2 and 7 with a combination each place one.
    for (Case c : {Case{1, true, 0}, Case{2, false, 0}, Case{2, true, 1}, Case{7, true, 1}}) {
        RoadFixture f;
        RoadItem* item = f.Item();
        item->Init(c.group, 3, 20, c.combination ? f.combo : nullptr, f.tool, 1);
        EXPECT_EQ(item->groupIndex, c.group);
        EXPECT_EQ(item->numIndex, 3);
        EXPECT_EQ(item->groupRoadNum, 20);
        GameObject* sign = f.Sign();
        EXPECT_EQ(sign->tag, "sign");
        auto* box = sign->GetComponent<BoxCollider>();
        // The fixture sets only isTrigger on this collider, so the size and center checked here
        // must come from Init.
        EXPECT_EQ(box->size, Vector3(80, 2, 80));
        EXPECT_EQ(box->center, Vector3(0, 0, -8));
        // Has to be an ASSERT because element 0 is read below. A failure ends the whole test,
        // including the remaining cases.
        ASSERT_EQ(item->obstacle_lst.size(), c.placed) << c.group;
        // Bare segments carry nothing at all, not even the pickup drawn for them.
        int children = f.road->transform()->childCount();
        // The 1 is the "frame" holder. The sign sits beneath it and is not a direct child, so a
        // placed combination brings the count to 2.
        EXPECT_EQ(children, 1 + int(c.placed));
        if (c.placed) {
            Transform* placed = item->obstacle_lst[0]->transform();
            EXPECT_EQ(placed->parent(), f.road->transform());
            EXPECT_EQ(placed->localPosition(), Vector3::Zero());
            EXPECT_EQ(placed->localScale(), Vector3(1.4f, 1.4f, 1.4f));
            EXPECT_EQ(placed->GetChild(0)->childCount(), 1);  // the pickup in the slot
        }
    }
}

TEST(RoadItem, AMissingSignOrColliderIsLoggedAndTheSegmentStillCounts) {
    struct Case {
        bool sign;
        bool collider;
        const char* line;
    };
    // Without a sign the first message is expected; with a sign but no collider, the second. Group
    // 2 with a combination is used so that an obstacle is still due after the error.
    for (Case c : {Case{false, false, "找不见"}, Case{true, false, "collider null"}}) {
        RoadFixture f(c.sign, c.collider);
        LogCapture log;
        RoadItem* item = f.Item();
        item->Init(2, 4, 20, f.combo, nullptr, 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.line;
        EXPECT_EQ(item->numIndex, 4);
        EXPECT_EQ(item->obstacle_lst.size(), 1u);
    }
}

TEST(RoadItem, ServicesOnABareSegmentOrAForeignObstacleDoNothing) {
    RoadFixture f;
    RoadItem* bare = f.Item();
    // Group 1 leaves obstacle_lst empty although a combination is passed, which gives the service
    // calls below nothing to work on.
    bare->Init(1, 0, 20, f.combo, nullptr, 1);
    GameObject* magnet = f.e.CreateObject("magnet");
    LogCapture log;
    bare->MagnetTool(magnet->transform());
    bare->DestroyObstacles(f.e.CreateTemplate("crash"));
    bare->HideHeart();
    // An obstacle without the combination component is not a combination.
    bare->obstacle_lst.emplace_back(f.e.CreateObject("rock", f.road->transform()));
    bare->DestroyObstacles(f.e.CreateTemplate("crash"));
    bare->HideHeart();
    EXPECT_EQ(log.Lines().size(), 0u);
    // The frame and the rock: the rock was not removed, and no crash object was added under the
    // road.
    EXPECT_EQ(f.road->transform()->childCount(), 2);
}

// ---------------------------------------------------------------- the real face

TEST(PathTemplates, EverySignIsCrossedOnceAtPortalSpeedWithLongFramesAndTheFaceKeepsGrowing) {
    Engine e;
    // A fixed seed makes the engine's random draws repeat from run to run.
    e.random().InitState(5);
    constexpr float kWallZ = 12;
    auto* gc = e.CreateObject("GameController")->AddComponent<GameController>();
    GameObject* root = e.CreateObject("Building");
    GameObject* generator = e.CreateObject("GeneratePath");
    BuildPathTemplates(e, generator, root->transform(), kWallZ);
    // Inside a portal the character stays put, kinematic, while the face runs past at 50.
    GameObject* body = e.CreateObject("Player");
    body->transform()->SetPosition({0, 0, kWallZ - 1.5f});
    auto* rigid = body->AddComponent<Rigidbody>();
    rigid->isKinematic = true;
    body->AddComponent<BoxCollider>()->size = {0.6f, 1.6f, 0.6f};
    const Vector3 stays = body->transform()->position();
    auto* player = body->AddComponent<PlayerController1>();
    player->isInPortalDoorState = true;
    player->generateRoadIndexMin = 10;
    int dropped = 0;
    // Counts dropped groups from the trace, independently of the path's own counter, so the two
    // can be compared at the end.
    e.trace.Add(&dropped, [&](const TraceEvent& ev) {
        if (ev.kind == "group" && std::get<std::string>(*ev.Find("action")) == "dropped") ++dropped;
    });

    auto* path = generator->GetComponent<GeneratePath>();
    const float dt = 1.0f / 30;
    const float speed = 50;
    e.Step(dt);
    gc->SetGameState(1);
    std::size_t most = 0;
    float risen = 0;
    for (int frame = 0; frame < 30 * 30; ++frame) {
        // Each frame moves the face 50/30, about 1.67 units, before the step, so 900 frames cover
        // 1500 units.
        root->transform()->TranslateWorld({0, speed * dt, 0});
        risen += speed * dt;
        e.Step(dt);
        most = std::max(most, path->roadList.size());
        // A portal exit on the way ends the ride; the next one is taken at once.
        rigid->isKinematic = true;
        rigid->velocity = Vector3::Zero();
        // Undoes any movement from the step, so every sign meets the character at the same spot.
        body->transform()->SetPosition(stays);
        player->isInPortalDoorState = true;
    }
    // 1500 units are some 700 segments: every group entered laid the next and dropped the oldest.
    int segmentsPassed = int((risen + pathscene::kFirstSegmentHeight) / pathscene::kSegmentHeight);
    // Integer division counts the full groups of 20 passed. With 705 segments passed, 705 / 20 is
    // 35, so the index should be 37 and the dropped count 35.
    EXPECT_EQ(path->currentAllGroupIndex, segmentsPassed / 20 + 2);
    EXPECT_EQ(dropped, path->currentAllGroupIndex - 2);
    // Sixty is three groups of 20. The peak is sampled after every step, so a brief excess during
    // the ride fails too, not just one at the end.
    EXPECT_LE(most, 60u);
    // The character is in the group of the last sign it has passed (each switches its trigger off).
    RoadItem* passed = nullptr;
    // Keeps the last match, so it relies on roadList running from oldest to newest. Segments
    // without a direct "sign" child are skipped.
    for (auto& r : path->roadList) {
        Transform* sign = r->transform()->Find("sign");
        if (sign && !sign->gameObject()->GetComponent<BoxCollider>()->enabled()) passed = r.get();
    }
    ASSERT_NE(passed, nullptr);
    EXPECT_EQ(player->groupIndex, passed->groupIndex);
}
