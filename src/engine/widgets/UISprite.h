#pragma once
// An image from the interface's sprite set, named, tinted, and drawn in part when its fill
// amount is below one (the bars that empty as a tool runs out).
#include <string>

#include "engine/core/Math.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

enum class FillDirection { Horizontal, Vertical, Radial360 };

class UISprite final : public Widget {
public:
    std::string spriteName;
    Color color = Color::White();
    float fillAmount = 1;  // 0 to 1 of the image shown
    FillDirection fillDirection = FillDirection::Horizontal;
    bool invertFill = false;  // fills from the right, the top, or counter-clockwise

    std::unique_ptr<Component> Clone() const override { return std::make_unique<UISprite>(*this); }
};

}  // namespace vantrell
