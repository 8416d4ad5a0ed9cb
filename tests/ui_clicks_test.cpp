// Which buttons of the menus click and which stay silent, pressed through the real pointer in the
// real panels and heard in the trace of the audio player.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "UiWorld.h"
#include "data/DataManager.h"
#include "data/ResourcesManager.h"
#include "engine/host/Resources.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Widget.h"
#include "game/GameController.h"
#include "ui/SkinItem.h"
#include "ui/SkinPanel.h"
#include "ui/UIManager.h"

using namespace vantrell;
using vantrell::testing::kUiDt;

namespace {

class ClickSounds : public vantrell::testing::UiWorld {
protected:
    // The skin panel's cells come from the shipped catalogues, read afresh.
    void SetUp() override {
        DataManager::Reset();
        e.SetResources(std::make_unique<Resources>(VANTRELL_ASSETS_DIR));
    }
    void TearDown() override { ResourcesManager::Instance()->Unbind(&e); }
    int Clicks() const {
        int n = 0;
        for (auto& t : traced) {
            if (t.kind != "sound") continue;
            const auto* effect = t.Find("effect");
            n += effect && std::holds_alternative<std::string>(*effect) && std::get<std::string>(*effect) == "ClickBtn";
        }
        return n;
    }
    // Presses the object's widget through the pointer; whether the press clicked.
    bool ClickedBy(const std::function<void()>& press) {
        int before = Clicks();
        press();
        Run(0.35);  // opening tweens and return buttons come back
        return Clicks() > before;
    }
    void TapObject(GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name;
        e.input().FeedPress(o->GetComponent<vantrell::Widget>()->ScreenCenter());
        e.Step(kUiDt);
        e.input().FeedRelease();
        e.Step(kUiDt);
    }
};

}  // namespace

TEST_F(ClickSounds, TheMenusClickWhereTheyShouldAndStaySilentElsewhere) {
    onLaunchBuilt = [this](Engine&) { gameData->giftTime = 2; };
    Launch();
    ASSERT_TRUE(RunUntil([&] { return IsOpen("MainPanel"); }, 5));
    Run(0.1);
    ASSERT_TRUE(GameData::Instance()->IsCanPlaySounEffect());
    // The bare world's controller is given skins to wear, or the skin panel offers none.
    GameController* gc = GameController::Instance();
    for (int i = 0; i < 8; ++i) gc->playerTexList.push_back(Texture::Create("cloth", 1, 1));
    for (int i = 0; i < 5; ++i) gc->ropeTexList.push_back(Texture::Create("rope", 1, 1));
    ASSERT_LT(GameData::Instance()->CoinAllNum(), 120) << "the second cloth must be out of reach";
    SkinPanel* skins = nullptr;
    auto cell = [&](int i) -> GameObject* {
        if (!skins || std::size_t(i) >= skins->clothItemList.size()) return nullptr;
        return skins->clothItemList[std::size_t(i)]->gameObject();
    };

    struct Step {
        const char* what;
        std::function<void()> press;
        bool clicks;
    };
    auto click = [this](const char* path) { return [this, path] { Click(path); }; };
    const Step steps[] = {
        {"gift before it is ready", click("MainPanel/GiftBtn"), true},
        {"skin panel", [&] { Click("MainPanel/SkinPanelBtn"); skins = Get<SkinPanel>("SkinPanel"); }, true},
        {"rope tab", click("SkinPanel/RopeBtn"), true},
        {"cloth tab", click("SkinPanel/ClothBtn"), true},
        {"a cell out of reach", [&] { TapObject(cell(1)); }, false},
        {"skin pop-up's close", click("SkinPanel/ClosePopBtn"), false},
        {"the cell again", [&] { TapObject(cell(1)); }, false},
        {"skin pop-up's video", click("SkinPanel/PopVedioGetCoinBtn"), false},
        {"an owned cell", [&] { TapObject(cell(0)); }, false},
        {"skin panel's close", click("SkinPanel/BtnReturn"), false},
        {"settings", click("MainPanel/SetPanelBtn"), true},
        // The click is played before the switch: heard switching sound off, not switching it on.
        {"sound off", click("SetPanel/SoundBtn"), true},
        {"sound on", click("SetPanel/SoundBtn"), false},
        {"music off", click("SetPanel/MusicBtn"), true},
        {"music on", click("SetPanel/MusicBtn"), true},
        {"settings' close", click("SetPanel/BtnReturn"), false},
        {"gift when ready", click("MainPanel/GiftBtn"), true},
        {"gift pop-up's close", click("MainPanel/ClosePopBtn"), true},
        {"gift again", click("MainPanel/GiftBtn"), true},
        {"gift pop-up's video", click("MainPanel/PopVedioGetCoinBtn"), true},
        {"start", click("MainPanel/GameStartBtn"), false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (std::string(s.what) == "gift when ready") {
            ASSERT_TRUE(RunUntil([&] { return Widget("MainPanel/TanHao")->activeInHierarchy(); }, 3));
        }
        EXPECT_EQ(ClickedBy(s.press), s.clicks);
    }

    // The game-over panel's three buttons click.
    // The game-over panel's three buttons click; the first run's home and restart act at once
    // (no advertisement), so the panel is opened again before each.
    UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
    for (const char* path : {"OverPanel/ShareBtn", "OverPanel/HomeBtn", "OverPanel/RestartBtn"}) {
        SCOPED_TRACE(path);
        if (!IsOpen("OverPanel")) {
            UIManager::Instance()->ShowHidePanel("OverPanel", 1, 3);
            Run(0.5);
        }
        EXPECT_TRUE(ClickedBy(click(path)));
    }
}
