/*
 * Keeps a name-to-object map of the panels and runs every opening and closing through
 * ShowHidePanel. Start fills the map and opens the first panel; a name not in the map is searched
 * for under the root and remembered. Tweened changes leave their last step to WaitTimeHide, which
 * hides the closed panel or brings back the return button once the delay is over.
 */
#include "ui/UIManager.h"

#include "data/StringManager.h"
#include "engine/core/Log.h"
#include "engine/core/TraceEvent.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Panel.h"
#include "engine/widgets/TweenPosition.h"
#include "engine/widgets/TweenScale.h"
#include "ui/PanelNames.h"

namespace vantrell {

namespace {
constexpr std::string_view kReturnButtonName = "BtnReturn";
// How long a closing tween plays before its panel goes, and how long a return button stays
// hidden while an opening tween plays.
constexpr double kTweenHideSeconds = 0.3;
}  // namespace

// ---------------------------------------------------------------- hooks

void UIManager::Awake() {
    // Registered in Awake, so the static Instance() can be used before Start has filled the map.
    s_Instance = this;
    if (!isTest) engine().DontDestroyOnLoad(gameObject());
}

void UIManager::Start() {
    MakeDictionary();
    // 1 opens and 3 names no tweener, so the first panel appears at once.
    ShowHidePanel(isTest ? panels::kMainPanel : panels::kLoadingPanel, 1, 3);
}

void UIManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so a manager registered later is not
    // dropped.
    if (s_Instance == this) s_Instance = nullptr;
}

// ---------------------------------------------------------------- properties

UIManager* UIManager::Instance(Engine& engine) {
    if (s_Instance) return s_Instance;
    GameObject* found = engine.FindObject([](const GameObject& o) {
        auto* ui = o.GetComponent<UIManager>();
        return ui && ui->enabled();
    });
    if (found) s_Instance = found->GetComponent<UIManager>();
    return s_Instance;
}

// ---------------------------------------------------------------- operations

void UIManager::ShowHidePanel(std::string_view panelName, int showOrHide, int tweenState) {
    GameObject* panel = nullptr;
    // An entry whose object is gone yields null here, so the panel is searched for again and the
    // entry replaced.
    if (auto it = mPanleDic.find(panelName); it != mPanleDic.end()) panel = it->second.get();
    if (!panel) {
        Transform* found = transform()->Find(panelName);
        if (!found) {
            Log::Info("PANEL CanNot  Found:");
            return;
        }
        panel = found->gameObject();
        mPanleDic[std::string(panelName)] = panel;
    }

    if (showOrHide != 1) {
        UITweener* tween = nullptr;
        // A panel without the requested tweener falls through to the immediate close below.
        if (tweenState == 2) tween = panel->GetComponent<TweenScale>();
        else if (tweenState == 1) tween = panel->GetComponent<TweenPosition>();
        if (tween) {
            // The panel stays active while the tween runs backwards, as hiding it now would cut
            // the animation short; WaitTimeHide hides it afterwards.
            tween->PlayReverse();
            StartCoroutine(WaitTimeHide(panel, false));
            HandleBtn(panel->transform(), false);
            return;
        }
        SetPanelActive(panel, false);
        return;
    }

    SetPanelActive(panel, true);
    UITweener* tween = nullptr;
    if (tweenState == 2) {
        tween = panel->GetComponent<TweenScale>();
        if (!tween) return;
    } else if (tweenState == 1) {
        tween = panel->GetComponent<TweenPosition>();
        if (!tween) {
            Log::Error("null  tween:");
            return;
        }
    } else {
        return;
    }
    // Closing leaves the tween played in reverse, so it is reset to run in full from its start.
    tween->ResetToBeginning();
    tween->PlayForward();
    // The return button cannot be pressed while the opening tween is under way.
    if (GameObject* btn = HandleBtn(panel->transform(), false)) StartCoroutine(WaitTimeHide(btn, true));
}

void UIManager::MakeDictionary() {
    for (Transform* child : transform()->children()) {
        GameObject* o = child->gameObject();
        // Children without a Panel are left out; if two panels share a name, the later one takes
        // the entry.
        if (o->GetComponent<Panel>()) mPanleDic[o->name] = o;
    }
}

GameObject* UIManager::HandleBtn(Transform* panelTrans, bool isBtn) {
    Transform* btn = StringManager::FindChildByName(panelTrans, kReturnButtonName);
    if (!btn) return nullptr;
    btn->gameObject()->SetActive(isBtn);
    // The button is returned even when it was just hidden, so the caller can have it shown again
    // later.
    return btn->gameObject();
}

void UIManager::SetPanelActive(GameObject* panel, bool active) {
    // Repeated requests end here, so the trace records real changes only.
    if (panel->activeSelf() == active) return;
    panel->SetActive(active);
    engine().Emit(TraceEvent("panel").Add("name", panel->name).Add("open", active));
}

bool UIManager::IsPanel(const GameObject* object) const {
    for (auto& [name, panel] : mPanleDic)
        if (panel.get() == object) return true;
    return false;
}

// ---------------------------------------------------------------- timed routines

Routine UIManager::WaitTimeHide(Ref<GameObject> panel, bool isBtn) {
    co_await WaitForSeconds(kTweenHideSeconds);
    // The object may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (!panel) co_return;
    // Serves panels and return buttons alike: panels go through SetPanelActive to be traced, while
    // a button is simply switched.
    if (IsPanel(panel.get())) SetPanelActive(panel.get(), isBtn);
    else panel->SetActive(isBtn);
}

}  // namespace vantrell
