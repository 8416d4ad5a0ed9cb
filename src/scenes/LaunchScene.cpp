#include "scenes/LaunchScene.h"

#include <string>

#include "data/GameData.h"
#include "engine/scene/Engine.h"
#include "game/EventSender.h"
#include "platform/GameBridge.h"
#include "scenes/AudioPlayerObject.h"
#include "scenes/LaunchSceneValues.h"
#include "scenes/UiPanels.h"

namespace vantrell {

using namespace launchscene;

namespace {

// A root that survives every scene load. Building the launch scene again never makes a second
// one: the one already alive is kept and nullptr returned.
GameObject* LongLived(Engine& engine, std::string_view name) {
    if (engine.FindIncludingInactive(name)) return nullptr;
    GameObject* o = engine.CreateObject(std::string(name));
    engine.DontDestroyOnLoad(o);
    return o;
}

BridgePlatform BridgePlatformFor(NativeMode mode) {
    return mode == NativeMode::Script ? BridgePlatform::Script : CurrentBridgePlatform();
}

}  // namespace

void BuildLaunchScene(Engine& engine, const SceneOptions& options) {
    // The panels and the panel manager are built under the UI root.
    if (GameObject* ui = LongLived(engine, kUiRootName)) BuildUiPanels(engine, ui, {.devSwitches = options.dev});

    // Progress is read from the store as soon as the keeper is created.
    if (GameObject* o = LongLived(engine, kGameDataName)) o->AddComponent<GameData>();

    if (GameObject* o = LongLived(engine, kEventSenderName)) o->AddComponent<EventSender>()->isTest = false;

    if (GameObject* o = LongLived(engine, kAudioManagerName)) BuildAudioPlayer(o);

    if (GameObject* o = LongLived(engine, GameBridge::OBJECT_NAME)) {
        auto* bridge = o->AddComponent<GameBridge>();
        bridge->platform = BridgePlatformFor(options.native);
    }
}

}  // namespace vantrell
