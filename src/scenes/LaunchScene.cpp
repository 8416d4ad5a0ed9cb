#include "scenes/LaunchScene.h"

#include "engine/scene/Engine.h"
#include "game/EventSender.h"

namespace vantrell {

void BuildLaunchScene(Engine& engine, const SceneOptions& /*options*/) {
    GameObject* hub = engine.CreateObject("EventSender");
    hub->AddComponent<EventSender>()->isTest = false;
}

}  // namespace vantrell
