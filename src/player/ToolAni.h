#pragma once
// The idle animation of a tool or heart pickup, and its flight to the HUD when it is collected.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "player/ToolAniType.h"

namespace vantrell {

class ToolAni : public Behaviour<ToolAni> {
public:
    // Scene: which idle animation this pickup plays.
    ToolAniType anitype = ToolAniType::ShakeAni;

    // ---------------------------------------------------------------- hooks
    void Start() override;

    // ---------------------------------------------------------------- operations
    // A heart beats: wide and back, over and over.
    void HeartAni();
    // A tool wobbles, over and over.
    void CommonAni();
    // Leaves the pickup where it is in the world, flies to where `targetTrans` is now and goes.
    void FlyAni(Transform* targetTrans);

    // ---------------------------------------------------------------- timed routines
    // Ends the flight at `to` after `seconds` and removes the pickup's look.
    Routine WaitFlyOver(float seconds, Vector3 to);
};

}  // namespace vantrell
