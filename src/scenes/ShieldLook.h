#pragma once
// Tells the shield from the short invincibility after a boost, a portal or a revive: the game
// shows the same effect object for both, and this shows a clear bubble while the shield tool is
// on and a blinking golden glimmer otherwise.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vantrell {

class GameObject;
class PlayerController1;

class ShieldLook final : public Behaviour<ShieldLook> {
public:
    Ref<PlayerController1> player;
    Ref<GameObject> bubble;
    Ref<GameObject> glimmer;

    void OnEnable() override { Show(); }
    void LateUpdate() override { Show(); }

private:
    void Show();
};

}  // namespace vantrell
