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

// A root of what lives for the whole app. Building the launch scene again never makes a second
// one: the one already alive is kept and nullptr returned. Whether a root survives scene loads is
// its component's say (the panel manager, the keeper, the event hub and the bridge each mark
// their own object unless their scene value keeps them to this scene).
GameObject* AppRoot(Engine& engine, std::string_view name) {
    if (engine.FindIncludingInactive(name)) return nullptr;
    return engine.CreateObject(std::string(name));
}

BridgePlatform BridgePlatformFor(NativeMode mode) {
    return mode == NativeMode::Script ? BridgePlatform::Script : CurrentBridgePlatform();
}

}  // namespace

void BuildLaunchScene(Engine& engine, const SceneOptions& options) {
    // The panels and the panel manager are built under the UI root.
    if (GameObject* ui = AppRoot(engine, uipanels::kRootName)) BuildUiPanels(engine, ui, {.devSwitches = options.dev});

    // Progress is read from the store as soon as the keeper is created.
    if (GameObject* o = AppRoot(engine, kGameDataName)) o->AddComponent<GameData>();

    if (GameObject* o = AppRoot(engine, kEventSenderName)) o->AddComponent<EventSender>()->isTest = false;

    // The audio player has no say of its own: it plays for the whole app.
    if (GameObject* o = AppRoot(engine, kAudioManagerName)) {
        engine.DontDestroyOnLoad(o);
        BuildAudioPlayer(o);
    }

    if (GameObject* o = AppRoot(engine, GameBridge::OBJECT_NAME)) {
        auto* bridge = o->AddComponent<GameBridge>();
        bridge->platform = BridgePlatformFor(options.native);
    }
}

}  // namespace vantrell
