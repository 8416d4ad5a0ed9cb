#pragma once
// The game played headless in this process, read back through its own trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "JsonLine.h"
#include "TestFiles.h"
#include "app/AppOptions.h"
#include "app/FrameDriver.h"
#include "app/HeadlessDriver.h"

namespace vantrell::testfiles {

// One trace line, its fields by name.
using TraceLine = std::map<std::string, std::string>;

// Plays `seconds` of game time from a fresh data folder with `seed`, with the built-in player
// when `autoplay`, and `extra` beside it when given; returns the trace, a line a map.
inline std::vector<TraceLine> PlayHeadless(std::uint64_t seed, double seconds, bool autoplay,
                                           std::unique_ptr<FrameDriver> extra = nullptr) {
    TempDir dir;
    AppOptions options;
    options.headless = true;
    options.autoplay = autoplay;
    options.seed = seed;
    options.duration = seconds;
    options.dataDir = dir / "data";
    options.tracePath = dir / "trace.jsonl";
    std::ostringstream out, err;
    {
        HeadlessDriver driver(options, out, err);
        if (extra) driver.AddFrameDriver(std::move(extra));
        EXPECT_EQ(driver.Run(), HeadlessDriver::kExitOk) << err.str();
    }
    std::vector<TraceLine> lines;
    std::ifstream in(*options.tracePath);
    std::string text;
    while (std::getline(in, text)) {
        auto fields = jsonline::Reader(text).Object();
        EXPECT_TRUE(fields) << text;
        if (!fields) continue;
        TraceLine line;
        for (auto& [k, v] : *fields) line[k] = v;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace vantrell::testfiles
