#pragma once
// A trigger volume fixed in the view where the sky bands change the weather: as each named sky
// piece passes it, the atmosphere effects and their wind loops are switched, so the descent goes
// through three bands of rising wind and then into the falling wind for good.
#include <string_view>

#include "engine/scene/GameObject.h"

namespace vantrell {

class CheckBgPos : public Behaviour<CheckBgPos> {
public:
    // ---------------------------------------------------------------- hooks
    void OnTriggerEnter(Collider* other) override;

    // ---------------------------------------------------------------- operations
    // What a piece of that name does when it enters.
    static void SkyPieceEntered(std::string_view name);
};

}  // namespace vantrell
