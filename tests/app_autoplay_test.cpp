// The autoplay's foresight, through the headless driver on the real game: a player that always
// looks descends the generated face without ever meeting a thorn it has no heart for, takes the
// hearts and tools on its way, and spends a heart rather than brake once it holds one to spare;
// and neither what the foresight keeps and skips to be quick nor the threads it foresees on
// change any of its decisions, and once under way it allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "HeadlessTrace.h"
#include "app/Autoplay.h"
#include "engine/scene/Engine.h"
#include "testing/AllocationCounter.h"

using namespace vantrell;

namespace {

struct Played {
    int deaths = 0, heartsGained = 0, heartsSpent = 0, tools = 0, errors = 0;
    long long distance = 0;
    std::string firstError;
};

Played PlayWithoutMistakes(std::uint64_t seed, double seconds) {
    Played p;
    for (auto& line : testfiles::PlayHeadless(seed, seconds, false, std::make_unique<Autoplay>(seed, false))) {
        const std::string& ev = line["ev"];
        if (ev == "death") ++p.deaths;
        if (ev == "heart") (line["action"] == "gained" ? p.heartsGained : p.heartsSpent) += 1;
        if (ev == "pickup" && line["tag"].rfind("Tool_", 0) == 0) ++p.tools;
        if (ev == "score") p.distance = std::max(p.distance, std::stoll(line["value"]));
        if (ev == "log" && line["level"] == "error" && p.errors++ == 0) p.firstError = line["text"];
    }
    return p;
}

// The autoplay, noting before every frame whether its finger is down, and counting what it
// allocates in its own turn from `countFrom` game seconds on.
class FingerLog final : public FrameDriver {
public:
    FingerLog(std::uint64_t seed, bool shortcuts, int helpers, std::vector<bool>& downs, long& allocations,
              double countFrom)
        : player_(seed, true, shortcuts, helpers), downs_(downs), allocations_(allocations), countFrom_(countFrom) {
        downs_.reserve(8000);
    }
    void BeforeFrame(Engine& engine) override {
        if (!counter_ && engine.time().time() >= countFrom_) {
            counter_.emplace();
            counter_->Pause();
        }
        if (counter_) counter_->Resume();
        player_.BeforeFrame(engine);
        if (counter_) {
            counter_->Pause();
            allocations_ = counter_->count();
        }
        downs_.push_back(player_.fingerDown());
    }

private:
    Autoplay player_;
    std::vector<bool>& downs_;
    long& allocations_;
    double countFrom_;
    std::optional<AllocationCounter> counter_;
};

}  // namespace

// Long enough for bounces, boosts, shields, magnets, bombs, hearts taken and spent and Gold2
// blocks, and some hundred swings each planned afresh more than once. The quick foresight on the
// game's thread alone is held against the full one and against itself on helper threads; by
// half a minute in, every list it keeps has grown to what it needs.
TEST(AutoplayEndToEnd, TheQuickForesightDecidesFrameForFrameAsTheFullOneOnAnyNumberOfThreads) {
    constexpr std::uint64_t kSeed = 7;
    constexpr double kSeconds = 100, kCountFrom = 30;
    struct Player {
        const char* name;
        bool shortcuts;
        int helpers;
        std::vector<bool> downs{};
        long allocations = -1;
        std::vector<testfiles::TraceLine> trace{};
    };
    std::vector<Player> players{{"quick, alone", true, 0}, {"full", false, 0}, {"quick, three helpers", true, 3},
                                {"quick, one helper", true, 1}};
    for (Player& p : players)
        p.trace = testfiles::PlayHeadless(kSeed, kSeconds, false,
                                          std::make_unique<FingerLog>(kSeed, p.shortcuts, p.helpers, p.downs,
                                                                      p.allocations, kCountFrom));
    const Player& first = players.front();
    EXPECT_GT(std::count(first.downs.begin(), first.downs.end(), false), 500);  // it did brake, often
    for (const Player& p : players) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.allocations, 0) << "allocated in its turn after " << kCountFrom << " s";
        if (&p == &first) continue;
        ASSERT_EQ(p.downs.size(), first.downs.size());
        const long parted = std::mismatch(p.downs.begin(), p.downs.end(), first.downs.begin()).first - p.downs.begin();
        EXPECT_EQ(parted, long(p.downs.size())) << "it first decided otherwise before frame " << parted;
        EXPECT_TRUE(p.trace == first.trace);
    }
}

// Both seeds lay hearts within the first few groups, so two minutes are enough to see one taken
// and then spent on a thorn.
TEST(AutoplayEndToEnd, APlayerThatAlwaysLooksMeetsNoThornItHasNoHeartForAndTakesWhatItFinds) {
    for (std::uint64_t seed : {8u, 36u}) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        Played p = PlayWithoutMistakes(seed, 120);
        EXPECT_EQ(p.deaths, 0);
        EXPECT_GE(p.heartsGained, 1);
        EXPECT_GE(p.heartsSpent, 1);
        EXPECT_GE(p.tools, 2);
        EXPECT_GT(p.distance, 250);  // past the bare first group and well into the face
        EXPECT_EQ(p.errors, 0) << p.firstError;
    }
}
