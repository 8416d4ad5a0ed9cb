/*
 * Steps the real engine in frames of 0.02 s to check the small animations around the player:
 * rising coins, shaking decorations, beating hearts, flying pickups, spinning pieces and the rope
 * shown at death. A test builds one or two objects, takes a first step so their components start,
 * and reads transforms, tweens and velocities at chosen moments. Durations are bracketed, with one
 * check just before the expected end and one just after. A Ref taken beforehand turns false when
 * its object is destroyed, which is how a disappearance is seen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RopeRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"
#include "platform/AudioManager.h"
#include "player/CoinAni.h"
#include "player/ExploreAni.h"
#include "player/RopeClone_Control.h"
#include "player/ShakeAni.h"
#include "player/ToolAni.h"

using namespace vantrell;

namespace {

constexpr float kDt = 0.02f;

// Rounds to the nearest frame, since a float division such as 0.24 / 0.02 may land just under 12
// and cutting it off would lose a frame.
void Advance(Engine& e, float seconds) {
    for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) e.Step(kDt);
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// For a unit quaternion w is the cosine of half the angle, so w = 0.985 gives about 20 degrees.
// The absolute value treats q and -q as the same rotation, and the cap at 1 keeps a rounding error
// from turning acos into NaN.
float AngleFromRest(const Transform* t) {
    Quaternion q = t->localRotation();
    return 2 * std::acos(std::min(1.0f, std::abs(q.w))) * 180 / 3.14159265f;
}

// Notes where its object was when it went.
struct EndProbe : Behaviour<EndProbe> {
    // Has to be set before the object is destroyed, and must point to something that outlives it.
    Vector3* out = nullptr;
    void OnDestroy() override { *out = transform()->position(); }
};

}  // namespace

TEST(CoinAni, RisesOneUnitShrinksAndIsGoneAfterHalfASecond) {
    Engine e;
    GameObject* holder = e.CreateObject("coinManager");
    GameObject* coin = e.CreateObject("CoinAni", holder->transform());
    coin->transform()->SetPosition({0, 1, 0});
    coin->AddComponent<CoinAni>();
    Ref<GameObject> alive(coin);
    e.Step(kDt);  // starts
    Advance(e, 0.24f);
    // Moved by something else meanwhile: the rise adds to it rather than overriding it.
    coin->transform()->TranslateWorld({1, 0, 0});
    // Now 0.46 s after the start frame, close enough to the end for the rise and the shrinking to
    // be almost complete while the coin still exists.
    Advance(e, 0.22f);
    ASSERT_TRUE(alive);
    // One unit above the starting height of 1. The sideways shift made halfway survives as x = 1.
    EXPECT_NEAR(coin->transform()->position().y, 2, 0.01f);
    EXPECT_NEAR(coin->transform()->position().x, 1, 1e-4f);
    EXPECT_NEAR(coin->transform()->localScale().x, 0.05f, 0.02f);
    Advance(e, 0.04f);
    EXPECT_FALSE(alive);
}

// The shake is still waiting at 0.44 s and running at 0.54 s, which puts the delay near half a
// second. The same bracket is used after the object is shown again.
TEST(ShakeAni, ShakesAfterItsDelayAgainEachTimeItIsShown) {
    Engine e;
    GameObject* deco = e.CreateObject("deco");
    auto* shake = deco->AddComponent<ShakeAni>();
    shake->shakeTime = 1;
    e.Step(kDt);
    Advance(e, 0.44f);
    EXPECT_FALSE(e.tweens().IsTweening(deco->transform()));
    Advance(e, 0.1f);
    EXPECT_TRUE(e.tweens().IsTweening(deco->transform()));
    // The swings fade from the full strength: the widest comes first, near 20 degrees.
    float widest = 0;
    // Samples 0.3 s of the shake, because the peak may fall on any frame.
    for (int i = 0; i < 15; ++i) {
        e.Step(kDt);
        widest = std::max(widest, AngleFromRest(deco->transform()));
    }
    // With these factors the widest swing must lie between 13.5 and 21 degrees.
    EXPECT_GT(widest, 0.75f * 20 * 0.9f);
    EXPECT_LT(widest, 1.05f * 20);

    // Hidden mid-shake: back at rest; shown again: a fresh shake after the delay.
    deco->SetActive(false);
    // Checked without a step: hiding must itself end the tween and restore the rotation.
    EXPECT_FALSE(e.tweens().IsTweening(deco->transform()));
    EXPECT_NEAR(AngleFromRest(deco->transform()), 0, 1e-3f);
    // Time spent hidden must not count towards the delay, which begins when the object is shown.
    Advance(e, 1);
    deco->SetActive(true);
    Advance(e, 0.44f);
    EXPECT_FALSE(e.tweens().IsTweening(deco->transform()));
    Advance(e, 0.1f);
    EXPECT_TRUE(e.tweens().IsTweening(deco->transform()));
    // Now 1.54 s after being shown, just past the delay of 0.5 s and the shake of 1 s.
    Advance(e, 1);
    EXPECT_FALSE(e.tweens().IsTweening(deco->transform()));  // once only
}

TEST(ShakeAni, AlwaysRotatingRepeatsAHundredTimes) {
    Engine e;
    GameObject* deco = e.CreateObject("deco");
    deco->SetActive(false);  // scene values are set before it goes live
    auto* shake = deco->AddComponent<ShakeAni>();
    shake->isAllwaysRotate = true;
    shake->shakeTime = 0.1f;
    // A hundred repeats of 0.1 s last 10 s: running at 9.8 s, over at 10.1 s. A delay of half a
    // second in front would still have it running at the second check.
    shake->ranTime = 0;
    deco->SetActive(true);
    Advance(e, 9.8f);
    EXPECT_TRUE(e.tweens().IsTweening(deco->transform()));
    Advance(e, 0.3f);
    EXPECT_FALSE(e.tweens().IsTweening(deco->transform()));
}

TEST(ToolAni, HeartBeatsAndToolsWobble) {
    Engine e;
    GameObject* heart = e.CreateObject("heart");
    // Uneven on purpose: the beat multiplies each axis by 1.75, so 3 becomes 5.25 and 2 becomes
    // 3.5. Full size is seen at 0.2 s and 0.8 s, rest at 0.6 s.
    heart->transform()->SetLocalScale({3, 2, 2});
    heart->AddComponent<ToolAni>()->anitype = ToolAniType::HeartAni;
    GameObject* tool = e.CreateObject("tool");
    tool->AddComponent<ToolAni>()->anitype = ToolAniType::ShakeAni;
    e.Step(kDt);  // starts, and the idle animations play their first frame
    Advance(e, 0.18f);
    ExpectNear(heart->transform()->localScale(), {5.25f, 3.5f, 3.5f}, 1e-3f);
    Advance(e, 0.4f);
    ExpectNear(heart->transform()->localScale(), {3, 2, 2}, 1e-3f);
    Advance(e, 0.2f);  // and again
    ExpectNear(heart->transform()->localScale(), {5.25f, 3.5f, 3.5f}, 1e-3f);
    EXPECT_NEAR(AngleFromRest(heart->transform()), 0, 1e-3f);
    EXPECT_GT(AngleFromRest(tool->transform()), 0.5f);
    // The tools' wobble is a shake of 40 degrees: one fresh from its start swings near that.
    GameObject* fresh = e.CreateObject("fresh");
    fresh->AddComponent<ToolAni>()->anitype = ToolAniType::ShakeAni;
    float widest = 0;
    for (int i = 0; i < 20; ++i) {
        e.Step(kDt);
        widest = std::max(widest, AngleFromRest(fresh->transform()));
    }
    // Bounds of 28.5 and 42 degrees, wide enough for a peak that falls between two frames.
    EXPECT_GT(widest, 0.75f * 40 * 0.95f);
    EXPECT_LT(widest, 1.05f * 40);
    Advance(e, 60);
    EXPECT_TRUE(e.tweens().IsTweening(tool->transform()));  // a thousand times over
}

TEST(ToolAni, FliesToWhereTheTargetWasAndGoes) {
    Engine e;
    GameObject* segment = e.CreateObject("segment");
    segment->transform()->SetPosition({0, -5, 10});
    GameObject* pickup = e.CreateObject("Tool_Dun", segment->transform());
    pickup->transform()->SetLocalPosition({1, 0, 0});
    GameObject* look = e.CreateObject("look", pickup->transform());
    auto* ani = look->AddComponent<ToolAni>();
    GameObject* target = e.CreateObject("toolFlyTarget");
    target->transform()->SetPosition({4, 6, 2});
    e.Step(kDt);
    Ref<GameObject> alive(look);
    Vector3 last;
    // Records where the look is when it is destroyed, which could not be read afterwards.
    look->AddComponent<EndProbe>()->out = &last;

    ani->FlyAni(target->transform());
    EXPECT_EQ(look->transform()->parent(), nullptr);
    // Detaching keeps the world position: the segment's (0, -5, 10) plus the pickup's local (1, 0,
    // 0).
    ExpectNear(look->transform()->position(), {1, -5, 10});
    target->transform()->SetPosition({-3, 0, 0});  // moves on: the flight keeps its aim
    segment->transform()->TranslateWorld({0, 2, 0});  // the pickup no longer carries it
    // Alive at 0.16 s and gone at 0.22 s, so the flight takes about 0.2 s.
    Advance(e, 0.16f);
    ASSERT_TRUE(alive);
    Advance(e, 0.06f);
    EXPECT_FALSE(alive);
    ExpectNear(last, {4, 6, 2});
}

TEST(ExploreAni, PopsUpSpinningWithTheCoinSoundAndGoes) {
    Engine e;
    GameObject* data = e.CreateObject("GameData");
    data->AddComponent<GameData>()->isTest = true;
    GameObject* audioObj = e.CreateObject("AudioManager");
    for (int i = 0; i < 6; ++i) audioObj->AddComponent<AudioSource>()->playOnAwake = false;
    auto* audio = audioObj->AddComponent<AudioManager>();
    audio->get_coin = AudioClip::Create("get_coin", 0.2f);
    e.Step(kDt);
    // Has to be on before the piece is created, as the piece asks for its sound in its first
    // frame.
    audio->isCanPlaySound = true;

    GameObject* piece = e.CreateObject("piece");
    auto* body = piece->AddComponent<Rigidbody>();
    body->useGravity = false;
    piece->AddComponent<ExploreAni>();
    Ref<GameObject> alive(piece);
    e.Step(kDt);
    EXPECT_EQ(body->velocity, (Vector3{0, 5, 0}));
    ASSERT_NE(audio->soundEffectsAudio[0]->clip(), nullptr);
    EXPECT_EQ(audio->soundEffectsAudio[0]->clip()->name, "get_coin");
    Advance(e, 0.1f);
    EXPECT_GT(AngleFromRest(piece->transform()), 10.0f);
    // 1080 degrees a second about each of its own axes, frame by frame.
    for (int i = 0; i < 3; ++i) {
        Quaternion before = piece->transform()->localRotation();
        e.Step(kDt);
        // At 0.02 s a frame this is 21.6 degrees about each axis. Multiplying on the right applies
        // the turn in the piece's own axes.
        Quaternion want = before * Quaternion::Euler(Vector3{1080, 1080, 1080} * kDt);
        Quaternion got = piece->transform()->localRotation();
        // The dot product of two unit quaternions is 1 or -1 when they describe the same rotation.
        EXPECT_NEAR(std::abs(got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w), 1, 1e-5) << i;
    }
    EXPECT_GT(piece->transform()->position().y, 0.4f);
    // The piece has now lived 0.58 s; the next three frames take it past 0.6 s.
    Advance(e, 0.40f);
    EXPECT_TRUE(alive);
    Advance(e, 0.06f);
    EXPECT_FALSE(alive);
}

TEST(RopeClone_Control, ShownAndFlungAtDeathThenStoppedAndHiddenAtRevive) {
    Engine e;
    // Without gravity the end's velocity comes from the impulses alone.
    e.physics().SetGravity(Vector3::Zero());
    GameObject* clone = e.CreateObject("RopeClone");
    clone->transform()->SetEulerAngles({0, 90, 0});  // its own forward is the world's +x
    auto* ctl = clone->AddComponent<RopeClone_Control>();
    GameObject* end = e.CreateObject("RopeCloneEnd", clone->transform());
    auto* body = end->AddComponent<Rigidbody>();
    body->mass = 2;
    auto* rope = clone->AddComponent<RopeRenderer>();
    // Starts hidden, so that HandleDeath has to be what shows it.
    rope->SetEnabled(false);
    ctl->effect_rigi = body;
    ctl->clone_rope_render = rope;
    e.Step(kDt);
    EXPECT_EQ(RopeClone_Control::Instance(), ctl);

    ctl->HandleDeath();
    EXPECT_TRUE(rope->enabled());
    Advance(e, 0.1f);
    EXPECT_NEAR(body->velocity.x, 5, 1e-3f);  // 10 over a mass of 2, along its own forward
    EXPECT_NEAR(body->velocity.z, 0, 1e-3f);
    // The counter impulse has come by 0.56 s, yet the rope stays visible until the revive.
    Advance(e, 0.46f);
    EXPECT_NEAR(body->velocity.x, 0, 1e-3f);  // the opposite impulse stopped it
    EXPECT_TRUE(rope->enabled());
    ctl->HandleRevive();
    EXPECT_FALSE(rope->enabled());
}
