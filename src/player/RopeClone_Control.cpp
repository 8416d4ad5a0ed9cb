// Stand-in bodies until the effect animators land.
#include "player/RopeClone_Control.h"

namespace vantrell {
void RopeClone_Control::Awake() { instance = this; }
void RopeClone_Control::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void RopeClone_Control::HandleDeath() {}
void RopeClone_Control::HandleRevive() {}
}  // namespace vantrell
