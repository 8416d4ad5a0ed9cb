#pragma once
// One line of an input script, read and checked.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace vantrell {

struct ScriptCommand {
    enum class Kind { Press, Release, Tap, Touches, Click, Native, Quit };

    // Game seconds at which it applies.
    double time = 0;
    Kind kind = Kind::Quit;
    // press / tap: pixels of the reference canvas; absent for its centre.
    std::optional<Vector2> position;
    // touches: fingers down.
    int touches = 0;
    // click: "Panel/ButtonName"; native: the method.
    std::string target;
    // native: the rest of the line (may be empty or hold spaces).
    std::string arg;
    // 1-based line of the script, for messages.
    int line = 0;
};

}  // namespace vantrell
