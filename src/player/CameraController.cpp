#include "player/CameraController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/TweenManager.h"

namespace vantrell {

namespace {
constexpr float kReturnSeconds = 0.8f;
// The camera is never brought closer to the open-air side than this depth.
constexpr float kNearestZ = 1.0f;
// Below this distance between the two followed objects the follow line has no length to scale
// by: the follow start is skipped rather than dividing by (almost) nothing.
constexpr float kMinFollowDepth = 1e-4f;
}  // namespace

// ---------------------------------------------------------------- hooks

void CameraController::Awake() { instance = this; }

void CameraController::LateUpdate() {
    if (isNeedCameraFollowTwo) CameraMove_1();
}

void CameraController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- operations

void CameraController::FollowTwoCameraControl(bool startCamera) {
    if (!startCamera) return;
    engine().tweens().Kill(transform());
    isNeedCameraFollowTwo = true;
    if (!isInitData) return;
    if (!player1 || !player2) {
        // Said once: the contact comes at every outward swing.
        if (!reportedMissing_) Log::Error("CameraController: player1 or player2 is missing; the follow is not started");
        reportedMissing_ = true;
        return;
    }
    Vector3 camera = transform()->position();
    Vector3 followed = player2->position();
    Vector3 reference = player1->position();
    float zFix = std::abs(followed.z - reference.z);
    if (!(zFix > kMinFollowDepth)) {
        Log::Warning("CameraController: the followed object is level with the reference; follow start skipped");
        return;
    }
    z_fix = zFix;
    stand_Vec3 = camera;
    x_fix = std::abs(camera.x - reference.x);
    ratio = std::abs(stand_Vec3.z - reference.z) / z_fix;
    player_pos_ori = followed;
    player_pos_z = followed.z;
    if (isFirstSureCameraValue) {
        cameraFixPos = camera;
        isFirstSureCameraValue = false;
    }
    isInitData = false;
}

void CameraController::CameraMove_1() {
    // Nothing recorded yet (every follow start so far was skipped).
    if (!player2 || !(z_fix > kMinFollowDepth)) return;
    Vector3 p = player2->position();
    // Only a new outward maximum moves the camera; coming back towards the wall leaves it.
    if (p.z > player_pos_z) return;
    player_pos_z = p.z;
    Vector3 d = (p - player_pos_ori) * ratio;
    float z = stand_Vec3.z + d.z;
    if (z < kNearestZ) return;
    float x = stand_Vec3.x + d.z / z_fix * x_fix;
    transform()->SetPosition({x, transform()->position().y, z});
}

void CameraController::CameraMoveToOrigion() {
    if (isInitData) return;
    engine().tweens().Move(transform(), cameraFixPos, kReturnSeconds);
    isInitData = true;
}

}  // namespace vantrell
