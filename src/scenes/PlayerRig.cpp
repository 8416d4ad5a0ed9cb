/*
 * Fits a player object with what its controller needs at run time: a body box, animation states,
 * depth limits, anchor points, pickup effects and an input object. The entry point measures the
 * player's starting position and body depth once, places the parts from those values, and stores
 * most of them in fields of PlayerController1. Each pickup effect is created hidden and then
 * filled with flat pictures whose motion is set through EffectMotion. The player must therefore
 * already stand at its starting place when the rig is built.
 */
#include "scenes/PlayerRig.h"

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/scene/Engine.h"
#include "player/InputManager.h"
#include "player/PlayerController1.h"
#include "scenes/EffectMotion.h"
#include "scenes/MainSceneValues.h"
#include "scenes/PathTemplates.h"
#include "scenes/SceneParts.h"
#include "scenes/ShieldLook.h"
#include "scenes/WorldPictures.h"

namespace vantrell {

using namespace playerrig;

namespace {

// The controller is filled through a mutable pointer and returned as const, so its holders share a
// state table they cannot edit. State and event names are plain strings, which the compiler does
// not check against each other.
std::shared_ptr<const AnimatorController> CharacterClips() {
    auto c = std::make_shared<AnimatorController>("Player");
    // Standing loops, with its PlaySpace event on the very end of the clip.
    c->AddState({std::string(kStandState),
                 {"Stand", kStandClipLength, {{kStandClipLength, "PlaySpace", {}}}},
                 1.0f,
                 ClipEnd::Loop,
                 {}});
    // A jump marks three moments: the sound at time zero, the force event at kJumpReArmTime and
    // the finish event at the clip's end. It then passes to the hang state, as Space also does.
    c->AddState({"Jump",
                 {"Jump",
                  kJumpClipLength,
                  {{0.0f, "PlayJumpSound", {}},
                   {kJumpReArmTime, "AddForce_ParamsControl", {}},
                   {kJumpClipLength, "FinishJumeAni", {}}}},
                 1.0f,
                 ClipEnd::ToNext,
                 std::string(kHangState)});
    c->AddState({std::string(kHangState), {"Hang", kHangClipLength, {}}, 1.0f, ClipEnd::Loop, {}});
    c->AddState({"Space", {"Space", kSpaceClipLength, {}}, 1.0f, ClipEnd::ToNext, std::string(kHangState)});
    // Death holds at its end and names no following state, unlike Jump and Space.
    c->AddState({"Death", {"Death", kDeathClipLength, {}}, 1.0f, ClipEnd::Hold, {}});
    c->AddAnyStateTransition(std::string(mainscene::kTriJump), "Jump");
    c->AddAnyStateTransition(std::string(mainscene::kTriIdle), std::string(kStandState));
    c->AddAnyStateTransition(std::string(mainscene::kTriSpace), "Space");
    c->AddAnyStateTransition(std::string(mainscene::kTriDeath), "Death", false);
    return c;
}

// Unlit keeps the colour independent of scene lighting. The picture may be null, as for the
// shield's volume, which leaves the plain colour.
MaterialPtr Glowing(const char* name, Color color, TexturePtr picture) {
    MaterialPtr m = Material::Create(name, color, std::move(picture));
    m->unlit = true;
    return m;
}

// An effect object, hidden until the player shows it, with its looks as children.
GameObject* Effect(scene::Parts& p, GameObject* parent, const char* name) {
    // Hidden before its looks are added, so they are built under an inactive parent.
    GameObject* fx = p.Node(parent, name, {});
    fx->SetActive(false);
    return fx;
}

// A flat look facing the run camera (the open air, -z), moving by itself.
EffectMotion* FacingLook(scene::Parts& p, GameObject* parent, const char* name, Vector3 at, Vector2 size,
                         MaterialPtr material) {
    // The EffectMotion is returned so that the caller can set its spin, scale and fade on the
    // spot. A more negative z in `at` brings a look nearer the viewer.
    GameObject* o = p.Node(parent, name, at);
    p.Mesh(o, MeshShape::Quad, {size.x, size.y, 1}, std::move(material));
    return o->AddComponent<EffectMotion>();
}

// Two looks share one effect object, each under its own group. ShieldLook receives both groups and
// the player, so a new mesh belongs inside the group it should appear with.
void BuildShield(scene::Parts& p, GameObject* fx, PlayerController1* pc) {
    // The shield: a clear bubble round the whole body, its rim catching the light.
    GameObject* bubble = p.Node(fx, "Bubble", {});
    EffectMotion* rim = FacingLook(p, bubble, "Rim", {0, 0.1f, -0.5f}, {1.9f, 2.3f},
                                   Glowing("shieldRim", Color{0.55f, 0.85f, 1.0f, 0.95f}, WorldPictures::Bubble()));
    rim->scaleFrom = 0.97f, rim->scaleTo = 1.03f, rim->period = 0.8f;
    p.Mesh(p.Node(bubble, "Volume", {0, 0.1f, 0}), MeshShape::Sphere, {1.7f, 2.1f, 1.7f},
           Glowing("shieldVolume", Color{0.45f, 0.75f, 1.0f, 0.12f}, nullptr));
    // The short invincibility: a golden glimmer that blinks.
    GameObject* glimmer = p.Node(fx, "Glimmer", {});
    EffectMotion* blink = FacingLook(p, glimmer, "Glow", {0, 0.1f, -0.45f}, {1.8f, 2.4f},
                                     Glowing("invincibleGlow", Color{1.0f, 0.85f, 0.35f, 0.8f}, WorldPictures::Glow()));
    blink->period = 0.25f, blink->blink = true, blink->alphaFrom = 1, blink->alphaTo = 0.25f;
    auto* look = fx->AddComponent<ShieldLook>();
    look->player = pc;
    look->bubble = bubble;
    look->glimmer = glimmer;
}

void BuildMagnet(scene::Parts& p, GameObject* fx) {
    // Field lines drawn in towards the character, again and again.
    MaterialPtr field = Glowing("magnetField", Color{1.0f, 0.35f, 0.6f, 0.9f}, WorldPictures::Field());
    for (int i = 0; i < 2; ++i) {
        // The 0.05 step in depth keeps the two quads out of the same plane, where they could
        // flicker against each other. They turn opposite ways and start at different scales, so
        // they don't read as one picture.
        EffectMotion* m = FacingLook(p, fx, "Field", {0, 0.2f, -0.4f - 0.05f * float(i)}, {3.2f, 3.2f}, field);
        m->spin = i == 0 ? 40.0f : -55.0f;
        m->scaleFrom = i == 0 ? 1.0f : 0.8f;
        m->scaleTo = 0.35f;
        m->period = 0.9f;
        m->alphaFrom = 0.2f, m->alphaTo = 1.0f;
    }
}

void BuildBoost(scene::Parts& p, GameObject* fx) {
    // Speed streaks trailing above the falling body and a glow at its feet.
    MaterialPtr streak = Glowing("boostStreak", Color{1.0f, 0.8f, 0.45f, 0.85f},
                                 ProceduralTexture::VerticalGradient("boostStreak", 4, 32, Color{1, 1, 1, 0}, Color{1, 1, 1, 1}));
    // One sideways place per streak; the loop below reads exactly five.
    const float xs[] = {-0.55f, -0.25f, 0.05f, 0.35f, 0.6f};
    for (int i = 0; i < 5; ++i) {
        // The remainder varies the lengths without random numbers: i = 0 to 4 gives 0, 1, 2, 0, 1,
        // so 2.2, 2.7, 3.2, 2.2 and 2.7.
        float len = 2.2f + 0.5f * float((i * 7) % 3);
        // Raising the centre by half the length puts every streak's lower end at 0.6, whatever its
        // length.
        EffectMotion* m = FacingLook(p, fx, "Streak", {xs[i], 0.6f + len / 2, -0.35f}, {0.07f, len}, streak);
        // Periods run from 0.18 to 0.34, so the streaks don't pulse in step.
        m->scaleFrom = 0.85f, m->scaleTo = 1.15f, m->period = 0.18f + 0.04f * float(i);
        m->alphaFrom = 1, m->alphaTo = 0.4f;
    }
    EffectMotion* flare = FacingLook(p, fx, "Flare", {0, -0.9f, -0.4f}, {1.6f, 1.2f},
                                     Glowing("boostFlare", Color{1.0f, 0.55f, 0.15f, 0.8f}, WorldPictures::Glow()));
    flare->scaleFrom = 0.9f, flare->scaleTo = 1.15f, flare->period = 0.15f;
}

void BuildPortal(scene::Parts& p, GameObject* fx) {
    // The body is away: a vortex where it went, turning, with a glow.
    EffectMotion* swirl = FacingLook(p, fx, "Vortex", {0, 0.1f, -0.3f}, {1.8f, 1.8f},
                                     Glowing("portalVortex", Color{1, 1, 1, 0.9f}, WorldPictures::Portal()));
    swirl->spin = -240;
    // Larger than the vortex and 0.05 behind it as seen from the open air, so the glow shows round
    // its edge.
    EffectMotion* glow = FacingLook(p, fx, "Glow", {0, 0.1f, -0.25f}, {2.8f, 2.8f},
                                    Glowing("portalGlow", Color{0.7f, 0.45f, 1.0f, 0.6f}, WorldPictures::Glow()));
    glow->scaleFrom = 0.9f, glow->scaleTo = 1.1f, glow->period = 0.5f;
}

}  // namespace

// `player` must exist, while `animator` may be null. A controller or box already on the player is
// kept and reused.
void BuildPlayerRig(Engine& e, GameObject* player, GameObject* details, Animator* animator, float wallZ) {
    scene::Parts p{e};
    auto* pc = player->GetComponent<PlayerController1>();
    if (!pc) pc = player->AddComponent<PlayerController1>();
    Vector3 start = player->transform()->position();
    auto* body = player->GetComponent<BoxCollider>();
    if (!body) body = p.Box(player, kBodyColliderSize, false);
    // Taken from the box actually present, so an existing collider of another depth shifts the
    // wall contact and both limits with it.
    const float kHalfDepth = body->size.z / 2;
    // Where the character's centre is while it touches the wall.
    const float touchZ = wallZ - kHalfDepth;

    if (animator) animator->controller = CharacterClips();

    // The jump limit stands in the world behind the character (bounce mode moves it further out).
    GameObject* limit = p.Node(nullptr, "JumpLimt", {start.x, start.y, touchZ - kJumpLimitDistance - kHalfDepth - 0.5f},
                               "JumpLimt");
    // The 0.5 in the position is half this box's thickness. With wallZ 10, half depth 0.4 and a
    // limit distance of 2, touchZ is 9.6 and the box centre 6.7; its near face is at 7.2, just
    // where the body's back arrives once its centre has moved 2 away from the wall.
    p.Box(limit, {12, 12, 1}, true);
    pc->limitTrans = limit->transform();

    GameObject* camera = p.Node(nullptr, "DisCamera", {start.x, start.y, touchZ - kDisCameraDistance - kHalfDepth - 0.15f},
                                "DisCamera");
    // Same reckoning as the jump limit, with 0.15 as half of the 0.3 thickness; change the two
    // together.
    p.Box(camera, {12, 12, 0.3f}, true);

    GameObject* check = p.Node(details, "Gold2CheckPoint", {});
    // The anchors hang under `details` but are set in world space, so their starting places don't
    // depend on how that object is placed or turned.
    check->transform()->SetPosition(start);
    pc->collisionGold2CheckPoint = check->transform();

    GameObject* magnet = p.Node(details, "MagnetCenter", {});
    magnet->transform()->SetPosition(start + Vector3(0, 0.3f, 0));
    pc->magnetCenterPoint = magnet->transform();

    GameObject* flyTarget = p.Node(details, "ToolFlyTarget", {});
    flyTarget->transform()->SetPosition(start + Vector3(-2.0f, 3.0f, -1.0f));
    pc->toolFlyTargetTrans = flyTarget->transform();

    GameObject* extra = p.Node(details, "AddStatePickup", {});
    extra->transform()->SetPosition(start + Vector3(0, 0, 0.5f));
    p.Box(extra, kAddStatePickupSize, true);
    // Starts switched off; the controller is given the object itself, not just its transform.
    extra->SetActive(false);
    pc->checkTriggerGold2WithAddStateObj = extra;

    pc->coinManagerTrans = e.CreateObject("CoinManager")->transform();
    pc->coinAniPrefab = BuildCoinEffect(e);
    pc->exploreGold2Effect = BuildGold2BreakEffect(e);
    pc->generateRoadIndexMin = kGenerateRoadIndexMin;

    GameObject* dust = p.Node(details, "BounceDust", {});
    dust->transform()->SetPosition(start + Vector3(0, 0, 0.3f));
    ParticleSystem* burst = p.Burst(dust, 14, Material::Create("dust", Color{0.85f, 0.82f, 0.76f, 0.8f}));
    // Stops the burst from playing by itself when the scene starts; the controller holds the
    // pointer to it.
    burst->playOnAwake = false;
    pc->bounceUp_effect = burst;
    // Unlike the anchors, this one keeps its local offset of 0.7 down from `details`.
    GameObject* stand = p.Node(details, "StandEffect", {0, -0.7f, 0});
    p.Mesh(stand, MeshShape::Disc, {1.2f, 1.2f, 0.02f}, Material::Create("stand", Color{1, 1, 1, 0.4f}));
    pc->standEffect = stand;
    // The effects sit on the character, their looks square to the world (the character's own
    // object is turned along the wall), facing the open air.
    auto at = [&](GameObject* fx) {
        fx->transform()->SetPosition(start);
        fx->transform()->SetRotation(Quaternion::Identity());
        return fx;
    };
    // Each effect is squared to the world first and then filled, its looks being placed relative
    // to it.
    pc->accelerate_effect = at(Effect(p, details, "AccelerateEffect"));
    BuildBoost(p, pc->accelerate_effect.get());
    pc->portal_effect = at(Effect(p, details, "PortalEffect"));
    BuildPortal(p, pc->portal_effect.get());
    pc->dun_effect = at(Effect(p, details, "DunEffect"));
    BuildShield(p, pc->dun_effect.get(), pc);
    pc->magnet_effect = at(Effect(p, details, "MagnetEffect"));
    BuildMagnet(p, pc->magnet_effect.get());

    GameObject* input = e.CreateObject("InputManager");
    input->AddComponent<InputManager>();
}

}  // namespace vantrell
