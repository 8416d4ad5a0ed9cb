// The screens through the headless driver's real frame loop, played by an input script with the
// native part answering from the script, and read back from the trace file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "JsonLine.h"
#include "app/AppOptions.h"
#include "app/HeadlessDriver.h"

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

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
    void Play(const std::string& script, std::vector<std::string> extra = {}) {
        std::ofstream(dir / "script.txt") << script;
        AppOptions options;
        options.headless = true;
        options.scriptPath = (dir / "script.txt").string();
        options.seed = 1;
        options.native = NativeMode::Script;
        options.dataDir = (dir / "data").string();
        options.tracePath = (dir / "trace.jsonl").string();
        for (auto& flag : extra)
            if (flag == "--dev") options.dev = true;
        std::ostringstream out, errors;
        HeadlessDriver driver(options, out, errors);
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
        for (auto& l : All("panel")) s += (s.empty() ? "" : " ") + l.Get("name") + (l.Get("open") == "true" ? "+" : "-");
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
