// Runs the built program the way a person or a tool does, and reads what it leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "JsonLine.h"
#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using vantrell::testfiles::ReadFile;
using vantrell::testfiles::TempDir;

using Result = vantrell::testfiles::RunResult;

// Runs the program with `args`, its output kept in files of `dir`.
Result RunVantrell(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all{VANTRELL_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    return vantrell::testfiles::RunProgram(dir, all);
}

}  // namespace

TEST(HeadlessRun, BadScriptOrCommandLineExitsTwoBeforeStarting) {
    TempDir dir;
    std::string script = dir.Write("bad.txt", "0 press\n# fine so far\n1 jump\n");
    std::string trace = dir / "trace.jsonl";
    Result r = RunVantrell(dir, {"--headless", "--script", script, "--trace", trace, "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(script + ":3: unknown command \"jump\""), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(trace));        // nothing was started
    EXPECT_FALSE(fs::exists(dir / "data"));

    r = RunVantrell(dir, {"--headless", "--fixed-dt", "fast"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--fixed-dt: \"fast\" is not a number of seconds"), std::string::npos) << r.err;
}

TEST(HeadlessRun, GoodScriptLeavesAWellFormedTraceAndASummary) {
    TempDir dir;
    std::string script = dir.Write("good.txt",
                                   "0 press 100 100\n"
                                   "0.1 release\n"
                                   "0.2 click NoSuchPanel/StartBtn\n"
                                   "0.5 quit\n");
    std::string trace = dir / "trace.jsonl";
    Result r = RunVantrell(dir, {"--headless", "--script", script, "--seed", "7", "--trace", trace, "--trace-flush",
                         "--data-dir", dir / "data"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("stopped at the script's quit"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("seed 7"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("trace: " + trace), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data/prefs.sqlite"));

    std::istringstream lines(ReadFile(trace));
    std::vector<jsonline::Fields> events;
    for (std::string line; std::getline(lines, line);) {
        auto f = jsonline::Parse(line);
        ASSERT_TRUE(f) << "not one JSON object: " << line;
        EXPECT_EQ(jsonline::Keys(*f).substr(0, 11), "t,frame,ev,") << line;
        events.push_back(*f);
    }
    auto find = [&](const std::string& ev, const std::string& key, const std::string& value) {
        for (auto& e : events)
            if (jsonline::Get(e, "ev") == ev && jsonline::Get(e, key) == value) return &e;
        return static_cast<jsonline::Fields*>(nullptr);
    };
    auto* loaded = find("scene", "phase", "loaded");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(jsonline::Get(*loaded, "index"), "0");
    EXPECT_EQ(jsonline::Get(*loaded, "frame"), "0");
    EXPECT_EQ(jsonline::Get(*loaded, "t"), "0.000");
    auto* warning = find("log", "text", "click NoSuchPanel/StartBtn: there is no panel \"NoSuchPanel\"");
    ASSERT_TRUE(warning);
    EXPECT_EQ(jsonline::Get(*warning, "level"), "warning");
    EXPECT_EQ(jsonline::Get(*warning, "frame"), "12");  // the frame at 0.2 s
    EXPECT_EQ(jsonline::Get(*warning, "t"), "0.200");
    for (auto& e : events) EXPECT_LE(std::stoi(jsonline::Get(e, "frame")), 30);  // quit at 0.5 s ends frame 30
}
