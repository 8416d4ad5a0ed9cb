#pragma once
// Frame numbers and times as the driver and the trace name them: `frame` counts from 0 and `t`
// is the game time at the start of that frame. Between two frames (script input, a scene built
// before the first frame) they name the frame about to run.
#include "engine/scene/Engine.h"

namespace vantrell {

class FrameClock {
public:
    // Tolerance when comparing accumulated frame times with times typed by people.
    static constexpr double kEpsilon = 1e-6;

    static long CurrentFrame(const Engine& engine) { return engine.time().frameCount(); }
    static double CurrentTime(const Engine& engine) {
        return engine.inFrame() ? engine.time().time() : NextFrameTime(engine);
    }
    // Start time of the next frame that Step will run.
    static double NextFrameTime(const Engine& engine) {
        const Time& t = engine.time();
        return t.frameCount() == 0 ? 0.0 : t.time() + double(t.deltaTime());
    }
};

}  // namespace vantrell
