#pragma once
// The primary pointer (mouse button 0, or one finger) and the count of touches down. Feeders
// (the window, a headless script, the autoplay) report what happened; Sample() latches it once
// per frame so every component sees the same pointer state for the whole frame.
#include "engine/core/Math.h"

namespace vantrell {

class Engine;

class Input {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // ---------------------------------------------------------------- feeders
    // Any time between frames. Positions are pixels of the 720 x 1280 reference canvas, origin
    // top left.
    void FeedPress(Vector2 position);
    void FeedMove(Vector2 position);
    void FeedRelease();
    void FeedRelease(Vector2 position);
    void FeedTouchCount(int count);

    // Latches the fed events for this frame.
    void Sample();

    // ---------------------------------------------------------------- readers
    // Stable during the frame.
    bool GetMouseButtonDown(int button) const { return button == 0 && wentDown_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && wentUp_; }
    Vector2 mousePosition() const { return position_; }
    int touchCount() const { return touchCount_; }

private:
    Engine& engine_;
    // Fed since the last sample.
    bool pendingDown_ = false;
    bool pendingUp_ = false;
    bool pendingHeld_ = false;
    Vector2 pendingPosition_;
    int pendingTouches_ = 0;
    // Latched for the current frame.
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool held_ = false;
    Vector2 position_;
    int touchCount_ = 0;
};

}  // namespace vantrell
