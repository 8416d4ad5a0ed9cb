// What a frame of the game in its window allocates on the heap, once it is steady: in a run after
// its first minute, and on the main menu. The real scenes, the desktop loop's turn and the
// GL ES 3 renderer on the software rasteriser, offscreen. The figures are allocations per frame
// on the main thread: `ours` (the game, the engine and the libraries they call) and, apart,
// `driver` (what the GL driver allocates inside its own calls).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "testing/WindowFrames.h"

using namespace vantrell;

namespace {

void BM_WindowFrameAllocations(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!AllocationCounter::Works()) {
        state.SkipWithError("allocations cannot be counted in this program");
        return;
    }
    Log::SetEchoToStderr(false);
    WindowFrameSettings s;
    s.run = state.range(0) == 1;
    s.warmSeconds = s.run ? 150 : 20;
    WindowFrameCounts total;
    for (auto _ : state) {
        auto dir = std::filesystem::temp_directory_path() / ("vantrell-window-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        WindowFrameCounts c = CountWindowFrames(s, dir);
        std::filesystem::remove_all(dir);
        if (!c.ok) {
            state.SkipWithError(c.why.c_str());
            return;
        }
        total.frames += c.frames;
        total.ours += c.ours;
        total.oursBytes += c.oursBytes;
        total.driver += c.driver;
        total.driverBytes += c.driverBytes;
        total.playing = c.playing;
        total.metres = c.metres;
    }
    double frames = double(std::max(total.frames, 1L));
    state.counters["frames"] = double(total.frames);
    if (s.run) {
        state.counters["playing"] = total.playing;
        state.counters["metres"] = total.metres;
    }
    state.counters["ours_per_frame"] = double(total.ours) / frames;
    state.counters["ours_bytes_per_frame"] = double(total.oursBytes) / frames;
    state.counters["driver_per_frame"] = double(total.driver) / frames;
    state.counters["driver_bytes_per_frame"] = double(total.driverBytes) / frames;
}
// 1: a run after its first minute; 0: the main menu.
BENCHMARK(BM_WindowFrameAllocations)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
