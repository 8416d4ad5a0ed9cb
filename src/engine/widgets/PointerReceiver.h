#pragma once
// What a component on a widget's object implements to hear the pointer. Having one makes the
// object a target of hit testing. Calls come right after input is sampled, before physics.
#include "engine/core/Math.h"

namespace vantrell {

class Component;

struct PointerEvent {
    Vector2 pixel;  // pointer position, canvas pixels (origin top left, y down)
    Vector2 delta;  // movement since the last frame, canvas pixels with y up (drags only)
};

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;

    virtual void OnPointerHover(bool /*over*/, const PointerEvent& /*e*/) {}
    virtual void OnPointerPress(bool /*down*/, const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    virtual void OnPointerDragStart(const PointerEvent& /*e*/) {}
    virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
    virtual void OnPointerDragEnd(const PointerEvent& /*e*/) {}

    // Receivers on one object hear an event in this order, then in component order: a slider
    // takes its new value before the listeners beside it read it.
    virtual int PointerOrder() const { return 1; }
};

}  // namespace vantrell
