#pragma once
// What the main scene's builders have made so far, handed from one builder to the next: each
// area's builder fills its part, and the builders that come later (path templates, the player's
// details) find here what they attach to. Pointers are valid while the scene is being built.
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "scenes/Scenes.h"

namespace vantrell {

class Engine;
class GameObject;
class Transform;
class Animator;
class BuildMove;
class GameController;
class RopeRenderer;
class SkinnedMeshRenderer;

struct MainWorld {
    MainWorld(Engine& e, const SceneOptions& o) : engine(e), options(o) {}
    Engine& engine;
    const SceneOptions& options;

    // World: the building root that rises past the character, and what rides on it.
    GameObject* gameController = nullptr;
    GameObject* buildingRoot = nullptr;
    BuildMove* buildMove = nullptr;
    GameObject* magma = nullptr;
    // Empty places for the path generator (its segments go under the building root) and the
    // parallax background.
    GameObject* pathGenerator = nullptr;
    GameObject* background = nullptr;

    // Character.
    GameObject* player = nullptr;
    SkinnedMeshRenderer* playerMesh = nullptr;
    Animator* playerAnimator = nullptr;
    // Empty place under the character for its effects, limits and check points.
    GameObject* playerDetails = nullptr;

    // Rope.
    GameObject* ropeUp = nullptr;
    GameObject* ropeLink = nullptr;
    RopeRenderer* ropeDown = nullptr;
    GameObject* dropPoint = nullptr;
    MaterialPtr ropeMaterial;

    // Cameras and views.
    GameObject* mainCamera = nullptr;
    GameObject* ciniCamera0 = nullptr;
    GameObject* ciniCamera1 = nullptr;
    std::vector<GameObject*> startList;
    std::vector<GameObject*> gameList;
    GameObject* startMask = nullptr;
    std::vector<GameObject*> sceneEffects;

    // Skins.
    std::vector<TexturePtr> clothTextures;
    std::vector<TexturePtr> ropeTextures;
};

}  // namespace vantrell
