// The character on its rope: the upper rope hanging from above with the link that holds the
// character, the anchor used while the character is dead, and the character itself.
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "player/PlayerController1.h"
#include "scenes/MainSceneBuilders.h"
#include "scenes/MainSceneValues.h"

namespace vantrell {

using namespace mainscene;

namespace {

// Idle between kicks; the jump clip tells the player when the kick may be re-armed and when the
// body swings out; death holds its last pose.
std::shared_ptr<const AnimatorController> CharacterAnimation() {
    auto c = std::make_shared<AnimatorController>("Player");
    c->AddState({"Idle", {"Idle", kIdleClipLength, {}}, 1.0f, ClipEnd::Loop, {}});
    c->AddState({"Jump",
                 {"Jump",
                  kJumpClipLength,
                  {{0.0f, "PlayJumpSound", {}},
                   {kJumpReArmTime, "AddForce_ParamsControl", {}},
                   {kJumpClipLength, "FinishJumeAni", {}}}},
                 1.0f,
                 ClipEnd::ToDefault,
                 {}});
    c->AddState({"Space", {"Space", kSpaceClipLength, {}}, 1.0f, ClipEnd::ToDefault, {}});
    c->AddState({"Death", {"Death", kDeathClipLength, {}}, 1.0f, ClipEnd::Hold, {}});
    c->AddAnyStateTransition(std::string(kTriJump), "Jump");
    c->AddAnyStateTransition(std::string(kTriIdle), "Idle");
    c->AddAnyStateTransition(std::string(kTriSpace), "Space");
    c->AddAnyStateTransition(std::string(kTriDeath), "Death", false);
    return c;
}

}  // namespace

void BuildRope(MainWorld& world) {
    Engine& e = world.engine;
    world.ropeMaterial = Material::Create("rope", Color::White(), world.ropeTextures.empty() ? nullptr : world.ropeTextures[0]);
    world.buildMove->ropeMaterial = world.ropeMaterial;

    // The upper rope runs from the anchor far above down to the character's hands; its object
    // sits half way, where the mesh is centred. Its body never moves by itself: it is there to be
    // frozen while the character is dead.
    const Vector3 hands = kPlayerStart + kRopeHandOffset;
    world.ropeUp = e.CreateObject(std::string(kRopeUpName));
    world.ropeUp->transform()->SetPosition(hands + Vector3{0, kRopeUpLength / 2, 0});
    auto* mesh = world.ropeUp->AddComponent<MeshRenderer>();
    mesh->shape = MeshShape::Cylinder;
    mesh->size = {kRopeWidth, kRopeUpLength, kRopeWidth};
    mesh->SetSharedMaterial(world.ropeMaterial);
    auto* ropeBody = world.ropeUp->AddComponent<Rigidbody>();
    ropeBody->useGravity = false;
    ropeBody->constraints = RigidbodyConstraints::FreezeAll;

    // First child: the link at the anchor, whose body the character's joint hangs from.
    world.ropeLink = e.CreateObject(std::string(kRopeLinkName), world.ropeUp->transform());
    world.ropeLink->transform()->SetLocalPosition({0, kRopeUpLength / 2, 0});
    world.ropeLink->AddComponent<Rigidbody>()->isKinematic = true;

    // Holds the character where it died; placed and shown at death.
    world.dropPoint = e.CreateObject(std::string(kDropPointName));
    world.dropPoint->AddComponent<Rigidbody>()->isKinematic = true;
    world.dropPoint->SetActive(false);
}

void BuildCharacter(MainWorld& world) {
    Engine& e = world.engine;
    world.player = e.CreateObject(std::string(kPlayerName));
    world.player->tag = std::string(kPlayerTag);
    world.player->transform()->SetPosition(kPlayerStart);
    world.player->transform()->SetEulerAngles(kPlayerEuler);

    auto* body = world.player->AddComponent<Rigidbody>();
    body->mass = kPlayerMass;
    body->drag = kPlayerDrag;
    body->constraints = RigidbodyConstraints::FreezeRotation;
    auto* collider = world.player->AddComponent<BoxCollider>();
    collider->size = kPlayerBodySize;
    auto* joint = world.player->AddComponent<FixedJoint>();
    joint->connectedBody = world.ropeLink->GetComponent<Rigidbody>();
    auto* pull = world.player->AddComponent<ConstantForce>();
    pull->force = kPlayerWallForce;

    world.playerAnimator = world.player->AddComponent<Animator>();
    world.playerAnimator->controller = CharacterAnimation();

    GameObject* look = e.CreateObject(std::string(kPlayerBodyName), world.player->transform());
    world.playerMesh = look->AddComponent<SkinnedMeshRenderer>();
    world.playerMesh->shape = MeshShape::Capsule;
    world.playerMesh->size = kPlayerBodySize;
    world.playerMesh->rootBone = world.player->transform();
    world.playerMesh->SetSharedMaterial(
        Material::Create("cloth", Color::White(), world.clothTextures.empty() ? nullptr : world.clothTextures[0]));

    auto* player = world.player->AddComponent<PlayerController1>();
    player->playerSkin = world.playerMesh;
    player->playerConstance = pull;
    player->playerAni = world.playerAnimator;

    // The loose end of the rope below the hands.
    GameObject* ropeDown = e.CreateObject(std::string(kRopeDownName), world.player->transform());
    GameObject* hand = e.CreateObject("RopeHand", ropeDown->transform());
    hand->transform()->SetLocalPosition(kRopeHandOffset);
    GameObject* tail = e.CreateObject(std::string(kRopeTailName), ropeDown->transform());
    tail->transform()->SetLocalPosition(kRopeTailOffset);
    world.ropeDown = ropeDown->AddComponent<RopeRenderer>();
    world.ropeDown->width = kRopeWidth;
    world.ropeDown->textureTiling = kRopeTextureTiling;
    world.ropeDown->points = {hand->transform(), tail->transform()};
    world.ropeDown->SetSharedMaterial(world.ropeMaterial);

    world.playerDetails = e.CreateObject(std::string(kPlayerDetailsName), world.player->transform());
}

}  // namespace vantrell
