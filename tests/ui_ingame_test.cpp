// The in-game HUD: the status column (hearts and tool bars), the metres left to the best, the
// first-game guide, and what it hands over when the run ends or a restart opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiWorld.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/UISprite.h"
#include "ui/InGamePanel.h"
#include "ui/UIManager.h"

using namespace vantrell;

namespace {

class HudTest : public vantrell::testing::UiWorld {
protected:
    InGamePanel* hud = nullptr;

    // Launches, waits for the menu and opens the HUD the way the start button does.
    void OpenHud() {
        Launch();
        ASSERT_TRUE(RunUntil([&] { return IsOpen("MainPanel"); }, 5));
        e.Step(vantrell::testing::kUiDt);
        UIManager::Instance()->ShowHidePanel("InGamePanel", 1, 3);
        hud = InGamePanel::Instance();
        ASSERT_NE(hud, nullptr);
    }
    Transform* Container(int i) const { return hud->containerList[std::size_t(i)].get(); }
    float Y(int i) const { return Container(i)->localPosition().y; }
    std::string Column() const {
        std::string s;
        for (auto& c : hud->currentContainerList) s += (s.empty() ? "" : " ") + c->gameObject()->name;
        return s;
    }
    void Score(int metres) { BuildMove::Instance()->ScoreChangeEvent.Invoke(UpdateScoreType::common, metres); }
    std::string Text(const char* path) { return Get<Label>(path)->text; }
};

}  // namespace

TEST_F(HudTest, ColumnStacksContainersBySlotAndGlidesThemWhenOneComesOrGoes) {
    OpenHud();
    // Unequal heights show that each slot is measured with the height of the container in it.
    Container(0)->gameObject()->GetComponent<vantrell::Widget>()->height = 80;
    Run(1.1);  // the top slot is captured one second after the first opening
    Vector3 top = hud->startPos;
    EXPECT_EQ(top.y, Container(0)->localPosition().y);

    hud->TriggerTool(1);
    hud->TriggerTool(2);
    EXPECT_EQ(Column(), "DunContainer MagnetContainer");
    EXPECT_FLOAT_EQ(Y(1), top.y);  // placed at once, no glide
    EXPECT_FLOAT_EQ(Y(2), top.y - 64);

    hud->TriggerTool(0);  // the hearts go to the top: in at the bottom slot, gliding up
    EXPECT_EQ(Column(), "HeartContainer DunContainer MagnetContainer");
    EXPECT_FLOAT_EQ(Y(0), top.y - 2 * 80);
    Run(0.25);
    EXPECT_GT(Y(0), top.y - 160);
    EXPECT_LT(Y(0), top.y);
    Run(0.3);
    EXPECT_FLOAT_EQ(Y(0), top.y);
    EXPECT_FLOAT_EQ(Y(1), top.y - 64);
    EXPECT_FLOAT_EQ(Y(2), top.y - 2 * 64);

    hud->TriggerTool(3);  // the speed boost has no container
    hud->TriggerTool(0);
    hud->TriggerTool(0);
    EXPECT_EQ(Column(), "HeartContainer DunContainer MagnetContainer");
    // Three icons of the template's width sit at -w, 0, +w: centred on their container.
    ASSERT_EQ(hud->heartList.size(), 3u);
    float w = hud->heartObj->GetComponent<UISprite>()->width;
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(hud->heartList[std::size_t(k)]->localPosition().x, w * float(k - 1));
    EXPECT_EQ(Container(0)->childCount(), 3);

    // Spending hearts takes the last icon; the last one takes the row and the tools glide up.
    hud->OnClickUseOneHeart();
    e.Step(vantrell::testing::kUiDt);
    EXPECT_EQ(Container(0)->childCount(), 2);
    EXPECT_FLOAT_EQ(hud->heartList[1]->localPosition().x, 0);
    hud->OnClickUseOneHeart();
    hud->OnClickUseOneHeart();
    hud->OnClickUseOneHeart();  // none left: nothing happens
    EXPECT_EQ(Column(), "DunContainer MagnetContainer");
    EXPECT_FALSE(Container(0)->gameObject()->activeSelf());
    Run(0.55);
    EXPECT_FLOAT_EQ(Y(1), top.y);
    EXPECT_FLOAT_EQ(Y(2), top.y - 64);
}

TEST_F(HudTest, AShieldThatRunsOutLeavesAndTheMagnetBelowTakesItsSlot) {
    OpenHud();
    Run(1.1);
    Vector3 top = hud->startPos;
    hud->TriggerTool(1);
    Run(3);
    hud->TriggerTool(2);
    auto* dunBar = Container(1)->GetChild(1)->gameObject()->GetComponent<ProgressBar>();
    EXPECT_EQ(hud->dunSlider.get(), dunBar);
    EXPECT_NEAR(dunBar->value(), 5.0 / 8.0, 0.02);
    EXPECT_NEAR(hud->magnetSlider->value(), 1.0, 0.01);
    Run(4.9);
    EXPECT_EQ(Column(), "DunContainer MagnetContainer");
    Run(0.2);
    EXPECT_EQ(Column(), "MagnetContainer");
    EXPECT_FALSE(hud->isInDunTool);
    EXPECT_FALSE(Container(1)->gameObject()->activeSelf());
    Run(0.55);
    EXPECT_FLOAT_EQ(Y(2), top.y);
}

TEST_F(HudTest, MetresLeftCountDownAndHideForTheRestOfTheRunOnceTheBestIsReached) {
    e.store().SetString("GameMainData", "100/50");
    OpenHud();
    e.Step(vantrell::testing::kUiDt);
    GameObject* group = Widget("InGamePanel/ScoreLeast");
    EXPECT_EQ(Text("InGamePanel/ScoreLeastLabel"), "100 m");
    EXPECT_TRUE(group->activeSelf());

    struct Row {
        int score;
        const char* distance;
        const char* left;
        bool shown;
    } rows[] = {{40, "40 m", "60 m", true}, {99, "99 m", "1 m", true}, {100, "100 m", "0 m", false},
                {90, "90 m", "0 m", false}, {30, "30 m", "0 m", false}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.score);
        Score(r.score);
        EXPECT_EQ(Text("InGamePanel/ScoreLabel"), r.distance);
        EXPECT_EQ(Text("InGamePanel/ScoreLeastLabel"), r.left);
        EXPECT_EQ(group->activeSelf(), r.shown);
    }
    // The next run counts down from the best again.
    hud->ResetDeathState(false, false);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_TRUE(hud->isShowRecorder);
}

TEST_F(HudTest, WithNoBestTheGroupHidesOnTheFirstScore) {
    OpenHud();
    EXPECT_TRUE(Widget("InGamePanel/ScoreLeast")->activeSelf());
    Score(0);
    EXPECT_FALSE(Widget("InGamePanel/ScoreLeast")->activeSelf());
}

TEST_F(HudTest, TheFirstGameGuideWaitsForAPressThenLetsTheMagmaLooseAndIsNeverShownAgain) {
    OpenHud();
    e.Step(vantrell::testing::kUiDt);
    for (auto name : {"InGamePanel/Director1", "InGamePanel/Director2", "InGamePanel/DirectorBtn"})
        EXPECT_TRUE(Widget(name)->activeSelf()) << name;
    EXPECT_FALSE(BuildMove::Instance()->IsCanManmaMove());
    Click("InGamePanel/DirectorBtn");
    for (auto name : {"InGamePanel/Director1", "InGamePanel/Director2", "InGamePanel/DirectorBtn"})
        EXPECT_FALSE(Widget(name)->activeSelf()) << name;
    EXPECT_TRUE(BuildMove::Instance()->IsCanManmaMove());
    EXPECT_EQ(GameData::Instance()->IsFirstPlayGame(), 1);
    EXPECT_EQ(e.store().GetInt("FirstGame"), 1);
    EXPECT_EQ(StoreWrites("FirstGame"), 1);  // the button went with the press: no release is heard
    // Each call stores the flag, also when it is 1 already.
    hud->OnPressDirector(nullptr, false);
    EXPECT_EQ(StoreWrites("FirstGame"), 2);
    EXPECT_EQ(e.store().GetInt("FirstGame"), 1);
}

TEST_F(HudTest, APlayerWhoDismissedTheGuideNeverSeesIt) {
    e.store().SetInt("FirstGame", 1);
    OpenHud();
    Run(0.2);
    EXPECT_FALSE(Widget("InGamePanel/DirectorBtn")->activeSelf());
    EXPECT_FALSE(BuildMove::Instance()->IsCanManmaMove());
}

TEST_F(HudTest, ClosingAtDeathHandsTheRunToTheGameControllerAndClearsTheTools) {
    OpenHud();
    e.Step(vantrell::testing::kUiDt);
    auto& coins = PlayerController1::Instance()->CoinGetEvent;
    for (int i = 0; i < 7; ++i) coins.Invoke(CoinGetType::common, 1);
    Score(42);
    hud->TriggerTool(1);
    hud->TriggerTool(0);
    UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
    EXPECT_EQ(GameController::Instance()->Score(), 42);
    EXPECT_EQ(GameController::Instance()->CoinNum(), 7);
    EXPECT_EQ(hud->coinNum, 0);
    EXPECT_EQ(Column(), "");
    EXPECT_FALSE(hud->isInDunTool);
    EXPECT_FALSE(Container(1)->gameObject()->activeSelf());
    // Unsubscribed: later coins and distances are not counted.
    coins.Invoke(CoinGetType::common, 1);
    Score(50);
    EXPECT_EQ(hud->coinNum, 0);
    EXPECT_EQ(hud->score, 42);
}

TEST_F(HudTest, AfterARestartTheHudStartsTheRunByItself) {
    OpenHud();
    Run(0.5);
    UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
    hud->ResetDeathState(false, true);
    GameController::Instance()->SetGameState(0);
    double openedAt = e.time().time();
    UIManager::Instance()->ShowHidePanel("InGamePanel", 1, 3);
    EXPECT_TRUE(hud->isNeedAutoStart);
    ASSERT_TRUE(RunUntil([&] { return !hud->isNeedAutoStart; }, 3));
    EXPECT_NEAR(e.time().time() - openedAt, 0.5, 0.05);
    ASSERT_TRUE(RunUntil([&] { return GameController::Instance()->GameState() == 1; }, 3));
    EXPECT_LE(e.time().time() - openedAt, 2.0 + 0.05);
}

TEST_F(HudTest, DeveloperSwitchesAreHiddenInANormalGame) {
    OpenHud();
    EXPECT_FALSE(Widget("InGamePanel/DevSwitches")->activeSelf());
}

TEST_F(HudTest, DeveloperSwitchesWorkWhenShown) {
    e.store().SetInt("FirstGame", 1);  // no guide over the switches
    options.devSwitches = true;
    OpenHud();
    Run(1.1);
    ASSERT_TRUE(Widget("InGamePanel/DevSwitches")->activeInHierarchy());
    PlayerController1* player = PlayerController1::Instance();
    bool before = player->IsNoDeath();
    Click("InGamePanel/ChangeIsCanDeathBtn");
    EXPECT_EQ(player->IsNoDeath(), !before);
    EXPECT_EQ(Text("InGamePanel/TestNodeDeathLabel"), before ? "没有处于无敌状态" : "处于无敌状态");
    Click("InGamePanel/GetOneToolBtn");
    EXPECT_EQ(hud->heartList.size(), 1u);
    Click("InGamePanel/UseOneHeartBtn");
    EXPECT_TRUE(hud->heartList.empty());
    Click("InGamePanel/ShowPlayerStateTipBtn");
    EXPECT_EQ(Text("InGamePanel/TipLabel"), std::to_string(player->GetPlayerGameState()));
    // Each press draws a tool until one can show: with the shield and the magnet running every
    // press ends on a draw that shows nothing; with neither running, a few presses show both,
    // each once.
    hud->TriggerTool(1);
    hud->TriggerTool(2);
    for (int i = 0; i < 20; ++i) hud->GenerateOneNewTool();
    EXPECT_EQ(Column(), "DunContainer MagnetContainer");
    hud->RemoveAllToolEffect();  // as a death clears the column
    ASSERT_TRUE(hud->currentContainerList.empty());
    for (int i = 0; i < 40 && hud->currentContainerList.size() < 2; ++i) Click("InGamePanel/GenerateOneNewTool");
    EXPECT_TRUE(hud->isInDunTool);
    EXPECT_TRUE(hud->isInMagnetTool);
    ASSERT_EQ(hud->currentContainerList.size(), 2u);
    EXPECT_NE(hud->currentContainerList[0].get(), hud->currentContainerList[1].get());
}
