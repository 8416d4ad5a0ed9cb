#pragma once
// The one place the app hands its scenes to the engine. The launch scene is index 0 and holds
// what lives for the whole app; the main scene (index 1) holds the world of one run.
#include <string>

namespace vantrell {

class Engine;

// Which native part answers the bridge.
enum class NativeMode {
    // The desktop stand-in: outgoing calls are logged and their answers simulated at once.
    Sim,
    // As on the phone with no phone attached: calls only go to the trace, and answers come
    // only from the headless script's `native` lines.
    Script,
};

// What the command line tells the scenes about the world they are built in.
struct SceneOptions {
    NativeMode native = NativeMode::Sim;
    // Device language to report ("zh", "en", ...); empty for the platform's own.
    std::string language;
    // Developer build of the scenes (extra tools for trying things out).
    bool dev = false;
    // 1 to 5: the building face starts in this theme and takes the next one every group (the
    // landscape's stages follow); 0 keeps the scene's own order. Only the look changes: it is
    // how the pictures of the later themes are made.
    int firstTheme = 0;
};

inline constexpr int kLaunchSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;

// Registers every scene of the game with the engine; loading one is the caller's.
void RegisterScenes(Engine& engine, const SceneOptions& options);

}  // namespace vantrell
