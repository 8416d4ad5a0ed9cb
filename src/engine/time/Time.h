#pragma once
// The frame clock. `time` is the game time at the start of the current frame, `deltaTime` the
// length of the frame being run.

namespace vantrell {

class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;

    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    long frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class Engine;
    double time_ = 0;
    float deltaTime_ = 0;
    long frameCount_ = 0;
    int targetFrameRate_ = -1;
};

}  // namespace vantrell
