#pragma once
// A line (or lines) of UTF-8 text drawn in its rectangle.
#include <string>

#include "engine/core/Math.h"
#include "engine/widgets/Widget.h"

namespace vantrell {

enum class TextAlignment { Left, Center, Right };

class Label final : public Widget {
public:
    std::string text;
    int fontSize = 24;
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::Center;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Label>(*this); }
};

}  // namespace vantrell
