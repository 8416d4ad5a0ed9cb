#pragma once
// What changed, as announced by GameData::GameDataChangeEvent.
#include <cstdint>

namespace vantrell {

enum class GameDataType : std::int32_t {
    Diamond = 0,
    Music = 1,
    Sound = 2,
    Shake = 3,
    BestScore = 4,
    GameAllTime = 5,
    GameAllDistance = 6,
    None = 7,
};

}  // namespace vantrell
