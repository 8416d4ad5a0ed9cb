/*
 * Checks the render side of the engine through its public calls: material ownership, the list of
 * drawn renderers, ropes, textures, the sprite library, virtual cameras and particles. Each test
 * builds its own objects, so no state passes from one to the next. Camera blends and particles
 * move only when Engine::Step is called, which makes every expected position or count a matter of
 * how many steps ran before it. List membership and the choice of live camera are instead read
 * straight after a change, with no step between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Engine.h"

using namespace vantrell;

namespace {

// Compares addresses only and never reads through r, so it can also be asked about a renderer
// whose object has been destroyed.
bool Listed(Engine& e, const Renderer* r) {
    auto& list = e.render().renderers();
    return std::find(list.begin(), list.end(), r) != list.end();
}

// The tolerance applies to each axis by itself, not to the distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(RenderMaterials, InstanceIsOwnCopySharedIsShared) {
    Engine e;
    auto skin = Material::Create("Skin", Color::White(), Texture::Create("cloth0", 4, 4));
    auto* body = e.CreateObject("Body")->AddComponent<SkinnedMeshRenderer>();
    auto* other = e.CreateObject("Other")->AddComponent<MeshRenderer>();
    body->SetSharedMaterial(skin);
    other->SetSharedMaterial(skin);

    // Changing the shared material changes every renderer that lists it.
    skin->color = {1, 0, 0, 1};
    EXPECT_EQ(other->sharedMaterial()->color, (Color{1, 0, 0, 1}));

    auto cloth1 = Texture::Create("cloth1", 4, 4);
    // The first call to material() copies the shared material and puts the copy in the slot, so
    // the texture set next must not reach skin or the other renderer.
    MaterialPtr own = body->material();
    own->mainTexture = cloth1;
    EXPECT_NE(own, skin);
    EXPECT_EQ(own->name, "Skin");
    EXPECT_TRUE(own->instance);
    EXPECT_EQ(own->color, skin->color);  // copied from the shared one
    EXPECT_EQ(skin->mainTexture->name, "cloth0");
    EXPECT_EQ(other->sharedMaterial(), skin);
    // Made once: later calls and the slot give the same instance.
    EXPECT_EQ(body->material(), own);
    EXPECT_EQ(body->sharedMaterial(), own);
    EXPECT_TRUE(body->ownsMaterial(0));

    // A clone shares the instance as its material but owns none: asking makes its own copy.
    auto* clone = e.Instantiate(body->gameObject())->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(clone->sharedMaterial(), own);
    EXPECT_FALSE(clone->ownsMaterial(0));
    // Ownership belongs to the renderer, not to the material's instance flag: own is already an
    // instance, yet the clone must still get a copy of it.
    EXPECT_NE(clone->material(), own);

    // Setting shared materials gives up the instances; slots keep their order.
    auto a = Material::Create("A"), b = Material::Create("B");
    // Passing b before a shows that slots follow the given order and not the order of creation.
    body->SetSharedMaterials({b, a});
    EXPECT_THAT(body->sharedMaterials(), testing::ElementsAre(b, a));
    EXPECT_FALSE(body->ownsMaterial(0));
    // Asking for all materials gives every slot its own instance, and the shared list then reports
    // those same instances.
    auto owned = body->materials();
    EXPECT_EQ(owned[1]->name, "A");
    EXPECT_TRUE(owned[1]->instance);
    EXPECT_EQ(body->sharedMaterials()[0], owned[0]);

    auto* bare = e.CreateObject("Bare")->AddComponent<MeshRenderer>();
    // With no material in any slot there is nothing to copy, so the result is null and not a new
    // default material.
    EXPECT_EQ(bare->material(), nullptr);
}

TEST(RenderWorldLists, RenderersAreListedExactlyWhileVisible) {
    Engine e;
    GameObject* root = e.CreateObject("Root");
    GameObject* child = e.CreateObject("Rope", root->transform());
    auto* rope = child->AddComponent<RopeRenderer>();
    auto* sprite = root->AddComponent<SpriteRenderer>();
    GameObject* tpl = e.CreateTemplate("Coin");
    auto* tplMesh = tpl->AddComponent<MeshRenderer>();
    EXPECT_TRUE(Listed(e, rope));
    EXPECT_TRUE(Listed(e, sprite));
    EXPECT_FALSE(Listed(e, tplMesh));  // templates are never drawn

    rope->SetEnabled(false);
    EXPECT_FALSE(Listed(e, rope));
    rope->SetEnabled(true);
    root->SetActive(false);  // the parent hides the child too
    EXPECT_FALSE(Listed(e, rope));
    EXPECT_FALSE(Listed(e, sprite));
    root->SetActive(true);
    EXPECT_TRUE(Listed(e, rope));

    auto* clone = e.Instantiate(tpl)->GetComponent<MeshRenderer>();
    EXPECT_TRUE(Listed(e, clone));
    // Destroying the object takes its renderer off the list without a step. The two left are the
    // sprite and the clone, as the template's mesh was never counted.
    e.Destroy(child);
    EXPECT_FALSE(Listed(e, rope));
    EXPECT_EQ(e.render().renderers().size(), 2u);
    e.render().Render();
    // The cast holds only while a new Engine starts with a NullRenderBackend; with another default
    // backend it would be invalid.
    EXPECT_EQ(static_cast<NullRenderBackend&>(e.render().backend()).frames(), 1u);
}

TEST(RenderWorldLists, MainCameraIsTheTaggedOne) {
    Engine e;
    auto* first = e.CreateObject("Other")->AddComponent<Camera>();
    // Without a tagged camera, an untagged one serves as the main camera. The same fallback
    // applies again once the tagged one is inactive.
    EXPECT_EQ(e.render().mainCamera(), first);
    GameObject* mainObj = e.CreateObject("Main Camera");
    mainObj->tag = "MainCamera";
    auto* main = mainObj->AddComponent<Camera>();
    EXPECT_EQ(e.render().mainCamera(), main);
    mainObj->SetActive(false);
    EXPECT_EQ(e.render().mainCamera(), first);
}

TEST(RenderRope, PointsFollowTheirTransformsAndFallBackToLocalPoints) {
    Engine e;
    GameObject* o = e.CreateObject("RopeDown");
    o->transform()->SetPosition({0, 10, 0});
    auto* rope = o->AddComponent<RopeRenderer>();
    rope->localPoints = {{0, 0, 0}, {0, -2, 0}};
    GameObject* top = e.CreateObject("Top");
    GameObject* hand = e.CreateObject("Hand");
    top->transform()->SetPosition({0, 5, 0});
    hand->transform()->SetPosition({0, 1, 1});
    rope->points = {top->transform(), hand->transform()};
    // World points are read from the transforms at the time of the call, so moving the hand needs
    // no step to show up here or in Length().
    ExpectNear(rope->WorldPoints()[1], {0, 1, 1});
    hand->transform()->SetPosition({0, 2, 0});
    // From y = 5 down to y = 2 on a straight line gives 3.
    EXPECT_NEAR(rope->Length(), 3.0f, 1e-5f);
    e.Destroy(hand);  // one point left: the rope's own points are drawn
    auto pts = rope->WorldPoints();
    ASSERT_EQ(pts.size(), 2u);
    // The local point (0, -2, 0) is carried by the rope object at y = 10, which gives y = 8.
    ExpectNear(pts[1], {0, 8, 0});
}

TEST(RenderTexture, ProceduralPixels) {
    auto t = Texture::CreateFilled("stripe", 2, 2, {1, 0, 0, 1});
    t->SetPixel(1, 0, {0, 0, 1, 0.5f});
    EXPECT_EQ(t->GetPixel(0, 1), (Color{1, 0, 0, 1}));
    Color c = t->GetPixel(1, 0);
    // Channels are kept as bytes, and 0.5 falls between 127/255 and 128/255, so half alpha can't
    // come back exactly.
    EXPECT_NEAR(c.a, 0.5f, 1.0f / 255);
    // Reading outside the 2 by 2 area gives the clear colour instead of wrapping or clamping.
    EXPECT_EQ(t->GetPixel(5, 0), Color::Clear());
    auto rev = t->revision();
    LogCapture logs;
    // Three bytes can't fill a 2 by 2 texture. The refusal must log the texture's name and leave
    // the revision alone, since no pixels changed.
    EXPECT_FALSE(t->SetPixels(std::vector<std::uint8_t>(3)));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "stripe"));
    EXPECT_EQ(t->revision(), rev);
    // Create sets a name and a size only; pixels come from CreateFilled or a later write.
    EXPECT_FALSE(Texture::Create("named", 8, 8)->hasPixels());
}

TEST(RenderSpriteLibrary, DeferredPicturesAreMadeOnceOnFirstLookUp) {
    SpriteLibrary lib;
    // Counts maker runs across the whole test, so each expected value below includes the earlier
    // ones.
    int made = 0;
    lib.RegisterMaker("gem", [&] {
        ++made;
        return Texture::CreateFilled("gem", 4, 4, Color::White());
    });
    // Registering and asking whether the name is known make nothing.
    EXPECT_TRUE(lib.Contains("gem"));
    EXPECT_EQ(made, 0);
    TexturePtr first = lib.Find("gem");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lib.Find("gem"), first);
    EXPECT_EQ(made, 1);

    // A picture given outright replaces a maker not run yet, and a maker replaces a picture.
    lib.RegisterMaker("coin", [&] {
        ++made;
        return Texture::CreateFilled("coin", 4, 4, Color::White());
    });
    auto given = Texture::CreateFilled("coin", 2, 2, Color::Black());
    lib.Register("coin", given);
    EXPECT_EQ(lib.Find("coin"), given);
    // Still 1: the replaced coin maker was dropped without being run.
    EXPECT_EQ(made, 1);
    lib.RegisterMaker("coin", [] { return Texture::CreateFilled("coin2", 8, 8, Color::White()); });
    // The width tells the pictures apart: 8 comes from the new maker, 2 from the picture it
    // replaced.
    EXPECT_EQ(lib.Find("coin")->width(), 8);

    // A maker that makes nothing leaves the name drawing as a plain rectangle, asked once.
    lib.RegisterMaker("none", [&] {
        ++made;
        return TexturePtr{};
    });
    EXPECT_EQ(lib.Find("none"), nullptr);
    EXPECT_EQ(lib.Find("none"), nullptr);
    // The count goes from 1 to 2 over two look-ups, so the null result is remembered and the maker
    // is not tried again.
    EXPECT_EQ(made, 2);

    // Nothing (no picture, no maker) removes the name.
    lib.Register("gem", nullptr);
    lib.RegisterMaker("coin", nullptr);
    EXPECT_FALSE(lib.Contains("gem"));
    EXPECT_FALSE(lib.Contains("coin"));
    EXPECT_EQ(lib.Find("missing"), nullptr);
}

namespace {

// Sets up one real camera with a brain and two virtual cameras, of which only menu starts active.
// Members are initialised in the order declared, so the engine must stay first and each object
// must come before the components added to it. The menu camera keeps its default field of view,
// which the blend test takes to be 60.
struct CameraRig {
    Engine e;
    GameObject* camObj = e.CreateObject("Main Camera");
    Camera* cam = camObj->AddComponent<Camera>();
    CameraBrain* brain = camObj->AddComponent<CameraBrain>();
    GameObject* menuObj = e.CreateObject("CM vcam0");
    GameObject* runObj = e.CreateObject("CM vcam1");
    VirtualCamera* menu = menuObj->AddComponent<VirtualCamera>();
    VirtualCamera* run = runObj->AddComponent<VirtualCamera>();
    CameraRig() {
        camObj->tag = "MainCamera";
        brain->blendTime = 2.0f;
        menuObj->transform()->SetPosition({0, 0, -10});
        runObj->transform()->SetPosition({4, 2, -6});
        runObj->transform()->SetEulerAngles({0, 90, 0});
        run->fieldOfView = 40;
        runObj->SetActive(false);
    }
};

}  // namespace

TEST(RenderVirtualCamera, SwitchBlendsWithEaseInOutAndEndsAtTarget) {
    CameraRig r;
    r.e.Step(0.1f);  // the first live camera is taken at once
    ExpectNear(r.camObj->transform()->position(), {0, 0, -10});
    EXPECT_FALSE(r.brain->isBlending());

    // No step runs between these two calls, so the brain meets a single switch from menu to run
    // and never a frame without a live camera.
    r.menuObj->SetActive(false);
    r.runObj->SetActive(true);
    r.e.Step(0.1f);  // the frame of the switch shows the old view
    EXPECT_EQ(r.brain->activeVirtualCamera(), r.run);
    EXPECT_TRUE(r.brain->isBlending());
    ExpectNear(r.camObj->transform()->position(), {0, 0, -10});

    // Eased share of the way after each further 0.5 s: slow, then half at half time, then slow.
    for (float progress : {0.15625f, 0.5f, 0.84375f}) {
        for (int i = 0; i < 5; ++i) r.e.Step(0.1f);
        SCOPED_TRACE(progress);
        ExpectNear(r.camObj->transform()->position(), Vector3::Lerp({0, 0, -10}, {4, 2, -6}, progress), 1e-3f);
        EXPECT_NEAR(r.cam->fieldOfView, Lerp(60, 40, progress), 1e-2f);
    }
    for (int i = 0; i < 5; ++i) r.e.Step(0.1f);
    EXPECT_FALSE(r.brain->isBlending());
    ExpectNear(r.camObj->transform()->position(), {4, 2, -6}, 1e-6f);
    Quaternion q = r.camObj->transform()->rotation(), want = r.runObj->transform()->rotation();
    // q and -q are the same rotation, so the absolute value of the dot product is compared with 1
    // instead of the components.
    EXPECT_NEAR(std::fabs(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w), 1.0f, 1e-5f);
    EXPECT_EQ(r.cam->fieldOfView, 40);

    // The camera keeps to a live camera that moves.
    r.runObj->transform()->SetPosition({4, 3, -6});
    r.e.Step(0.1f);
    ExpectNear(r.camObj->transform()->position(), {4, 3, -6});
}

TEST(RenderVirtualCamera, PriorityThenLatestDecides) {
    CameraRig r;
    r.runObj->SetActive(true);  // both live, equal priority: the later one drives
    EXPECT_EQ(r.e.render().liveVirtualCamera(), r.run);
    // A higher priority beats the later activation, and the choice changes as soon as the field is
    // written.
    r.menu->priority = 11;
    EXPECT_EQ(r.e.render().liveVirtualCamera(), r.menu);
    r.menuObj->SetActive(false);
    EXPECT_EQ(r.e.render().liveVirtualCamera(), r.run);
    r.runObj->SetActive(false);
    EXPECT_EQ(r.e.render().liveVirtualCamera(), nullptr);
    r.camObj->transform()->SetPosition({9, 9, 9});
    r.e.Step(0.1f);  // no live virtual camera: the camera stays
    ExpectNear(r.camObj->transform()->position(), {9, 9, 9});
}

TEST(RenderVirtualCamera, SwitchDuringABlendStartsFromWhereTheCameraIs) {
    CameraRig r;
    r.e.Step(0.1f);
    r.menuObj->SetActive(false);
    r.runObj->SetActive(true);
    // The first of the 11 steps only takes up the switch; the other ten cover 1 s of the 2 s
    // blend, which leaves the camera near (2, 1, -8).
    for (int i = 0; i < 11; ++i) r.e.Step(0.1f);  // halfway
    Vector3 mid = r.camObj->transform()->position();
    r.runObj->SetActive(false);
    r.menuObj->SetActive(true);
    r.e.Step(0.1f);
    ExpectNear(r.camObj->transform()->position(), mid);  // no jump
    // The way back takes the full 2 s again, although it starts from the middle.
    for (int i = 0; i < 20; ++i) r.e.Step(0.1f);
    ExpectNear(r.camObj->transform()->position(), {0, 0, -10});
}

TEST(RenderParticles, PlayEmitsStopEndsEmissionParticlesLiveOut) {
    Engine e;
    GameObject* o = e.CreateObject("bounceUp_effect");
    // The object is switched off before the component is added, so playOnAwake can be cleared
    // before it has any effect.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 20;
    ps->startLifetime = 1;
    ps->startSpeed = 2;
    ps->shapeAngle = 0;
    ps->bursts = {{0.0f, 5}};
    o->SetActive(true);
    e.Step(0.1f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    for (int i = 0; i < 5; ++i) e.Step(0.1f);  // burst of 5 and 20 a second for 0.5 s
    // 5 from the burst plus 20 × 0.5 = 10 from the rate. With a lifetime of 1 s, none has died
    // yet.
    EXPECT_EQ(ps->particleCount(), 15);
    // Straight up at 2 units a second: the first ones have flown for four frames.
    EXPECT_NEAR(ps->particles().front().position.y, 0.8f, 1e-4f);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    e.Step(0.1f);
    EXPECT_EQ(ps->particleCount(), 15);  // no more come
    // The youngest particles were emitted at 0.5 s and expire at 1.5 s; these ten steps bring the
    // clock to 1.6 s.
    for (int i = 0; i < 10; ++i) e.Step(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    e.Step(0.1f);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    // Unlike the plain Stop above, this mode removes live particles at once, with no further step.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(RenderParticles, OneShotStopsByItselfAndRunsTheSameEveryTime) {
    // Plays one short effect in a fresh engine and returns the particle positions at an early
    // step, together with the time at the end of the first step after which it no longer plays. A
    // time of -1 means it never stopped within the 2 s simulated.
    auto run = [](float dt) {
        Engine e;
        GameObject* o = e.CreateObject("dust");
        auto* ps = o->AddComponent<ParticleSystem>();  // plays on awake
        ps->loop = false;
        ps->duration = 0.5f;
        ps->startLifetime = 0.3f;
        ps->rateOverTime = 40;
        // The settings are changed after the component is added but before the first step, so they
        // cover the whole run. The fixed seed is what lets two runs be compared exactly.
        ps->randomSeed = 7;
        std::vector<Vector3> seen;
        double stoppedAt = -1;
        for (int i = 0; i * dt < 2.0f; ++i) {
            e.Step(dt);
            // At a step of 0.05 s this is the fifth step, about 0.25 s in, while emission is still
            // on and the 0.3 s particles are alive.
            if (i == int(0.2f / dt)) {
                for (auto& p : ps->particles()) seen.push_back(p.position);
            }
            if (!ps->isPlaying() && stoppedAt < 0) stoppedAt = (i + 1) * double(dt);
        }
        return std::pair{seen, stoppedAt};
    };
    auto [a, stopA] = run(0.05f);
    auto [b, stopB] = run(0.05f);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Emission ends at 0.5 s; the last particle dies 0.3 s later.
    EXPECT_NEAR(stopA, 0.8, 0.051);
    // A long frame does not lose the end.
    auto [c, stopC] = run(0.5f);
    // With 0.5 s steps, emission ends with the first step and the particles die in the second, so
    // the stop is seen at 1.0 s.
    EXPECT_NEAR(stopC, 1.0, 1e-6);
}

TEST(RenderParticles, DeactivationClearsAndPlayOnAwakeRestarts) {
    Engine e;
    GameObject* parent = e.CreateObject("accelerate_effect");
    auto* ps = parent->AddComponent<ParticleSystem>();
    auto* child = e.CreateObject("sparks", parent->transform())->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    e.Step(0.5f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Play();  // already playing: goes on; the child starts with it
    EXPECT_GT(ps->time(), 0);
    EXPECT_TRUE(child->isPlaying());
    parent->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(child->isPlaying());
    parent->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->time(), 0);
    // Play() on the parent also starts its children, but a restart through activation follows each
    // system's own playOnAwake, so the child stays stopped.
    EXPECT_FALSE(child->isPlaying());
}
