// A steady frame of the game in its window allocates nothing of its own: the desktop loop's turn
// with its events, the frame, the picture drawn by the GL ES 3 renderer (offscreen, on the
// software rasteriser) and presented, on the main menu and in a run well past its first minute.
// What the GL driver allocates inside its own calls is counted apart and not held to this.
//
// When this fails, VANTRELL_ALLOC_STACKS=20 in the environment prints where the first 20
// counted allocations were made.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "TestFiles.h"
#include "testing/WindowFrames.h"

using namespace vantrell;

namespace {

struct Screen {
    const char* name;
    bool run;
    double warmSeconds;
};

class WindowFrame : public testing::TestWithParam<Screen> {};

TEST_P(WindowFrame, AllocatesNothingOfItsOwnOnceSteady) {
    ASSERT_TRUE(AllocationCounter::Works());
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetEchoToStderr(false);
    testfiles::TempDir dir;
    WindowFrameSettings s;
    s.run = GetParam().run;
    s.warmSeconds = GetParam().warmSeconds;
    s.frames = 240;
    WindowFrameCounts c = CountWindowFrames(s, dir / "data");
    ASSERT_TRUE(c.ok) << c.why;
    ASSERT_EQ(c.frames, s.frames);
    if (s.run) {
        ASSERT_TRUE(c.playing) << "the run was not going while the frames were counted";
        EXPECT_GT(c.metres, 500);
    }
    EXPECT_EQ(c.ours, 0) << fmt::format("{} bytes over {} frames", c.oursBytes, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowFrame,
                         testing::Values(Screen{"MainMenu", false, 20}, Screen{"Run", true, 150}),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
