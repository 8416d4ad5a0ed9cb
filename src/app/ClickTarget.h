#pragma once
// Where a script's `click Panel/ButtonName` presses.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace vantrell {

class Engine;

// The centre (pixels of the reference canvas, origin top left) of the widget named after the
// slash, found depth-first under the panel named before it. A missing or hidden panel or button,
// or an object that is no widget, gives a warning line and nullopt: nothing is pressed.
std::optional<Vector2> ClickTarget(Engine& engine, std::string_view path);

}  // namespace vantrell
