/*
 * Stores a clamped value and mirrors it in the foreground's fill and the thumb's position, either
 * of which may be absent.
 */
#include "engine/widgets/ProgressBar.h"

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/UISprite.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

void ProgressBar::SetValue(float v) {
    v = Clamp01(v);
    bool changed = v != value_;
    value_ = v;
    // Shown before onChange is raised, so handlers find the bar up to date. Setting 1.3 on a full
    // bar clamps to 1 and raises nothing.
    Refresh();
    if (changed) onChange.Invoke(v);
}

void ProgressBar::Refresh() {
    if (UISprite* fg = foreground.get()) {
        fg->fillAmount = value_;
        fg->fillDirection = (direction == BarDirection::LeftToRight || direction == BarDirection::RightToLeft)
                                ? FillDirection::Horizontal
                                : FillDirection::Vertical;
        fg->invertFill = direction == BarDirection::RightToLeft || direction == BarDirection::TopToBottom;
    }
    Transform* t = thumb.get();
    Widget* w = GetComponent<Widget>();
    if (!t || !w) return;
    WidgetRect r = w->LocalRect();
    Vector3 p = t->localPosition();
    switch (direction) {
        case BarDirection::LeftToRight: p.x = Lerp(r.xMin, r.xMax, value_); break;
        // Swapped ends reverse the run: from -100 to 100, value 0.25 puts the thumb at 50. The
        // other axis keeps its position.
        case BarDirection::RightToLeft: p.x = Lerp(r.xMax, r.xMin, value_); break;
        case BarDirection::BottomToTop: p.y = Lerp(r.yMin, r.yMax, value_); break;
        case BarDirection::TopToBottom: p.y = Lerp(r.yMax, r.yMin, value_); break;
    }
    t->SetLocalPosition(p);
}

}  // namespace vantrell
