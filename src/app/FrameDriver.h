#pragma once
// Something that plays the game from outside between frames: the input script, the autoplay.
// The headless driver calls every driver before each frame, in the order they were added.
namespace vantrell {

class Engine;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    // Called before each frame; feeds input, posts native answers and the like. The frame about
    // to run starts at FrameClock::NextFrameTime(engine).
    virtual void BeforeFrame(Engine& engine) = 0;
    // Whether the run should end once the frame about to run is over.
    virtual bool WantsToQuit() const { return false; }
};

}  // namespace vantrell
