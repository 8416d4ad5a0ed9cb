#pragma once
// The coin that rises and shrinks away where a coin was taken, then removes itself.
#include "engine/scene/GameObject.h"

namespace vantrell {

class CoinAni : public Behaviour<CoinAni> {
public:
    // ---------------------------------------------------------------- hooks
    void Start() override;

    // ---------------------------------------------------------------- timed routines
    Routine WaitDestroySelf(float seconds);
};

}  // namespace vantrell
