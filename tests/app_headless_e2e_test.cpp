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
#include "app/AppOptions.h"
#include "app/FrameDriver.h"
#include "app/HeadlessDriver.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"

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
    // The bad command comes after a good one, so the missing files show that the whole script is
    // checked before the trace or the data directory is created.
    EXPECT_FALSE(fs::exists(trace));        // nothing was started
    EXPECT_FALSE(fs::exists(dir / "data"));

    // No script is involved here: a bad option value alone gives the same exit code.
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
    // The click on a missing panel is deliberate. It must leave a warning in the trace and not
    // stop the run, which still exits with 0 at the script's quit.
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
        // The first 11 characters of the joined keys are "t,frame,ev,", so each line must open
        // with these three fields in this order; whatever follows depends on the event.
        EXPECT_EQ(jsonline::Keys(*f).substr(0, 11), "t,frame,ev,") << line;
        events.push_back(*f);
    }
    // Returns the first event of that kind whose field has the value, or null. The pointer leads
    // into the vector, so nothing may be added to it from here on.
    auto find = [&](const std::string& ev, const std::string& key, const std::string& value) {
        for (auto& e : events)
            if (jsonline::Get(e, "ev") == ev && jsonline::Get(e, key) == value) return &e;
        // The cast gives this return the same type as the one above, which a lambda with a deduced
        // return type requires.
        return static_cast<jsonline::Fields*>(nullptr);
    };
    // The launch scene is loaded before any frame has run, hence frame 0 at time 0.000.
    auto* loaded = find("scene", "phase", "loaded");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(jsonline::Get(*loaded, "index"), "0");
    EXPECT_EQ(jsonline::Get(*loaded, "frame"), "0");
    EXPECT_EQ(jsonline::Get(*loaded, "t"), "0.000");
    auto* warning = find("log", "text", "click NoSuchPanel/StartBtn: there is no panel \"NoSuchPanel\"");
    ASSERT_TRUE(warning);
    EXPECT_EQ(jsonline::Get(*warning, "level"), "warning");
    // With no --fixed-dt a frame lasts 1/60 s, so 0.2 s is 0.2 * 60 = 12 frames, and the quit at
    // 0.5 s is 30.
    EXPECT_EQ(jsonline::Get(*warning, "frame"), "12");  // the frame at 0.2 s
    EXPECT_EQ(jsonline::Get(*warning, "t"), "0.200");
    for (auto& e : events) EXPECT_LE(std::stoi(jsonline::Get(e, "frame")), 30);  // quit at 0.5 s ends frame 30
}

TEST(HeadlessRun, TheTerminalShowsWarningsAndErrorsAndTheTraceEveryLine) {
    TempDir dir;
    std::string trace = dir / "trace.jsonl";
    // The menu asks for the banner, an info line, a few frames after the splash.
    std::vector<std::string> args{"--headless", "--seed", "1", "--duration", "5", "--trace", trace,
                                  "--data-dir", dir / "data"};
    // Without --verbose the info line must be missing from the terminal but present in the trace.
    // The second check matters to the first: it proves the line was logged and held back, not that
    // it never came up.
    Result quiet = RunVantrell(dir, args);
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
    EXPECT_NE(ReadFile(trace).find(R"("ev":"log","level":"info","text":"show banner")"), std::string::npos);

    // The second run differs from the first only in this flag, so the line on the terminal is due
    // to it.
    args.push_back("--verbose");
    Result verbose = RunVantrell(dir, args);
    ASSERT_EQ(verbose.code, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("[info] show banner"), std::string::npos) << verbose.err;
}

TEST(HeadlessRun, TheSummaryTellsOfTheLastRunAndCountsTheOnesBefore) {
    TempDir dir;
    // A first run that the magma ends at 13 m, a restart, and a second run still going, on the
    // bare first group, at some 20 m.
    std::string script = dir.Write("two-runs.txt",
                                   "3.5 click MainPanel/GameStartBtn\n"
                                   "5 tap\n"
                                   "6 press\n"
                                   "12 release\n"
                                   "46 click OverPanel/RestartBtn\n"
                                   "50 press\n"
                                   "59 release\n");
    std::string trace = dir / "trace.jsonl";
    // The script has no quit, so the duration ends the program at 63 s, four seconds after the
    // last release, with the second run unfinished. The fixed seed keeps the course of both runs
    // repeatable.
    Result r = RunVantrell(dir, {"--headless", "--script", script, "--seed", "1", "--duration", "63", "--trace",
                                 trace, "--data-dir", dir / "data"});
    ASSERT_EQ(r.code, 0) << r.err;
    // What the trace says of each run, independently of the summary.
    std::istringstream lines(ReadFile(trace));
    // Each score overwrites the one before, so after the loop this holds the last score of the
    // second run, while the death keeps the distance of the first.
    std::string lastScore, deathDistance;
    int deaths = 0;
    for (std::string line; std::getline(lines, line);) {
        auto f = jsonline::Parse(line);
        ASSERT_TRUE(f) << line;
        if (jsonline::Get(*f, "ev") == "score") lastScore = jsonline::Get(*f, "value");
        if (jsonline::Get(*f, "ev") == "death") {
            ++deaths;
            deathDistance = jsonline::Get(*f, "distance");
        }
    }
    // These two checks guard the script rather than the summary: if a change in the game shifts
    // its timing, they fail first and say so.
    ASSERT_EQ(deaths, 1) << "the script no longer plays a death and a second run";
    // If both runs had the same distance, a summary that told of the wrong run would pass
    // unnoticed.
    ASSERT_NE(lastScore, deathDistance);
    EXPECT_NE(r.out.find("the last run: distance " + lastScore + " m, coins 0, still going; 1 run ended before it"),
              std::string::npos)
        << r.out;
    // The run it tells of has not ended, so the earlier death may appear only in the count of
    // ended runs.
    EXPECT_EQ(r.out.find("death"), std::string::npos) << r.out;
}

TEST(HeadlessRun, ARevivedRunIsStillTheSameRunInTheSummary) {
    // The same first run, brought back two seconds after its death, as a paid revive does.
    class Reviver final : public vantrell::FrameDriver {
    public:
        void BeforeFrame(vantrell::Engine& e) override {
            if (done_ || e.time().time() < 45.5) return;
            // Set before the call, so the revive is tried once, on the first frame at or after
            // 45.5 s, even if there is no game controller then.
            done_ = true;
            if (auto* game = vantrell::GameController::Instance()) game->Revive();
        }

    private:
        bool done_ = false;
    };
    TempDir dir;
    // The options are filled in directly and the driver runs inside the test's own process,
    // because a frame driver of the test's own cannot be handed to the separate program.
    vantrell::AppOptions options;
    options.headless = true;
    options.seed = 1;
    // This leaves 2.5 s of play after the revive at 45.5 s.
    options.duration = 48;
    options.dataDir = dir / "data";
    options.scriptPath = dir.Write("one-run.txt",
                                   "3.5 click MainPanel/GameStartBtn\n"
                                   "5 tap\n"
                                   "6 press\n"
                                   "12 release\n");
    std::ostringstream out, err;
    {
        // The driver writes to the two streams, so they are declared outside the block and outlive
        // it; the summary is read once the driver is gone.
        vantrell::HeadlessDriver driver(options, out, err);
        driver.AddFrameDriver(std::make_unique<Reviver>());
        ASSERT_EQ(driver.Run(), vantrell::HeadlessDriver::kExitOk) << err.str();
    }
    // It went on from where it died (13 m), still one run.
    std::string summary = out.str();
    auto at = summary.find("the last run: distance ");
    ASSERT_NE(at, std::string::npos) << summary;
    // 23 is the length of "the last run: distance ", so the number starts there, and stoi stops at
    // the space after it. A run counted afresh from the revive would have to cover the 13 m again
    // to pass.
    EXPECT_GE(std::stoi(summary.substr(at + 23)), 13) << summary;
    // (The magma escape after the revive carries it on to the first coins.)
    EXPECT_NE(summary.find(" still going; no run ended before it"), std::string::npos) << summary;
}
