/*
 * Holds the splash for a fixed wait, then hands the main scene's index and the menu's panel name
 * to the scene loader. Start and LoadGameMainScene both run the same routine.
 */
#include "ui/LoadingPanel.h"

#include "ui/LoadSceneManager.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {
constexpr double kSplashSeconds = 3.3;
constexpr int kMainSceneIndex = 1;
}  // namespace

// ---------------------------------------------------------------- hooks

void LoadingPanel::Start() { StartCoroutine(WaitChangeScene()); }

// ---------------------------------------------------------------- operations

void LoadingPanel::LoadGameMainScene() { StartCoroutine(WaitChangeScene()); }

// ---------------------------------------------------------------- timed routines

Routine LoadingPanel::WaitChangeScene() {
    co_await WaitForSeconds(kSplashSeconds);
    // Without a loader the wait ends and no scene is loaded.
    if (LoadSceneManager* loader = LoadSceneManager::Instance()) loader->LoadEasyScene(kMainSceneIndex, panels::kMainPanel);
}

}  // namespace vantrell
