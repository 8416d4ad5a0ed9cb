#pragma once
namespace vantrell {
// Kind carried by the game state event.
enum class StateType : int { GameState = 0 };
}  // namespace vantrell
