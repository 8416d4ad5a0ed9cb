#pragma once
// Opens and closes the panels under the UI root by name, with their tweens. Every screen of the
// game is a direct child of the root carrying a Panel; the root survives scene loads, so each
// panel, with its state and its once-only set-up, lives as long as the app.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"

namespace vantrell {

class UIManager : public Behaviour<UIManager> {
public:
    // Scene value: the root does not survive scene loads and the menu opens at once, without
    // the splash.
    bool isTest = false;
    // Panel name → panel object.
    std::map<std::string, Ref<GameObject>, std::less<>> mPanleDic;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- properties
    static UIManager* Instance() { return s_Instance; }
    // The same, and when none is registered (the one that was has gone while another still
    // lives) the scene is searched for a panel manager, which is registered and returned.
    static UIManager* Instance(Engine& engine);

    // ---------------------------------------------------------------- operations
    // showOrHide 1 opens, anything else closes; tweenState 1 plays the panel's position
    // tweener, 2 its scale tweener, anything else switches it at once.
    void ShowHidePanel(std::string_view panelName, int showOrHide, int tweenState);
    void MakeDictionary();
    // The first "BtnReturn" below the panel, shown or hidden; none when there is none.
    GameObject* HandleBtn(Transform* panelTrans, bool isBtn);

    // ---------------------------------------------------------------- timed routines
    Routine WaitTimeHide(Ref<GameObject> panel, bool isBtn);

private:
    // Sets a panel's active flag and tells the trace when it really changed.
    void SetPanelActive(GameObject* panel, bool active);
    bool IsPanel(const GameObject* object) const;

    static inline UIManager* s_Instance = nullptr;
};

}  // namespace vantrell
