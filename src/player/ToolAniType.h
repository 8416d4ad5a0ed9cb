#pragma once
#include <cstdint>

namespace vantrell {

// Which idle animation a tool or heart pickup plays.
enum class ToolAniType : std::int32_t {
    HeartAni = 0,
    ShakeAni = 1,
};

}  // namespace vantrell
