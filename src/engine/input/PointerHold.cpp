/*
 * Merges mouse button, key and first finger into one press and one release for Input. Each source
 * keeps its own flag: it is set after Press() and cleared before Release(), because both ask
 * held() whether another source still holds the pointer.
 */
#include "engine/input/PointerHold.h"

#include "engine/input/Input.h"

namespace vantrell {

void PointerHold::Press(Vector2 canvas) {
    last_ = canvas;
    if (held()) {
        input_.FeedMove(canvas);
        return;
    }
    input_.FeedPress(canvas);
}

void PointerHold::Release() {
    if (!held()) input_.FeedRelease(last_);
}

void PointerHold::MouseButton(bool down, Vector2 canvas) {
    if (down) {
        // A repeated down is dropped, so it neither presses again nor moves the pointer.
        if (mouse_) return;
        Press(canvas);
        mouse_ = true;
        return;
    }
    if (!mouse_) return;
    last_ = canvas;
    mouse_ = false;
    Release();
}

void PointerHold::MouseMotion(Vector2 canvas) {
    last_ = canvas;
    if (!finger_) input_.FeedMove(last_);
}

void PointerHold::Key(bool down) {
    if (down == key_) return;
    if (down) {
        Press(last_);
        key_ = true;
        return;
    }
    key_ = false;
    Release();
}

void PointerHold::FingerDown(long long id, Vector2 canvas, int touches) {
    input_.FeedTouchCount(touches);
    // Later fingers change only the touch count; the first one's id decides which motion and lift
    // are followed.
    if (finger_) return;
    Press(canvas);
    finger_ = true;
    fingerId_ = id;
}

void PointerHold::FingerMotion(long long id, Vector2 canvas) {
    if (!finger_ || id != fingerId_) return;
    last_ = canvas;
    input_.FeedMove(last_);
}

void PointerHold::FingerUp(long long id, Vector2 canvas, int touches) {
    input_.FeedTouchCount(touches);
    if (!finger_ || id != fingerId_) return;
    last_ = canvas;
    finger_ = false;
    Release();
}

void PointerHold::ReleaseAll() {
    // Read before the flags are cleared, so a release is fed only if something was held.
    bool was = held();
    mouse_ = key_ = finger_ = false;
    input_.FeedTouchCount(0);
    if (was) input_.FeedRelease(last_);
}

}  // namespace vantrell
