/*
 * Turns the page's mouse and touch events into one pointer measured in canvas pixels. The
 * constructor registers OnMouse and OnTouch with this object as their user data; they unpack each
 * event and call the feeder's public methods, which map the point through ToCanvas and pass it to
 * pointer_. The destructor unhooks them by the surface's selector, so the surface must outlive the
 * feeder.
 */
#include "backends/web/WebInputFeeder.h"

#include <emscripten/html5.h>

#include "backends/web/WebSurface.h"
#include "engine/render/Letterbox.h"

namespace vantrell {

namespace {

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* feeder = static_cast<WebInputFeeder*>(user);
    Vector2 at{float(e->targetX), float(e->targetY)};
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Button 0 is the left one; presses of the others are swallowed by the EM_TRUE below
            // but never reach the pointer.
            if (e->button == 0) feeder->MouseButton(true, at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button == 0) feeder->MouseButton(false, at);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE: feeder->MouseMotion(at); return EM_FALSE;
        default: return EM_FALSE;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* feeder = static_cast<WebInputFeeder*>(user);
    // On an end or cancel the list still holds the lifted fingers, marked as changed, so those are
    // left out. With three touches listed and one of them lifting, down is 2; on a start or move
    // it is 3.
    int down = 0;
    for (int i = 0; i < e->numTouches; ++i)
        if (!(type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) || !e->touches[i].isChanged)
            ++down;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also carries fingers that did nothing in this event. Without the skip, a second
        // finger landing would report the first as pressed again.
        if (!t.isChanged) continue;
        Vector2 at{float(t.targetX), float(t.targetY)};
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: feeder->TouchDown(int(t.identifier), at, down); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: feeder->TouchMotion(int(t.identifier), at); break;
            // A cancelled touch counts as a release, so a finger the browser takes over does not
            // stay held.
            default: feeder->TouchUp(int(t.identifier), at, down); break;
        }
    }
    // Taken: no scrolling or zooming of the page, and no made-up mouse events after it.
    return EM_TRUE;
}

}  // namespace

WebInputFeeder::WebInputFeeder(Input& input, WebSurface& surface) : pointer_(input), surface_(surface) {
    const char* canvas = surface_.selector().c_str();
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    // Releases and moves anywhere on the page: a drag that leaves the canvas still lets go.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
}

WebInputFeeder::~WebInputFeeder() {
    const char* canvas = surface_.selector().c_str();
    // A null callback removes the handler; one left in place would be called with a pointer to a
    // destroyed feeder.
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
}

// Goes from CSS pixels to drawable pixels, then through the letterbox. With a page size of 400 by
// 800 and a drawable of 800 by 1600 both factors are 2, so (100, 50) enters the letterbox as (200,
// 100). The sizes are read anew for each event, so a resize needs no notice here.
Vector2 WebInputFeeder::ToCanvas(Vector2 point) const {
    double cssW = 0, cssH = 0;
    surface_.PageSize(cssW, cssH);
    int w = 0, h = 0;
    surface_.DrawableSize(w, h);
    Letterbox box(w, h);
    // A canvas with no size on the page uses a factor of 1 instead of dividing by zero.
    float sx = cssW > 0 ? float(w / cssW) : 1, sy = cssH > 0 ? float(h / cssH) : 1;
    return box.ToCanvas({point.x * sx, point.y * sy});
}

void WebInputFeeder::MouseButton(bool down, Vector2 point) { pointer_.MouseButton(down, ToCanvas(point)); }

void WebInputFeeder::MouseMotion(Vector2 point) { pointer_.MouseMotion(ToCanvas(point)); }

void WebInputFeeder::TouchDown(int id, Vector2 point, int touchesDown) {
    pointer_.FingerDown(id, ToCanvas(point), touchesDown);
}

void WebInputFeeder::TouchMotion(int id, Vector2 point) { pointer_.FingerMotion(id, ToCanvas(point)); }

void WebInputFeeder::TouchUp(int id, Vector2 point, int touchesLeft) {
    pointer_.FingerUp(id, ToCanvas(point), touchesLeft);
}

void WebInputFeeder::ReleaseAll() { pointer_.ReleaseAll(); }

}  // namespace vantrell
