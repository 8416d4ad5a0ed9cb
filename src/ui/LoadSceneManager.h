#pragma once
// Loads the main scene in the background and opens a panel once it is in, so the panel's
// enable hooks find the new scene's components. Lives for the whole app beside the UI root.
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"

namespace vantrell {

struct AsyncOperation;
class TweenAlpha;

class LoadSceneManager : public Behaviour<LoadSceneManager> {
public:
    // Scene value: the loader does not survive scene loads.
    bool isTest = false;
    // Progress of the load under way, 0 to 1.
    float progress = 0;
    // The load under way; none when idle.
    std::shared_ptr<AsyncOperation> async;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- properties
    static LoadSceneManager* Instance() { return s_Instance; }
    float LoadProgress() const { return progress; }

    // ---------------------------------------------------------------- operations
    void LoadEasyScene(int sceneIndex, std::string_view panelName);
    // A load behind the "LoadPanel" cover, which fades out `time` seconds after the panel opens.
    void LoadScene(int sceneIndex, std::string_view panelName, TweenAlpha* alpha, float time);
    // Replaces the current scene at the start of the next frame.
    void LoadSceneDirect(int indexScene);

    // ---------------------------------------------------------------- timed routines
    Routine LoadEasyAsync(int sceneIndex, std::string panelName);
    Routine LoadAsync(int sceneIndex, std::string panelName, Ref<TweenAlpha> alpha, float time);

private:
    static inline LoadSceneManager* s_Instance = nullptr;
};

}  // namespace vantrell
