// The autoplay's foresight, through the headless driver on the real game: a player that always
// looks descends the generated face without ever meeting a thorn it has no heart for, takes the
// hearts and tools on its way, and spends a heart rather than brake once it holds one to spare;
// and what the foresight keeps and skips to be quick changes none of its decisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "HeadlessTrace.h"
#include "app/Autoplay.h"
#include "engine/scene/Engine.h"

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

// The autoplay, noting before every frame whether its finger is down.
class FingerLog final : public FrameDriver {
public:
    FingerLog(std::uint64_t seed, bool shortcuts, std::vector<bool>& downs)
        : player_(seed, true, shortcuts), downs_(downs) {}
    void BeforeFrame(Engine& engine) override {
        player_.BeforeFrame(engine);
        downs_.push_back(player_.fingerDown());
    }

private:
    Autoplay player_;
    std::vector<bool>& downs_;
};

}  // namespace

// Long enough for bounces, boosts, shields, magnets, bombs, hearts taken and spent and Gold2
// blocks, and some hundred swings each planned afresh more than once.
TEST(AutoplayEndToEnd, TheQuickForesightDecidesFrameForFrameAsTheFullOne) {
    constexpr std::uint64_t kSeed = 7;
    std::vector<bool> quick, full;
    auto quickTrace = testfiles::PlayHeadless(kSeed, 100, false, std::make_unique<FingerLog>(kSeed, true, quick));
    auto fullTrace = testfiles::PlayHeadless(kSeed, 100, false, std::make_unique<FingerLog>(kSeed, false, full));
    ASSERT_EQ(quick.size(), full.size());
    const long parted = std::mismatch(quick.begin(), quick.end(), full.begin()).first - quick.begin();
    EXPECT_EQ(parted, long(quick.size())) << "the two first decided otherwise before frame " << parted;
    EXPECT_GT(std::count(quick.begin(), quick.end(), false), 500);  // it did brake, often
    EXPECT_TRUE(quickTrace == fullTrace);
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
