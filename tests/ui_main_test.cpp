// The main menu: best distance and balance, the start button, and the free gift with its
// countdown, pop-up and rewarded video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TweenScale.h"
#include "ui/MainPanel.h"
#include "ui/UIManager.h"

using namespace vantrell;
using vantrell::testing::kUiDt;

namespace {

// Seconds of countdown for the tests that need the gift ready: short enough to wait out, and long
// enough that a restarted countdown is seen reading "00:03".
constexpr int kShortGift = 3;

class MenuTest : public vantrell::testing::UiWorld {
protected:
    // The gift's length is set in the launch hook, so it must be assigned before Launch(). The
    // extra step after the menu opens gives it its first frame, in which it also closes the
    // splash.
    void OpenMenu(int giftSeconds = 600) {
        onLaunchBuilt = [this, giftSeconds](Engine&) { gameData->giftTime = giftSeconds; };
        Launch();
        ASSERT_TRUE(RunUntil([&] { return IsOpen("MainPanel"); }, 5));
        e.Step(kUiDt);
    }
    std::string Text(const char* path) { return Get<Label>(path)->text; }
    // Looks at the whole chain of parents, so anything inside a closed panel counts as not shown,
    // whatever its own switch says.
    bool Shown(const char* path) { return Widget(path)->activeInHierarchy(); }
    // Waits for the mark that replaces the countdown, with two seconds to spare: at most 5 for the
    // short gift.
    void RunOutGift() { ASSERT_TRUE(RunUntil([&] { return Shown("MainPanel/TanHao"); }, kShortGift + 2)); }
    int Diamonds() { return GameData::Instance()->CoinAllNum(); }
    // Needs the gift to be ready, since a press before that opens no pop-up. The answers are
    // delivered in the order given, after the video has been asked for.
    void ClaimWith(std::vector<std::string> answers) {
        Click("MainPanel/GiftBtn");
        Run(0.3);  // the pop-up's opening tween
        Click("MainPanel/PopVedioGetCoinBtn");
        for (auto& a : answers) Answer("VedioComplete", a);
    }
};

}  // namespace

TEST(MainPanelFormat, SecondsReadAsMinutesAndSeconds) {
    // 61 is one minute and one second, "01:01"; 59 and 60 stand on either side of the minute's
    // carry. A negative count reads as zero.
    struct Row {
        int seconds;
        const char* shown;
    } rows[] = {{600, "10:00"}, {599, "09:59"}, {61, "01:01"}, {60, "01:00"}, {59, "00:59"},
                {10, "00:10"},  {9, "00:09"},   {0, "00:00"},  {3599, "59:59"}, {-4, "00:00"}};
    for (auto& r : rows) EXPECT_EQ(MainPanel::FormatTimeShow(r.seconds), r.shown) << r.seconds;
}

TEST_F(MenuTest, ShowsTheStoredBestAndBalanceAndAsksForTheBannerEachTimeItOpens) {
    // Best distance, then balance, divided by a slash. The balance of 77 grows to 80 with the menu
    // open and to 100 with it closed.
    e.store().SetString("GameMainData", "321/77");
    OpenMenu();
    EXPECT_EQ(Text("MainPanel/ScoreLb"), "321 m");
    EXPECT_EQ(Text("MainPanel/CoinNumLb"), "77");
    EXPECT_EQ(Text("MainPanel/GiftLabel"), "X1000");
    EXPECT_EQ(Text("MainPanel/VedioSuccessCoinLabel"), "X1000");
    EXPECT_EQ(CountNative("ShowBannerAd()"), 1);
    // Any change of the balance shows at once, open or not.
    GameData::Instance()->AddCoinAllNum(3);
    EXPECT_EQ(Text("MainPanel/CoinNumLb"), "80");
    UIManager::Instance()->ShowHidePanel("MainPanel", 0, 3);
    GameData::Instance()->AddCoinAllNum(20);
    EXPECT_EQ(Text("MainPanel/CoinNumLb"), "100");
    UIManager::Instance()->ShowHidePanel("MainPanel", 1, 3);
    // One request for each of the two openings; closing the menu in between adds none.
    EXPECT_EQ(CountNative("ShowBannerAd()"), 2);
}

TEST_F(MenuTest, OpenedAtOnceBeforeTheKeeperHasStartedTheGiftIsNotReady) {
    // The test scene opens the menu in the manager's first frame; here the interface is built
    // before the keeper, so the menu's first opening comes before the keeper's own start.
    uiFirst = true;
    options.isTest = true;
    Launch();
    e.Step(kUiDt);
    ASSERT_TRUE(IsOpen("MainPanel"));
    e.Step(kUiDt);
    // The menu came up without the main scene being loaded.
    EXPECT_EQ(mainLoads, 0);
    EXPECT_FALSE(Shown("MainPanel/TanHao"));
    EXPECT_EQ(Text("MainPanel/CalTimeLabel"), "10:00");
    // Just over one second, so exactly one tick fits in.
    Run(1.02);
    EXPECT_EQ(Text("MainPanel/CalTimeLabel"), "09:59");
}

TEST_F(MenuTest, TheStartButtonCountsTheRunAndHandsOverToTheHud) {
    OpenMenu();
    Click("MainPanel/GameStartBtn");
    EXPECT_TRUE(IsOpen("InGamePanel"));
    EXPECT_FALSE(IsOpen("MainPanel"));
    EXPECT_EQ(GameData::Instance()->PlayGameNum(), 1);
    EXPECT_EQ(CountNative("TDTriggerEvent(A_触发游戏,事件触发)"), 1);
    // The HUD opens before the menu closes.
    std::string panels = PanelTrace();
    // The two entries must be neighbours in the trace, so no other panel may switch between them.
    EXPECT_NE(panels.find("InGamePanel:1 MainPanel:0"), std::string::npos) << panels;
}

TEST_F(MenuTest, TheSkinAndSettingsButtonsOpenTheirPanelsOverTheMenu) {
    OpenMenu();
    Click("MainPanel/SkinPanelBtn");
    EXPECT_TRUE(IsOpen("SkinPanel"));
    // Stops partway through the opening, while the tweener is still enabled; it would be off once
    // the tween had finished.
    Run(0.1);
    EXPECT_TRUE(Get<TweenScale>("SkinPanel")->enabled());  // opening with its scale tween
    // Mode 3 closes without a tween, so the skin panel is gone before the next press on the menu.
    UIManager::Instance()->ShowHidePanel("SkinPanel", 0, 3);
    Click("MainPanel/SetPanelBtn");
    EXPECT_TRUE(IsOpen("SetPanel"));
    EXPECT_TRUE(IsOpen("MainPanel"));
}

TEST_F(MenuTest, TheCountdownTicksEverySecondAndShowsTheMarkWhenItRunsOut) {
    OpenMenu();
    EXPECT_EQ(Text("MainPanel/CalTimeLabel"), "10:00");
    EXPECT_TRUE(Shown("MainPanel/CalTime"));
    EXPECT_FALSE(Shown("MainPanel/TanHao"));
    Run(1.02);
    EXPECT_EQ(Text("MainPanel/CalTimeLabel"), "09:59");
    // Pressing the gift before it is ready plays the click and nothing else.
    auto clicks = [&] {
        int n = 0;
        // Other traced sounds may carry no effect, so its presence is tested before it is read.
        for (auto& t : traced)
            n += t.kind == "sound" && t.Find("effect") && std::get<std::string>(*t.Find("effect")) == "ClickBtn";
        return n;
    };
    int clicked = clicks();
    Click("MainPanel/GiftBtn");
    EXPECT_EQ(clicks(), clicked + 1);
    EXPECT_FALSE(Shown("MainPanel/GiftPop"));
    EXPECT_EQ(CountNative("TDTriggerEvent(B_视频_礼包打开,事件触发)"), 0);
}

TEST_F(MenuTest, TheWholeCountdownShowsEverySecondFrom599DownTo0AndThenTheMark) {
    OpenMenu();
    std::vector<int> ticks;
    std::vector<std::string> shown;
    // Added after the menu's own handler, so the label already shows the new number when it is
    // read here.
    gameData->GiftTimeEvent.Add(this, [&](int num) {
        ticks.push_back(num);
        shown.push_back(Text("MainPanel/CalTimeLabel"));  // the menu heard it first
    });
    ASSERT_TRUE(RunUntil([&] { return !ticks.empty() && ticks.back() == 0; }, 620));
    // The first tick is 599 and the last is 0, which makes 600; the starting value of 600 is not
    // announced.
    ASSERT_EQ(ticks.size(), 600u);
    // Stops at the tick for 1, because at 0 the mark takes the countdown's place and is checked
    // below.
    for (int i = 0; i < 599; ++i) {
        EXPECT_EQ(ticks[std::size_t(i)], 599 - i);
        EXPECT_EQ(shown[std::size_t(i)], MainPanel::FormatTimeShow(599 - i));
    }
    EXPECT_TRUE(Shown("MainPanel/TanHao"));
    EXPECT_FALSE(Shown("MainPanel/CalTime"));
    Run(3);
    EXPECT_EQ(ticks.size(), 600u);  // stopped at 0
}

TEST_F(MenuTest, TheGiftVideoPaysOnceWhenRewardAndCloseHaveBothArrivedAndStartsTheCountdownAgain) {
    OpenMenu(kShortGift);
    RunOutGift();
    EXPECT_FALSE(Shown("MainPanel/CalTime"));
    int before = Diamonds();
    Click("MainPanel/GiftBtn");
    EXPECT_TRUE(Shown("MainPanel/GiftPop"));
    EXPECT_EQ(CountNative("TDTriggerEvent(B_视频_礼包打开,事件触发)"), 1);
    Run(0.3);
    Click("MainPanel/PopVedioGetCoinBtn");
    EXPECT_FALSE(Shown("MainPanel/GiftPop"));
    EXPECT_EQ(CountNative("TDTriggerEvent(B_视频_礼包中点击,事件触发)"), 1);
    EXPECT_EQ(CountNative("ShowVedioAd()"), 1);
    EXPECT_EQ(GameBridge::Instance()->VedioBackType(), CallBackType::VedioMainGetDiamond);
    // Taken just before the answers, so that only the payment's own write is counted.
    int writes = StoreWrites("GameMainData");

    Answer("VedioComplete", "1");
    // One answer alone pays nothing; the second, different one completes the pair and brings the
    // 1000.
    EXPECT_EQ(Diamonds(), before);
    Answer("VedioComplete", "0");
    EXPECT_EQ(Diamonds(), before + 1000);
    EXPECT_EQ(StoreWrites("GameMainData"), writes + 1);
    EXPECT_EQ(Text("MainPanel/CoinNumLb"), std::to_string(before + 1000));
    EXPECT_EQ(CountNative("TDTriggerEvent(B_视频_礼包播放成功,事件触发)"), 1);
    EXPECT_TRUE(Shown("MainPanel/TipPop"));
    EXPECT_TRUE(Shown("MainPanel/VedioSuccessLb"));
    EXPECT_FALSE(Shown("MainPanel/NoVedioLb"));
    EXPECT_FALSE(Shown("MainPanel/TanHao"));
    EXPECT_TRUE(Shown("MainPanel/CalTime"));
    EXPECT_EQ(Text("MainPanel/CalTimeLabel"), "00:03");
    Answer("VedioComplete", "1");  // repeats pay nothing more
    Answer("VedioComplete", "0");
    EXPECT_EQ(Diamonds(), before + 1000);
    Run(2.0);
    EXPECT_FALSE(Shown("MainPanel/TipPop"));
}

TEST_F(MenuTest, AVideoClosedEarlyLeavesTheGiftReadyAndOneNotLoadedShowsItsTipForTwoSeconds) {
    OpenMenu(kShortGift);
    RunOutGift();
    int before = Diamonds();
    // The same answer twice does not make the pair, so nothing is paid and the gift stays ready
    // for the next claim without another countdown.
    ClaimWith({"1", "1"});
    EXPECT_EQ(Diamonds(), before);
    EXPECT_TRUE(Shown("MainPanel/TanHao"));

    ClaimWith({"2"});
    EXPECT_TRUE(Shown("MainPanel/TipPop"));
    EXPECT_TRUE(Shown("MainPanel/NoVedioLb"));
    EXPECT_FALSE(Shown("MainPanel/VedioSuccessLb"));
    // 1.9 and then 0.15 seconds bracket the two-second tip: still up at 1.9, gone by 2.05.
    Run(1.9);
    EXPECT_TRUE(Shown("MainPanel/TipPop"));
    Run(0.15);
    EXPECT_FALSE(Shown("MainPanel/TipPop"));
    EXPECT_TRUE(Shown("MainPanel/TanHao"));
}

TEST_F(MenuTest, ACountdownThatRanOutDuringARunShowsTheMarkWhenTheMenuOpensAgain) {
    OpenMenu(kShortGift);
    Click("MainPanel/GameStartBtn");
    // Four seconds with the menu closed outlast the three-second countdown, which goes on without
    // it.
    Run(kShortGift + 1);
    EXPECT_EQ(GameData::Instance()->CurrentGiftTime(), 0);
    UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
    UIManager::Instance()->ShowHidePanel("MainPanel", 1, 3);
    EXPECT_TRUE(Shown("MainPanel/TanHao"));
    EXPECT_EQ(Text("MainPanel/CalTimeLabel"), "00:00");
    Click("MainPanel/GiftBtn");
    EXPECT_TRUE(Shown("MainPanel/GiftPop"));
    Run(0.3);
    Click("MainPanel/ClosePopBtn");
    EXPECT_FALSE(Shown("MainPanel/GiftPop"));
    // Closing the menu takes its pop-ups with it.
    Click("MainPanel/GiftBtn");
    UIManager::Instance()->ShowHidePanel("MainPanel", 0, 3);
    // The menu is opened again before the check, since inside a closed menu the pop-up would count
    // as hidden even if it had been left on.
    UIManager::Instance()->ShowHidePanel("MainPanel", 1, 3);
    EXPECT_FALSE(Shown("MainPanel/GiftPop"));
}
