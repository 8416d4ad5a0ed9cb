#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "world/ObstacleAni.h"
#include "world/SpinSequence.h"
#include "world/ToolCombineItem.h"

using namespace vantrell;

namespace {

GameObject* Child(Engine& e, GameObject* parent, const char* name, const char* tag = "Untagged",
                  Vector3 local = {}) {
    GameObject* o = e.CreateObject(name, parent->transform());
    o->tag = tag;
    o->transform()->SetLocalPosition(local);
    return o;
}

std::vector<ObstacleAni*> Animators(GameObject* o) { return o->GetComponents<ObstacleAni>(); }

int Swinging(GameObject* o) {
    int n = 0;
    for (auto* a : Animators(o)) n += a->MoveState() == 1;
    return n;
}

}  // namespace

// ---------------------------------------------------------------- ObstacleAni

TEST(ObstacleAni, SwingTurnsAtBothEndsWithOvershootOnLongFrames) {
    struct Case {
        float dt;
        std::vector<float> z;  // local z after each frame
    };
    // Steps of 0.5 land exactly on the ends; steps of 3 overshoot each end by one step.
    const Case cases[] = {
        {0.25f, {-0.5f, -1, -1.5f, -2, -2.5f, -3, -3.5f, -4, -3.5f, -3, -2.5f, -2, -1.5f, -1, -0.5f, 0, -0.5f}},
        {1.5f, {-3, -6, -3, 0, -3}},
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* o = e.CreateObject("thorn");
        auto* ani = o->AddComponent<ObstacleAni>();
        ani->SetMoveState(1);
        for (std::size_t i = 0; i < c.z.size(); ++i) {
            e.Step(c.dt);
            EXPECT_FLOAT_EQ(o->transform()->localPosition().z, c.z[i]) << "dt " << c.dt << " frame " << i;
        }
    }
}

TEST(ObstacleAni, SecondMoveStateRecordsNewEndsAndOtherValuesFreeze) {
    Engine e;
    GameObject* o = e.CreateObject("thorn");
    auto* ani = o->AddComponent<ObstacleAni>();
    ani->SetMoveState(1);
    e.Step(1);  // z -2
    ani->SetMoveState(1);  // ends now -2 and -6
    for (int i = 0; i < 2; ++i) e.Step(1);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().z, -6);
    e.Step(1);
    e.Step(1);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().z, -2);
    e.Step(1);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().z, -4);  // turned at the new rest position
    ani->SetMoveState(0);
    e.Step(1);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().z, -4);
}

TEST(ObstacleAni, SpinTurnsAboutOwnUpAndASpinningSwingFollowsTheSpin) {
    Engine e;
    GameObject* coin = e.CreateObject("coin");
    coin->AddComponent<ObstacleAni>()->SetRotateState(3);
    e.Step(0.45f);  // 90 degrees
    Vector3 f = coin->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-4);
    EXPECT_NEAR(f.z, 0, 1e-4);
    EXPECT_FLOAT_EQ(coin->transform()->localPosition().z, 0);  // a spin alone does not move

    // Spin first, then swing, as the combinations attach them: the swing step follows the turn.
    GameObject* thorn = e.CreateObject("thorn");
    thorn->AddComponent<ObstacleAni>()->SetRotateState(3);
    thorn->AddComponent<ObstacleAni>()->SetMoveState(1);
    e.Step(0.45f);
    Vector3 p = thorn->transform()->localPosition();
    EXPECT_NEAR(p.x, -0.9f, 1e-4);  // 0.9 units along the turned -forward, that is -x
    EXPECT_NEAR(p.z, 0, 1e-4);
}

TEST(ObstacleAni, SpinTurnsExactlyAsTheQuaternionProductToTheBit) {
    // The spin's product is worked out four parts at once; it must give what q * turn gives, bit
    // for bit, signed zeros included, and leave a rotation as it is on a frame of no time.
    auto bits = [](Quaternion q) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    std::vector<Quaternion> starts = {{}, {-0.0f, 0.6f, -0.0f, -0.8f}, {0.0f, -0.0f, 0.0f, -1.0f}};
    for (int i = 0; i < 200; ++i)  // and turns all round, about every axis
        starts.push_back(Quaternion::Euler(float(i * 37 % 360) - 180, float(i * 53 % 360), float(i * 71 % 360) - 90));
    for (float dt : {0.0f, 1.0f / 60, 0.05f}) {
        Engine e;
        std::vector<GameObject*> coins;
        for (const Quaternion& q0 : starts) {
            coins.push_back(e.CreateObject("coin"));
            coins.back()->transform()->SetLocalRotation(q0);
            coins.back()->AddComponent<ObstacleAni>()->SetRotateState(3);
        }
        std::vector<Quaternion> want = starts;
        const Quaternion turn = dt == 0 ? Quaternion::Identity() : Quaternion::Euler(0, 200 * dt, 0);
        for (int frame = 0; frame < 3; ++frame) {
            e.Step(dt);
            for (std::size_t i = 0; i < coins.size(); ++i) {
                want[i] = want[i] * turn;
                ASSERT_EQ(bits(coins[i]->transform()->localRotation()), bits(want[i]))
                    << "dt " << dt << " frame " << frame << " start " << i;
            }
        }
    }
}

// ---------------------------------------------------------------- ToolCombineItem

namespace {

// A small combination template: tool slot, two thorns, two coins; or the column template, with
// its piece at child 1 holding a thorn and a coin.
struct CombinationFixture {
    Engine e;
    GameObject* tmpl = nullptr;
    GameObject* tool = nullptr;
    GameObject* heart = nullptr;
    GameObject* burst = nullptr;

    explicit CombinationFixture(int groupIndex, int hazards = 2) {
        tmpl = e.CreateTemplate("combine");
        auto* combine = tmpl->AddComponent<ToolCombineItem>();
        combine->groupIndex = groupIndex;
        Child(e, tmpl, "slot");
        if (groupIndex < 7) {
            for (int i = 0; i < hazards; ++i)
                combine->deathList.emplace_back(
                    Child(e, tmpl, "thorn", "Thorn", Vector3(float(i), 0, 0))->transform());
            for (int i = 0; i < 2; ++i)
                combine->gold1List.emplace_back(
                    Child(e, tmpl, "coin", "Gold1", Vector3(float(i), 5, 0))->transform());
        } else {
            GameObject* piece = Child(e, tmpl, "piece", "Untagged", Vector3(0, 2, 0));
            combine->deathList.emplace_back(Child(e, piece, "thorn", "Thorn")->transform());
            combine->gold1List.emplace_back(Child(e, piece, "coin", "Gold1", Vector3(1, 0, 0))->transform());
        }
        tool = e.CreateTemplate("Tool_Dun");
        tool->tag = "Tool_Dun";
        tool->transform()->SetLocalPosition(Vector3(9, 9, 9));
        heart = e.CreateTemplate("Life");
        heart->tag = "Life";
        burst = e.CreateTemplate("crash");
    }

    ToolCombineItem* Place(const GameObject* pickup, int aniType) {
        GameObject* live = e.Instantiate(tmpl);
        auto* c = live->GetComponent<ToolCombineItem>();
        c->InitTool(pickup, aniType);
        return c;
    }
    std::vector<GameObject*> Tagged(ToolCombineItem* c, const char* tag) {
        std::vector<GameObject*> out;
        std::vector<Transform*> stack{c->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject()->CompareTag(tag)) out.push_back(t->gameObject());
            for (Transform* ch : t->children()) stack.push_back(ch);
        }
        return out;
    }
};

}  // namespace

TEST(ToolCombineItem, InitToolPlacesThePickupAndEveryTypeSpinsHazardsAndCoins) {
    for (int aniType : {1, 2, 3}) {
        CombinationFixture f(0);
        ToolCombineItem* c = f.Place(f.tool, aniType);
        Transform* slot = c->transform()->GetChild(0);
        ASSERT_EQ(slot->childCount(), 1);
        EXPECT_EQ(slot->GetChild(0)->gameObject()->tag, "Tool_Dun");
        EXPECT_EQ(slot->GetChild(0)->localPosition(), Vector3::Zero());
        for (auto& t : c->deathList) {
            ASSERT_EQ(Animators(t->gameObject()).size(), 1u);
            EXPECT_EQ(Animators(t->gameObject())[0]->RotateState(), 3);
        }
        for (auto& t : c->gold1List) EXPECT_EQ(Animators(t->gameObject()).size(), 1u);
    }
    CombinationFixture f(0);
    ToolCombineItem* c = f.Place(nullptr, 1);
    EXPECT_EQ(c->transform()->GetChild(0)->childCount(), 0);
    f.e.Step(1);
    EXPECT_EQ(Swinging(c->deathList[0]->gameObject()), 0);  // type 1 never swings
}

TEST(ToolCombineItem, SwingsStartOnlyTheFirstHazardOrAStaggeredWave) {
    {
        CombinationFixture f(0, 0);  // type 2 with no hazards: only the coins spin
        ToolCombineItem* c = f.Place(nullptr, 2);
        for (int i = 0; i < 3; ++i) f.e.Step(0.1f);
        for (auto& t : c->gold1List) EXPECT_EQ(Animators(t->gameObject()).size(), 1u);
    }
    {
        CombinationFixture f(0, 3);
        f.e.Step(0.1f);
        ToolCombineItem* c = f.Place(nullptr, 2);
        f.e.Step(0.1f);
        f.e.Step(0.1f);
        EXPECT_EQ(Swinging(c->deathList[0]->gameObject()), 1);
        EXPECT_EQ(Swinging(c->deathList[1]->gameObject()), 0);
        EXPECT_EQ(Swinging(c->deathList[2]->gameObject()), 0);
    }
    CombinationFixture f(0, 3);
    f.e.Step(0.1f);
    ToolCombineItem* c = f.Place(nullptr, 3);
    double placed = f.e.time().time();
    std::vector<double> started(3, -1);
    for (int frame = 0; frame < 20; ++frame) {
        f.e.Step(0.1f);
        for (int i = 0; i < 3; ++i)
            if (started[i] < 0 && Swinging(c->deathList[i]->gameObject()) == 1) started[i] = f.e.time().time();
    }
    // Each wait ends within a frame of its time, and the wave keeps its 0.5 s spacing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(started[i] - placed, 0.5 * i - 1e-6) << i;
        EXPECT_LE(started[i] - placed, 0.5 * i + 0.2 + 1e-6) << i;
        EXPECT_EQ(Animators(c->deathList[i]->gameObject()).size(), 2u);  // spin and swing
    }
    EXPECT_NEAR(started[2] - started[1], 0.5, 1e-6);
}

TEST(ToolCombineItem, ColumnTemplateRepeatsChildOneFourTimesDownward) {
    CombinationFixture f(7);
    ToolCombineItem* c = f.Place(nullptr, 1);
    f.e.Step(0.1f);
    Transform* t = c->transform();
    ASSERT_EQ(t->childCount(), 6);  // slot, the piece and four copies
    for (int i = 0; i < 5; ++i) {
        Transform* piece = t->GetChild(1 + i);
        EXPECT_EQ(piece->gameObject()->name, "piece");
        EXPECT_FLOAT_EQ(piece->localPosition().y, 2.0f - 3.0f * float(i));
        EXPECT_EQ(piece->childCount(), 2);
    }
}

TEST(ToolCombineItem, MagnetPullsTheRightCoinsAndSkipsGoneOrArrivedOnes) {
    {
        CombinationFixture f(0);
        ToolCombineItem* c = f.Place(nullptr, 0);
        GameObject* target = f.e.CreateObject("magnet");
        target->transform()->SetPosition(Vector3(0, 5, -10));
        GameObject* thorn = c->deathList[0]->gameObject();
        GameObject* gone = c->gold1List[1]->gameObject();
        GameObject* arrived = c->gold1List[0]->gameObject();  // at (0, 5, 0)
        target->transform()->SetPosition(arrived->transform()->position());
        c->RealizeMagnetTool(target->transform());
        f.e.Destroy(gone);
        f.e.Step(0.1f);
        EXPECT_EQ(arrived->transform()->position(), Vector3(0, 5, 0));  // no direction, no step
        EXPECT_EQ(thorn->transform()->position(), Vector3(0, 0, 0));
        target->transform()->SetPosition(Vector3(0, 5, -10));
        f.e.Step(0.1f);
        // 15 units/s for 0.1 s, in the spinning coin's own axes: the length holds, the path turns.
        EXPECT_NEAR(Vector3::Distance(arrived->transform()->position(), Vector3(0, 5, 0)), 1.5f, 1e-4);
        EXPECT_FALSE(std::isnan(arrived->transform()->position().x));
    }
    // The column template pulls its grandchildren, copies included.
    CombinationFixture f(7);
    ToolCombineItem* c = f.Place(nullptr, 0);
    f.e.Step(0.1f);
    GameObject* target = f.e.CreateObject("magnet");
    target->transform()->SetPosition(Vector3(1, 100, 0));
    c->RealizeMagnetTool(target->transform());
    std::vector<float> before;
    for (GameObject* coin : f.Tagged(c, "Gold1")) before.push_back(coin->transform()->position().y);
    ASSERT_EQ(before.size(), 5u);
    f.e.Step(0.1f);
    std::size_t i = 0;
    for (GameObject* coin : f.Tagged(c, "Gold1")) EXPECT_GT(coin->transform()->position().y, before[i++]);
}

TEST(ToolCombineItem, BombBurstsEveryThornAndAgainWhenHidden) {
    CombinationFixture f(0);
    ToolCombineItem* c = f.Place(nullptr, 0);
    c->transform()->SetPosition(Vector3(0, -20, 3));
    c->RealizeBombTool(f.burst);
    auto bursts = [&] {
        std::vector<Transform*> out;
        for (Transform* ch : c->transform()->children())
            if (ch->gameObject()->name == "crash") out.push_back(ch);
        return out;
    };
    ASSERT_EQ(bursts().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(c->deathList[i]->gameObject()->activeSelf());
        EXPECT_EQ(bursts()[i]->position(), c->deathList[i]->position());
    }
    c->RealizeBombTool(f.burst);
    EXPECT_EQ(bursts().size(), 4u);

    CombinationFixture none(0, 0);
    ToolCombineItem* bare = none.Place(nullptr, 0);
    int before = bare->transform()->childCount();
    bare->RealizeBombTool(none.burst);
    EXPECT_EQ(bare->transform()->childCount(), before);

    CombinationFixture column(7);
    ToolCombineItem* col = column.Place(nullptr, 0);
    column.e.Step(0.1f);
    col->RealizeBombTool(column.burst);
    for (GameObject* thorn : column.Tagged(col, "Thorn")) EXPECT_FALSE(thorn->activeSelf());
    EXPECT_EQ(column.Tagged(col, "Thorn").size(), 5u);
}

TEST(ToolCombineItem, HideHeartHidesOnlyAHeartInTheSlot) {
    struct Case {
        bool heart;
        bool expectHidden;
    };
    for (Case k : {Case{true, true}, Case{false, false}}) {
        CombinationFixture f(0);
        ToolCombineItem* c = f.Place(k.heart ? f.heart : f.tool, 1);
        c->HideHeartTool();
        EXPECT_EQ(c->transform()->GetChild(0)->GetChild(0)->gameObject()->activeSelf(), !k.expectHidden);
    }
    CombinationFixture f(0);
    ToolCombineItem* c = f.Place(nullptr, 1);
    c->HideHeartTool();  // an empty slot: nothing to hide, no fault
    EXPECT_EQ(c->transform()->GetChild(0)->childCount(), 0);
}

TEST(ToolCombineItem, StepsItsAnimatorsOnceAFrameFromTheFrameEachStarts) {
    // 20 degrees a frame at 0.1 s. The angle about up of a spinning object's local turn.
    auto turned = [](GameObject* o) {
        Vector3 f = o->transform()->localRotation() * Vector3::Forward();
        return std::atan2(f.x, f.z) * 180.0f / kPi;
    };
    CombinationFixture f(0);
    ToolCombineItem* c = f.Place(nullptr, 1);
    GameObject* thorn = c->deathList[0]->gameObject();
    GameObject* coin = c->gold1List[0]->gameObject();
    f.e.Step(0.1f);
    f.e.Step(0.1f);
    EXPECT_NEAR(turned(coin), 40, 1e-3);
    // A hidden hazard stands still and turns on when shown again; a destroyed coin leaves.
    thorn->SetActive(false);
    f.e.Destroy(c->gold1List[1]->gameObject());
    f.e.Step(0.1f);
    EXPECT_NEAR(turned(thorn), 40, 1e-3);
    thorn->SetActive(true);
    f.e.Step(0.1f);
    EXPECT_NEAR(turned(thorn), 60, 1e-3);
    EXPECT_NEAR(turned(coin), 80, 1e-3);

    // The column's copies are made as it starts, so their animators start, and turn, a frame later.
    CombinationFixture column(7);
    ToolCombineItem* col = column.Place(nullptr, 1);
    for (int i = 0; i < 3; ++i) column.e.Step(0.1f);
    std::vector<GameObject*> coins = column.Tagged(col, "Gold1");
    ASSERT_EQ(coins.size(), 5u);
    int first = 0, later = 0;
    for (GameObject* o : coins) {
        float a = turned(o);
        first += std::fabs(a - 60) < 1e-3;
        later += std::fabs(a - 40) < 1e-3;
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(later, 4);
}

namespace {

// Reads and changes made from inside a frame: before the combination's update when made before
// it, after it when made after.
class FrameHook : public Behaviour<FrameHook> {
public:
    std::function<void()> update, lateUpdate;
    void Update() override {
        if (update) update();
    }
    void LateUpdate() override {
        if (lateUpdate) lateUpdate();
    }
};

std::array<std::uint32_t, 4> Bits(Quaternion q) {
    return {std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z),
            std::bit_cast<std::uint32_t>(q.w)};
}
std::array<std::uint32_t, 3> Bits(Vector3 v) {
    return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y), std::bit_cast<std::uint32_t>(v.z)};
}

}  // namespace

TEST(ToolCombineItem, SpinsLeftUnreadComeOutAsFrameByFrameStepsToTheBit) {
    // Coins spinning alone are not stepped but owe their turns until read. Whatever reads them,
    // whenever (between frames, inside one before or after the combination, through a child),
    // across pauses, a change of frame time, a turn set from outside, a magnet, a swing joining,
    // a copy and destruction on either side of the combination, each must hold what stepping it
    // frame by frame would: the turns of the frames it ran in, in order. A tree standing still,
    // set to that, says what every read must give.
    constexpr int kCoins = 8;
    Engine e;
    auto* before = e.CreateObject("before")->AddComponent<FrameHook>();
    auto tree = [&](const char* name) {
        GameObject* root = e.CreateObject(name);
        root->transform()->SetLocalPosition({1, 2, 3});
        root->transform()->SetLocalRotation(Quaternion::Euler(10, 20, 30));
        return root;
    };
    GameObject* root = tree("combine");
    GameObject* still = tree("still");
    auto* combination = root->AddComponent<ToolCombineItem>();
    std::vector<GameObject*> coin, mark, stillCoin, stillMark;
    std::vector<Quaternion> want;
    std::vector<Vector3> place;
    std::vector<bool> runs(kCoins, true);
    for (int i = 0; i < kCoins; ++i) {
        place.push_back({float(i), 0, 0});
        // Half of them start alike and follow the spin their combination keeps; the rest turn
        // on their own.
        want.push_back(Quaternion::Euler(0, i < kCoins / 2 ? 7.0f : 7.0f * float(i), 3));
        for (auto [parent, c, m] : {std::tuple{root, &coin, &mark}, std::tuple{still, &stillCoin, &stillMark}}) {
            c->push_back(Child(e, parent, "coin", i == 6 ? "Gold1" : "Untagged", place[i]));
            c->back()->transform()->SetLocalRotation(want[i]);
            m->push_back(Child(e, c->back(), "mark", "Untagged", {0.5f, 0, 1}));
        }
        coin[i]->AddComponent<ObstacleAni>()->SetRotateState(3);
    }
    auto* after = e.CreateObject("after")->AddComponent<FrameHook>();
    GameObject* magnet = e.CreateObject("magnet");
    magnet->transform()->SetPosition({-4, 9, 2});

    int frame = -1;
    float dt = 1.0f / 60;
    bool pulling = false;
    // Coin i read first through its child, its world turn or its local turn, by turns.
    auto check = [&](int i, const char* when) {
        stillCoin[i]->transform()->SetLocalPosition(i == 6 ? place[i] : coin[i]->transform()->localPosition());
        stillCoin[i]->transform()->SetLocalRotation(want[i]);
        Transform* t = coin[i]->transform();
        const Vector3 markAt = i % 3 == 0 ? mark[i]->transform()->position() : Vector3{};
        const Quaternion world = i % 3 == 1 ? t->rotation() : Quaternion{};
        SCOPED_TRACE(::testing::Message() << "coin " << i << " frame " << frame << " " << when);
        ASSERT_EQ(Bits(t->localRotation()), Bits(want[i]));
        if (i % 3 == 0) {
            ASSERT_EQ(Bits(markAt), Bits(stillMark[i]->transform()->position()));
        }
        if (i % 3 == 1) {
            ASSERT_EQ(Bits(world), Bits(stillCoin[i]->transform()->rotation()));
        }
        ASSERT_EQ(Bits(t->rotation()), Bits(stillCoin[i]->transform()->rotation()));
        ASSERT_EQ(Bits(mark[i]->transform()->position()), Bits(stillMark[i]->transform()->position()));
        if (i == 6) {
            ASSERT_EQ(Bits(t->position()), Bits(stillCoin[i]->transform()->position()));
        }
    };
    before->update = [&] {
        if (frame == 40) {
            e.Destroy(coin[4]);  // before the combination: no turn this frame
            runs[4] = false;
        }
        check(7, "before");
    };
    after->update = [&] {
        // The combination's update, as it would step them: the magnet first, then the turns.
        if (pulling) {
            stillCoin[6]->transform()->SetLocalPosition(place[6]);
            const Vector3 towards = magnet->transform()->position() - stillCoin[6]->transform()->position();
            if (towards.SqrMagnitude() >= 1e-12f) place[6] = place[6] + want[6] * (towards.Normalized() * (15 * dt));
        }
        for (int i = 0; i < kCoins; ++i)
            if (runs[i]) want[i] = want[i] * Quaternion::Euler(0, 200 * dt, 0);
        check(7, "after");
        if (frame == 50) {
            e.Destroy(coin[5]);  // after it: turned this frame
            runs[5] = false;
        }
    };
    after->lateUpdate = [&] {
        if (frame == 40) check(4, "destroyed before");
        if (frame == 50) check(5, "destroyed after");
    };
    const int every[kCoins] = {1, 2, 3, 5, 7, 11, 4, 1};
    for (frame = 0; frame < 60; ++frame) {
        dt = frame >= 30 && frame < 45 ? 0.05f : 1.0f / 60;
        if (frame == 11) coin[1]->SetActive(false), runs[1] = false;
        if (frame == 17) coin[1]->SetActive(true), runs[1] = true;
        if (frame == 13) coin[2]->GetComponent<ObstacleAni>()->SetEnabled(false), runs[2] = false;
        if (frame == 20) coin[2]->GetComponent<ObstacleAni>()->SetEnabled(true), runs[2] = true;
        if (frame == 20) combination->RealizeMagnetTool(magnet->transform()), pulling = true;
        if (frame == 25) {
            want[3] = Quaternion::Euler(0, 0, 45);
            coin[3]->transform()->SetLocalRotation(want[3]);
        }
        if (frame == 28) {
            GameObject* copy = e.Instantiate(coin[3]);
            ASSERT_EQ(Bits(copy->transform()->localRotation()), Bits(want[3]));
            e.Destroy(copy);
        }
        if (frame == 35) coin[0]->AddComponent<ObstacleAni>()->SetMoveState(1);
        e.Step(dt);
        for (int i = 0; i < kCoins; ++i)
            if (runs[i] && every[i] && frame % every[i] == every[i] - 1) check(i, "between frames");
        if (HasFatalFailure()) return;
    }
    for (int i = 0; i < kCoins; ++i)
        if (runs[i]) check(i, "at the end");
}

TEST(SpinSequence, GivesTheTurnsMadeOneByOneAndRefusesAnotherSpin) {
    float columns[4][4], other[4][4];
    SpinSequence::Columns(Quaternion::Euler(0, 200.0f / 60, 0), columns);
    SpinSequence::Columns(Quaternion::Euler(0, 200.0f / 30, 0), other);
    const Quaternion start = Quaternion::Euler(0, 7, 3);
    std::vector<Quaternion> made{start};  // made[k]: start turned k times, one by one
    while (made.size() < SpinSequence::kKept + 100) made.push_back(SpinSequence::Turn(made.back(), columns));
    SpinSequence kept;
    struct Case {
        std::size_t k, n;
    };
    // From the start, on from further along, out past the turns kept and from beyond them.
    for (Case c : {Case{0, 10}, Case{10, 1}, Case{3, 0}, Case{11, SpinSequence::kKept + 20}, Case{SpinSequence::kKept - 1, 3}}) {
        Quaternion out;
        ASSERT_TRUE(kept.Follow(columns, made[c.k], c.k, c.n, out)) << c.k << "+" << c.n;
        EXPECT_EQ(Bits(out), Bits(made[c.k + c.n])) << c.k << "+" << c.n;
    }
    // Another rotation at that count, another turn, or a count past what is kept: not this spin.
    Quaternion untouched = Quaternion::Euler(1, 2, 3), out = untouched;
    EXPECT_FALSE(kept.Follow(columns, made[6], 5, 1, out));
    EXPECT_FALSE(kept.Follow(other, made[5], 5, 1, out));
    EXPECT_FALSE(kept.Follow(columns, made[SpinSequence::kKept + 1], SpinSequence::kKept + 1, 1, out));
    EXPECT_EQ(Bits(out), Bits(untouched));
}
