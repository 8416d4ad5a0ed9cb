#pragma once
// The launch scene (index 0): the objects that live for the whole app and survive scene loads.
namespace vantrell {

class Engine;

void BuildLaunchScene(Engine& engine);

}  // namespace vantrell
