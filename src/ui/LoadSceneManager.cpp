/*
 * Runs scene loads as coroutines that check the engine's operation once a frame and open the
 * requested panel through the UI manager when it is done. The shared async field is set when a
 * load starts and cleared when its routine ends; in between, Update copies its progress for
 * readers.
 */
#include "ui/LoadSceneManager.h"

#include "engine/scene/Engine.h"
#include "engine/widgets/TweenAlpha.h"
#include "ui/UIManager.h"
#include "ui/PanelNames.h"

namespace vantrell {

// ---------------------------------------------------------------- hooks

void LoadSceneManager::Awake() {
    s_Instance = this;
    if (!isTest) engine().DontDestroyOnLoad(gameObject());
}

void LoadSceneManager::Update() {
    if (async) progress = async->progress;
}

void LoadSceneManager::OnDestroy() {
    // A newer instance may have taken the slot in its Awake; the test keeps this one from clearing
    // it.
    if (s_Instance == this) s_Instance = nullptr;
}

// ---------------------------------------------------------------- operations

void LoadSceneManager::LoadEasyScene(int sceneIndex, std::string_view panelName) {
    // The routine outlives this call, so it gets its own copy of the name instead of the caller's
    // view.
    StartCoroutine(LoadEasyAsync(sceneIndex, std::string(panelName)));
}

void LoadSceneManager::LoadScene(int sceneIndex, std::string_view panelName, TweenAlpha* alpha, float time) {
    StartCoroutine(LoadAsync(sceneIndex, std::string(panelName), alpha, time));
}

void LoadSceneManager::LoadSceneDirect(int indexScene) { engine().LoadScene(indexScene); }

// ---------------------------------------------------------------- timed routines

Routine LoadSceneManager::LoadEasyAsync(int sceneIndex, std::string panelName) {
    auto op = engine().LoadSceneAsync(sceneIndex);
    async = op;
    while (!op->isDone) co_await NextFrame();
    if (UIManager* ui = UIManager::Instance(engine())) ui->ShowHidePanel(panelName, 1, 3);
    async = nullptr;
}

Routine LoadSceneManager::LoadAsync(int sceneIndex, std::string panelName, Ref<TweenAlpha> alpha, float time) {
    auto op = engine().LoadSceneAsync(sceneIndex);
    async = op;
    while (!op->isDone) co_await NextFrame();
    if (UIManager* ui = UIManager::Instance(engine())) ui->ShowHidePanel(panelName, 1, 3);
    // With time 2 the cover starts to fade 0.2 seconds after the panel opens and is closed 2
    // seconds later.
    co_await WaitForSeconds(time * 0.1);
    if (alpha) alpha->PlayReverse();
    co_await WaitForSeconds(time);
    if (UIManager* ui = UIManager::Instance(engine())) ui->ShowHidePanel(panels::kLoadPanel, 0, 3);
    async = nullptr;
    // Nothing here holds on to what the old scene used: the engine frees a scene's objects and
    // their resources as it replaces them, so there is nothing left to unload or collect.
}

}  // namespace vantrell
