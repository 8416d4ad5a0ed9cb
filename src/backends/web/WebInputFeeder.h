#pragma once
// Feeds the engine's pointer from the page: the first finger on a touch screen, or the left
// mouse button, is the finger. Page points are mapped to canvas pixels through the letterbox, so
// a press on the bars lands outside the canvas and hits nothing. Touches also set the count of
// fingers down; the mouse events a browser makes up after a touch are not asked for (the touch
// events are taken), so one finger is never two presses.
#include <string>

#include "engine/core/Math.h"
#include "engine/input/PointerHold.h"

namespace vantrell {

class Input;
class WebSurface;

class WebInputFeeder {
public:
    WebInputFeeder(Input& input, WebSurface& surface);
    ~WebInputFeeder();
    WebInputFeeder(const WebInputFeeder&) = delete;
    WebInputFeeder& operator=(const WebInputFeeder&) = delete;

    // What the page's events come to, in page points relative to the canvas.
    void MouseButton(bool down, Vector2 point);
    void MouseMotion(Vector2 point);
    void TouchDown(int id, Vector2 point, int touchesDown);
    void TouchMotion(int id, Vector2 point);
    void TouchUp(int id, Vector2 point, int touchesLeft);
    // Lets go of everything held (the tab was hidden mid-press).
    void ReleaseAll();

private:
    Vector2 ToCanvas(Vector2 point) const;

    PointerHold pointer_;
    WebSurface& surface_;
};

}  // namespace vantrell
