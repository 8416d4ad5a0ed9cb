// A frame of steady play allocates nothing on the heap: once a run has warmed up (here two and
// a half minutes in, every kind of piece and effect met, groups laid and dropped) every
// object, list and text a frame needs is already there, or comes from storage kept for it (the
// pool of scene objects, lists kept between frames). Played through the program's own headless
// loop on its real scenes and store, the finger held and the character kept alive, so segments
// are passed and coins, tools and hazards met all along.
//
// When this fails, VANTRELL_ALLOC_STACKS=20 in the environment prints where the first 20
// counted allocations were made.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "app/AppOptions.h"
#include "app/FrameDriver.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/GameController.h"
#include "TestFiles.h"
#include "testing/AllocationCounter.h"
#include "testing/RunPlayer.h"

using namespace vantrell;

namespace {

// Counts what every frame allocates over `frames` frames, from the first one at least `from`
// game seconds in after two groups of segments were dropped: by then the pool has taken back a
// group's worth of objects for the next group to be laid in, and the effects of the face have
// all been played.
class FrameAllocations final : public FrameDriver {
public:
    FrameAllocations(double from, long frames) : from_(from), frames_(frames) {}

    void BeforeFrame(Engine& e) override {
        if (done_) return;
        if (!watching_) {
            watching_ = true;
            e.trace.Add(this, [this](const TraceEvent& event) {
                if (event.kind != "group") return;
                const TraceEvent::Value* action = event.Find("action");
                const std::string* text = action ? std::get_if<std::string>(action) : nullptr;
                if (text && *text == "dropped") ++dropped_;
            });
        }
        if (!counter_ && dropped_ >= 2 && e.time().time() >= from_) {
            counter_.emplace();
            counted_ = 0;
            return;
        }
        if (counter_ && ++counted_ == frames_) {
            allocations = counter_->count();
            bytes = counter_->bytes();
            counter_.reset();
            done_ = true;
            GameController* gc = GameController::Instance();
            playing = gc && gc->GameState() == 1;
            metres = RunPlayer::Distance();
        }
    }
    bool WantsToQuit() const override { return done_; }

    long allocations = -1;
    std::size_t bytes = 0;
    bool playing = false;
    double metres = 0;

private:
    double from_;
    long frames_;
    long counted_ = 0;
    bool done_ = false;
    bool watching_ = false;
    int dropped_ = 0;
    std::optional<AllocationCounter> counter_;
};

struct Case {
    const char* name;
    bool deepFace;  // the face laid by its deep-run rules: every combination, every hazard moving
};

class SteadyFrame : public testing::TestWithParam<Case> {};

TEST_P(SteadyFrame, AllocatesNothingAfterTheFirstMinute) {
    ASSERT_TRUE(AllocationCounter::Works());
    Log::SetEchoToStderr(false);
    testfiles::TempDir dir;
    AppOptions options;
    options.headless = true;
    options.seed = 7;
    options.duration = 600;
    options.dataDir = dir / "data";
    std::ostringstream out, err;
    HeadlessDriver driver(options, out, err);
    driver.AddFrameDriver(std::make_unique<RunPlayer>(GetParam().deepFace));
    auto counting = std::make_unique<FrameAllocations>(150.0, 600);
    FrameAllocations* counts = counting.get();
    driver.AddFrameDriver(std::move(counting));
    ASSERT_EQ(driver.Run(), HeadlessDriver::kExitOk) << err.str();

    ASSERT_TRUE(counts->playing) << "the run was not going while the frames were counted";
    EXPECT_GT(counts->metres, 200);
    EXPECT_EQ(counts->allocations, 0) << fmt::format("{} bytes over 600 frames at {:.0f} m", counts->bytes,
                                                     counts->metres);
}

INSTANTIATE_TEST_SUITE_P(Faces, SteadyFrame,
                         testing::Values(Case{"FirstGroups", false}, Case{"DeepRunRules", true}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
