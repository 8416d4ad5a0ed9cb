// The building face and the character's rig as the main scene builds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "player/PlayerController1.h"
#include "scenes/MainSceneValues.h"
#include "scenes/FacadeTheme.h"
#include "scenes/PlayerRig.h"
#include "scenes/Scenes.h"
#include "scenes/PathTemplates.h"
#include "world/GeneratePath.h"
#include "world/RoadItem.h"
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

namespace {

// A piece of the face as it stands in the world: what it is, where, and half its extent.
struct FacePiece {
    const Transform* t;
    std::string tag;
    Vector3 at;
    Vector3 half;
};

bool IsPiece(const std::string& tag) {
    return tag == "Thorn" || tag == "Gold1" || tag == "Gold2" || tag == "Life" || tag.rfind("Tool_", 0) == 0;
}

// Every piece under `root`, active, with its box in world units; a thorn turns about its up axis,
// so across and in depth it reaches as far as its box's half diagonal.
std::vector<FacePiece> PiecesUnder(Transform* root) {
    std::vector<FacePiece> out;
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (!t->gameObject()->activeInHierarchy()) continue;
        for (Transform* c : t->children()) stack.push_back(c);
        const std::string& tag = t->gameObject()->tag;
        if (!IsPiece(tag) || tag == "Tool_portal_exit") continue;
        auto* box = t->gameObject()->GetComponent<BoxCollider>();
        if (!box) continue;
        Vector3 s = t->lossyScale();
        Vector3 half{box->size.x * s.x / 2, box->size.y * s.y / 2, box->size.z * s.z / 2};
        if (tag == "Thorn") half.x = half.z = std::hypot(half.x, half.z);
        out.push_back({t, tag, t->position(), half});
    }
    return out;
}

// The pieces in the character's line: those it can touch, since it never moves across.
bool InLine(const FacePiece& p, float x, float halfWidth) { return std::abs(p.at.x - x) < p.half.x + halfWidth; }

}  // namespace

// Held from the start, the bare first group goes by and the first piece in the character's line
// comes level with it soon after the run starts.
TEST(FaceScene, AHeldDescentMeetsTheFirstPieceWithinFifteenSeconds) {
    MainScene s;
    s.StartRun();
    PlayerController1* pc = PlayerController1::Instance();
    const Vector3 me = pc->transform()->position();
    const float halfWidth = pc->GetComponent<BoxCollider>()->size.x / 2;
    const float halfHeight = pc->GetComponent<BoxCollider>()->size.y / 2;
    s.e.input().FeedPress({360, 640});
    double started = s.e.time().time(), metAt = -1;
    for (int i = 0; i < 60 * 20 && metAt < 0; ++i) {
        s.e.Step(kDt);
        for (auto& road : GeneratePath::Instance()->roadList)
            for (const FacePiece& p : PiecesUnder(road->transform()))
                if (InLine(p, me.x, halfWidth) && p.at.y + p.half.y > me.y - halfHeight) metAt = s.e.time().time();
    }
    ASSERT_GE(metAt, 0) << "no piece in 20 s";
    EXPECT_LT(metAt - started, 15.0);
    // Not before the first group, which is bare, has gone by.
    EXPECT_GT(metAt - started, 5.0);
}

// The theme changes at group 15, as deep as fourteen groups of the shipped segments reach: some
// 600 m, which a few minutes of a run get to.
// A segment's details are parts of its wall: the theme its wall wears dresses each by its role,
// and the wall's own look stays the theme's.
TEST(FacadeTheme, DressesPartsOfARendererByRoleAndLeavesItsOwnLook) {
    Engine e;
    MaterialPtr wall0 = Material::Create("w0", Color::White()), trim0 = Material::Create("t0", Color::White());
    MaterialPtr wall1 = Material::Create("w1", Color::White()), trim1 = Material::Create("t1", Color::White());
    MaterialPtr frame0 = Material::Create("f0", Color::White()), frame1 = Material::Create("f1", Color::White());
    MaterialPtr metal0 = Material::Create("m0", Color::White()), metal1 = Material::Create("m1", Color::White());
    GameObject* road = e.CreateObject("Road");
    auto* mesh = road->AddComponent<MeshRenderer>();
    mesh->SetSharedMaterials({trim1, wall1});  // theme 1, the pair swapped
    int frame = mesh->AddPart(MeshShape::Box, {1, 0, 0}, Quaternion::Identity(), {1, 1, 1}, frame0);
    int metal = mesh->AddPart(MeshShape::Box, {2, 0, 0}, Quaternion::Identity(), {1, 1, 1}, metal0);
    GameObject* fitting = e.CreateObject("Fitting", road->transform());
    auto* own = fitting->AddComponent<MeshRenderer>();
    own->SetSharedMaterial(metal0);
    auto* theme = road->AddComponent<FacadeTheme>();
    theme->faces.assign({wall0, trim0, wall1, trim1});
    theme->looks.emplace_back(PooledVector<MaterialPtr>{frame0, frame1});
    theme->looks.emplace_back(PooledVector<MaterialPtr>{metal0, metal1});
    theme->parts.push_back({mesh, metal, 1});
    theme->parts.push_back({mesh, frame, 0});
    theme->parts.push_back({own, -1, 1});
    e.Step(kDt);
    EXPECT_EQ(mesh->parts()[std::size_t(frame)].material, frame1);
    EXPECT_EQ(mesh->parts()[std::size_t(metal)].material, metal1);
    EXPECT_EQ(own->sharedMaterial(), metal1);
    EXPECT_EQ(mesh->sharedMaterial(), trim1);
    EXPECT_EQ(mesh->materialCount(), 2);
}

TEST(FaceScene, ThemeOneBeginsAtGroupFifteenAtTheDepthOfFourteenGroups) {
    MainScene s;
    GeneratePath* path = GeneratePath::Instance();
    std::map<long long, long long> themeOf;
    s.e.trace.Add(&themeOf, [&](const TraceEvent& ev) {
        if (ev.kind == "group" && std::get<std::string>(*ev.Find("action")) == "laid")
            themeOf[std::get<long long>(*ev.Find("index"))] = std::get<long long>(*ev.Find("theme"));
    });
    while (path->currentAllGroupIndex < 15) path->GenerateGroupPath();
    EXPECT_EQ(themeOf[14], 0);
    EXPECT_EQ(themeOf[15], 1);
    const RoadItem* first = path->roadList.front().get();
    const RoadItem* themed = nullptr;
    for (auto& r : path->roadList)
        if (!themed && r->groupIndex == 15) themed = r.get();
    ASSERT_NE(themed, nullptr);
    EXPECT_EQ(themed->numIndex, 0);
    // It wears theme 1's pair; the group before it its own.
    const auto& wears = themed->GetComponent<MeshRenderer>()->sharedMaterials();
    EXPECT_TRUE(std::count(wears.begin(), wears.end(), path->roadMatList[0]) == 1);
    const auto& before = path->roadList[std::size_t(14 * 20 - 1)]->GetComponent<MeshRenderer>()->sharedMaterials();
    EXPECT_EQ(std::count(before.begin(), before.end(), path->roadMatList[0]), 0);
    const float depth = first->transform()->position().y - themed->transform()->position().y;
    EXPECT_NEAR(depth, 14 * 20 * pathscene::kSegmentHeight, 1e-2f);
    EXPECT_GT(depth, 400);
    EXPECT_LT(depth, 700);
}

// Each combination on a segment at the shipped scale, with a pickup in its slot and every hazard
// moving (the deep face's animation): no two pieces overlap at any moment of a few swings, and
// none hangs across a seam between segments (the column's copies fall on the middle of every
// other segment below its own).
TEST(FaceScene, EveryCombinationKeepsItsPiecesApartAndInsideItsSegments) {
    MainScene s;
    GeneratePath* path = GeneratePath::Instance();
    const float h = pathscene::kSegmentHeight;
    struct Placed {
        int k;
        Transform* root;
    };
    std::vector<Placed> placed;
    for (int k = 0; k < 8; ++k) {
        GameObject* road = s.e.Instantiate(path->flatRoad_1[0].get(), path->pathManagerAllTrans.get());
        road->transform()->SetPosition({100.0f + 20.0f * float(k), -500, mainscene::kWallZ + pathscene::kSegmentDepth / 2});
        auto* item = road->AddComponent<RoadItem>();
        item->Init(30, 1, 20, path->toolCombineList[std::size_t(k)].get(), path->obstacle_list[3].get(), 3);
        placed.push_back({k, road->transform()});
    }
    int checked = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        s.e.Step(kDt);
        for (const Placed& p : placed) {
            std::vector<FacePiece> pieces = PiecesUnder(p.root);
            if (frame == 0 && p.k == 7) {
                EXPECT_GE(pieces.size(), 10u);  // the column's copies are there
            }
            const float rootY = p.root->position().y;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const FacePiece& a = pieces[i];
                float rel = a.at.y - rootY;
                float within = rel - h * std::round(rel / h);
                EXPECT_LE(std::abs(within) + a.half.y, h / 2 + 1e-3f)
                    << "combination " << p.k << ": a " << a.tag << " hangs across a seam at frame " << frame;
                for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                    const FacePiece& b = pieces[j];
                    bool apart = std::abs(a.at.x - b.at.x) >= a.half.x + b.half.x - 1e-3f ||
                                 std::abs(a.at.y - b.at.y) >= a.half.y + b.half.y - 1e-3f ||
                                 std::abs(a.at.z - b.at.z) >= a.half.z + b.half.z - 1e-3f;
                    EXPECT_TRUE(apart) << "combination " << p.k << ": a " << a.tag << " and a " << b.tag
                                       << " overlap at frame " << frame << ": (" << a.at.x << ", " << a.at.y << ", "
                                       << a.at.z << ") and (" << b.at.x << ", " << b.at.y << ", " << b.at.z << ")";
                    ++checked;
                    if (!apart) return;
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}


// From the second group on the face is never sparse: a held descent (shielded, so that it keeps
// going) meets a piece in the character's line every couple of seconds at most, on average over
// a minute and a half of it, and sees many more beside it.
TEST(FaceScene, AHeldDescentPastTheFirstGroupMeetsAPieceInItsLineEveryCoupleOfSeconds) {
    MainScene s;
    s.StartRun();
    PlayerController1* pc = PlayerController1::Instance();
    const Vector3 me = pc->transform()->position();
    const float halfWidth = pc->GetComponent<BoxCollider>()->size.x / 2;
    const float halfHeight = pc->GetComponent<BoxCollider>()->size.y / 2;
    s.e.input().FeedPress({360, 640});
    std::set<const Transform*> inLine, beside;
    double from = -1;
    for (int i = 0; i < 60 * 100; ++i) {
        pc->isInDunTool = true;
        s.e.Step(kDt);
        for (auto& road : GeneratePath::Instance()->roadList) {
            if (road->groupIndex < 2) continue;
            for (const FacePiece& p : PiecesUnder(road->transform())) {
                if (p.at.y + p.half.y < me.y - halfHeight) continue;  // not come up to the character yet
                if (from < 0) from = s.e.time().time();
                (InLine(p, me.x, halfWidth) ? inLine : beside).insert(p.t);
            }
        }
    }
    ASSERT_GE(from, 0);
    const double seconds = s.e.time().time() - from;
    ASSERT_GT(inLine.size(), 0u);
    EXPECT_LT(seconds / double(inLine.size()), 2.0) << inLine.size() << " in line in " << seconds << " s";
    EXPECT_GT(beside.size(), 2 * inLine.size());
    std::printf("held descent: a piece in line every %.2f s, beside it every %.2f s\n", seconds / double(inLine.size()),
                seconds / double(beside.size()));
}
