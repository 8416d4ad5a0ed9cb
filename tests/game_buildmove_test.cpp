#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"

using namespace vantrell;

namespace {

constexpr float kDt = 1.0f / 60;

// A building root with the mover and the magma as its child, as the main scene has them.
struct MoverRig {
    Engine e;
    GameObject* root;
    BuildMove* mover;
    Transform* magma;
    MaterialPtr rope = Material::Create("rope");
    std::vector<int> traced;    // "score" trace values
    std::vector<int> reported;  // ScoreChangeEvent values

    explicit MoverRig(const std::function<void(BuildMove&)>& configure = {}) {
        root = e.CreateObject("Building");
        mover = root->AddComponent<BuildMove>();
        magma = e.CreateObject("Magma", root->transform())->transform();
        mover->magmatTrans = magma;
        mover->ropeMaterial = rope;
        if (configure) configure(*mover);
        e.trace.Add(this, [this](const TraceEvent& ev) {
            if (ev.kind == "score") traced.push_back(int(std::get<long long>(*ev.Find("value"))));
        });
        e.Step(kDt);  // Start
    }
    ~MoverRig() { e.trace.Remove(this); }

    void Subscribe() { mover->ScoreChangeEvent.Add(this, [this](UpdateScoreType, int s) { reported.push_back(s); }); }
    // Runs n frames, calling `before` ahead of each one (as the input does while a finger is held).
    void Frames(int n, const std::function<void()>& before = {}) {
        for (int i = 0; i < n; ++i) {
            if (before) before();
            e.Step(kDt);
        }
    }
    void Hold(int n) { Frames(n, [this] { mover->StartAndStopMove(1); }); }
    float height() const { return root->transform()->position().y; }
};

}  // namespace

TEST(BuildMoveSpeed, HeldFingerRampsToCruiseAndTheScoreFollowsTheHeight) {
    MoverRig r;
    r.Subscribe();
    double expectedHeight = 0;
    for (int k = 1; k <= 60; ++k) {
        r.Hold(1);
        float expected = std::min(10.0f * k * kDt, 5.0f);
        ASSERT_NEAR(r.mover->CurrentSpeed(), expected, 1e-3) << "frame " << k;
        expectedHeight += expected * kDt;
        ASSERT_NEAR(r.height(), expectedHeight, 1e-3);
        ASSERT_EQ(r.reported.back(), int(r.height()));
    }
    EXPECT_TRUE(r.mover->IsNeedMove());
    EXPECT_FALSE(r.mover->isNeedAddSpeed);
    // From 0.5 s on the world runs at 5 metres a second.
    float before = r.height();
    r.Hold(60);
    EXPECT_NEAR(r.height() - before, 5.0f, 1e-3);
    EXPECT_EQ(r.reported.size(), 120u);  // raised every frame, also when the metre did not change
}

TEST(BuildMoveSpeed, LiftAtFullSpeedStopsInAQuarterSecond) {
    MoverRig r;
    r.Hold(60);
    r.mover->StartAndStopMove(2);
    int frames = 0;
    while (r.mover->IsNeedMove() && frames < 60) {
        r.Frames(1);
        ++frames;
        // The flag drops in the very frame the speed reaches 0.
        EXPECT_EQ(r.mover->IsNeedMove(), r.mover->CurrentSpeed() > 0);
    }
    EXPECT_NEAR(frames * kDt, 0.25f, kDt + 1e-4);
    EXPECT_EQ(r.mover->CurrentSpeed(), 0);
    EXPECT_FALSE(r.mover->isNeedMinusSpeed);
    float still = r.height();
    r.Frames(30);
    EXPECT_EQ(r.height(), still);
}

TEST(BuildMoveSpeed, StopIsImmediateAndKeepsTheRampFlags) {
    MoverRig r;
    r.Hold(10);
    r.mover->StartAndStopMove(3);
    EXPECT_EQ(r.mover->CurrentSpeed(), 0);
    EXPECT_FALSE(r.mover->IsNeedMove());
    EXPECT_TRUE(r.mover->isNeedAddSpeed);
    // A brake while still does nothing visible.
    float still = r.height();
    r.mover->StartAndStopMove(2);
    r.Frames(5);
    EXPECT_EQ(r.mover->CurrentSpeed(), 0);
    EXPECT_EQ(r.height(), still);
    r.mover->StartAndStopMove(99);  // unknown states are ignored
    EXPECT_FALSE(r.mover->IsNeedMove());
}

TEST(BuildMoveSpeed, BoostClimbsHoldsThenBrakesAndOnlyThenEnds) {
    MoverRig r;
    r.mover->StartAndStopMove(4);
    r.Frames(30);
    EXPECT_NEAR(r.mover->CurrentSpeed(), 20, 1e-3);
    r.Frames(150);  // 3 s after the pickup
    EXPECT_NEAR(r.mover->CurrentSpeed(), 20, 1e-3);
    EXPECT_TRUE(r.mover->isAccelerating);
    int frames = 0;
    while (r.mover->IsNeedMove() && frames < 120) {
        r.Frames(1);
        ++frames;
        if (r.mover->CurrentSpeed() > 0) {
            EXPECT_TRUE(r.mover->isAccelerating);
        }
    }
    EXPECT_NEAR(frames * kDt, 0.5f, kDt + 1e-4);
    EXPECT_FALSE(r.mover->isAccelerating);
    EXPECT_FALSE(r.mover->isNeedMinusSpeed);
}

TEST(BuildMoveSpeed, PortalJumpsToFiftyAndEndsAtOnce) {
    MoverRig r;
    r.Hold(10);
    r.mover->StartAndStopMove(5);
    EXPECT_EQ(r.mover->CurrentSpeed(), 50);
    EXPECT_FALSE(r.mover->isNeedAddSpeed);
    float h0 = r.height();
    r.Frames(60);
    EXPECT_NEAR(r.height() - h0, 50, 1e-2);
    EXPECT_EQ(r.mover->CurrentSpeed(), 50);
    r.mover->StartAndStopMove(6);
    EXPECT_EQ(r.mover->CurrentSpeed(), 0);
    EXPECT_FALSE(r.mover->IsNeedMove());
    EXPECT_FALSE(r.mover->isPortalDoos);
    r.Hold(3);  // a held finger runs again afterwards
    EXPECT_GT(r.mover->CurrentSpeed(), 0);
}

TEST(BuildMoveSpeed, MagmaEscapeReleasesTheMagmaBoostsHalfASecondAndBrakes) {
    MoverRig r;
    r.mover->StartAndStopMove(7);
    EXPECT_TRUE(r.mover->IsCanManmaMove());
    r.Frames(30);
    EXPECT_NEAR(r.mover->CurrentSpeed(), 20, 1e-3);
    EXPECT_TRUE(r.mover->isNeedMinusSpeed);  // the 0.5 s wait has ended
    r.mover->MagmaCommonDeath(false);
    int frames = 0;
    while (r.mover->IsNeedMove() && frames < 120) {
        r.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, 0.5f, kDt + 1e-4);
    EXPECT_FALSE(r.mover->isAccelerating);
    EXPECT_FALSE(r.mover->IsCanManmaMove());  // frozen by the death, not released again
}

// While a boost or a portal ride runs, the player's run, brake and stop change nothing.
TEST(BuildMoveSpeed, RunBrakeAndStopAreIgnoredDuringBoostAndPortal) {
    struct Snapshot {
        float speed;
        bool move, add, minus, acc, portal;
        bool operator==(const Snapshot&) const = default;
    };
    for (int mode : {4, 5, 7}) {
        for (int request : {1, 2, 3}) {
            MoverRig r;
            r.mover->StartAndStopMove(mode);
            r.Frames(10);
            auto take = [&] {
                BuildMove& m = *r.mover;
                return Snapshot{m.CurrentSpeed(), m.IsNeedMove(), m.isNeedAddSpeed, m.isNeedMinusSpeed,
                                m.isAccelerating, m.isPortalDoos};
            };
            Snapshot before = take();
            r.mover->StartAndStopMove(request);
            EXPECT_TRUE(take() == before) << "mode " << mode << " request " << request;
        }
    }
}

TEST(BuildMoveScore, ReportsTheTruncatedHeightAndTracesEachWholeMetreChange) {
    struct Case {
        float height;
        int score;
    };
    for (Case c : {Case{0.99f, 0}, Case{12.7f, 12}, Case{-0.5f, 0}, Case{-3.7f, -3}, Case{1.0f, 1}}) {
        MoverRig r;
        r.Subscribe();
        r.root->transform()->SetPosition({0, c.height, 0});
        r.Frames(2);
        EXPECT_EQ(r.reported.back(), c.score) << c.height;
        std::vector<int> expectTrace;
        if (c.score != 0) expectTrace.push_back(c.score);
        EXPECT_EQ(r.traced, expectTrace) << c.height;
    }
    // With no subscriber the trace still follows the distance.
    MoverRig r;
    r.Hold(120);
    ASSERT_FALSE(r.traced.empty());
    for (std::size_t i = 0; i < r.traced.size(); ++i) EXPECT_EQ(r.traced[i], int(i) + 1);
    EXPECT_EQ(r.traced.back(), int(r.height()));
}

TEST(BuildMoveRope, TextureRunsWithTheWorldAndStandsWithIt) {
    MoverRig r([](BuildMove& m) { m.ropeOffset = {0.25f, 0.5f}; });
    EXPECT_EQ(r.rope->mainTextureOffset, Vector2(0.25f, 0.5f));  // put on the material before the first frame
    r.Hold(90);
    EXPECT_NEAR(r.rope->mainTextureOffset.y, 0.5f - 0.4f * r.height(), 1e-3);
    EXPECT_EQ(r.rope->mainTextureOffset.x, 0.25f);
    r.mover->StartAndStopMove(3);
    Vector2 still = r.rope->mainTextureOffset;
    r.Frames(10);
    EXPECT_EQ(r.rope->mainTextureOffset, still);
}

TEST(BuildMoveMagma, PulledDownAboveTheLimitThenSinks) {
    MoverRig r;
    r.magma->SetLocalPosition({0, 30, 0});
    r.mover->SetIsCanManmaMove(true);
    r.Frames(1);
    EXPECT_NEAR(r.magma->position().y, 24 - 0.7f * kDt, 1e-4);
    r.Frames(60);
    EXPECT_NEAR(r.magma->position().y, 24 - 0.7f * 61 * kDt, 1e-3);
    // Riding up with the world, it is pulled back in steps of 6 and never runs away above the limit.
    r.Hold(600);
    EXPECT_LE(r.magma->position().y, 26.0f + 5 * kDt);
    EXPECT_GT(r.magma->position().y, 19.0f);
}

TEST(BuildMoveMagma, SoundLoopStartsBelowElevenAndStopsOnlyAtTwelve) {
    struct Step {
        float height;  // put there before the frame (the magma sinks 0.7 × dt during it)
        bool sound;
    };
    const std::vector<Step> steps = {
        {11.2f, false}, {11.005f, true}, {11.5f, true}, {11.99f, true}, {12.05f, false}, {11.5f, false}, {10.9f, true},
    };
    MoverRig r;
    r.mover->SetIsCanManmaMove(true);
    for (Step s : steps) {
        r.magma->SetLocalPosition({0, s.height, 0});
        r.Frames(1);
        EXPECT_EQ(r.mover->isPlayMagmaSound, s.sound) << "at " << s.height;
    }
    // Far below the character with its sound on, it stops for good.
    r.magma->SetLocalPosition({0, -9.99f, 0});
    r.Frames(1);
    EXPECT_FALSE(r.mover->IsCanManmaMove());
    float y = r.magma->position().y;
    r.Frames(10);
    EXPECT_EQ(r.magma->position().y, y);
}

TEST(BuildMoveMagma, DeathFreezesReviveResumesAndHeartReviveRisesForThreeSeconds) {
    MoverRig r;
    r.magma->SetLocalPosition({0, 20, 0});
    r.mover->SetIsCanManmaMove(true);
    r.mover->MagmaCommonDeath(false);
    r.Frames(30);
    EXPECT_EQ(r.magma->position().y, 20);
    r.mover->MagmaCommonDeath(true);
    r.Frames(60);
    EXPECT_NEAR(r.magma->position().y, 20 - 0.7f, 1e-3);

    r.mover->HeartReviveMagmaMove();
    r.Frames(180);
    EXPECT_NEAR(r.magma->position().y, 20 - 0.7f + 3 * 0.7f, 1e-3);  // rose for 3 s
    EXPECT_NEAR(r.mover->magmaMoveSpeed, 0.7f, 1e-6);
    r.Frames(60);
    EXPECT_NEAR(r.magma->position().y, 20 + 0.7f, 1e-3);
}

// A portal end that arrives outside a ride (a late exit, during a boost or a magma escape) must
// not stop the world: the boost would never brake and run and brake would stay ignored.
TEST(BuildMoveSpeed, PortalEndOutsideARideChangesNothing) {
    for (int running : {0, 4, 7}) {
        SCOPED_TRACE(running);
        MoverRig r;
        if (running) r.mover->StartAndStopMove(running);
        r.Frames(10);
        float speed = r.mover->CurrentSpeed();
        bool moving = r.mover->IsNeedMove();
        r.mover->StartAndStopMove(6);
        EXPECT_EQ(r.mover->CurrentSpeed(), speed);
        EXPECT_EQ(r.mover->IsNeedMove(), moving);
        EXPECT_EQ(r.mover->isAccelerating, running != 0);
        r.Frames(240);  // a boost and an escape still brake and end
        EXPECT_FALSE(r.mover->isAccelerating);
        EXPECT_FALSE(r.mover->IsNeedMove());
    }
}
