#pragma once
// The main scene (index 1): the world of one run. Every load builds it afresh.
#include "scenes/Scenes.h"

namespace vantrell {

class Engine;

void BuildMainScene(Engine& engine, const SceneOptions& options);

}  // namespace vantrell
