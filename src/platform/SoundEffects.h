#pragma once
namespace vantrell {
// Every sound the game asks for; the loops (Magma, Wind_Up, Wind_Down) go through PlaySpecialBGM.
enum class SoundEffects : int {
    ClickBtn = 0,
    Get_Coin = 1,
    Gold2 = 2,
    Jump = 3,
    Magma = 4,
    Wind_Up = 5,
    Wind_Down = 6,
    GetTool = 7,
    HeartRevive = 8,
    Death = 9,
};
}  // namespace vantrell
