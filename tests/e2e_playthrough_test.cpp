// One whole play-through of the built program, as a player would make it on the desktop: launch,
// start, a death on thorns, restart, a death to the magma, home, and the gift button. The script
// is tests/data/playthrough.script; the program runs it once and each step is read back from
// the one trace.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "JsonLine.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One frame of the 60 Hz clock, and a little.
constexpr double kFrame = 0.02;

struct Line {
    double t = 0;
    std::string ev;
    jsonline::Fields fields;
    std::string Get(std::string_view key) const { return jsonline::Get(fields, key); }
    // The first argument of a native call: "A_触发游戏" of ["A_触发游戏","事件触发"].
    std::string FirstArg() const {
        std::string args = Get("args");
        auto open = args.find('"');
        if (open == std::string::npos) return {};
        auto close = args.find('"', open + 1);
        return close == std::string::npos ? std::string{} : args.substr(open + 1, close - open - 1);
    }
};

// The one run of the program and the reading of its trace.
struct PlaythroughTrace {
    static inline int code = -1;
    static inline std::string errors;
    static inline std::vector<Line> trace;
    static inline bool wellFormed = true;

    static void Play() {
        fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-playthrough-{}", getpid());
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string script = std::string(VANTRELL_TEST_DATA) + "/playthrough.script";
        std::string tracePath = (dir / "trace.jsonl").string();
        std::string errPath = (dir / "stderr.txt").string();
        std::vector<std::string> args{VANTRELL_BINARY, "--headless", "--script", script, "--trace", tracePath,
                                      "--seed",        "2",          "--data-dir", (dir / "data").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ostringstream e;
        e << std::ifstream(errPath).rdbuf();
        errors = e.str();
        std::ifstream in(tracePath);
        for (std::string text; std::getline(in, text);) {
            auto fields = jsonline::Parse(text);
            if (!fields) {
                wellFormed = false;
                continue;
            }
            Line l;
            l.fields = std::move(*fields);
            l.t = std::stod(l.Get("t"));
            l.ev = l.Get("ev");
            trace.push_back(std::move(l));
        }
        fs::remove_all(dir);
    }

    static std::vector<Line> All(std::string_view ev, std::string_view key = {}, std::string_view value = {}) {
        std::vector<Line> out;
        for (auto& l : trace)
            if (l.ev == ev && (key.empty() || l.Get(key) == value)) out.push_back(l);
        return out;
    }
    // The panels opened (+) and closed (-), in order.
    static std::string Panels() {
        std::string s;
        for (auto& l : All("panel"))
            s += (s.empty() ? "" : " ") + l.Get("name") + (l.Get("open") == "true" ? "+" : "-");
        return s;
    }
    static std::vector<Line> PanelOpens(std::string_view name) {
        std::vector<Line> out;
        for (auto& l : All("panel", "name", name))
            if (l.Get("open") == "true") out.push_back(l);
        return out;
    }
    static std::vector<double> Loads(std::string_view phase) {
        std::vector<double> out;
        for (auto& l : All("scene", "phase", phase))
            if (l.Get("index") == "1") out.push_back(l.t);
        return out;
    }
    // The first line of a kind after `t` (strictly), or nullptr.
    static const Line* FirstAfter(double t, std::string_view ev, std::string_view key = {},
                                  std::string_view value = {}) {
        for (auto& l : trace)
            if (l.t > t && l.ev == ev && (key.empty() || l.Get(key) == value)) return &l;
        return nullptr;
    }
    static double TimeOfEvent(std::string_view name, int nth = 0) {
        for (auto& l : All("native", "method", "TDTriggerEvent"))
            if (l.FirstArg() == name && nth-- == 0) return l.t;
        return -1;
    }
};

// The steps of the play-through, each read back from the one trace.
struct Steps : PlaythroughTrace {
    static void EveryStepInOrderWithTheNativeCallsOfEach() {
        EXPECT_EQ(Panels(),
                  "LoadingPanel+ MainPanel+ LoadingPanel- InGamePanel+ MainPanel- "  // launch, start
                  "InGamePanel- OverPanel+ OverPanel- InGamePanel+ "                 // death, restart
                  "InGamePanel- OverPanel+ OverPanel- MainPanel+");                  // death, home
        std::string calls;
        for (auto& l : All("native")) {
            calls += (calls.empty() ? "" : " ") + l.Get("method");
            if (l.Get("method") == "TDTriggerEvent") calls += "(" + l.FirstArg() + ")";
        }
        EXPECT_EQ(calls,
                  "ShowBannerAd TDTriggerEvent(A_触发游戏) TDTriggerEvent(A_结束位置) "
                  "TDTriggerEvent(A_触发游戏) TDTriggerEvent(A_结束位置) "
                  "TDTriggerEvent(H_播放插屏) ShowInserAd ShowBannerAd");
        // The desktop has no native part: the bridge ends each interstitial step at once.
        auto answers = All("answer", "method", "InserComplete");
        ASSERT_EQ(answers.size(), 2u);
        for (auto& a : answers) EXPECT_EQ(a.Get("arg"), "2");
        EXPECT_EQ(All("log", "text", "play Inser").size(), 1u);
        EXPECT_TRUE(All("log", "level", "error").empty()) << All("log", "level", "error").front().Get("text");
    }

    static void TheMenuOpensOverTheLoadedWorld3Point3SecondsAfterLaunch() {
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(PanelOpens("LoadingPanel").at(0).t, 0.0);
        auto starts = Loads("load-start"), loads = Loads("loaded");
        ASSERT_FALSE(starts.empty());
        ASSERT_FALSE(loads.empty());
        EXPECT_NEAR(starts[0], 3.3, kFrame);
        double menu = PanelOpens("MainPanel").at(0).t;
        EXPECT_NEAR(menu, 3.3, 0.1);
        EXPECT_GE(menu, loads[0]);
        // A new player's entry, written once at launch.
        auto writes = All("store", "key", "GameMainData");
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes[0].t, 0.0);
        EXPECT_EQ(writes[0].Get("value"), "0/50");
    }

    static void TheStartCountsTheRunAndPlaysTheIntroFor1Point2Seconds() {
        double started = PanelOpens("InGamePanel").at(0).t;
        EXPECT_NEAR(started, 3.6, kFrame);
        EXPECT_EQ(TimeOfEvent("A_触发游戏"), started);
        const Line* playing = FirstAfter(0, "state");
        ASSERT_TRUE(playing);
        EXPECT_EQ(playing->Get("value"), "1");
        EXPECT_NEAR(playing->t - started, 1.2, kFrame);
        auto guide = All("store", "key", "FirstGame");
        ASSERT_EQ(guide.size(), 1u);
        EXPECT_EQ(guide[0].Get("value"), "1");
        EXPECT_NEAR(guide[0].t, 4.0, kFrame);
    }

    static void EachDeathOpensTheGameOverPanel1Point5SecondsLaterAndBooksTheRun() {
        auto deaths = All("death");
        ASSERT_EQ(deaths.size(), 2u);
        EXPECT_EQ(deaths[0].Get("cause"), "Thorn");   // the held finger ran into them
        EXPECT_EQ(deaths[1].Get("cause"), "Magmat");  // nobody touched the screen
        auto overs = PanelOpens("OverPanel");
        ASSERT_EQ(overs.size(), 2u);

        // Per run: the distance shown by the last score line, and the coins of the last coin line.
        std::vector<int> distance, coins;
        for (std::size_t i = 0; i < deaths.size(); ++i) {
            double from = i == 0 ? 0 : overs[i - 1].t, to = deaths[i].t;
            int metres = 0, got = 0;
            for (auto& l : trace) {
                if (l.t <= from || l.t > to) continue;
                if (l.ev == "score") metres = std::stoi(l.Get("value"));
                if (l.ev == "coin") got = std::stoi(l.Get("total"));
            }
            EXPECT_EQ(deaths[i].Get("distance"), std::to_string(metres));
            distance.push_back(metres);
            coins.push_back(got);

            // The world stops with the death, the HUD closes and the end is reported at once.
            EXPECT_EQ(FirstAfter(to - kFrame, "state")->Get("value"), "2");
            EXPECT_EQ(FirstAfter(to - kFrame, "state")->t, to);
            EXPECT_EQ(TimeOfEvent("A_结束位置", int(i)), to);
            EXPECT_NEAR(overs[i].t - to, 1.5, kFrame);
        }
        ASSERT_GT(distance[0], 0);
        ASSERT_GT(coins[0], 0) << "the first run should reach the first coins";
        EXPECT_EQ(distance[1], 0);
        EXPECT_EQ(coins[1], 0);

        // Each game-over writes a new best, then the coins, in one write each, as it opens; the
        // second run beat nothing and won nothing, and still books its coins.
        auto writes = All("store", "key", "GameMainData");
        std::string best = std::to_string(distance[0]);
        std::vector<std::string> values;
        for (auto& w : writes) values.push_back(w.Get("value"));
        std::string balance = std::to_string(50 + coins[0]);
        EXPECT_EQ(values, (std::vector<std::string>{"0/50", best + "/50", best + "/" + balance, best + "/" + balance}));
        ASSERT_EQ(writes.size(), 4u);
        EXPECT_EQ(writes[1].t, overs[0].t);
        EXPECT_EQ(writes[2].t, overs[0].t);
        EXPECT_EQ(writes[3].t, overs[1].t);
    }

    static void RestartReloadsTheMainSceneAndTheNextRunStartsByItself() {
        auto starts = Loads("load-start"), loads = Loads("loaded");
        ASSERT_EQ(starts.size(), 3u);  // after the splash, the restart and home
        ASSERT_EQ(loads.size(), 3u);
        double restart = starts[1];
        EXPECT_NEAR(restart, 84.0, kFrame);
        EXPECT_EQ(TimeOfEvent("A_触发游戏", 1), restart);  // the restart counts a run
        EXPECT_EQ(All("panel", "name", "OverPanel").at(1).t, restart);  // its close
        EXPECT_GE(loads[1], restart);
        EXPECT_LT(loads[1] - restart, 0.2);
        const Line* hud = FirstAfter(restart, "panel", "name", "InGamePanel");
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->Get("open"), "true");
        EXPECT_EQ(hud->t, loads[1]);
        // No click starts it: the HUD plays the intro half a second after opening, and 1.2 s
        // later the run is on.
        const Line* playing = FirstAfter(loads[1], "state");
        ASSERT_TRUE(playing);
        EXPECT_EQ(playing->Get("value"), "1");
        EXPECT_NEAR(playing->t - loads[1], 1.7, kFrame);
        EXPECT_LT(playing->t, All("death").at(1).t);
    }

    static void HomeAsksForTheInterstitialAndReturnsToTheMenu() {
        auto starts = Loads("load-start"), loads = Loads("loaded");
        ASSERT_EQ(starts.size(), 3u);
        double home = starts[2];
        EXPECT_NEAR(home, 118.0, kFrame);
        EXPECT_EQ(TimeOfEvent("H_播放插屏"), home);
        EXPECT_EQ(All("native", "method", "ShowInserAd").at(0).t, home);
        auto menus = PanelOpens("MainPanel");
        ASSERT_EQ(menus.size(), 2u);
        EXPECT_EQ(menus[1].t, loads[2]);
        EXPECT_EQ(All("native", "method", "ShowBannerAd").at(1).t, loads[2]);
        EXPECT_FALSE(FirstAfter(home, "state")) << "a run started from the menu by itself";
    }

    // The ten-minute countdown is beyond a test's time under the sanitizers (the full gift claim is
    // played in-process by the screens tests); here it is still running two minutes into the launch,
    // so the gift button opens nothing and nothing can be claimed.
    static void TheGiftIsNotReadyTwoMinutesAfterLaunch() {
        EXPECT_EQ(TimeOfEvent("B_视频_礼包打开"), -1);
        EXPECT_TRUE(All("native", "method", "ShowVedioAd").empty());
        bool refused = false;
        for (auto& l : All("log", "level", "warning"))
            refused = refused || (l.t >= 121 && l.Get("text").find("PopVedioGetCoinBtn") != std::string::npos);
        EXPECT_TRUE(refused) << "the gift pop-up's button was reachable";
        ASSERT_FALSE(trace.empty());
        EXPECT_LT(trace.back().t, 600.0);
    }
};

}  // namespace

TEST(Playthrough, LaunchStartDieRestartDieHomeAndGift) {
    Steps::Play();
    ASSERT_EQ(Steps::code, 0) << Steps::errors;
    ASSERT_TRUE(Steps::wellFormed) << "a trace line is not one JSON object";
    struct Step {
        const char* name;
        void (*check)();
    } steps[] = {
        {"every step in order", Steps::EveryStepInOrderWithTheNativeCallsOfEach},
        {"launch", Steps::TheMenuOpensOverTheLoadedWorld3Point3SecondsAfterLaunch},
        {"start", Steps::TheStartCountsTheRunAndPlaysTheIntroFor1Point2Seconds},
        {"deaths", Steps::EachDeathOpensTheGameOverPanel1Point5SecondsLaterAndBooksTheRun},
        {"restart", Steps::RestartReloadsTheMainSceneAndTheNextRunStartsByItself},
        {"home", Steps::HomeAsksForTheInterstitialAndReturnsToTheMenu},
        {"gift", Steps::TheGiftIsNotReadyTwoMinutesAfterLaunch},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.check();
    }
}
