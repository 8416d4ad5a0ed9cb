// The game-over panel: booking the run, and restart, home and share through the native bridge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/host/ShareSheet.h"
#include "engine/widgets/Label.h"
#include "ui/InGamePanel.h"
#include "ui/OverPanel.h"
#include "ui/UIManager.h"

using namespace vantrell;
using vantrell::testing::kUiDt;

namespace {

// Keeps each request instead of opening a sheet, so a test can tell that nothing was shared before
// the native answer and that exactly one request followed it.
class RecordingShareSheet final : public ShareSheet {
public:
    std::vector<ShareRequest> shared;
    void Share(const ShareRequest& r) override { shared.push_back(r); }
};

class OverTest : public vantrell::testing::UiWorld {
protected:
    // Not owned here: ToMenu hands the recorder to the engine and keeps this pointer for reading.
    // It is null until ToMenu has run.
    RecordingShareSheet* sheet = nullptr;

    // The stored data, the share sheet and the store link are all set before Launch, so the game
    // starts with them in place. Without an argument the store is left as it was.
    void ToMenu(const char* stored = nullptr) {
        if (stored) e.store().SetString("GameMainData", stored);
        auto recording = std::make_unique<RecordingShareSheet>();
        // Taken before the move below, which leaves the unique_ptr empty.
        sheet = recording.get();
        e.SetShareSheet(std::move(recording));
        options.storePageUrl = "https://store.example/vantrell";
        Launch();
        ASSERT_TRUE(RunUntil([&] { return IsOpen("MainPanel"); }, 5));
        e.Step(kUiDt);
    }
    // A run from the start button to the game-over panel, as the player's death ends it.
    void PlayAndDie(int metres, int coins) {
        // Needs the main menu open, because the run begins with its start button. The death itself
        // is not simulated: the score and coin events are fired directly, and the panels are
        // switched by hand.
        Click("MainPanel/GameStartBtn");
        Run(0.2);
        BuildMove::Instance()->ScoreChangeEvent.Invoke(UpdateScoreType::common, metres);
        // One event per coin, each worth 1, so 12 coins are 12 events, while the metres arrive in
        // a single event.
        for (int i = 0; i < coins; ++i) PlayerController1::Instance()->CoinGetEvent.Invoke(CoinGetType::common, 1);
        UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
        Run(1.5);
        UIManager::Instance()->ShowHidePanel("OverPanel", 1, 3);
        e.Step(kUiDt);
    }
    std::string Text(const char* path) { return Get<Label>(path)->text; }
    // Counts main scene loads over the whole test: 1 once the menu is up, 2 after a restart, 3
    // after a further return home.
    int Loads() const { return mainLoads; }
};

}  // namespace

// One run and its expected booking. The stored text is "best/diamonds": from "80/50", a run of 81
// metres and 12 coins gives a best of 81 and 62 diamonds, stored as "81/62". The two labels show
// the run's own figures, not the totals.
struct BookRow {
    const char* stored;
    int metres, coins;
    bool isNew;
    int best, diamonds;
    const char* shown;
    const char* won;
};

class OverBookTest : public OverTest, public ::testing::WithParamInterface<BookRow> {};

TEST_P(OverBookTest, BooksANewBestAndTheCoinsOnceEachAndShowsThem) {
    const BookRow& r = GetParam();
    ToMenu(r.stored);
    // Drops what the launch traced, so the write count below covers the run alone.
    traced.clear();
    tracedAt.clear();
    PlayAndDie(r.metres, r.coins);
    EXPECT_EQ(Widget("OverPanel/IsNewLabel")->activeSelf(), r.isNew);
    EXPECT_EQ(GameData::Instance()->Score(), r.best);
    EXPECT_EQ(GameData::Instance()->CoinAllNum(), r.diamonds);
    // Best and balance share one key. The coins cost one write even when there are none, and a new
    // best adds a second to the same key.
    EXPECT_EQ(StoreWrites("GameMainData"), r.isNew ? 2 : 1);
    EXPECT_EQ(e.store().GetString("GameMainData"), std::to_string(r.best) + "/" + std::to_string(r.diamonds));
    EXPECT_EQ(Text("OverPanel/ScoreLabel"), r.shown);
    EXPECT_EQ(Text("OverPanel/CoinNumLabel"), r.won);
    EXPECT_TRUE(Widget("OverPanel/RestartBtn")->activeSelf());
    EXPECT_TRUE(Widget("OverPanel/HomeBtn")->activeSelf());
}

// In the last row 2147483640 + 30 would pass the largest int by 23, so the balance is held at
// 2147483647 while the label still shows the full +30.
INSTANTIATE_TEST_SUITE_P(Runs, OverBookTest,
                         ::testing::Values(
                             // Nothing at all: still one write for the coins.
                             BookRow{"0/50", 0, 0, false, 0, 50, "0m", "+0"},
                             // A tie is no new best.
                             BookRow{"80/50", 80, 3, false, 80, 53, "80m", "+3"},
                             BookRow{"80/50", 81, 12, true, 81, 62, "81m", "+12"},
                             // The balance stops at the top instead of wrapping.
                             BookRow{"500/2147483640", 20, 30, false, 500, 2147483647, "20m", "+30"}));

TEST_F(OverTest, RestartOnTheFirstRunSkipsTheAdvertisementAndTheNewRunStartsByItself) {
    ToMenu();
    PlayAndDie(10, 1);
    EXPECT_EQ(GameData::Instance()->PlayGameNum(), 1);
    // The start from the menu may have sent this event already, so only the increase after the
    // restart is checked.
    int starts = CountNative("TDTriggerEvent(A_触发游戏,事件触发)");
    Click("OverPanel/RestartBtn");
    EXPECT_EQ(CountNative("ShowInserAd()"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "重新开始"));
    EXPECT_FALSE(IsOpen("OverPanel"));
    EXPECT_EQ(GameData::Instance()->PlayGameNum(), 2);
    EXPECT_EQ(CountNative("TDTriggerEvent(A_触发游戏,事件触发)"), starts + 1);
    // No panel while the main scene reloads; then the HUD, which starts the run.
    EXPECT_FALSE(IsOpen("InGamePanel"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("InGamePanel"); }, 1));
    EXPECT_EQ(Loads(), 2);
    // This flag is what tells a restart from a return home: it is set here, and the home case in
    // the next test expects it clear.
    EXPECT_TRUE(InGamePanel::Instance()->isNeedAutoStart);
    // No click comes between the reload and this state, so reaching it shows that the run began
    // without the player.
    ASSERT_TRUE(RunUntil([&] { return GameController::Instance()->GameState() == 1; }, 2.1));
}

// The phases share one session and depend on their order: the first restart passes without an
// advertisement, the second run asks for one, the third falls in the cooldown, and the fourth
// comes after it. The ShowInserAd counts are therefore totals for the whole test.
TEST_F(OverTest, TheInterstitialGateWaitsForTheAnswerAndKeepsThirtySecondsBetweenAdvertisements) {
    ToMenu();
    PlayAndDie(10, 0);
    Click("OverPanel/RestartBtn");
    ASSERT_TRUE(RunUntil([&] { return IsOpen("InGamePanel"); }, 1));
    Run(1);
    // This run started by itself after the restart, so it is ended by hand: PlayAndDie would look
    // for the menu's start button.
    UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
    UIManager::Instance()->ShowHidePanel("OverPanel", 1, 3);

    // Second run: the request goes out and the panel waits; pressing again asks again.
    Click("OverPanel/HomeBtn");
    EXPECT_EQ(CountNative("TDTriggerEvent(H_播放插屏,事件触发)"), 1);
    EXPECT_EQ(CountNative("ShowInserAd()"), 1);
    EXPECT_TRUE(IsOpen("OverPanel"));
    Run(1);
    EXPECT_TRUE(IsOpen("OverPanel"));
    // "1" reports an advertisement that was shown: it starts the cooldown and lets the pending
    // return home go on.
    Answer("InserComplete", "1");
    EXPECT_EQ(CountNative("TDTriggerEvent(H_插屏关闭,事件触发)"), 1);
    EXPECT_FALSE(GameData::Instance()->IsCanPlayInserAds());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "返回主界面"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("MainPanel"); }, 1));
    EXPECT_FALSE(InGamePanel::Instance()->isNeedAutoStart);
    EXPECT_EQ(Loads(), 3);

    // Within the cooldown the step ends at once, with no advertisement.
    PlayAndDie(5, 0);
    Click("OverPanel/RestartBtn");
    EXPECT_EQ(CountNative("ShowInserAd()"), 1);
    EXPECT_FALSE(IsOpen("OverPanel"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("InGamePanel"); }, 1));

    // After it the gate opens again; "0" (not shown) ends the step without a cooldown.
    Run(31);
    UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
    UIManager::Instance()->ShowHidePanel("OverPanel", 1, 3);
    int runs = GameData::Instance()->PlayGameNum();
    Click("OverPanel/RestartBtn");
    EXPECT_EQ(CountNative("ShowInserAd()"), 2);
    EXPECT_EQ(GameData::Instance()->PlayGameNum(), runs);  // counted when the step ends, not before
    Answer("InserComplete", "0");
    EXPECT_EQ(GameData::Instance()->PlayGameNum(), runs + 1);
    EXPECT_TRUE(GameData::Instance()->IsCanPlayInserAds());
    EXPECT_FALSE(IsOpen("OverPanel"));
}

TEST_F(OverTest, WhileOpenTheMusicPlaysAtHalfAndTheLoopsArePausedAndClosingGivesTheMusicBack) {
    ToMenu();
    AudioSource* music = AudioManager::Instance()->BackMusicAudio();
    ASSERT_NE(music, nullptr);
    float before = music->volume();
    // With a volume of zero, half and full would be equal and the checks below would prove
    // nothing.
    ASSERT_GT(before, 0.0f);
    // The magma and the wind sound during the run.
    AudioManager* audio = AudioManager::Instance();
    audio->PlaySpecialBGM(SoundEffects::Magma, 1);
    audio->PlaySpecialBGM(SoundEffects::Wind_Down, 1);
    ASSERT_TRUE(audio->magmaAudio->isPlaying());
    ASSERT_TRUE(audio->windAudio->isPlaying());
    PlayAndDie(10, 0);
    EXPECT_FALSE(audio->magmaAudio->isPlaying()) << "the magma loop sounds over the game-over panel";
    EXPECT_FALSE(audio->windAudio->isPlaying()) << "the wind loop sounds over the game-over panel";
    EXPECT_FLOAT_EQ(music->volume(), before * 0.5f);
    // The panel remembers the full volume from before the halving, and closing puts that value
    // back.
    EXPECT_FLOAT_EQ(Get<OverPanel>("OverPanel")->currentBGMusicVolum, before);
    UIManager::Instance()->ShowHidePanel("OverPanel", 0, 3);
    EXPECT_FLOAT_EQ(music->volume(), before);
}

TEST_F(OverTest, ShareAsksTheNativePartThenOpensTheShareSheetWithTheStoreLink) {
    ToMenu();
    PlayAndDie(10, 0);
    Click("OverPanel/ShareBtn");
    // The native call carries the bridge's own share address; the store link appears only in the
    // share sheet's text.
    EXPECT_EQ(CountNative("FBShare(" + GameBridge::Instance()->shareUrl + ")"), 1);
    EXPECT_EQ(CountNative("TDTriggerEvent(E_分享,事件触发)"), 1);
    EXPECT_TRUE(sheet->shared.empty());
    // The text of this answer does not matter: any content opens the sheet, unlike the
    // interstitial's "0" and "1".
    Answer("ShareSuccess", "whatever");
    ASSERT_EQ(sheet->shared.size(), 1u);
    EXPECT_EQ(sheet->shared[0].subject, "Vantrell - Popular Flip Game");
    EXPECT_EQ(sheet->shared[0].title, "Vantrell");
    EXPECT_EQ(sheet->shared[0].text, "Vantrell: Download & Play now! https://store.example/vantrell");
    // Closed, the panel no longer hears the answer.
    UIManager::Instance()->ShowHidePanel("OverPanel", 0, 3);
    // The count stays at 1 because closing the panel ended its interest in the answer, not because
    // the text is empty.
    Answer("ShareSuccess", "");
    EXPECT_EQ(sheet->shared.size(), 1u);
}
