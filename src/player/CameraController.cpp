// Stand-in bodies until the camera follow lands.
#include "player/CameraController.h"

namespace vantrell {
void CameraController::Awake() { instance = this; }
void CameraController::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void CameraController::FollowTwoCameraControl(bool) {}
void CameraController::CameraMoveToOrigion() {}
}  // namespace vantrell
