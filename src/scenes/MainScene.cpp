// The main scene: one run's world, built area by area. Later areas (the road segment templates,
// the player's effects and limits) add their builder call here, after the areas they attach to.
#include "scenes/MainScene.h"

#include <algorithm>

#include "engine/physics/FixedJoint.h"
#include "engine/render/RopeRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/GameController.h"
#include "scenes/Background.h"
#include "scenes/MainSceneBuilders.h"
#include "scenes/MainSceneValues.h"
#include "scenes/PathTemplates.h"
#include "scenes/PlayerRig.h"
#include "scenes/ToolEffects.h"
#include "world/GeneratePath.h"

namespace vantrell {

namespace {

// The first group takes the theme the generator keeps first: turn the themes' pairs round so
// that theme `k` comes first, and take a new one every group.
void StartInTheme(GeneratePath& path, int k) {
    std::size_t first = std::size_t(2 * (k - 1));
    if (first + 1 >= path.roadMatList.size()) return;
    std::rotate(path.roadMatList.begin(), path.roadMatList.begin() + std::ptrdiff_t(first), path.roadMatList.end());
    path.everyThemeGroupNum = 1;
}

}  // namespace

void BuildMainScene(Engine& engine, const SceneOptions& options) {
    MainWorld world(engine, options);
    BuildSkinTextures(world);
    BuildWorld(world);
    // The landscape's strips are sized for the height of the face's groups.
    BuildBackground(engine, world.background,
                    pathscene::kSegmentHeight * float(world.pathGenerator->GetComponent<GeneratePath>()->everyGroupNum));
    BuildRope(world);
    BuildCharacter(world);
    BuildPathTemplates(engine, world.pathGenerator, world.buildingRoot->transform(), mainscene::kWallZ);
    if (options.firstTheme > 0) StartInTheme(*world.pathGenerator->GetComponent<GeneratePath>(), options.firstTheme);
    BuildPlayerRig(engine, world.player, world.playerDetails, world.playerAnimator, mainscene::kWallZ);
    BuildCameras(world);
    BuildViews(world);
    BuildAtmosphere(world);
    WireGameController(world);
    // After the face's templates and the character's rig, whose templates it completes.
    BuildToolEffects(world);
}

void WireGameController(MainWorld& world) {
    auto* gc = world.gameController->GetComponent<GameController>();
    gc->ropeUpObj = world.ropeUp;
    gc->ropeDownRopeRender = world.ropeDown;
    gc->playerTrans = world.player->transform();
    gc->playerFixedJoint = world.player->GetComponent<FixedJoint>();
    gc->dropPoint = world.dropPoint;
    for (GameObject* fx : world.sceneEffects) gc->sceneEffectList.push_back(fx);
    gc->playerTexList = world.clothTextures;
    gc->ropeTexList = world.ropeTextures;
    for (std::size_t i = 0; i < gc->ropeColorArray.size(); ++i) gc->ropeColorArray[i] = mainscene::kRopeColors[i];
    gc->playerMesh = world.playerMesh;
    gc->ropeMater = world.ropeMaterial;
    gc->ciniCamera0 = world.ciniCamera0;
    gc->ciniCamera1 = world.ciniCamera1;
    for (GameObject* o : world.startList) gc->startList.push_back(o);
    for (GameObject* o : world.gameList) gc->gameList.push_back(o);
    gc->startMask = world.startMask;
}

}  // namespace vantrell
