// Stand-in bodies until the character's movement lands.
#include "player/PlayerController1.h"

namespace vantrell {

void PlayerController1::Awake() { instance = this; }
void PlayerController1::Start() {}
void PlayerController1::Update() {}
void PlayerController1::OnDestroy() {
    if (instance == this) instance = nullptr;
}
bool PlayerController1::OnMessage(std::string_view, std::string_view) { return false; }
void PlayerController1::OnCollisionExit(const Collision&) {}
void PlayerController1::InTouch() {}
void PlayerController1::TouchOver() {}
void PlayerController1::ConstantForceControl(bool) {}
void PlayerController1::PlayJumpAni() {}
void PlayerController1::PlayIdleAni() {}
void PlayerController1::PlaySpaceAni() {}
void PlayerController1::PlayDeathAni() {}
void PlayerController1::PlayStandEffect(bool) {}
void PlayerController1::PlayBounceUpEffect() {}
void PlayerController1::HandleGameStateChangeEvent(int) {}
void PlayerController1::FinishJumeAni() {}
void PlayerController1::AddForce_ParamsControl() {}
void PlayerController1::PlaySpace() {}
void PlayerController1::AddForce(bool, bool) {}
void PlayerController1::ColliderLimit() {}
void PlayerController1::ResetLimitTrans() {}
void PlayerController1::HandleUpdateGroupIndex(RoadItem*, bool, Transform*) {}
void PlayerController1::GenerateGroupRoad() {}
void PlayerController1::DestroySomeRoad(int) {}

}  // namespace vantrell
