#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/widgets/Widget.h"

using namespace vantrell;

namespace {

// Binary fractions, so playheads land exactly on the times the checks name.
constexpr float kStep = 0.125f;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TweenFixture : ::testing::Test {
    Engine e;
    TweenManager& tw = e.tweens();
    GameObject* a = e.CreateObject("a");
    Transform* t = a->transform();
    void Run(float seconds, float dt = kStep) {
        for (float s = 0; s < seconds - 1e-6f; s += dt) e.Step(dt);
    }
};

}  // namespace

TEST(TweenEase, CurvesStartAtZeroEndAtOneAndHaveTheirMidpoints) {
    struct Row {
        Ease ease;
        float mid;
    } rows[] = {
        {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f}, {Ease::InCubic, 0.125f},    {Ease::OutCubic, 0.875f},
        {Ease::InSine, 0.29289f}, {Ease::OutBack, 1.08770f}, {Ease::InBack, -0.08770f},
        {Ease::OutBounce, 0.765625f},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(int(r.ease));
        EXPECT_FLOAT_EQ(EaseValue(r.ease, 0), 0);
        EXPECT_NEAR(EaseValue(r.ease, 1), 1, 1e-6f);
        EXPECT_NEAR(EaseValue(r.ease, 0.5f), r.mid, 1e-4f);
        EXPECT_NEAR(EaseValue(r.ease, 7), 1, 1e-6f);  // progress is clamped
    }
}

TEST_F(TweenFixture, MoveEasesOutQuadByDefaultAndCompletesOnce) {
    int done = 0;
    Tween m = tw.Move(t, {10, 0, 0}, 1).OnComplete([&] { ++done; });
    e.Step(0.5f);
    ExpectNear(t->position(), {7.5f, 0, 0});  // out-quad at the midpoint
    EXPECT_TRUE(m.IsPlaying());
    e.Step(0.75f);  // overshooting the end lands exactly on it
    EXPECT_EQ(t->position(), Vector3(10, 0, 0));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(m.IsActive());
    EXPECT_EQ(tw.ActiveCount(), 0u);
    e.Step(0.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, DelayedTweenStartsFromWhereTheTargetIsWhenTheDelayEnds) {
    tw.LocalMove(t, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    e.Step(0.25f);
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0));
    t->SetLocalPosition({2, 0, 0});  // moved by someone else while the tween waits
    e.Step(0.5f);                    // 0.25 s past the delay: the overshoot is played
    ExpectNear(t->localPosition(), {4, 0, 0});
}

TEST_F(TweenFixture, SequenceLoopsRestartFromTheStartValuesAndFireEachCallbackOncePerLoop) {
    int calls = 0, steps = 0, done = 0;
    GameObject* b = e.CreateObject("b");
    Sequence s = tw.CreateSequence()
                     .Append(tw.Scale(t, 2, 0.25f).SetEase(Ease::Linear))
                     .Join(tw.LocalMove(b->transform(), {4, 0, 0}, 0.25f).SetEase(Ease::Linear))
                     .AppendInterval(0.125f)
                     .Append(tw.Scale(t, 4, 0.5f).SetEase(Ease::Linear))
                     .AppendCallback([&] { ++calls; })
                     .SetLoops(3)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { ++done; });
    EXPECT_EQ(tw.ActiveCount(), 1u);  // the nested tweens play only through the sequence
    EXPECT_FLOAT_EQ(s.Duration(false), 0.875f);

    struct Check {
        float frame;  // seconds to play before the check
        float scale;
        float bx;
        int calls;
    } checks[] = {
        {0.125f, 1.5f, 2, 0},  // both joined tweens half way
        {0.25f, 2, 4, 0},      // through the interval
        {0.25f, 3, 4, 0},      // second scale half way, started from the first one's end
        {0.375f, 1.5f, 2, 1},  // into loop 2: back to the start values, callback once
        {1.0f, 2, 4, 2},       // a long frame across the end of loop 2 into loop 3
        {5.0f, 4, 4, 3},       // far past the end
    };
    for (auto& c : checks) {
        e.Step(c.frame);
        SCOPED_TRACE(c.frame);
        EXPECT_NEAR(t->localScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(b->transform()->localPosition().x, c.bx, 1e-4f);
        EXPECT_EQ(calls, c.calls);
    }
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

TEST_F(TweenFixture, KillStopsWhereItIsOrCompletesAndKillByTargetFindsSequences) {
    struct Row {
        bool complete;
        float x;
        int done;
    } rows[] = {{false, 5, 0}, {true, 10, 1}};
    for (auto& r : rows) {
        t->SetPosition({});
        int done = 0;
        Tween m = tw.Move(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
        e.Step(0.5f);
        m.Kill(r.complete);
        e.Step(0.5f);
        EXPECT_FLOAT_EQ(t->position().x, r.x);
        EXPECT_EQ(done, r.done);
        EXPECT_FALSE(m.IsActive());
    }

    GameObject* b = e.CreateObject("b");
    tw.Scale(t, 3, 1);
    tw.CreateSequence().AppendInterval(0.25f).Append(tw.Scale(t, 2, 1));
    Tween other = tw.Scale(b->transform(), 2, 1);
    EXPECT_TRUE(tw.IsTweening(t));
    EXPECT_EQ(tw.Kill(t), 2);
    EXPECT_FALSE(tw.IsTweening(t));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(tw.Kill(t), 0);
}

TEST_F(TweenFixture, TweensEndSilentlyWhenTheirTargetIsDestroyed) {
    GameObject* w = e.CreateObject("w");
    auto* widget = w->AddComponent<Widget>();
    GameObject* keep = e.CreateObject("keep");
    int done = 0;
    tw.Move(t, {10, 0, 0}, 1).OnComplete([&] { ++done; });
    tw.Fade(widget, 0, 1).OnComplete([&] { ++done; });
    // A getter and setter holding a raw pointer: safe only because they never run after the target goes.
    tw.To(widget, [widget] { return widget->width; }, [widget](float v) { widget->width = v; }, 0.0f, 1)
        .OnComplete([&] { ++done; });
    Tween both = tw.CreateSequence()
                     .Append(tw.Scale(t, 2, 0.5f))
                     .Join(tw.Scale(keep->transform(), 2, 1).SetEase(Ease::Linear));
    Tween only = tw.CreateSequence().Append(tw.Scale(w->transform(), 2, 1)).OnComplete([&] { ++done; });

    e.Step(0.25f);
    e.Destroy(a);
    e.Destroy(w);
    e.Step(0.25f);
    EXPECT_FALSE(only.IsActive());
    EXPECT_TRUE(both.IsActive());  // still has a live target
    e.Step(0.5f);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(keep->transform()->localScale().x, 2);
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

TEST_F(TweenFixture, RelativeMovesBlendWithEachOtherAndWithOtherMovement) {
    tw.MoveBy(t, {0, 1, 0}, 0.5f);
    tw.MoveBy(t, {2, 0, 0}, 1).SetEase(Ease::InQuad);
    e.Step(0.25f);
    t->TranslateWorld({0, 0, 5});
    Run(1);
    ExpectNear(t->position(), {2, 1, 5});
    // Relative end values for the absolute tweens.
    tw.Scale(t, Vector3{1, 1, 1}, 0.5f).SetRelative();
    Run(0.5f);
    ExpectNear(t->localScale(), {2, 2, 2});
}

TEST_F(TweenFixture, ShakeSwingsAndReturnsToItsStartTheSameWayEveryRun) {
    auto shakeAt = [](float seconds) {
        Engine e2;
        Transform* s = e2.CreateObject("s")->transform();
        s->SetLocalEulerAngles({0, -90, 0});
        e2.tweens().ShakeRotation(s, 2, {20, 20, 20}, 10, 90, true).SetLoops(2);
        for (float p = 0; p < seconds - 1e-6f; p += kStep) e2.Step(kStep);
        return s->localRotation();
    };
    Quaternion start = Quaternion::Euler(0, -90, 0);
    Quaternion mid = shakeAt(0.5f);
    EXPECT_FALSE(mid == start);
    EXPECT_EQ(mid, shakeAt(0.5f));  // deterministic
    Quaternion end = shakeAt(4);
    EXPECT_NEAR(end.x, start.x, 1e-5f);
    EXPECT_NEAR(end.y, start.y, 1e-5f);
    EXPECT_NEAR(end.z, start.z, 1e-5f);
    EXPECT_NEAR(end.w, start.w, 1e-5f);
}

// A looks-only tween on a host that never draws keeps its time, loops and callbacks and shows
// nothing; drawn, or not looks-only, it shows as ever.
TEST_F(TweenFixture, LooksOnlyTweensShowNothingWhereNothingIsDrawnYetKeepTheirTime) {
    struct Row {
        bool unseen, looksOnly, shows;
    } rows[] = {{true, true, false}, {true, false, true}, {false, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "unseen " << row.unseen << " looks only " << row.looksOnly);
        Engine e2;
        e2.SetUnseen(row.unseen);
        Transform* s = e2.CreateObject("s")->transform();
        int loops = 0;
        Tween shake = e2.tweens().ShakeRotation(s, 0.5f, {20, 20, 20}, 10, 90, true).SetLoops(3).OnStepComplete([&] {
            ++loops;
        });
        if (row.looksOnly) shake.SetLooksOnly();
        e2.Step(kStep);
        e2.Step(kStep);
        EXPECT_EQ(!(s->localRotation() == Quaternion::Identity()), row.shows);
        for (int i = 0; i < 10; ++i) e2.Step(kStep);
        EXPECT_EQ(loops, 3);
        EXPECT_FALSE(shake.IsActive());
    }
}

TEST_F(TweenFixture, EndlessLoopsPlayUntilKilledAndCompletingFinishesTheLoopInPlay) {
    int steps = 0, done = 0;
    Tween s = tw.Scale(t, 2, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] {
        ++steps;
    }).OnComplete([&] { ++done; });
    e.Step(0.75f);  // forward leg done, a quarter of the way back
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-4f);
    Run(10);
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(steps, 21);
    e.Step(0.5f);  // half way into a forward leg
    s.Kill(true);
    EXPECT_FLOAT_EQ(t->localScale().x, 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tw.ActiveCount(), 0u);
}

TEST_F(TweenFixture, TweensMadeInACompletionCallbackStartNextFrame) {
    tw.LocalMove(t, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        tw.LocalMove(t, {2, 0, 0}, 0.25f).SetEase(Ease::Linear);
    });
    e.Step(0.25f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1);
    e.Step(0.125f);
    EXPECT_FLOAT_EQ(t->localPosition().x, 1.5f);
}

TEST_F(TweenFixture, ColourOfARendererFadesThroughItsGetterAndSetter) {
    auto* mask = a->AddComponent<SpriteRenderer>();
    mask->color = {0, 0, 0, 0};
    // The intro's mask: in to full over 0.5 s, then out again, each with the default easing.
    tw.To(mask, [mask] { return mask->color.a; }, [mask](float v) { mask->color.a = v; }, 1.0f, 0.5f);
    e.Step(0.25f);
    EXPECT_FLOAT_EQ(mask->color.a, 0.75f);
    e.Step(0.25f);
    tw.To(mask, [mask] { return mask->color; }, [mask](Color c) { mask->color = c; }, Color{1, 0, 0, 0}, 1)
        .SetEase(Ease::Linear);
    e.Step(0.5f);
    EXPECT_EQ(mask->color, Color(0.5f, 0, 0, 0.5f));
}
