#pragma once
// The interface of the launch scene: the UI root with every panel, the panel manager and the
// scene loader, each widget named as the components and the headless script's `click
// Panel/Name` look for it. Buttons are named after their handler without "OnClick".
#include <string>
#include <string_view>

#include "ui/PanelNames.h"

namespace vantrell {

class Engine;
class GameObject;

namespace uipanels {
inline constexpr std::string_view kRootName = "UI Root";
inline constexpr std::string_view kLoaderName = "LoadSceneManager";
inline constexpr std::string_view kDefaultStorePageUrl = "https://www.example.com/vantrell";
}  // namespace uipanels

struct UiPanelsOptions {
    // Shows the HUD's switches for trying the game out (invincibility, one more heart, revive,
    // the player's state).
    bool devSwitches = false;
    // Test scene: the UI root and the loader do not survive scene loads, and the menu opens at
    // once instead of the splash.
    bool isTest = false;
    // Where the share text sends people.
    std::string storePageUrl = std::string(uipanels::kDefaultStorePageUrl);
};

// Makes `root` the UI root, with the panel manager and every panel, closed, and builds the
// scene loader beside it.
void BuildUiPanels(Engine& engine, GameObject* root, const UiPanelsOptions& options = {});
// The same under a new root object; returns the root.
GameObject* BuildUiPanels(Engine& engine, const UiPanelsOptions& options = {});

}  // namespace vantrell
