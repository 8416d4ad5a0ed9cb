// Stand-in bodies until the contact dispatchers land.
#include "player/PlayerController1.h"

namespace vantrell {

void PlayerController1::OnTriggerEnter(Collider*) {}
void PlayerController1::OnTriggerExit(Collider*) {}
void PlayerController1::OnCollisionEnter(const Collision&) {}
void PlayerController1::HandleCollisionGold2(Transform*) {}
void PlayerController1::CheckGold2CheckPoint() {}
void PlayerController1::ControlCamera(bool) {}

}  // namespace vantrell
