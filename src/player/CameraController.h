#pragma once
// Follows the character's outward swings after a "DisCamera" contact and eases back at each
// wall touch.
//
// This component sits on the run view's virtual camera: the camera brain puts the main camera
// on the live virtual camera after every LateUpdate, so the follow moves the run camera itself
// and the brain carries the view along. The follow runs in LateUpdate, before the brain looks,
// and only during a run, when the run camera is the live one; the blend from the menu camera
// has ended by then, and were it still running it would simply blend towards the moving run
// camera. The menu camera is never moved.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class CameraController : public Behaviour<CameraController> {
public:
    static CameraController* Instance() { return instance; }

    // Scene: the reference of the follow line and the followed object (the character).
    Ref<Transform> player1;
    Ref<Transform> player2;
    float z_fix = 0;
    float x_fix = 0;
    Vector3 stand_Vec3;
    Vector3 player_pos_ori;
    float ratio = 0;
    bool isNeedCameraFollowTwo = false;
    bool isInitData = true;
    bool isFirstSureCameraValue = true;
    Vector3 cameraFixPos;
    float player_pos_z = 0;

    // ---------------------------------------------------------------- hooks
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // ---------------------------------------------------------------- operations
    void FollowTwoCameraControl(bool startCamera);
    void CameraMoveToOrigion();
    void CameraMove_1();

private:
    static inline CameraController* instance = nullptr;
    bool reportedMissing_ = false;
};

}  // namespace vantrell
