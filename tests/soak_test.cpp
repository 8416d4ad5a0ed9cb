// Long play of the autoplay through the program's own headless loop: runs started, lost and
// started again, seed after seed. Nothing may pile up: no error lines, every run starts on a world of
// the same size, and over a long soak the count of live objects, components and routines in
// the last minute stays within what the first minutes reached and (outside AddressSanitizer
// builds, whose freed-memory quarantine grows on purpose) resident memory at the end is at most
// 5 % above that after the first game minute.
//
// The suite runs a short version; script/soak runs the long one (20 seeds x 30 game minutes)
// through Soak.DISABLED_Long with VANTRELL_SOAK_SEED and VANTRELL_SOAK_MINUTES.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/AppOptions.h"
#include "app/FrameDriver.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "scenes/MainSceneValues.h"
#include "scenes/Scenes.h"
#include "world/GeneratePath.h"

extern char** environ;

using namespace vantrell;
namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kQuarantinedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kQuarantinedHeap = true;
#else
constexpr bool kQuarantinedHeap = false;
#endif
#else
constexpr bool kQuarantinedHeap = false;
#endif

// Soaks at least this long compare the end with the early minutes.
constexpr double kLongMinutes = 8;

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// What the world holds at one moment.
struct Census {
    std::size_t objects = 0, components = 0, routines = 0;
    Census& Max(const Census& o) {
        objects = std::max(objects, o.objects);
        components = std::max(components, o.components);
        routines = std::max(routines, o.routines);
        return *this;
    }
};

Census Count(const Engine& e) { return {e.objectCount(), e.liveComponentCount(), e.routineCount()}; }

// Samples the world every game second: the most it held in the first half, the most in the
// last minute, and resident memory after the first minute and at the end.
class Watcher final : public FrameDriver {
public:
    explicit Watcher(double minutes) : end_(minutes * 60) {}

    Census early, late;
    long rssAfterFirstMinute = 0;
    long rssAtEnd = 0;
    // Whether the world ever had road segments to lay: without them there is no run to soak.
    bool roadsSeen = false;
    // The world as each run started: a fresh world under the same long-lived objects each time.
    std::vector<Census> runStarts;

    int deaths = 0;

    void BeforeFrame(Engine& e) override {
        if (!engine_) {
            engine_ = &e;
            e.trace.Add(this, [this](const TraceEvent& event) { deaths += event.kind == "death"; });
            e.sceneEvent.Add(this, [this](int index, std::string_view phase) {
                if (index == kMainSceneIndex && phase == "loaded") freshWorld_ = true;
            });
        }
        // The first moment of play on a freshly loaded world (a revive plays on the same one).
        GameController* gc = GameController::Instance();
        if (freshWorld_ && gc && gc->GameState() == 1) {
            runStarts.push_back(Count(e));
            freshWorld_ = false;
        }
        // Looked up by name: the generator's own Instance() reports an error while there is none.
        if (!roadsSeen) {
            GameObject* o = e.Find(mainscene::kPathGeneratorName);
            GeneratePath* path = o ? o->GetComponent<GeneratePath>() : nullptr;
            roadsSeen = path && !path->flatRoad_1.empty();
        }
        const double t = e.time().time();
        if (t < next_) return;
        next_ = t + 1;
        Census now = Count(e);
        // The first half sees starts, deaths, reloads and runs as deep as the player gets (a deeper
        // face holds more pieces); the last minute must hold no more.
        if (t <= end_ / 2) early.Max(now);
        if (t >= end_ - 60) late.Max(now);
        if (rssAfterFirstMinute == 0 && t >= 60) rssAfterFirstMinute = ResidentBytes();
        rssAtEnd = ResidentBytes();
    }

private:
    Engine* engine_ = nullptr;
    double end_;
    double next_ = 0;
    bool freshWorld_ = false;
};

struct SoakResult {
    int code = -1;
    std::string summary;
    std::vector<std::string> errors;
    Census early, late;
    long rssAfterFirstMinute = 0, rssAtEnd = 0;
    int runs = 0, deaths = 0;
    bool roadsSeen = false;
    std::vector<Census> runStarts;
};

SoakResult Soak(std::uint64_t seed, double minutes) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-soak-{}-{}", getpid(), seed);
    fs::remove_all(dir);
    AppOptions options;
    options.headless = true;
    options.seed = seed;
    options.duration = minutes * 60;
    options.dataDir = (dir / "data").string();
    options.autoplay = true;
    std::ostringstream out, err;
    SoakResult r;
    {
        // Only error lines are kept: a capture of every line would itself grow for half an hour.
        int sink = Log::AddSink([&r](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error && r.errors.size() < 100) r.errors.emplace_back(text);
        });
        Log::SetEchoToStderr(false);
        HeadlessDriver driver(options, out, err);
        auto watcher = std::make_unique<Watcher>(minutes);
        Watcher* w = watcher.get();
        driver.AddFrameDriver(std::move(watcher));
        r.code = driver.Run();
        Log::RemoveSink(sink);
        Log::SetEchoToStderr(true);
        r.early = w->early;
        r.late = w->late;
        r.rssAfterFirstMinute = w->rssAfterFirstMinute;
        r.rssAtEnd = w->rssAtEnd;
        r.roadsSeen = w->roadsSeen;
        r.runStarts = w->runStarts;
        r.runs = int(w->runStarts.size());
        r.deaths = w->deaths;
    }
    r.summary = out.str() + err.str();
    fs::remove_all(dir);
    return r;
}

void ExpectFlat(const SoakResult& r, std::uint64_t seed, double minutes) {
    if (!r.roadsSeen) GTEST_SKIP() << "the main scene has no road segment templates yet: no run to soak";
    SCOPED_TRACE(fmt::format("seed {}, {} game minutes: {} runs, {} deaths; objects {} early, {} late", seed, minutes,
                             r.runs, r.deaths, r.early.objects, r.late.objects));
    ASSERT_EQ(r.code, HeadlessDriver::kExitOk) << r.summary;
    EXPECT_GE(r.runs, 1) << "no run was ever started: " << r.summary;
    EXPECT_TRUE(r.errors.empty()) << r.errors.size() << " error lines, the first: " << r.errors.front();
    // Every run starts on a fresh world: the starts of the later runs hold no more than those of
    // the earlier ones. The face is laid at random, so single starts differ by a few pieces; the
    // halves are compared on average, with 5 % of slack (10 % over few runs) and a few objects.
    if (r.runStarts.size() >= 2) {
        const std::size_t half = r.runStarts.size() / 2;
        auto mean = [&](std::size_t from, std::size_t to, std::size_t Census::*field) {
            double sum = 0;
            for (std::size_t i = from; i < to; ++i) sum += double(r.runStarts[i].*field);
            return sum / double(to - from);
        };
        const double slack = r.runStarts.size() >= 8 ? 1.05 : 1.10;
        for (auto [field, what] : {std::pair{&Census::objects, "objects"}, std::pair{&Census::components, "components"},
                                   std::pair{&Census::routines, "routines"}}) {
            double early = mean(0, half, field), late = mean(half, r.runStarts.size(), field);
            EXPECT_LE(late, early * slack + 8) << what << " at the start of a run grow from " << early << " to " << late;
        }
    }
    // The world fills up as a run goes deeper; only a long soak can compare its last minute with
    // the first half's. A few objects of slack for a group laid or an effect playing at a sample.
    if (minutes >= kLongMinutes) {
        EXPECT_LE(r.late.objects, r.early.objects + r.early.objects / 20 + 8);
        EXPECT_LE(r.late.components, r.early.components + r.early.components / 20 + 8);
        EXPECT_LE(r.late.routines, r.early.routines + 8);
        if (!kQuarantinedHeap) {
            EXPECT_LE(double(r.rssAtEnd), 1.05 * double(r.rssAfterFirstMinute))
                << "resident memory " << r.rssAfterFirstMinute << " bytes after a minute, " << r.rssAtEnd
                << " at the end";
        }
    }
    std::cout << fmt::format("soak: seed {}: {} game minutes, {} runs, {} deaths, objects {} -> {}, RSS {} -> {} KiB\n",
                             seed, minutes, r.runs, r.deaths, r.early.objects, r.late.objects,
                             r.rssAfterFirstMinute / 1024, r.rssAtEnd / 1024);
}

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

}  // namespace

TEST(Soak, TwoSeedsTwoGameMinutesStayFlat) {
    for (std::uint64_t seed : {1u, 2u}) ExpectFlat(Soak(seed, 2), seed, 2);
}

// The long soak, one seed per process so script/soak runs them side by side.
TEST(Soak, DISABLED_Long) {
    const auto seed = std::uint64_t(EnvNumber("VANTRELL_SOAK_SEED", 1));
    const double minutes = EnvNumber("VANTRELL_SOAK_MINUTES", 30);
    ExpectFlat(Soak(seed, minutes), seed, minutes);
}

// The program itself over two game minutes of play: in the sanitizer build a leak, or any other
// report, makes it end with an error and says so on stderr.
TEST(Soak, TheProgramEndsCleanAfterAWholeHeadlessRun) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("vantrell-soak-run-{}", getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args = {VANTRELL_BINARY, "--headless", "--autoplay", "--seed", "5", "--duration", "120",
                                     "--data-dir", (dir / "data").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(errPath);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.substr(0, 4000);
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err.substr(0, 4000);
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << err.substr(0, 4000);
    fs::remove_all(dir);
}
