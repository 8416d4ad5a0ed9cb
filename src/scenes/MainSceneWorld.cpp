// The world of a run: the building root that rises past the character with the magma on it,
// the places for the path generator and the background, and the atmosphere effects.
#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "scenes/MainSceneBuilders.h"
#include "scenes/MainSceneValues.h"
#include "world/GenerateBg.h"
#include "world/GeneratePath.h"

namespace vantrell {

using namespace mainscene;

void BuildWorld(MainWorld& world) {
    Engine& e = world.engine;
    world.gameController = e.CreateObject(std::string(kGameControllerName));
    world.gameController->AddComponent<GameController>();

    world.buildingRoot = e.CreateObject(std::string(kBuildingRootName));
    world.buildingRoot->transform()->SetPosition(kBuildingRootPosition);
    world.buildMove = world.buildingRoot->AddComponent<BuildMove>();

    // The magma rides with the building, so only its own sinking is added by the mover.
    world.magma = e.CreateObject(std::string(kMagmaName), world.buildingRoot->transform());
    world.magma->tag = std::string(kMagmaTag);
    world.magma->transform()->SetLocalPosition(kMagmaStart);
    // Its pivot is its lower face: touching the character is reaching down to it.
    auto* trigger = world.magma->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = kMagmaSize;
    trigger->center = {0, kMagmaSize.y / 2, 0};
    GameObject* magmaLook = e.CreateObject("MagmaLook", world.magma->transform());
    magmaLook->transform()->SetLocalPosition({0, kMagmaSize.y / 2, 0});
    auto* mesh = magmaLook->AddComponent<MeshRenderer>();
    mesh->shape = MeshShape::Box;
    mesh->size = kMagmaSize;
    mesh->SetSharedMaterial(Material::Create("magma", kMagmaColor));
    world.buildMove->magmatTrans = world.magma->transform();

    world.pathGenerator = e.CreateObject(std::string(kPathGeneratorName));
    world.pathGenerator->AddComponent<GeneratePath>();
    world.background = e.CreateObject(std::string(kBackgroundName));
    world.background->AddComponent<GenerateBg>();
}

void BuildAtmosphere(MainWorld& world) {
    Engine& e = world.engine;
    GameObject* root = e.CreateObject(std::string(kEffectsRootName));
    root->transform()->SetPosition(kPlayerStart);
    for (int i = 0; i < kSceneEffectCount; ++i) {
        bool rising = i < 3;
        GameObject* fx = e.CreateObject("SceneEffect" + std::to_string(i + 1), root->transform());
        // Emitters below the view blow upwards, emitters above it downwards.
        fx->transform()->SetLocalPosition({0, rising ? -8.0f : 8.0f, -1.5f});
        fx->transform()->SetLocalEulerAngles({rising ? 0.0f : 180.0f, 0, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->loop = true;
        ps->playOnAwake = true;
        ps->rateOverTime = kSceneEffectRate;
        ps->startSpeed = kSceneEffectSpeed * (1.0f + 0.25f * float(i % 3));
        ps->startLifetime = 2.0f;
        ps->startSize = 0.05f;
        ps->shapeAngle = 5.0f;
        ps->shapeRadius = 4.0f;
        ps->startColor = kSceneEffectColors[std::size_t(i)];
        ps->simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->randomSeed = std::uint32_t(101 + i);
        fx->SetActive(false);
        world.sceneEffects.push_back(fx);
    }
}

Quaternion LookRotation(Vector3 from, Vector3 to) {
    Vector3 d = (to - from).Normalized();
    float yaw = std::atan2(d.x, d.z) * kRad2Deg;
    float pitch = -std::asin(Clamp(d.y, -1, 1)) * kRad2Deg;
    return Quaternion::Euler(pitch, yaw, 0);
}

}  // namespace vantrell
