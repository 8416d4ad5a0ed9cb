// Stand-in bodies until hearts, death and revive land.
#include "player/PlayerController1.h"

namespace vantrell {

bool PlayerController1::HandleHeartPickup(Transform*) { return false; }
void PlayerController1::HandleDeadlyContact(Transform*, bool) {}
void PlayerController1::PlayerCommonDeath() {}
void PlayerController1::ResetState() {}
void PlayerController1::MagmaCommonRevive() {}
Routine PlayerController1::WaitShowOverPanel() { co_return; }
Routine PlayerController1::WaitMagmaRevive() { co_return; }

}  // namespace vantrell
