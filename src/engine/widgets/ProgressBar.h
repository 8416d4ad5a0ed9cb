#pragma once
// A bar showing a value from 0 to 1 through the fill of its foreground sprite, with an optional
// thumb placed along the bar's own widget.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vantrell {

class UISprite;
class Transform;

enum class BarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class ProgressBar : public Behaviour<ProgressBar> {
public:
    Ref<UISprite> foreground;
    Ref<Transform> thumb;  // a child placed at the value along the bar's widget
    BarDirection direction = BarDirection::LeftToRight;
    Event<float> onChange;  // raised with the new value whenever it changes

    void Start() override { Refresh(); }

    float value() const { return value_; }
    // Clamps to [0, 1], shows it, and raises onChange when the value changed.
    void SetValue(float v);
    // Shows the value on the foreground and the thumb.
    void Refresh();

private:
    float value_ = 1;
};

}  // namespace vantrell
