#pragma once
// A trigger volume above the view: background pieces that have scrolled out through it are
// destroyed, and a layer whose last piece goes stops moving. The sky stops with its last two
// pieces in place, the sun with it, and the falling wind sets in for good.
#include "engine/scene/GameObject.h"

namespace vantrell {

class CheckDestroyBg : public Behaviour<CheckDestroyBg> {
public:
    // ---------------------------------------------------------------- hooks
    void OnTriggerEnter(Collider* other) override;

    // ---------------------------------------------------------------- operations
    // What happens to a piece that has entered.
    void PieceEntered(GameObject* piece);
};

}  // namespace vantrell
