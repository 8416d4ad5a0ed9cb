// The world of a run: the building root that rises past the character with the magma on it,
// the places for the path generator and the background, and the atmosphere effects.
#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "scenes/MagmaFlow.h"
#include "scenes/MainSceneBuilders.h"
#include "scenes/MainSceneValues.h"
#include "scenes/WorldPictures.h"
#include "world/GenerateBg.h"
#include "world/GeneratePath.h"

namespace vantrell {

using namespace mainscene;

// Builds the objects of a run as small trees and leaves pointers to the main ones in MainWorld,
// where later builders pick them up. The magma's collider, surface, crust, heat and sparks all
// hang below one transform, which BuildMove receives once it exists, so moving that transform
// moves them together. BuildAtmosphere adds emitters around the character's start, outside the
// building's tree, and leaves them switched off. LookRotation is a separate helper that turns a
// pair of points into the rotation the camera builder needs.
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
    // At z 10 and 6 deep, the trigger spans z 7 to 13, which holds the character at 11.1 and still
    // does after a kick 2.5 out, at 8.6.
    world.magma->transform()->SetLocalPosition(kMagmaStart);
    // Its pivot is its lower face: touching the character is reaching down to it.
    auto* trigger = world.magma->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = kMagmaSize;
    // Raising the box by half its height puts its lower face on the pivot: local y runs from 0 to
    // 12.
    trigger->center = {0, kMagmaSize.y / 2, 0};
    GameObject* magmaLook = e.CreateObject("MagmaLook", world.magma->transform());
    magmaLook->transform()->SetLocalPosition({0, kMagmaSize.y / 2, 0});
    auto* mesh = magmaLook->AddComponent<MeshRenderer>();
    mesh->shape = MeshShape::Box;
    mesh->size = kMagmaSize;
    // A molten surface that drifts and glows (not shaded by the sun), a bright crust along its
    // lower edge, a haze of heat below it and sparks dripping from it.
    auto surface = Material::Create("magma", Color::White(), WorldPictures::Magma());
    surface->unlit = true;
    // One tile covers 4 units, so the 14 by 12 front shows 3.5 by 3 tiles.
    surface->mainTextureScale = {kMagmaSize.x / 4, kMagmaSize.y / 4};
    mesh->SetSharedMaterial(surface);
    auto crust = Material::Create("magmaCrust", Color{1.0f, 0.86f, 0.42f});
    crust->unlit = true;
    GameObject* edge = e.CreateObject("MagmaCrust", world.magma->transform());
    auto* edgeMesh = edge->AddComponent<MeshRenderer>();
    edgeMesh->shape = MeshShape::Box;
    // The extra 0.2 lets the crust stand 0.1 proud on each side, so its faces never coincide with
    // the magma's.
    edgeMesh->size = {kMagmaSize.x + 0.2f, 0.35f, kMagmaSize.z + 0.2f};
    edgeMesh->SetSharedMaterial(crust);
    for (int i = 0; i < 7; ++i) {
        GameObject* drip = e.CreateObject("MagmaDrip", edge->transform());
        // Drips sit 2 apart, nudged alternately left and right so the row looks uneven: i = 0
        // gives -6.3, i = 1 gives -3.6 and i = 6 gives 5.7, all within the half width of 7.
        float x = (float(i) - 3.0f) / 3.5f * (kMagmaSize.x / 2) + (i % 2 ? 0.4f : -0.3f);
        // Each step of 0.15 down is half the 0.3 the cone grows by, so every drip starts at -0.05,
        // hidden inside the crust, and only the lower ends differ: -0.55, -0.85 and -1.15.
        drip->transform()->SetLocalPosition({x, -0.3f - 0.15f * float(i % 3), -kMagmaSize.z / 2 + 0.2f});
        drip->transform()->SetLocalEulerAngles({180, 0, 0});
        auto* d = drip->AddComponent<MeshRenderer>();
        d->shape = MeshShape::Cone;
        d->size = {0.35f, 0.5f + 0.3f * float(i % 3), 0.35f};
        d->SetSharedMaterial(crust);
    }
    auto heat = Material::Create("magmaHeat", Color{1.0f, 0.45f, 0.1f, 0.6f},
                                 ProceduralTexture::VerticalGradient("magmaHeat", 4, 32, Color{1, 1, 1, 1}, Color{1, 1, 1, 0}));
    heat->unlit = true;
    GameObject* haze = e.CreateObject("MagmaHeat", world.magma->transform());
    haze->transform()->SetLocalPosition({0, -1.4f, -kMagmaSize.z / 2 - 0.1f});
    auto* hazeMesh = haze->AddComponent<MeshRenderer>();
    hazeMesh->shape = MeshShape::Quad;
    // Centred at -1.4 and 3 tall, the quad runs from 2.9 below the lower face to 0.1 above it,
    // leaving no gap under the magma.
    hazeMesh->size = {kMagmaSize.x, 3.0f, 1};
    hazeMesh->SetSharedMaterial(heat);
    GameObject* sparks = e.CreateObject("MagmaSparks", world.magma->transform());
    sparks->transform()->SetLocalPosition({0, -0.2f, -kMagmaSize.z / 2 + 0.5f});
    sparks->transform()->SetLocalEulerAngles({180, 0, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 24;
    ps->startLifetime = 0.9f;
    ps->startSpeed = 1.5f;
    ps->startSize = 0.14f;
    ps->shapeAngle = 20;
    ps->shapeRadius = kMagmaSize.x / 2;
    ps->gravityModifier = 0.4f;
    ps->startColor = Color{1.0f, 0.75f, 0.3f, 1};
    // Local space carries live sparks along with the moving magma.
    ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
    ps->material = Material::Create("magmaSparks", Color::White());
    auto* flow = magmaLook->AddComponent<MagmaFlow>();
    // These are the same material objects the meshes draw with, so a change made through the flow
    // shows on them.
    flow->surface = surface;
    flow->glow = heat;
    world.buildMove->magmatTrans = world.magma->transform();

    world.pathGenerator = e.CreateObject(std::string(kPathGeneratorName));
    // BuildPathTemplates looks this component up and fills its lists.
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
        // Speeds are 8, 10 and 12, then 8 and 10 again. Over the 2 second lifetime even the
        // slowest particle travels 16, from 8 on one side of the character to 8 on the other.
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

// Yaw 0 faces +z and roll stays 0. From (0, 3, 4) to (0, 0, 11.1) the yaw is 0 and the pitch about
// 22.9, since a positive pitch looks down.
Quaternion LookRotation(Vector3 from, Vector3 to) {
    Vector3 d = (to - from).Normalized();
    float yaw = std::atan2(d.x, d.z) * kRad2Deg;
    // Rounding can leave a unit vector's y just past 1, where asin would return NaN.
    float pitch = -std::asin(Clamp(d.y, -1, 1)) * kRad2Deg;
    return Quaternion::Euler(pitch, yaw, 0);
}

}  // namespace vantrell
