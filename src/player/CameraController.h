#pragma once
// Follows the character's outward swings after a "DisCamera" contact and eases back at each
// wall touch.
#include "engine/scene/GameObject.h"

namespace vantrell {

class CameraController : public Behaviour<CameraController> {
public:
    static CameraController* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    void FollowTwoCameraControl(bool startCamera);
    void CameraMoveToOrigion();

private:
    static inline CameraController* instance = nullptr;
};

}  // namespace vantrell
