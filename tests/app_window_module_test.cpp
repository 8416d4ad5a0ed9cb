// The window module as the program finds it: only beside the program itself, never in the
// current folder or on the library path; without it a headless run plays as ever, and a window
// or a picture fails the way a missing display does, saying why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "TestFiles.h"

namespace fs = std::filesystem;

namespace {

using vantrell::testfiles::RunResult;
using vantrell::testfiles::TempDir;

constexpr const char* kModule = "vantrell-window.so";

// The program alone in a folder of its own (with the game's assets beside it), so that what
// lies next to it is up to the test.
std::string LoneProgram(const TempDir& dir) {
    fs::create_directories(dir / "bin");
    const fs::path program = fs::path(dir / "bin") / "vantrell";
    std::error_code ec;
    fs::create_hard_link(VANTRELL_BINARY, program, ec);
    if (ec) fs::copy_file(VANTRELL_BINARY, program);
    fs::create_directory_symlink(VANTRELL_ASSETS_DIR, dir / "assets");
    return program.string();
}

// Runs the program from `cwd` with the library path leading to `cwd` too.
RunResult RunIn(const TempDir& dir, const std::string& cwd, const std::string& args) {
    fs::path suppressions = fs::path(VANTRELL_TEST_DATA).parent_path().parent_path() / "script" / "lsan.supp";
    return vantrell::testfiles::RunProgram(
        dir, {"/bin/sh", "-c", fmt::format("cd '{}' && exec {}", cwd, args)},
        {"SDL_AUDIODRIVER=dummy", "LD_LIBRARY_PATH=" + cwd,
         "LSAN_OPTIONS=suppressions=" + suppressions.string() + ":print_suppressions=0"});
}

}  // namespace

TEST(WindowModule, AHeadlessRunNeedsNone) {
    TempDir dir;
    const std::string program = LoneProgram(dir);
    RunResult r = RunIn(dir, dir / "bin",
                        fmt::format("'{}' --headless --autoplay --seed 3 --duration 2 --data-dir '{}'", program,
                                    dir / "data"));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("headless: "), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(WindowModule, MissingOrBrokenItFailsLikeAMissingDisplay) {
    struct Case {
        const char* name;
        // What lies beside the program under the module's name: nothing, or a file that is no module.
        const char* beside;
        const char* reason;
    };
    for (const Case& c : {Case{"missing", nullptr, "the window module is missing (no "},
                          Case{"not a module", "not a shared object\n", "the window module could not be loaded ("}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string program = LoneProgram(dir);
        if (c.beside) dir.Write(std::string("bin/") + kModule, c.beside);
        // The real module, where only the current folder or the library path would find it.
        const std::string elsewhere = dir / "elsewhere";
        fs::create_directories(elsewhere);
        fs::copy_file(fs::path(VANTRELL_BINARY).parent_path() / kModule, fs::path(elsewhere) / kModule);

        RunResult r = RunIn(dir, elsewhere, fmt::format("'{}' --seed 3 --data-dir '{}'", program, dir / "data"));
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(std::string("vantrell: no window could be opened: ") + c.reason), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("; --headless runs the game without one"), std::string::npos) << r.err;

        const std::string png = dir / "shot.png";
        r = RunIn(dir, elsewhere,
                  fmt::format("'{}' --headless --screenshot '{}' --at 0.5 --size 90x160 --data-dir '{}'", program, png,
                              dir / "data"));
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(std::string("Screenshot: ") + c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("no picture could be drawn"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(png));
    }
}
