#include "scenes/LaunchScene.h"

#include <string>

#include "data/GameData.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "scenes/LaunchSceneValues.h"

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

}  // namespace

void BuildLaunchScene(Engine& engine) {
    // The panels and the panel manager are built under the UI root.
    LongLived(engine, kUiRootName);

    // Progress is read from the store as soon as the keeper is created.
    if (GameObject* o = LongLived(engine, kGameDataName)) o->AddComponent<GameData>();

    if (GameObject* o = LongLived(engine, kAudioManagerName)) {
        for (int i = 0; i < kAudioSourceCount; ++i) {
            auto* source = o->AddComponent<AudioSource>();
            source->playOnAwake = false;
            source->SetLoop(i < kLoopingAudioSourceCount);
        }
        o->AddComponent<AudioManager>();
    }

    if (GameObject* o = LongLived(engine, kGameBridgeName)) o->AddComponent<GameBridge>();
}

}  // namespace vantrell
