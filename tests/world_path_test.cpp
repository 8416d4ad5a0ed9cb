/*
 * Checks how GeneratePath lays, themes, fills and drops the road segments of a falling path, in a
 * small world built in code. Each test but the first makes its own PathFixture, whose engine holds
 * the templates and the generator reading them. Some tests advance time with Step, others call the
 * generator's methods directly and write its public counters, such as currentAllGroupIndex, to
 * reach a late group at once. Results are read back from roadList, the trace events, the log and
 * the objects themselves. Removed objects go at the end of a frame, so a test that needs them gone
 * must Step first.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "world/GeneratePath.h"
#include "world/ObstacleAni.h"
#include "world/RoadItem.h"
#include "world/ToolCombineItem.h"

using namespace vantrell;

namespace {

GameObject* Child(Engine& e, GameObject* parent, std::string name, const char* tag = "Untagged",
                  Vector3 local = {}) {
    GameObject* o = e.CreateObject(std::move(name), parent->transform());
    o->tag = tag;
    o->transform()->SetLocalPosition(local);
    return o;
}

// A small world for the generator: a building root, three 10-unit road templates with their
// "sign" below, eight combinations (each with a tool slot, one thorn and one coin), the six
// pickups, ten theme materials and a cloud mask.
struct PathFixture {
    // The raw pointers below point at objects made through this engine; nothing in the fixture
    // deletes them.
    Engine e;
    GameObject* root = nullptr;
    GameObject* start = nullptr;
    GeneratePath* path = nullptr;
    std::vector<GameObject*> combos;
    std::vector<GameObject*> pickups;
    MaterialPtr ownA = Material::Create("ownA"), ownB = Material::Create("ownB");

    // The group size goes into everyGroupNum. The first group is laid during the first Step, so
    // all the lists filled here are ready before it.
    explicit PathFixture(int groupSize = 20) {
        // A fixed seed makes the random draws the same on each run.
        e.random().InitState(7);
        root = e.CreateObject("BuildRoot");
        start = Child(e, root, "start", "Untagged", Vector3(0, -2, 0));
        GameObject* holder = e.CreateObject("PathManager");
        path = holder->AddComponent<GeneratePath>();
        path->everyGroupNum = groupSize;
        path->pathManagerAllTrans = root->transform();
        path->currentPosBaseTrans = start->transform();
        for (int i = 0; i < 3; ++i) {
            GameObject* road = e.CreateTemplate("road" + std::to_string(i));
            road->AddComponent<MeshRenderer>()->SetSharedMaterials({ownA, ownB});
            // The sign marks where the next segment hangs, so each segment adds 10 units of depth.
            Child(e, road, "sign", "Untagged", Vector3(0, -10, 0));
            path->flatRoad_1.emplace_back(road);
        }
        for (int k = 0; k < 8; ++k) {
            GameObject* c = e.CreateTemplate("combine" + std::to_string(k));
            auto* item = c->AddComponent<ToolCombineItem>();
            item->groupIndex = k;
            // The slot is made first so that it is child 0, where the tests put and look for
            // pickups. In template 7 the piece then becomes child 1.
            Child(e, c, "slot");
            // The column template keeps its pieces one level deeper, under its child 1.
            GameObject* holder = k == 7 ? Child(e, c, "piece") : c;
            item->deathList.emplace_back(Child(e, holder, "thorn", "Thorn", Vector3(0, -3, 0))->transform());
            // Two thorns let a test tell a swing of the first hazard alone from a wave that
            // reaches the second.
            item->deathList.emplace_back(Child(e, holder, "thorn", "Thorn", Vector3(1, -3, 0))->transform());
            item->gold1List.emplace_back(Child(e, holder, "coin", "Gold1", Vector3(0, -5, 0))->transform());
            combos.push_back(c);
            path->toolCombineList.emplace_back(c);
        }
        // The order matters to the tests: pickups[0] is the heart and pickups[5] the bomb.
        const char* tags[] = {"Life", "Tool_acce", "Tool_Dun", "Tool_Magnet", "Tool_Pop", "Tool_Bomb"};
        for (const char* tag : tags) {
            GameObject* p = e.CreateTemplate(tag);
            p->tag = tag;
            pickups.push_back(p);
            path->obstacle_list.emplace_back(p);
        }
        for (int i = 0; i < 10; ++i) path->roadMatList.push_back(Material::Create("theme" + std::to_string(i)));
        path->cloundMask = e.CreateTemplate("mask");
        path->cloundMaskMat = Material::Create("maskMat");
        // Theme 4 is expected to use the second colour and theme 5 the third; themes 1 to 3 use
        // the first.
        path->cloundMaskColor = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
        path->effect_crash_prefab = e.CreateTemplate("crash");
    }

    int Live() const { return int(path->roadList.size()); }
    // Counts from the oldest live segment, so an index means another segment after a drop. The
    // index is not checked against Live().
    RoadItem* Segment(int i) const { return path->roadList[std::size_t(i)].get(); }
    // Gives null for a segment without an obstacle, which callers must allow for unless they have
    // made sure that each segment has one.
    ToolCombineItem* Combination(int i) const {
        RoadItem* r = Segment(i);
        return r->obstacle_lst.empty() ? nullptr : r->obstacle_lst[0]->GetComponent<ToolCombineItem>();
    }
    // Compares template pointers, so the result is the place in toolCombineList. A null choice
    // matches nothing and gives -1, which the schedule tests read as "no combination".
    int ComboIndex(const GameObject* chosen) const {
        for (int k = 0; k < 8; ++k)
            if (combos[std::size_t(k)] == chosen) return k;
        return -1;
    }
};

}  // namespace

// No fixture is built here, so the test has no generator of its own. The capture has to exist
// before the call to catch the message.
TEST(GeneratePath, InstanceNullIsLoggedAndYieldsNone) {
    LogCapture log;
    EXPECT_EQ(GeneratePath::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "instance null"));
}

TEST(GeneratePath, LaysAGroupAtStartAndASecondOneASecondLaterEachChainedDownward) {
    PathFixture f;
    std::vector<std::string> groups;
    // The listener is added before the first Step because group 1 is laid in that frame. std::get
    // throws if an event holds another type than the one asked for.
    f.e.trace.Add(&f, [&](const TraceEvent& ev) {
        if (ev.kind != "group") return;
        groups.push_back(std::get<std::string>(*ev.Find("action")) + " " +
                         std::to_string(std::get<long long>(*ev.Find("index"))));
    });
    f.e.Step(0.1f);
    EXPECT_EQ(GeneratePath::Instance(), f.path);
    EXPECT_EQ(f.Live(), 20);
    EXPECT_EQ(f.path->currentAllGroupIndex, 1);
    // Group 1 came in frame 1, at 0.1 s. Frames 2 to 10 must add nothing, and frame 11, at 1.1 s,
    // brings the second group.
    for (int i = 0; i < 9; ++i) f.e.Step(0.1f);
    EXPECT_EQ(f.Live(), 20);
    f.e.Step(0.1f);
    EXPECT_EQ(f.Live(), 40);
    EXPECT_EQ(f.path->currentAllGroupIndex, 2);
    EXPECT_EQ(groups, (std::vector<std::string>{"laid 1", "laid 2"}));

    // Each segment hangs at the sign of the one before, under the building root, numbered in its group.
    Vector3 attach = f.start->transform()->position();
    for (int i = 0; i < 40; ++i) {
        RoadItem* r = f.Segment(i);
        EXPECT_EQ(r->transform()->parent(), f.root->transform());
        EXPECT_EQ(r->transform()->position(), attach) << i;
        EXPECT_EQ(r->groupIndex, 1 + i / 20);
        EXPECT_EQ(r->numIndex, i % 20);
        EXPECT_EQ(r->groupRoadNum, 20);
        Transform* sign = r->transform()->FindDeep("sign");
        // The template's sign was left "Untagged", so this tag must have been set while the
        // segment was laid.
        EXPECT_EQ(sign->gameObject()->tag, "sign");
        attach = sign->position();
        // Group 1 is bare; from group 2 on every segment of this run's counters carries one.
        EXPECT_EQ(r->obstacle_lst.size(), i < 20 ? 0u : 1u) << i;
    }
    // Forty segments of 10 units below the start at -2 end at -402.
    EXPECT_FLOAT_EQ(attach.y, -2.0f - 400.0f);
}

// Each call stands for one more segment, with no Step between. Multiples of five give the column
// template; 3, 6, 9 and 12 are left empty, but the gaps end there: 15 gives 7 and 18 draws from 0
// to 4 again.
TEST(GeneratePath, CombinationScheduleOfTheRunsSegments) {
    PathFixture f;
    f.path->currentAllGroupIndex = 1;
    for (int segment = 1; segment <= 60; ++segment) {
        int k = f.ComboIndex(f.path->CertainToolCombineIndex());
        if (segment % 5 == 0)
            EXPECT_EQ(k, 7) << segment;
        else if (segment == 3 || segment == 6 || segment == 9 || segment == 12)
            EXPECT_EQ(k, -1) << segment;
        else
            EXPECT_TRUE(k >= 0 && k < 5) << segment << " got " << k;
    }
}

TEST(GeneratePath, RandomCombinationsUseFiveAndSixOnlyAfterStageOne) {
    for (int group : {15, 16}) {
        PathFixture f;
        f.path->currentAllGroupIndex = group;
        f.path->allAloneGroupNum = 100;  // past the resting phase of the counter
        f.path->currentToolSpaceNum = 3;
        // Either 5 or 6 turning up counts as proof, and group 15 must show neither. With 2000
        // draws a miss by chance in group 16 is very unlikely.
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) seen[f.ComboIndex(f.path->CertainToolCombineIndex())]++;
        EXPECT_EQ(seen.count(-1), 0u);
        bool late = seen.count(5) || seen.count(6);
        EXPECT_EQ(late, group == 16) << group;
    }
}

// The six pickup shares add up to 0.5, the other half being no pickup. With 200000 draws the
// standard deviation at 0.5 is about 0.0011, so a tolerance of 0.005 is over four of them.
TEST(GeneratePath, PickupOddsAndTheHeartLimit) {
    PathFixture f;
    f.e.random().InitState(12345);
    const int n = 200000;
    std::map<std::string, int> count;
    for (int i = 0; i < n; ++i) {
        GameObject* p = f.path->CertainTool();
        count[p ? p->tag : "none"]++;
    }
    // Reads count by reference, so it serves the second run too once the map is cleared and filled
    // again.
    auto share = [&](const char* tag) { return double(count[tag]) / n; };
    EXPECT_NEAR(share("none"), 0.50, 0.005);
    EXPECT_NEAR(share("Life"), 0.025, 0.002);
    EXPECT_NEAR(share("Tool_acce"), 0.05, 0.002);
    EXPECT_NEAR(share("Tool_Dun"), 0.05, 0.002);
    EXPECT_NEAR(share("Tool_Magnet"), 0.10, 0.003);
    EXPECT_NEAR(share("Tool_Pop"), 0.125, 0.003);
    EXPECT_NEAR(share("Tool_Bomb"), 0.15, 0.003);

    // At the heart limit a heart draw gives nothing at all; it is not drawn again.
    f.path->SetHeartBoolValue(true);
    count.clear();
    for (int i = 0; i < n; ++i) {
        GameObject* p = f.path->CertainTool();
        count[p ? p->tag : "none"]++;
    }
    EXPECT_EQ(count["Life"], 0);
    // The lost hearts are added to the empty draws: 0.5 + 0.025 = 0.525. Drawing again would give
    // about 0.5 / 0.975 = 0.513, outside the tolerance.
    EXPECT_NEAR(share("none"), 0.525, 0.005);
    EXPECT_NEAR(share("Tool_Bomb"), 0.15, 0.003);
}

TEST(GeneratePath, ThemesByGroupWithSwappedLastTemplateAndTheMaskAtEachSeam) {
    PathFixture f(3);
    f.e.Step(0.1f);
    struct Expect {
        int group;
        int theme;
    };
    std::map<int, int> themeOfGroup;
    // There is no further Step in this test, so the group due a second after the start never comes
    // in between; each call below lays exactly one group of three.
    while (f.path->currentAllGroupIndex < 80) {
        f.path->GenerateGroupPath();
        themeOfGroup[f.path->currentAllGroupIndex] = f.path->currentThemeIndex;
        // Keep only the newest group alive; the rest of the run does not matter here.
        f.path->DestroySomeOfRoadList(f.Live() - 3);
        if (f.path->currentAllGroupIndex == 14) break;
    }
    for (Expect x : {Expect{2, 0}, Expect{14, 0}}) EXPECT_EQ(themeOfGroup[x.group], x.theme) << x.group;

    // Group 15: the first segment gets theme 1 and the mask hangs at the seam with group 14.
    Transform* lastSign = f.Segment(2)->transform()->FindDeep("sign");
    // Group 14 sits at 0 to 2 and this call appends group 15 at 3 to 5. The sign of segment 2 had
    // to be taken as the seam beforehand.
    f.path->GenerateGroupPath();
    EXPECT_EQ(f.path->currentThemeIndex, 1);
    // The next segment hangs under the building root, not under the sign, so the mask is the
    // sign's one child.
    ASSERT_EQ(lastSign->childCount(), 1);
    Transform* mask = lastSign->GetChild(0);
    EXPECT_EQ(mask->gameObject()->name, "mask");
    EXPECT_EQ(mask->localPosition(), Vector3(-3.5f, 4.5f, 5.8f));
    EXPECT_EQ(mask->localScale(), Vector3(1.2f, 1, 1));
    EXPECT_NEAR(mask->localEulerAngles().y, 180, 1e-3);
    EXPECT_EQ(f.path->cloundMaskMat->color, Color(1, 0, 0));
    for (int i = 3; i < 6; ++i) {
        auto* mesh = f.Segment(i)->GetComponent<MeshRenderer>();
        std::string name = f.Segment(i)->name();
        auto& mats = mesh->sharedMaterials();
        ASSERT_EQ(mats.size(), 2u);
        // Both material slots are replaced, but road2 has them the other way round, so the slot
        // order is checked by template name.
        if (name == "road2") {
            EXPECT_EQ(mats[0]->name, "theme1");
            EXPECT_EQ(mats[1]->name, "theme0");
        } else {
            EXPECT_EQ(mats[0]->name, "theme0");
            EXPECT_EQ(mats[1]->name, "theme1");
        }
        // Only the first segment of the new theme carries a mask at its top.
        EXPECT_EQ(f.Segment(i - 1)->transform()->FindDeep("mask") != nullptr, i == 3) << i;
    }
    // Themes 4 and 5 take their own mask colours; the shared material recolours every mask.
    while (f.path->currentAllGroupIndex < 90) {
        f.path->GenerateGroupPath();
        f.path->DestroySomeOfRoadList(f.Live() - 3);
        int g = f.path->currentAllGroupIndex;
        // A theme lasts 15 groups and the last one stays: group 74 gives 4, group 75 gives 5, and
        // group 90 still gives 5 where plain division would give 6.
        int theme = g < 15 ? 0 : g >= 75 ? 5 : g / 15;
        EXPECT_EQ(f.path->currentThemeIndex, theme) << g;
        Color want = theme == 4 ? Color(0, 1, 0) : theme == 5 ? Color(0, 0, 1) : Color(1, 0, 0);
        EXPECT_EQ(f.path->cloundMaskMat->color, want) << g;
        if (g == 75) {
            // Theme 1 used theme0 and theme1, so a pair starting at 2 * (theme - 1) fits both
            // checks: theme 5 starts at 8.
            EXPECT_EQ(f.path->currentMat1->name, "theme8");
        }
    }
}

TEST(GeneratePath, HazardsStartToMoveFromGroupTwentyOneAndAsAWaveFromTwentySix) {
    struct Case {
        int group;
        int swingingFirst;
        int swingingSecond;
    };
    for (Case c : {Case{20, 0, 0}, Case{21, 1, 0}, Case{25, 1, 0}, Case{26, 1, 1}}) {
        PathFixture f(6);
        // The second group comes in frame 11, so after twelve frames no timed group can join the
        // one laid by hand.
        for (int i = 0; i < 12; ++i) f.e.Step(0.1f);  // past the second group of the start
        // GenerateGroupPath raises the index before the group is laid, hence one less than the
        // group wanted.
        f.path->currentAllGroupIndex = c.group - 1;
        f.path->GenerateGroupPath();
        // One second is enough for the second hazard of a wave, which starts about half a second
        // after the first.
        for (int i = 0; i < 10; ++i) f.e.Step(0.1f);
        // The newest group is the last six entries of the list.
        for (int i = f.Live() - 6; i < f.Live(); ++i) {
            ToolCombineItem* combo = f.Combination(i);
            if (!combo) continue;
            auto swinging = [](Transform* t) {
                // Counts animators in move state 1, so those that merely spin are left out.
                int n = 0;
                for (auto* a : t->gameObject()->GetComponents<ObstacleAni>()) n += a->MoveState() == 1;
                return n;
            };
            EXPECT_EQ(swinging(combo->deathList[0]), c.swingingFirst) << c.group;
            EXPECT_EQ(swinging(combo->deathList[1]), c.swingingSecond) << c.group;
        }
    }
}

TEST(GeneratePath, DropsOnlyWhenEnoughSegmentsAreLeft) {
    PathFixture f(20);
    f.e.Step(0.1f);
    std::vector<long long> dropped;
    f.e.trace.Add(&f, [&](const TraceEvent& ev) {
        if (ev.kind == "group" && std::get<std::string>(*ev.Find("action")) == "dropped")
            dropped.push_back(std::get<long long>(*ev.Find("index")));
    });
    f.path->DestroySomeOfRoadList(1);
    EXPECT_EQ(f.Live(), 19);
    // With 19 live, 20 is too many and 0 and -1 ask for nothing; each must leave the list alone.
    for (int n : {20, 0, -1}) {
        f.path->DestroySomeOfRoadList(n);
        EXPECT_EQ(f.Live(), 19) << n;
    }
    f.path->GenerateGroupPath();
    // Held as a Ref because it turns false once the object is destroyed, where a raw pointer would
    // dangle.
    Ref<RoadItem> oldest = f.path->roadList[0];
    // 19 + 20 = 39 are live. Dropping 20 takes the rest of group 1 and the first segment of group
    // 2, leaving 19.
    f.path->DestroySomeOfRoadList(20);
    EXPECT_EQ(f.Live(), 19);
    EXPECT_EQ(f.Segment(0)->groupIndex, 2);
    f.e.Step(0.1f);  // the destroy happens at the end of the frame
    EXPECT_FALSE(oldest);
    // The two drops that went through are reported and the three refused ones are not.
    EXPECT_EQ(dropped, (std::vector<long long>{1, 1}));
}

TEST(GeneratePath, BombClearsItsSegmentAndTheOneBeforeHeartLimitHidesLaterHearts) {
    PathFixture f(20);
    f.e.Step(0.1f);
    f.path->GenerateGroupPath();
    // Drop group 1 so every live segment carries a combination.
    f.path->DestroySomeOfRoadList(20);
    f.e.Step(0.1f);
    ASSERT_EQ(f.Live(), 20);
    // A segment without a combination counts as not hidden. The first thorn stands for the whole
    // combination.
    auto thornsHidden = [&](int i) {
        ToolCombineItem* c = f.Combination(i);
        return c && !c->deathList[0]->gameObject()->activeSelf();
    };
    // Puts a copy of the pickup into the segment's tool slot, since the generator finds the
    // segment from the pickup's transform. The segment must carry a combination.
    auto putPickup = [&](int i, GameObject* pickup) {
        Transform* slot = f.Combination(i)->transform()->GetChild(0);
        return f.e.Instantiate(pickup, slot)->transform();
    };
    LogCapture log;
    // A bomb on the first segment of the list clears only that segment, without a warning.
    f.path->DestroySomeTools(putPickup(0, f.pickups[5]));
    EXPECT_TRUE(thornsHidden(0));
    EXPECT_FALSE(thornsHidden(1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    f.path->DestroySomeTools(putPickup(5, f.pickups[5]));
    // The bomb at 5 also clears 4, the segment before it. Index 0 is left out because the first
    // bomb already cleared it.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(thornsHidden(i), i == 4 || i == 5) << i;

    // The heart limit hides the hearts of every later segment and no earlier one.
    std::vector<Transform*> hearts;
    for (int i = 0; i < 20; ++i) {
        Transform* slot = f.Combination(i)->transform()->GetChild(0);
        // The children are copied to a vector first, so that destroying them cannot disturb the
        // list being walked.
        for (Transform* ch : std::vector<Transform*>(slot->children().begin(), slot->children().end())) f.e.Destroy(ch->gameObject());
        hearts.push_back(putPickup(i, f.pickups[0]));
    }
    f.path->HideHeartTool(hearts[10]);
    // The heart passed in, at 10, stays visible itself; 11 to 19 are hidden.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(hearts[std::size_t(i)]->gameObject()->activeSelf(), i <= 10) << i;

    // A pickup that does not sit on a segment: a warning, nothing else.
    GameObject* stray = f.e.CreateObject("stray");
    f.path->DestroySomeTools(stray->transform());
    f.path->HideHeartTool(stray->transform());
    // One warning for each of the two calls. The capture has run since before the first bomb, so
    // an extra warning from any earlier call would show here too.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
