// The character on its rope: the upper rope hanging from above with the link that holds the
// character, the anchor used while the character is dead, and the character itself.
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "player/PlayerController1.h"
#include "scenes/CharacterPose.h"
#include "scenes/MainSceneBuilders.h"
#include "scenes/MainSceneValues.h"

namespace vantrell {

using namespace mainscene;

namespace {

Vector3 BodyPartSize(CharacterPose::Bone bone) {
    using P = CharacterPose;
    switch (bone) {
        case P::Torso: return {P::kTorsoWidth, P::kTorsoLength + P::kTorsoWidth * 0.5f, P::kTorsoDepth};
        case P::Hips: return {P::kTorsoWidth * 0.92f, 0.17f, P::kTorsoDepth * 0.95f};
        case P::Head: return {P::kHeadSize * 0.9f, P::kHeadSize, P::kHeadSize * 0.95f};
        case P::Hair: return {P::kHeadSize * 0.96f, P::kHeadSize * 0.86f, P::kHeadSize * 0.92f};
        case P::UpperArmL:
        case P::UpperArmR: return {P::kArmWidth, P::kUpperArm + P::kArmWidth, P::kArmWidth};
        case P::ForeArmL:
        case P::ForeArmR: return {P::kArmWidth * 0.85f, P::kForeArm + P::kArmWidth * 0.85f, P::kArmWidth * 0.85f};
        case P::HandL:
        case P::HandR: return {0.1f, 0.1f, 0.1f};
        case P::ThighL:
        case P::ThighR: return {P::kLegWidth, P::kThigh + P::kLegWidth, P::kLegWidth};
        case P::ShinL:
        case P::ShinR: return {P::kLegWidth * 0.85f, P::kShin + P::kLegWidth * 0.85f, P::kLegWidth * 0.85f};
        case P::FootL:
        case P::FootR: return {0.11f, 0.08f, 0.22f};
        case P::BoneCount: break;
    }
    return Vector3::One();
}

MeshShape BodyPartShape(CharacterPose::Bone bone) {
    using P = CharacterPose;
    switch (bone) {
        case P::Head:
        case P::Hair:
        case P::HandL:
        case P::HandR: return MeshShape::Sphere;
        case P::Hips:
        case P::FootL:
        case P::FootR: return MeshShape::Box;
        default: return MeshShape::Capsule;
    }
}

// Material slots of the body: 0 the cloth (the skin the game changes), 1 skin, 2 hair and
// shoes, 3 trousers.
int BodyPartSlot(CharacterPose::Bone bone) {
    using P = CharacterPose;
    switch (bone) {
        case P::Torso:
        case P::UpperArmL:
        case P::UpperArmR: return 0;
        case P::Head:
        case P::ForeArmL:
        case P::ForeArmR:
        case P::HandL:
        case P::HandR: return 1;
        case P::Hair:
        case P::FootL:
        case P::FootR: return 2;
        default: return 3;
    }
}

constexpr const char* kBoneNames[CharacterPose::BoneCount] = {
    "Torso", "Hips", "Head", "Hair", "UpperArmL", "UpperArmR", "ForeArmL", "ForeArmR",
    "HandL", "HandR", "ThighL", "ThighR", "ShinL", "ShinR", "FootL", "FootR"};

}  // namespace

void BuildRope(MainWorld& world) {
    Engine& e = world.engine;
    world.ropeMaterial = Material::Create("rope", Color::White(), world.ropeTextures.empty() ? nullptr : world.ropeTextures[0]);
    world.buildMove->ropeMaterial = world.ropeMaterial;

    // The upper rope runs from the anchor far above down to the character's hands; its object
    // sits half way. Its body never moves by itself: it is there to be
    // frozen while the character is dead.
    const Vector3 hands = kPlayerStart + kRopeHandOffset;
    world.ropeUp = e.CreateObject(std::string(kRopeUpName));
    world.ropeUp->transform()->SetPosition(hands + Vector3{0, kRopeUpLength / 2, 0});
    // Drawn from the anchor to the hands (the character finishes it, once it has hands), so it
    // leans with every swing and meets the character wherever it is.
    auto* upper = world.ropeUp->AddComponent<RopeRenderer>();
    upper->width = kRopeWidth;
    upper->textureTiling = kRopeTextureTiling;
    upper->SetSharedMaterial(world.ropeMaterial);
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

    // The clips are the rig's (BuildPlayerRig), with the events the player listens to.
    world.playerAnimator = world.player->AddComponent<Animator>();

    // The body: jointed parts under one renderer, posed in a rig whose axes are the world's (the
    // character's own object faces along the wall), so +z of the pose is towards the wall.
    GameObject* look = e.CreateObject(std::string(kPlayerBodyName), world.player->transform());
    const Quaternion rigTurn = Quaternion::Euler(kPlayerEuler).Inverse();
    look->transform()->SetLocalRotation(rigTurn);
    look->transform()->SetLocalScale(Vector3::One() * kCharacterLookScale);
    world.playerMesh = look->AddComponent<SkinnedMeshRenderer>();
    world.playerMesh->shape = MeshShape::Capsule;
    world.playerMesh->size = kPlayerBodySize;
    world.playerMesh->rootBone = look->transform();
    world.playerMesh->SetSharedMaterials({
        Material::Create("cloth", Color::White(), world.clothTextures.empty() ? nullptr : world.clothTextures[0]),
        Material::Create("skin", kCharacterSkinColor),
        Material::Create("hair", kCharacterHairColor),
        Material::Create("trousers", kCharacterTrousersColor),
    });
    auto* pose = look->AddComponent<CharacterPose>();
    pose->animator = world.playerAnimator;
    pose->grip = rigTurn.Inverse() * kRopeHandOffset * (1 / kCharacterLookScale);
    for (int b = 0; b < CharacterPose::BoneCount; ++b) {
        auto bone = CharacterPose::Bone(b);
        GameObject* part = e.CreateObject(kBoneNames[b], look->transform());
        pose->bones[std::size_t(b)] = part->transform();
        world.playerMesh->parts.push_back({part->transform(), BodyPartShape(bone), BodyPartSize(bone), BodyPartSlot(bone)});
    }
    pose->Apply(CharacterPose::PoseOf("Stand", 0, 0, false, 0));

    auto* player = world.player->AddComponent<PlayerController1>();
    player->playerSkin = world.playerMesh;
    player->playerConstance = pull;
    player->playerAni = world.playerAnimator;
    pose->player = player;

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
    if (auto* upper = world.ropeUp->GetComponent<RopeRenderer>()) upper->points = {world.ropeLink->transform(), hand->transform()};

    world.playerDetails = e.CreateObject(std::string(kPlayerDetailsName), world.player->transform());
}

}  // namespace vantrell
