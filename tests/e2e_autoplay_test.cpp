// The autoplay through the headless driver: a seeded run down the generated face, read back
// from its trace.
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

std::string RunAutoplay(const fs::path& dir, std::uint64_t seed, double seconds) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = seed;
    options.duration = seconds;
    options.dataDir = (dir / "data").string();
    options.tracePath = (dir / "trace.jsonl").string();
    std::ostringstream out, err;
    HeadlessDriver driver(options, out, err);
    EXPECT_EQ(driver.Run(), HeadlessDriver::kExitOk) << err.str();
    std::ifstream in(*options.tracePath);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(AutoplayEndToEnd, ASeededRunLaysAndDropsGroupsCountsCoinsAndRepeatsItself) {
    fs::path base = fs::temp_directory_path() / fmt::format("vantrell-autoplay-{}", getpid());
    // Long enough to leave the bare first group behind and drop it, or to die and start again.
    constexpr double kSeconds = 200;
    std::string first = RunAutoplay(base / "a", 7, kSeconds);
    std::string second = RunAutoplay(base / "b", 7, kSeconds);
    EXPECT_TRUE(first == second) << "the same seed gave two different traces";

    int laid = 0, dropped = 0, live = 0, mostLive = 0, coins = 0, errors = 0, runs = 0;
    long long lastTotal = 0;
    std::istringstream lines(first);
    std::string line;
    while (std::getline(lines, line)) {
        auto fields = jsonline::Reader(line).Object();
        ASSERT_TRUE(fields) << line;
        std::string ev, action, level, text, phase;
        long long total = 0, count = 0, index = -1;
        for (auto& [k, v] : *fields) {
            if (k == "ev") ev = v;
            if (k == "phase") phase = v;
            if (k == "index") index = std::stoll(v);
            if (k == "action") action = v;
            if (k == "level") level = v;
            if (k == "text") text = v;
            if (k == "total") total = std::stoll(v);
            if (k == "count") count = std::stoll(v);
        }
        // Each restart loads a fresh world: the old one's segments go with it, and the coins
        // are counted from the new scene's start.
        if (ev == "scene" && index == 1 && phase == "loaded") {
            ++runs;
            live = 0;
            lastTotal = 0;
        }
        if (ev == "group") {
            EXPECT_EQ(count, 20);
            if (action == "laid") ++laid, ++live;
            if (action == "dropped") ++dropped, --live;
            mostLive = std::max(mostLive, live);
        }
        if (ev == "coin") {
            ++coins;
            EXPECT_EQ(total, lastTotal + 1);  // every coin once, counted from the scene's start
            lastTotal = total;
        }
        if (ev == "log" && level == "error") {
            ++errors;
            ADD_FAILURE() << text;
        }
    }
    EXPECT_GE(runs, 1);
    EXPECT_GE(laid, 3);
    EXPECT_GE(dropped, 1);
    EXPECT_LE(mostLive, 3);  // never more than three groups of segments at once
    EXPECT_GT(coins, 5);
    EXPECT_EQ(errors, 0);
    fs::remove_all(base);
}
