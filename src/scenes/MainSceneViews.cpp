// How the run is seen: the main camera driven by two virtual cameras (menu view and run view),
// the mask that hides the change of view, and the objects that belong to one view only.
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Engine.h"
#include "player/CameraController.h"
#include "scenes/MainSceneBuilders.h"
#include "scenes/MainSceneValues.h"
#include "scenes/UiSprites.h"

namespace vantrell {

using namespace mainscene;

namespace {

GameObject* VirtualCameraAt(Engine& e, std::string_view name, Vector3 position, float fieldOfView,
                            Vector3 aim = kPlayerStart) {
    GameObject* o = e.CreateObject(std::string(name));
    o->transform()->SetPosition(position);
    o->transform()->SetRotation(LookRotation(position, aim));
    o->AddComponent<VirtualCamera>()->fieldOfView = fieldOfView;
    return o;
}

}  // namespace

void BuildCameras(MainWorld& world) {
    Engine& e = world.engine;
    // The mask, the roof sign and the haze are drawn with the interface's pictures.
    EnsureUiSprites(e.render().sprites());
    world.mainCamera = e.CreateObject(std::string(kMainCameraName));
    world.mainCamera->tag = std::string(kMainCameraTag);
    world.mainCamera->transform()->SetPosition(kMainCameraStart);
    world.mainCamera->transform()->SetRotation(LookRotation(kMainCameraStart, kPlayerStart));
    world.mainCamera->AddComponent<Camera>();
    world.mainCamera->AddComponent<CameraBrain>()->blendTime = kCameraBlendSeconds;

    world.ciniCamera0 = VirtualCameraAt(e, kMenuCameraName, kMenuCameraPosition, kMenuFieldOfView);
    world.ciniCamera1 =
        VirtualCameraAt(e, kRunCameraName, kRunCameraPosition, kRunFieldOfView, kPlayerStart + kRunCameraAimOffset);
    // The follow of the outward swings moves the run view.
    world.ciniCamera1->AddComponent<CameraController>();
    world.ciniCamera1->SetActive(false);

    // Rides in front of the main camera; clear until the intro fades it in.
    world.startMask = e.CreateObject(std::string(kStartMaskName), world.mainCamera->transform());
    world.startMask->transform()->SetLocalPosition(kStartMaskOffset);
    auto* sprite = world.startMask->AddComponent<SpriteRenderer>();
    sprite->sprite = "mask";
    sprite->size = kStartMaskSize;
    sprite->color = kStartMaskColor;
    sprite->sortingOrder = 1000;
}

void BuildViews(MainWorld& world) {
    Engine& e = world.engine;
    // Menu view: the roof ledge the character stands on and the game's sign standing on it.
    GameObject* roof = e.CreateObject(std::string(kStartListNames[0]));
    roof->transform()->SetPosition(kPlayerStart + Vector3{0, -kPlayerBodySize.y / 2 - 0.2f, 0});
    auto* roofMesh = roof->AddComponent<MeshRenderer>();
    roofMesh->size = {4, 0.3f, 3};
    roofMesh->SetSharedMaterial(Material::Create("roof", Color{0.55f, 0.55f, 0.6f}));
    GameObject* sign = e.CreateObject(std::string(kStartListNames[1]));
    sign->transform()->SetPosition(kPlayerStart + Vector3{-1.35f, -0.25f, 0.2f});
    auto* signSprite = sign->AddComponent<SpriteRenderer>();
    signSprite->sprite = "roof_sign";
    signSprite->size = {1.2f, 1.5f};
    world.startList = {roof, sign};

    // Run view: speed lines streaming up past the character and a haze over the deep below.
    GameObject* lines = e.CreateObject(std::string(kGameListNames[0]));
    lines->transform()->SetPosition(kPlayerStart + Vector3{0, -6, -1});
    auto* ps = lines->AddComponent<ParticleSystem>();
    ps->rateOverTime = 12;
    ps->startSpeed = 10;
    ps->startLifetime = 1.2f;
    ps->startSize = 0.04f;
    ps->shapeAngle = 0;
    ps->shapeRadius = 3;
    ps->randomSeed = 7;
    lines->SetActive(false);
    GameObject* haze = e.CreateObject(std::string(kGameListNames[1]));
    haze->transform()->SetPosition(kPlayerStart + Vector3{0, -12, 1});
    auto* hazeSprite = haze->AddComponent<SpriteRenderer>();
    hazeSprite->sprite = "haze";
    hazeSprite->size = {20, 8};
    hazeSprite->color = Color{0.8f, 0.85f, 0.95f, 0.5f};
    haze->SetActive(false);
    world.gameList = {lines, haze};
}

}  // namespace vantrell
