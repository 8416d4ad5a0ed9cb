#pragma once
// The one pointer the game sees, held by several sources at once: a mouse button, a key and the
// first finger. The first source to press presses the pointer, a later one only moves it, and it
// is released when the last one lets go. Points are canvas pixels: each platform's feeder maps its
// own events to them and hands them here, so every platform merges its sources the same way.
#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"

namespace vantrell {

class Input;

class PointerHold {
public:
    explicit PointerHold(Input& input) : input_(input) {}

    void MouseButton(bool down, Vector2 canvas);
    // A mouse that moves while a finger holds the pointer does not move it.
    void MouseMotion(Vector2 canvas);
    // A key presses where the pointer was last.
    void Key(bool down);
    // Only the first finger down is the pointer; `touches` is the count of fingers down after the event.
    void FingerDown(long long id, Vector2 canvas, int touches);
    void FingerMotion(long long id, Vector2 canvas);
    void FingerUp(long long id, Vector2 canvas, int touches);
    // Lets go of everything held (the window lost focus, the tab was hidden).
    void ReleaseAll();
    bool held() const { return mouse_ || key_ || finger_; }

private:
    void Press(Vector2 canvas);
    void Release();

    Input& input_;
    bool mouse_ = false;
    bool key_ = false;
    bool finger_ = false;
    long long fingerId_ = 0;
    Vector2 last_{Letterbox::kCanvasWidth * 0.5f, Letterbox::kCanvasHeight * 0.5f};
};

}  // namespace vantrell
