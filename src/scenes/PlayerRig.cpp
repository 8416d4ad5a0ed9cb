#include "scenes/PlayerRig.h"

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "player/InputManager.h"
#include "player/PlayerController1.h"
#include "scenes/MainSceneValues.h"
#include "scenes/PathTemplates.h"
#include "scenes/SceneParts.h"

namespace vantrell {

using namespace playerrig;

namespace {

std::shared_ptr<const AnimatorController> CharacterClips() {
    auto c = std::make_shared<AnimatorController>("Player");
    c->AddState({std::string(kStandState),
                 {"Stand", kStandClipLength, {{kStandClipLength, "PlaySpace", {}}}},
                 1.0f,
                 ClipEnd::Loop,
                 {}});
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
    c->AddState({"Death", {"Death", kDeathClipLength, {}}, 1.0f, ClipEnd::Hold, {}});
    c->AddAnyStateTransition(std::string(mainscene::kTriJump), "Jump");
    c->AddAnyStateTransition(std::string(mainscene::kTriIdle), std::string(kStandState));
    c->AddAnyStateTransition(std::string(mainscene::kTriSpace), "Space");
    c->AddAnyStateTransition(std::string(mainscene::kTriDeath), "Death", false);
    return c;
}

GameObject* Effect(scene::Parts& p, GameObject* parent, const char* name, MeshShape shape, Vector3 size, Color color) {
    GameObject* fx = p.Node(parent, name, {});
    p.Mesh(fx, shape, size, Material::Create(name, color));
    fx->SetActive(false);
    return fx;
}

}  // namespace

void BuildPlayerRig(Engine& e, GameObject* player, GameObject* details, Animator* animator, float wallZ) {
    scene::Parts p{e};
    auto* pc = player->GetComponent<PlayerController1>();
    if (!pc) pc = player->AddComponent<PlayerController1>();
    Vector3 start = player->transform()->position();
    auto* body = player->GetComponent<BoxCollider>();
    if (!body) body = p.Box(player, kBodyColliderSize, false);
    const float kHalfDepth = body->size.z / 2;
    // Where the character's centre is while it touches the wall.
    const float touchZ = wallZ - kHalfDepth;

    if (animator) animator->controller = CharacterClips();

    // The jump limit stands in the world behind the character (bounce mode moves it further out).
    GameObject* limit = p.Node(nullptr, "JumpLimt", {start.x, start.y, touchZ - kJumpLimitDistance - kHalfDepth - 0.5f},
                               "JumpLimt");
    p.Box(limit, {12, 12, 1}, true);
    pc->limitTrans = limit->transform();

    GameObject* camera = p.Node(nullptr, "DisCamera", {start.x, start.y, touchZ - kDisCameraDistance - kHalfDepth - 0.15f},
                                "DisCamera");
    p.Box(camera, {12, 12, 0.3f}, true);

    GameObject* check = p.Node(details, "Gold2CheckPoint", {});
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
    extra->SetActive(false);
    pc->checkTriggerGold2WithAddStateObj = extra;

    pc->coinManagerTrans = e.CreateObject("CoinManager")->transform();
    pc->coinAniPrefab = BuildCoinEffect(e);
    pc->exploreGold2Effect = BuildGold2BreakEffect(e);
    pc->generateRoadIndexMin = kGenerateRoadIndexMin;

    GameObject* dust = p.Node(details, "BounceDust", {});
    dust->transform()->SetPosition(start + Vector3(0, 0, 0.3f));
    ParticleSystem* burst = p.Burst(dust, 14, Material::Create("dust", Color{0.85f, 0.82f, 0.76f, 0.8f}));
    burst->playOnAwake = false;
    pc->bounceUp_effect = burst;
    GameObject* stand = p.Node(details, "StandEffect", {0, -0.7f, 0});
    p.Mesh(stand, MeshShape::Disc, {1.2f, 1.2f, 0.02f}, Material::Create("stand", Color{1, 1, 1, 0.4f}));
    pc->standEffect = stand;
    pc->accelerate_effect = Effect(p, details, "AccelerateEffect", MeshShape::Cone, {0.8f, 1.8f, 0.8f}, Color{1, 0.6f, 0.1f, 0.5f});
    pc->portal_effect = Effect(p, details, "PortalEffect", MeshShape::Sphere, {1.6f, 2.0f, 1.6f}, Color{0.6f, 0.4f, 1, 0.4f});
    pc->dun_effect = Effect(p, details, "DunEffect", MeshShape::Sphere, {1.4f, 1.9f, 1.4f}, Color{0.3f, 0.6f, 1, 0.35f});
    pc->magnet_effect = Effect(p, details, "MagnetEffect", MeshShape::Disc, {1.8f, 1.8f, 0.02f}, Color{0.9f, 0.2f, 0.2f, 0.35f});

    GameObject* input = e.CreateObject("InputManager");
    input->AddComponent<InputManager>();
}

}  // namespace vantrell
