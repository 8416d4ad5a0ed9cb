#include "scenes/Scenes.h"

#include "engine/scene/Engine.h"
#include "scenes/LaunchScene.h"
#include "scenes/MainScene.h"

namespace vantrell {

void RegisterScenes(Engine& engine, const SceneOptions& options) {
    // The builders run at every load, long after this call: they keep their own copy.
    engine.RegisterScene(kLaunchSceneIndex, [options](Engine& e) { BuildLaunchScene(e, options); });
    engine.RegisterScene(kMainSceneIndex, [options](Engine& e) { BuildMainScene(e, options); });
}

}  // namespace vantrell
