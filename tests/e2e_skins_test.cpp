// Two launches of the built program on one data folder: the first buys a cloth and a rope (the
// rope after a video top-up answered by the script), equips them and switches the music off; the
// second reads all of it back and its run wears the new skins.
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

// Spawns the built binary as a headless child process, feeds it a script of timed clicks and
// native replies, and judges it by its exit code, stderr and JSON-lines trace. The fixture's Run
// does the launching and parsing and returns a Launch, whose queries filter the trace for the
// assertions. Launches share state only through the data folder under the fixture's temporary
// directory, so the order of the Run calls matters.
extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Launch {
    // Stays -1 when the program could not be spawned, so a check for 0 fails then too.
    int code = -1;
    std::string err;
    std::vector<jsonline::Fields> trace;

    // Matches come back in trace order with duplicates kept, so comparing the result with a vector
    // also checks how many events there were and their order.
    std::vector<std::string> Values(const std::string& ev, const std::string& key, const std::string& keyValue,
                                    const std::string& field) const {
        std::vector<std::string> out;
        for (auto& e : trace)
            if (jsonline::Get(e, "ev") == ev && jsonline::Get(e, key) == keyValue)
                out.push_back(jsonline::Get(e, field));
        return out;
    }
    std::vector<std::string> Stored(const std::string& key) const { return Values("store", "key", key, "value"); }
    // The whole text must match, not a part of it, so rewording a log line in the program breaks
    // these tests.
    bool Logged(const std::string& text) const {
        for (auto& e : trace)
            if (jsonline::Get(e, "ev") == "log" && jsonline::Get(e, "text") == text) return true;
        return false;
    }
};

class SkinsEndToEnd : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-skins-e2e-{}", getpid());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One run of the program on the shared data folder, with the native part played by the script.
    Launch Run(const std::string& name, const std::string& script) {
        // Script, trace and stderr files are named after the launch, so two launches in one test
        // need different names; the data folder does not depend on the name.
        std::string scriptPath = (dir / (name + ".txt")).string();
        std::string tracePath = (dir / (name + ".jsonl")).string();
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the child starts.
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args{VANTRELL_BINARY, "--headless", "--script",   scriptPath,
                                      "--native",      "script",     "--seed",     "3",
                                      "--trace",       tracePath,    "--data-dir", (dir / "data").string()};
        // These pointers lead into the strings of args, which must stay unchanged until the spawn;
        // the closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string errPath = (dir / (name + ".err")).string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Launch l;
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // Waiting for the exit comes before reading, so the trace and stderr files are
            // complete.
            waitpid(pid, &status, 0);
            // A child killed by a signal gets 128 plus its number, as in a shell: signal 11 gives
            // 139.
            l.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream err(errPath);
        std::ostringstream e;
        e << err.rdbuf();
        l.err = e.str();
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            auto f = jsonline::Parse(line);
            EXPECT_TRUE(f) << line;
            if (f) l.trace.push_back(*f);
        }
        return l;
    }
};

}  // namespace

TEST_F(SkinsEndToEnd, PurchasesEquipmentAndSwitchesOutliveTheApp) {
    // A new player has 50 diamonds: cloth 1 (120) asks for the video first.
    Launch first = Run("first",
                       "3.6 click MainPanel/SkinPanelBtn\n"
                       "4.2 click SkinPanel/Cloth1\n"
                       "4.5 click SkinPanel/PopVedioGetCoinBtn\n"
                       "4.7 native VedioComplete 0\n"
                       "4.8 native VedioComplete 1\n"
                       "5.0 click SkinPanel/Cloth1\n"
                       "5.3 click SkinPanel/RopeBtn\n"
                       "5.6 click SkinPanel/Rope5\n"
                       "6.0 click SkinPanel/BtnReturn\n"
                       "6.5 click MainPanel/SetPanelBtn\n"
                       "7.0 click SetPanel/MusicBtn\n"
                       "7.3 click SetPanel/BtnReturn\n"
                       "7.6 quit\n");
    ASSERT_EQ(first.code, 0) << first.err;
    // 50 + 500 for the video = 550, - 120 for the cloth = 430, - 60 for the rope = 370. The
    // refused first click on the cloth writes nothing, and just one of the two video replies pays.
    EXPECT_EQ(first.Stored("GameMainData"), (std::vector<std::string>{"0/50", "0/550", "0/430", "0/370"}));
    // Slots count from 0, so Cloth1 is the second flag; slot 0 is owned from the start.
    EXPECT_EQ(first.Stored("Cloth_LockInfoID"), (std::vector<std::string>{"1/0/0/0/0/0/0/0", "1/1/0/0/0/0/0/0"}));
    EXPECT_EQ(first.Stored("Rope_LockInfoID"),
              (std::vector<std::string>{"1/0/0/0/0/0/0/0/0/0", "1/0/0/0/0/1/0/0/0/0"}));
    EXPECT_EQ(first.Stored("Skin_SelectedID"), (std::vector<std::string>{"1/0", "1/5"}));
    EXPECT_EQ(first.Stored("Music"), (std::vector<std::string>{"False/True/True"}));
    // The method name serves as both filter and returned field, so the size is the number of
    // calls.
    EXPECT_EQ(first.Values("native", "method", "ShowVedioAd", "method").size(), 1u);
    EXPECT_TRUE(first.Logged("GameController: the run wears cloth 0 and rope 0"));

    // This script only opens and closes panels, so a write to the keys checked below would come
    // from loading.
    Launch second = Run("second",
                        "3.6 click MainPanel/SkinPanelBtn\n"
                        "4.2 click SkinPanel/BtnReturn\n"
                        "4.6 click MainPanel/SetPanelBtn\n"
                        "5.0 quit\n");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_TRUE(second.Logged("GameController: the run wears cloth 1 and rope 5"));
    EXPECT_TRUE(second.Logged(
        "SkinPanel: 370 diamonds; cloths owned 1/1/0/0/0/0/0/0, cloth 1 worn; ropes owned 1/0/0/0/0/1/0/0/0/0, rope 5 "
        "used"));
    EXPECT_TRUE(second.Logged("SetPanel: music off, sound on"));
    // Nothing was written again: every value came back from the store.
    EXPECT_TRUE(second.Stored("GameMainData").empty());
    EXPECT_TRUE(second.Stored("Cloth_LockInfoID").empty());
    EXPECT_TRUE(second.Stored("Music").empty());
}
