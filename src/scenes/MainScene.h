#pragma once
// The main scene (index 1): the world of one run. Every load builds it afresh.
namespace vantrell {

class Engine;

void BuildMainScene(Engine& engine);

}  // namespace vantrell
