// The screens through the headless driver's real frame loop, played by an input script with the
// native part answering from the script, and read back from the trace file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "JsonLine.h"
#include "app/AppOptions.h"
#include "app/FrameDriver.h"
#include "app/HeadlessDriver.h"
#include "engine/scene/Engine.h"
#include "game/BuildMove.h"
#include "game/GameController.h"
#include "ui/UIManager.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

// Ends runs at chosen times, so the screens' timings are read against known deaths (the
// character's own death on thorns and magma is played by the play-through and the hand-over
// tests): inside the frame, where the player's contacts happen, it keeps the world running
// during the given windows of a live run, and at the given times ends a live run the way a
// deadly contact does for the screens: the game state becomes dead, the HUD closes at once and
// the game-over panel opens 1.5 s later.
class StandInPlayer final : public FrameDriver {
public:
    struct Window {
        double from, to;
    };
    // `diedAt` gets the time of each death; it outlives the driver, which owns this player.
    StandInPlayer(std::vector<Window> runs, std::vector<double> deaths, std::vector<double>& diedAt)
        : runs_(std::move(runs)), deaths_(std::move(deaths)), diedAt_(diedAt) {}

    void BeforeFrame(Engine& e) override {
        if (engine_) return;
        engine_ = &e;
        e.afterInput.Add(this, [this] { InFrame(); });
    }

private:
    static constexpr double kDeathToOverPanel = 1.5;

    void InFrame() {
        double t = engine_->time().time();
        GameController* gc = GameController::Instance();
        BuildMove* mover = BuildMove::Instance();
        if (overAt_ >= 0 && t + 1e-6 >= overAt_) {
            overAt_ = -1;
            UIManager::Instance()->ShowHidePanel("OverPanel", 1, 3);
        }
        if (!gc || !mover || gc->GameState() != 1) return;
        bool holding = false;
        for (auto& w : runs_) holding = holding || (t >= w.from && t < w.to);
        mover->StartAndStopMove(holding ? 1 : 2);
        if (next_ < deaths_.size() && t + 1e-6 >= deaths_[next_]) {
            ++next_;
            diedAt_.push_back(t);
            gc->SetGameState(2);
            UIManager::Instance()->ShowHidePanel("InGamePanel", 0, 3);
            overAt_ = t + kDeathToOverPanel;
        }
    }

    std::vector<Window> runs_;
    std::vector<double> deaths_;
    std::vector<double>& diedAt_;
    std::size_t next_ = 0;
    double overAt_ = -1;
    Engine* engine_ = nullptr;
};

struct Line {
    double t = 0;
    std::string ev;
    jsonline::Fields fields;
    std::string Get(std::string_view key) const {
        for (auto& [k, v] : fields)
            if (k == key) return v;
        return {};
    }
};

class ScreensEndToEnd : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-screens-e2e-{}-{}", getpid(), counter_++);
    std::vector<Line> trace;
    std::string err;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays `script` under `--native script` in a fresh data folder and reads the trace.
    void Play(const std::string& script, std::vector<std::string> extra = {},
              std::unique_ptr<FrameDriver> player = nullptr) {
        std::ofstream(dir / "script.txt") << script;
        AppOptions options;
        options.headless = true;
        options.scriptPath = (dir / "script.txt").string();
        options.seed = 1;
        options.native = NativeMode::Script;
        for (auto& flag : extra)
            if (flag == "--native=sim") options.native = NativeMode::Sim;
        options.dataDir = (dir / "data").string();
        options.tracePath = (dir / "trace.jsonl").string();
        for (auto& flag : extra)
            if (flag == "--dev") options.dev = true;
        std::ostringstream out, errors;
        HeadlessDriver driver(options, out, errors);
        if (player) driver.AddFrameDriver(std::move(player));
        ASSERT_EQ(driver.Run(), HeadlessDriver::kExitOk) << errors.str();
        err = errors.str();
        std::ifstream in(dir / "trace.jsonl");
        for (std::string text; std::getline(in, text);) {
            auto fields = jsonline::Reader(text).Object();
            ASSERT_TRUE(fields) << text;
            Line l;
            l.fields = *fields;
            l.t = std::stod(l.Get("t"));
            l.ev = l.Get("ev");
            trace.push_back(std::move(l));
        }
    }
    // Lines of one kind, with a field reading a value (any when key is empty).
    std::vector<Line> All(std::string_view ev, std::string_view key = {}, std::string_view value = {}) const {
        std::vector<Line> out;
        for (auto& l : trace)
            if (l.ev == ev && (key.empty() || l.Get(key) == value)) out.push_back(l);
        return out;
    }
    double FirstAt(std::string_view ev, std::string_view key, std::string_view value) const {
        auto lines = All(ev, key, value);
        return lines.empty() ? -1 : lines.front().t;
    }
    // "LoadingPanel+ MainPanel+ LoadingPanel- ..."
    std::string Panels() const {
        std::string s;
        for (auto& l : All("panel")) {
            if (!s.empty()) s += ' ';
            s += l.Get("name");
            s += l.Get("open") == "true" ? '+' : '-';
        }
        return s;
    }
    int Events(std::string_view name) const {
        int n = 0;
        for (auto& l : All("native", "method", "TDTriggerEvent")) n += l.Get("args").find(name) != std::string::npos;
        return n;
    }

private:
    static inline int counter_ = 0;
};

}  // namespace

TEST_F(ScreensEndToEnd, SplashMenuAndStartOfTheFirstRun) {
    Play(
        "3.6 click MainPanel/GameStartBtn\n"
        "4.0 click InGamePanel/DirectorBtn\n"
        "6 quit\n");
    EXPECT_EQ(FirstAt("panel", "name", "LoadingPanel"), 0.0);
    double loaded = -1;
    for (auto& l : All("scene", "phase", "loaded"))
        if (l.Get("index") == "1") loaded = l.t;
    EXPECT_NEAR(loaded, 3.3, 0.1);
    double menu = FirstAt("panel", "name", "MainPanel");
    EXPECT_NEAR(menu, 3.3, 0.1);
    EXPECT_GE(menu, loaded);  // the menu opens over the loaded world
    EXPECT_EQ(Panels(), "LoadingPanel+ MainPanel+ LoadingPanel- InGamePanel+ MainPanel-");
    EXPECT_EQ(All("native", "method", "ShowBannerAd").size(), 1u);

    // The start: the run is counted with the analytics event, and the intro plays for 1.2 s.
    auto starts = All("native", "method", "TDTriggerEvent");
    ASSERT_EQ(Events("A_触发游戏"), 1);
    double started = FirstAt("panel", "name", "InGamePanel");
    EXPECT_NEAR(started, 3.6, 0.02);
    auto states = All("state");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front().Get("value"), "1");
    EXPECT_NEAR(states.front().t - started, 1.2, 0.02);

    // The first-game guide is dismissed once, for good.
    auto first = All("store", "key", "FirstGame");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Get("value"), "1");
    EXPECT_NEAR(first[0].t, 4.0, 0.02);
}

TEST_F(ScreensEndToEnd, TheGiftIsClaimedOnlyAfterTheCountdownAndPaysOnce) {
    Play(
        "300 click MainPanel/GiftBtn\n"  // not ready yet: nothing
        "615 click MainPanel/GiftBtn\n"
        "615.5 click MainPanel/PopVedioGetCoinBtn\n"
        "616 native VedioComplete 0\n"
        "616.1 native VedioComplete 1\n"
        "617 native VedioComplete 1\n"
        "617.1 native VedioComplete 0\n"
        "618 click MainPanel/GiftBtn\n"  // counting again
        "619 quit\n");
    EXPECT_EQ(Events("B_视频_礼包打开"), 1);
    EXPECT_GT(FirstAt("native", "method", "TDTriggerEvent"), 600);
    EXPECT_EQ(Events("B_视频_礼包中点击"), 1);
    EXPECT_EQ(All("native", "method", "ShowVedioAd").size(), 1u);
    EXPECT_EQ(Events("B_视频_礼包播放成功"), 1);
    auto writes = All("store", "key", "GameMainData");
    ASSERT_EQ(writes.size(), 2u);  // the new player's entry, then the gift
    EXPECT_EQ(writes[1].Get("value"), "0/1050");
    EXPECT_NEAR(writes[1].t, 616.1, 0.02);
}

TEST_F(ScreensEndToEnd, DeathGameOverRestartHomeAndTheInterstitialGate) {
    std::vector<double> diedAt;
    auto player = std::make_unique<StandInPlayer>(std::vector<StandInPlayer::Window>{{5, 7}, {13.5, 14.5}, {23, 24}},
                                                  std::vector<double>{9, 16, 25, 31}, diedAt);
    Play(
        "3.6 click MainPanel/GameStartBtn\n"
        "4.0 click InGamePanel/DirectorBtn\n"
        "11 click OverPanel/RestartBtn\n"  // the first run of the launch: no advertisement
        "18 click OverPanel/HomeBtn\n"     // the second: the advertisement is asked for
        "19 click OverPanel/HomeBtn\n"     // no answer yet: asking again
        "20 native InserComplete 1\n"      // shown and closed
        "21 click MainPanel/GameStartBtn\n"
        "27 click OverPanel/RestartBtn\n"  // within 30 s of the last one: none
        "33 click OverPanel/HomeBtn\n"
        "34 quit\n",
        {}, std::move(player));
    ASSERT_EQ(diedAt.size(), 4u);

    EXPECT_EQ(Panels(),
              "LoadingPanel+ MainPanel+ LoadingPanel- InGamePanel+ MainPanel- "  // launch, start
              "InGamePanel- OverPanel+ OverPanel- InGamePanel+ "                 // death, restart
              "InGamePanel- OverPanel+ OverPanel- MainPanel+ "                   // death, home
              "InGamePanel+ MainPanel- InGamePanel- OverPanel+ OverPanel- InGamePanel+ "
              "InGamePanel- OverPanel+ OverPanel- MainPanel+");

    // Each game-over opens 1.5 s after the death and books the run: the coins always, the
    // distance when it is a new best.
    auto overs = All("panel", "name", "OverPanel");
    auto scores = All("score");
    ASSERT_FALSE(scores.empty());
    auto writes = All("store", "key", "GameMainData");
    ASSERT_EQ(writes.size(), 1u + 4u + 1u);  // the new player's entry, four bookings, one new best
    for (std::size_t i = 0, d = 0; i < overs.size(); ++i) {
        if (overs[i].Get("open") != "true") continue;
        EXPECT_NEAR(overs[i].t - diedAt[d++], 1.5, 0.02);
    }
    // The best is the first run's distance, written once at its game-over.
    std::string firstRun = "0";
    for (auto& s : scores)
        if (s.t < 9) firstRun = s.Get("value");
    ASSERT_NE(firstRun, "0") << "the first run went nowhere";
    EXPECT_EQ(writes[1].Get("value"), firstRun + "/50");
    EXPECT_NEAR(writes[1].t, 10.5, 0.02);

    // Restarts reload the main scene and the HUD starts the run by itself within 2 s.
    std::vector<double> loads;
    for (auto& l : All("scene", "phase", "loaded"))
        if (l.Get("index") == "1") loads.push_back(l.t);
    ASSERT_EQ(loads.size(), 5u);  // after the splash, then restart, home, restart, home
    auto states = All("state");
    auto stateAfter = [&](double t, const std::string& value) {
        for (auto& s : states)
            if (s.t > t && s.Get("value") == value) return s.t;
        return -1.0;
    };
    EXPECT_NEAR(loads[1], 11.0, 0.1);
    EXPECT_LE(stateAfter(loads[1], "1") - loads[1], 2.0 + 0.02);
    EXPECT_LE(stateAfter(loads[3], "1") - loads[3], 2.0 + 0.02);

    // The gate: no advertisement on the first run's game-over, one on the second (asked twice,
    // answered once), none within the 30 s that follow.
    EXPECT_EQ(All("native", "method", "ShowInserAd").size(), 2u);
    EXPECT_EQ(Events("H_播放插屏"), 2);
    EXPECT_EQ(Events("H_插屏关闭"), 1);
    for (auto& l : All("native", "method", "ShowInserAd")) EXPECT_TRUE(l.t > 17.9 && l.t < 19.1) << l.t;
    EXPECT_NEAR(loads[2], 20.0, 0.1);  // home, once the answer came
    // Runs counted: the two starts and the two restarts.
    EXPECT_EQ(Events("A_触发游戏"), 4);
}

TEST_F(ScreensEndToEnd, OnTheDesktopRestartAndHomeWorkWithoutANativePart) {
    std::vector<double> diedAt;
    auto player = std::make_unique<StandInPlayer>(std::vector<StandInPlayer::Window>{}, std::vector<double>{6, 12},
                                                  diedAt);
    Play(
        "3.6 click MainPanel/GameStartBtn\n"
        "8 click OverPanel/RestartBtn\n"   // the first run: the gate ends the step
        "14 click OverPanel/HomeBtn\n"     // the second: "play Inser", and the step ends at once
        "15 quit\n",
        {"--native=sim"}, std::move(player));
    ASSERT_EQ(diedAt.size(), 2u);
    EXPECT_EQ(All("log", "text", "play Inser").size(), 1u);
    EXPECT_EQ(Events("A_触发游戏"), 2);
    std::string panels = Panels();
    EXPECT_EQ(panels.substr(panels.size() - std::string("OverPanel- MainPanel+").size()), "OverPanel- MainPanel+")
        << panels;
}
