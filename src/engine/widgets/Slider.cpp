/*
 * Turns a pointer pixel into a value along the widget and passes it to SetValue on press and drag;
 * a release changes nothing.
 */
#include "engine/widgets/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/UIRoot.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

void Slider::OnPointerPress(bool down, const PointerEvent& e) {
    if (down) SetValue(ValueAt(e.pixel));
}

void Slider::OnPointerDrag(const PointerEvent& e) { SetValue(ValueAt(e.pixel)); }

float Slider::ValueAt(Vector2 pixel) const {
    Widget* w = GetComponent<Widget>();
    Vector2 local;
    // With no widget or no mapping the current value comes back, so SetValue raises no change.
    if (!w || !w->FromRoot(UIRoot::PixelToRoot(pixel), local)) return value();
    WidgetRect r = w->LocalRect();
    auto along = [](float v, float lo, float hi) { return hi > lo ? Clamp01((v - lo) / (hi - lo)) : 0.0f; };
    switch (direction) {
        case BarDirection::LeftToRight: return along(local.x, r.xMin, r.xMax);
        // From 0 to 200, a pointer at 50 gives 1 - 0.25 = 0.75.
        case BarDirection::RightToLeft: return 1.0f - along(local.x, r.xMin, r.xMax);
        case BarDirection::BottomToTop: return along(local.y, r.yMin, r.yMax);
        case BarDirection::TopToBottom: return 1.0f - along(local.y, r.yMin, r.yMax);
    }
    return value();
}

}  // namespace vantrell
