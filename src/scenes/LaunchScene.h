#pragma once
// The launch scene (index 0): the objects that live for the whole app and survive scene loads.
#include "scenes/Scenes.h"

namespace vantrell {

class Engine;

void BuildLaunchScene(Engine& engine, const SceneOptions& options);

}  // namespace vantrell
