#include "engine/input/Input.h"

namespace vantrell {

void Input::FeedPress(Vector2 position) {
    pendingPosition_ = position;
    pendingDown_ = true;
    pendingHeld_ = true;
}

void Input::FeedMove(Vector2 position) { pendingPosition_ = position; }

void Input::FeedRelease() {
    if (!pendingHeld_ && !pendingDown_) return;
    pendingUp_ = true;
    pendingHeld_ = false;
}

void Input::FeedRelease(Vector2 position) {
    pendingPosition_ = position;
    FeedRelease();
}

void Input::FeedTouchCount(int count) { pendingTouches_ = count < 0 ? 0 : count; }

void Input::Sample() {
    (void)engine_;
    wentDown_ = pendingDown_;
    // A press and a release fed between the same two frames: the press is seen this frame and
    // the release the next, so a tap is never lost.
    if (pendingDown_ && pendingUp_) {
        wentUp_ = false;
        held_ = true;
        pendingDown_ = false;
        position_ = pendingPosition_;
        touchCount_ = pendingTouches_;
        return;
    }
    wentUp_ = pendingUp_;
    held_ = pendingHeld_;
    position_ = pendingPosition_;
    touchCount_ = pendingTouches_;
    pendingDown_ = false;
    pendingUp_ = false;
}

}  // namespace vantrell
