#pragma once
// A launch-scene stand-in for the panel tests: progress keeper, audio player and bridge on their
// own objects, a UI root, and a finger that taps and drags widgets through the real pointer path.
#include <memory>
#include <string>
#include <string_view>

#include "data/DataManager.h"
#include "data/GameData.h"
#include "data/ResourcesManager.h"
#include "engine/host/PreferenceStore.h"
#include "engine/host/Resources.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/Widget.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "scenes/AudioPlayerObject.h"

namespace vantrell::testing_support {

inline constexpr float kFrame = 1.0f / 60;

struct PanelWorld {
    explicit PanelWorld(std::unique_ptr<PreferenceStore> store, BridgePlatform platform = BridgePlatform::Script) {
        // The catalogues are read from the shipped assets, and each world reads them afresh.
        DataManager::Reset();
        engine.SetResources(std::make_unique<Resources>(VANTRELL_ASSETS_DIR));
        engine.SetStore(std::move(store));
        data = Make<GameData>("GameData", [](GameData& g) { g.isTest = true; });
        GameObject* audioObj = engine.CreateObject("AudioManager");
        audioObj->SetActive(false);
        audio = BuildAudioPlayer(audioObj);
        audioObj->SetActive(true);
        bridge = Make<GameBridge>(GameBridge::OBJECT_NAME, [platform](GameBridge& b) { b.platform = platform; });
        GameObject* ui = engine.CreateObject("UI Root");
        root = ui->AddComponent<UIRoot>();
    }
    ~PanelWorld() { ResourcesManager::Instance()->Unbind(&engine); }

    // Created the way a scene does: fields set before the component wakes.
    template <typename T, typename F>
    T* Make(std::string_view name, F setUp) {
        GameObject* o = engine.CreateObject(std::string(name));
        o->SetActive(false);
        T* c = o->template AddComponent<T>();
        setUp(*c);
        o->SetActive(true);
        return c;
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Step(kFrame);
    }

    // The object at "Panel/Name", as a script names it.
    GameObject* Find(std::string_view path) const { return root->FindWidget(path); }

    // Presses and releases at the centre of the widget, one frame each.
    void Tap(GameObject* target) { TapAt(target->GetComponent<Widget>()->ScreenCenter()); }
    void Tap(std::string_view path) { Tap(Find(path)); }
    void TapAt(Vector2 pixel) {
        engine.input().FeedPress(pixel);
        engine.Step(kFrame);
        engine.input().FeedRelease(pixel);
        engine.Step(kFrame);
    }
    // The canvas pixel at `value` along a left-to-right slider.
    static Vector2 PixelAt(const Slider& slider, float value) {
        auto* w = slider.GetComponent<Widget>();
        WidgetRect r = w->LocalRect();
        Vector2 local{r.xMin + (r.xMax - r.xMin) * value, r.center().y};
        return UIRoot::RootToPixel(w->ToRoot(local));
    }
    // Drags the slider from one value to another in a few steps, then lets go.
    void Drag(const Slider& slider, float from, float to) {
        engine.input().FeedPress(PixelAt(slider, from));
        engine.Step(kFrame);
        for (int i = 1; i <= 4; ++i) {
            engine.input().FeedMove(PixelAt(slider, from + (to - from) * float(i) / 4));
            engine.Step(kFrame);
        }
        engine.input().FeedRelease(PixelAt(slider, to));
        engine.Step(kFrame);
    }

    Engine engine;
    GameData* data = nullptr;
    AudioManager* audio = nullptr;
    GameBridge* bridge = nullptr;
    UIRoot* root = nullptr;
};

}  // namespace vantrell::testing_support
