#pragma once
// A launch scene with the real interface, the saved-progress keeper and the bridge, and a bare
// main scene (game controller, world mover, player), for driving the panels frame by frame
// and reading what they traced.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/host/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/Widget.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "platform/AudioManager.h"
#include "platform/GameBridge.h"
#include "player/PlayerController1.h"
#include "scenes/AudioPlayerObject.h"
#include "scenes/UiPanels.h"

namespace vantrell::testing {

inline constexpr float kUiDt = 1.0f / 60;

class UiWorld : public ::testing::Test {
protected:
    LogCapture log;
    std::vector<TraceEvent> traced;
    std::vector<double> tracedAt;
    UiPanelsOptions options;
    BridgePlatform platform = BridgePlatform::Script;
    bool bridgeIsTest = false;
    bool uiFirst = false;  // builds the interface before the saved-progress keeper
    // Runs inside the launch scene's build, after its objects exist.
    std::function<void(Engine&)> onLaunchBuilt;
    int mainLoads = 0;
    Engine e;  // last: it goes first, while everything above is still alive
    GameObject* uiRoot = nullptr;
    GameData* gameData = nullptr;
    GameBridge* bridge = nullptr;

    void Launch() {
        e.trace.Add(this, [this](const TraceEvent& t) {
            traced.push_back(t);
            tracedAt.push_back(e.time().time());
        });
        e.store().SetObserver([this](const PreferenceStore::Write& w, bool erase) {
            if (erase) return;
            traced.push_back(TraceEvent("store").Add("key", w.key).Add("value", w.isInt ? std::to_string(w.number) : w.text));
            tracedAt.push_back(e.time().time());
        });
        e.RegisterScene(0, [this](Engine& en) {
            if (uiFirst) uiRoot = BuildUiPanels(en, options);
            gameData = en.CreateObject("GameData")->AddComponent<GameData>();
            bridge = en.CreateObject(GameBridge::OBJECT_NAME)->AddComponent<GameBridge>();
            bridge->platform = platform;
            bridge->isTest = bridgeIsTest;
            // The launch scene's objects live for the whole app, as the real launch scene marks them.
            GameObject* audio = en.CreateObject("AudioManager");
            en.DontDestroyOnLoad(audio);
            BuildAudioPlayer(audio);
            if (!uiFirst) uiRoot = BuildUiPanels(en, options);
            if (onLaunchBuilt) onLaunchBuilt(en);
        });
        e.RegisterScene(1, [this](Engine& en) {
            ++mainLoads;
            en.CreateObject("GameController")->AddComponent<GameController>();
            en.CreateObject("Building")->AddComponent<BuildMove>();
            en.CreateObject("Player")->AddComponent<PlayerController1>();
        });
        e.LoadSceneNow(0);
    }

    // Runs whole frames for about `seconds` of game time.
    void Run(double seconds) {
        int frames = int(seconds / kUiDt + 0.5);
        for (int i = 0; i < frames; ++i) e.Step(kUiDt);
    }
    // Runs frames until `done` holds (at most `limit` seconds); whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double limit = 10) {
        for (int i = 0; i < int(limit / kUiDt); ++i) {
            if (done()) return true;
            e.Step(kUiDt);
        }
        return done();
    }

    GameObject* Widget(std::string_view path) const { return uiRoot->GetComponent<UIRoot>()->FindWidget(path); }
    bool IsOpen(std::string_view panel) const {
        GameObject* p = Widget(panel);
        return p && p->activeInHierarchy();
    }
    template <typename T>
    T* Get(std::string_view path) const {
        GameObject* o = Widget(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Presses and releases on the widget's centre, as the headless script's `click` does.
    void Click(std::string_view path) {
        GameObject* o = Widget(path);
        ASSERT_NE(o, nullptr) << path;
        auto* w = o->GetComponent<vantrell::Widget>();
        ASSERT_NE(w, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
        e.input().FeedPress(w->ScreenCenter());
        e.Step(kUiDt);
        e.input().FeedRelease();
        e.Step(kUiDt);
    }
    // An answer of the native part, as it arrives from outside: at the start of the next frame.
    void Answer(std::string method, std::string arg) {
        e.PostMessage(GameBridge::OBJECT_NAME, std::move(method), std::move(arg));
        e.Step(kUiDt);
    }

    // "LoadingPanel:1 MainPanel:1 LoadingPanel:0 ..."
    std::string PanelTrace() const {
        std::string s;
        for (auto& t : traced) {
            if (t.kind != "panel") continue;
            s += (s.empty() ? "" : " ") + std::get<std::string>(*t.Find("name")) + ":" +
                 (std::get<bool>(*t.Find("open")) ? "1" : "0");
        }
        return s;
    }
    // Game time of the first trace line of this kind whose field `key` reads `value`; -1 if none.
    template <typename V>
    double FirstAt(std::string_view kind, std::string_view key, V value) const {
        for (std::size_t i = 0; i < traced.size(); ++i) {
            if (traced[i].kind != kind) continue;
            const auto* v = traced[i].Find(key);
            if (v && std::holds_alternative<V>(*v) && std::get<V>(*v) == value) return tracedAt[i];
        }
        return -1;
    }
    // The native calls sent, as "Method(a,b)".
    std::vector<std::string> NativeCalls() const {
        std::vector<std::string> out;
        for (auto& t : traced) {
            if (t.kind != "native") continue;
            std::string s = std::get<std::string>(*t.Find("method")) + "(";
            const auto& args = std::get<std::vector<std::string>>(*t.Find("args"));
            for (std::size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i];
            out.push_back(s + ")");
        }
        return out;
    }
    int CountNative(std::string_view call) const {
        int n = 0;
        for (auto& c : NativeCalls()) n += c == call;
        return n;
    }
    int StoreWrites(std::string_view key) const {
        int n = 0;
        for (auto& t : traced)
            if (t.kind == "store" && std::get<std::string>(*t.Find("key")) == key) ++n;
        return n;
    }
};

}  // namespace vantrell::testing
