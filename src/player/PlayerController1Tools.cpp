// Stand-in bodies until the power-up tools land.
#include "player/PlayerController1.h"

namespace vantrell {

bool PlayerController1::HandleAccelePickup(Transform*) { return false; }
bool PlayerController1::HandleDunPickup(Transform*) { return false; }
bool PlayerController1::HandleMagnetPickup(Transform*) { return false; }
bool PlayerController1::HandlePortalPickup(Transform*) { return false; }
bool PlayerController1::HandlePopPickup(Transform*) { return false; }
bool PlayerController1::HandleBombPickup(Transform*) { return false; }
void PlayerController1::TriggerAcceleTool(Transform*) {}
void PlayerController1::TriggerDunTool() {}
void PlayerController1::TriggerMagnetTool() {}
void PlayerController1::TriggerPortalDoorTool(Transform*) {}
void PlayerController1::ToolDoorOver() {}
void PlayerController1::TriggerDoorExitTool(Transform*) {}
void PlayerController1::TriggerTool_Pop() {}
void PlayerController1::TriggerBombTool(Transform*) {}
void PlayerController1::ResetPreState() {}
void PlayerController1::HandleMagnetTool(RoadItem*) {}
void PlayerController1::InstiateToolDoor() {}
void PlayerController1::PlayAcceleEffect(bool) {}
void PlayerController1::PlayMagnetEffect(bool) {}
void PlayerController1::PlayDunEffect(bool) {}
Routine PlayerController1::WaitResetDunTool() { co_return; }
Routine PlayerController1::WaitResetMagnetTool() { co_return; }
Routine PlayerController1::WaitCancelInvincibleState() { co_return; }
Routine PlayerController1::WaitDestroyPortalDoor(Ref<GameObject>) { co_return; }
Routine PlayerController1::WaitDestroySelf(Ref<GameObject>) { co_return; }

}  // namespace vantrell
