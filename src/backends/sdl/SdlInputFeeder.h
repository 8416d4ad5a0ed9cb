#pragma once
// Feeds the engine's pointer from the window's events: the left mouse button, one finger on a
// touch screen, or the space bar is the finger. Window points are mapped through the letterbox to
// canvas pixels, so a press on the bars lands outside the canvas and hits nothing. Touches also
// set the count of fingers down; the mouse events a touch screen copies are ignored, so one
// finger is never two presses. While more than one of the three holds the pointer, it is
// released only when the last lets go.
#include "engine/core/Math.h"
#include "engine/input/PointerHold.h"
#include "engine/render/Letterbox.h"

union SDL_Event;

namespace vantrell {

class Input;

class SdlInputFeeder {
public:
    explicit SdlInputFeeder(Input& input) : pointer_(input) {}

    // The window's size in the points SDL reports events in.
    void SetWindowSize(int width, int height) { letterbox_.Resize(width, height); }
    const Letterbox& letterbox() const { return letterbox_; }

    // Whether the event was about the pointer (and fed).
    bool Feed(const SDL_Event& event);
    // What Feed makes of the events, in window points (fingers in fractions of the window).
    void MouseButton(bool down, Vector2 point);
    void MouseMotion(Vector2 point);
    void SpaceKey(bool down);
    void FingerDown(long long id, Vector2 fraction);
    void FingerMotion(long long id, Vector2 fraction);
    void FingerUp(long long id, Vector2 fraction);
    // Lets go of everything held (the window lost focus mid-press).
    void ReleaseAll();
    bool held() const { return pointer_.held(); }

private:
    Vector2 FingerToCanvas(Vector2 fraction) const;

    PointerHold pointer_;
    Letterbox letterbox_;
    int fingers_ = 0;
};

}  // namespace vantrell
