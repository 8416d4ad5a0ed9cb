// The character on its rope: the upper rope hanging from above with the link that holds the
// character, the anchor used while the character is dead, and the character itself.
#include <memory>
#include <string>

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
                  {{kJumpReArmTime, "AddForce_ParamsControl", {}}, {kJumpClipLength, "FinishJumeAni", {}}}},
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

    // The upper rope: its pivot is its lower end at the character's hands; the mesh runs up.
    world.ropeUp = e.CreateObject(std::string(kRopeUpName));
    world.ropeUp->transform()->SetPosition(kPlayerStart + kRopeHandOffset);
    auto* mesh = world.ropeUp->AddComponent<MeshRenderer>();
    mesh->shape = MeshShape::Cylinder;
    mesh->size = {kRopeWidth, kRopeUpLength, kRopeWidth};
    mesh->SetSharedMaterial(world.ropeMaterial);

    // First child: the link whose body holds the character's joint.
    world.ropeLink = e.CreateObject(std::string(kRopeLinkName), world.ropeUp->transform());

    world.dropPoint = e.CreateObject(std::string(kDropPointName));
    world.dropPoint->SetActive(false);
}

void BuildCharacter(MainWorld& world) {
    Engine& e = world.engine;
    world.player = e.CreateObject(std::string(kPlayerName));
    world.player->tag = std::string(kPlayerTag);
    world.player->transform()->SetPosition(kPlayerStart);
    world.player->transform()->SetEulerAngles(kPlayerEuler);

    world.playerAnimator = world.player->AddComponent<Animator>();
    world.playerAnimator->controller = CharacterAnimation();

    GameObject* body = e.CreateObject(std::string(kPlayerBodyName), world.player->transform());
    world.playerMesh = body->AddComponent<SkinnedMeshRenderer>();
    world.playerMesh->shape = MeshShape::Capsule;
    world.playerMesh->size = kPlayerBodySize;
    world.playerMesh->rootBone = world.player->transform();
    world.playerMesh->SetSharedMaterial(
        Material::Create("cloth", Color::White(), world.clothTextures.empty() ? nullptr : world.clothTextures[0]));

    auto* player = world.player->AddComponent<PlayerController1>();
    player->playerSkin = world.playerMesh;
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
