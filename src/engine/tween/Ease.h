#pragma once
// Easing curves: map the linear progress of a tween (0 at its start, 1 at its end) to the
// progress of its value. Back curves overshoot, so values outside [0, 1] are expected.

namespace vantrell {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of `t`; `t` is clamped to [0, 1] first, so every curve starts at 0 and ends at 1.
float EaseValue(Ease ease, float t);

}  // namespace vantrell
