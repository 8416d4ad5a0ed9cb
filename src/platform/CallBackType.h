#pragma once
// What an answer of the native part means to the panels. A requester stores the type it wants
// to hear about on the bridge; the bridge raises it with the answer.
#include <cstdint>

namespace vantrell {

enum class CallBackType : std::int32_t {
    VedioUnlockSkin = 0,
    VedioSkinDiamondNotEnough = 1,
    VedioMainGetDiamond = 2,
    VedioRevive = 3,
    VedioOverPanel = 4,
    ShareUnlockSkin = 5,
    ShareOverPanel = 6,
    VedioReward = 9,
    VedioNoLoaded = 10,
    VedioClosed = 11,
    InserCallBack_Restart = 12,
    InserCallBack_Home = 13,
    InserFailure = 14,
    None = 15,
};

}  // namespace vantrell
