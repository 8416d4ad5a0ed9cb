// The desktop game the way a person runs it: a real window under a virtual X server, the
// script's presses arriving as the window's own mouse events, and the offscreen screenshot mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "JsonLine.h"
#include "TestFiles.h"
#include "engine/render/PngFile.h"

namespace fs = std::filesystem;

namespace {

using vantrell::testfiles::ReadFile;
using vantrell::testfiles::TempDir;



std::string OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');) {
        fs::path p = fs::path(d) / program;
        if (!d.empty() && access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

using Result = vantrell::testfiles::RunResult;

// Runs `argv` with the sound on SDL's dummy driver and leak reports limited to our own code.
Result Spawn(const TempDir& dir, std::vector<std::string> all) {
    fs::path suppressions = fs::path(VANTRELL_TEST_DATA).parent_path().parent_path() / "script" / "lsan.supp";
    return vantrell::testfiles::RunProgram(
        dir, std::move(all),
        {"SDL_AUDIODRIVER=dummy", "LSAN_OPTIONS=suppressions=" + suppressions.string() + ":print_suppressions=0"});
}

std::vector<jsonline::Fields> ReadTrace(const std::string& path) {
    std::istringstream lines(ReadFile(path));
    std::vector<jsonline::Fields> events;
    for (std::string line; std::getline(lines, line);) {
        auto f = jsonline::Parse(line);
        EXPECT_TRUE(f) << "not one JSON object: " << line;
        if (f) events.push_back(*f);
    }
    return events;
}

}  // namespace

TEST(WindowRun, ScriptedRunThroughRealMouseEventsUnderXvfb) {
    std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // The menu comes up after the 3.3 s splash; its start button opens the HUD at once.
    std::string script = dir.Write("run.txt",
                                   "0.3 press 360 640\n"
                                   "0.8 release\n"
                                   "3.7 click MainPanel/GameStartBtn\n"
                                   "4.6 press 360 900\n"
                                   "5 quit\n");
    std::string trace = dir / "trace.jsonl";
    std::string png = dir / "window.png";
    Result r = Spawn(dir, {xvfb, "-a", VANTRELL_BINARY, "--script", script, "--trace", trace, "--seed", "5",
                           "--data-dir", dir / "data", "--size", "180x320", "--screenshot", png, "--at", "4.8"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("window: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stopped at the picture"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data/prefs.sqlite"));
    // The window's own picture, at the window's size.
    vantrell::Image img = vantrell::PngFile::Read(png);
    EXPECT_EQ(img.width, 180);
    EXPECT_EQ(img.height, 320);

    auto events = ReadTrace(trace);
    bool opened = false, shown = false, hud = false;
    long lastFrame = 0;
    for (auto& e : events) {
        std::string text = jsonline::Get(e, "text");
        opened = opened || text.starts_with("Window: ");
        shown = shown || text.starts_with("Window: first frame shown");
        // The click went in as a mouse event of the window and reached the button.
        hud = hud || (jsonline::Get(e, "ev") == "panel" && jsonline::Get(e, "name") == "InGamePanel" &&
                      jsonline::Get(e, "open") == "true");
        lastFrame = std::max(lastFrame, std::stol(jsonline::Get(e, "frame")));
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hud) << "the start button's click did not open the HUD";
    // Game time is real time in the window, paced to 60 frames a second.
    EXPECT_LE(lastFrame, 60 * 5 + 30);
}

TEST(WindowRun, TerminatingTheWindowEndsTheGameCleanly) {
    std::string xvfb = OnPath("xvfb-run");
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    // A polite end, as a desktop session closing asks it: the loop ends between two frames and
    // the program leaves normally, with its store and trace written.
    std::string trace = dir / "trace.jsonl";
    std::string cmd = fmt::format("'{}' --seed 2 --trace '{}' --data-dir '{}' & p=$!; sleep 1.5; kill -TERM $p; wait $p",
                                  VANTRELL_BINARY, trace, dir / "data");
    Result r = Spawn(dir, {xvfb, "-a", "sh", "-c", cmd});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("stopped at the window's close"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("trace: " + trace), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data/prefs.sqlite"));
    EXPECT_FALSE(ReadTrace(trace).empty());
}

TEST(WindowRun, HeadlessScreenshotWritesTheFrameAtTheAskedSecond) {
    TempDir dir;
    std::string png = dir / "shot.png";
    Result r = Spawn(dir, {VANTRELL_BINARY, "--headless", "--screenshot", png, "--at", "0.5", "--size", "180x320",
                         "--seed", "1", "--data-dir", dir / "data"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("screenshot: " + png + " (180x320, frame 30 at 0.500 s)"), std::string::npos) << r.out;
    vantrell::Image img = vantrell::PngFile::Read(png);
    EXPECT_EQ(img.width, 180);
    EXPECT_EQ(img.height, 320);

    // A run that ends first takes no picture, and says so.
    r = Spawn(dir, {VANTRELL_BINARY, "--headless", "--screenshot", dir / "late.png", "--at", "5", "--duration", "1",
                  "--data-dir", dir / "data"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("the run ended before game second 5; no picture was taken"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "late.png"));
}

TEST(WindowRun, BenchRenderReportsTheShareOfTheFrameBudget) {
    TempDir dir;
    Result r = Spawn(dir, {VANTRELL_BINARY, "--bench-render", "--at", "0.2", "--size", "180x320", "--data-dir",
                         dir / "data"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("render: 180x320 on "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("% of the 16.7 ms budget"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("draw calls"), std::string::npos) << r.out;
}
