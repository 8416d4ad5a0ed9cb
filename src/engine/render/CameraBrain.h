#pragma once
// Sits on the main camera and puts it where the live virtual camera is, every frame once all
// LateUpdates have run. When another virtual camera goes live, the camera travels from where it
// was to the new one over `blendTime` seconds of game time, easing in and out; the frame of the
// switch still shows the old view. The first virtual camera ever seen is taken at once, and with
// no live virtual camera the camera stays where it is.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace vantrell {

class Camera;
class VirtualCamera;

class CameraBrain final : public Behaviour<CameraBrain> {
public:
    CameraBrain() = default;
    // A cloned brain starts with no view of its own.
    CameraBrain(const CameraBrain& o) : Behaviour<CameraBrain>(o), blendTime(o.blendTime) {}

    float blendTime = 2.0f;

    void OnEnable() override;
    void OnDisable() override;

    // Moves the camera for a frame of `dt` seconds; the RenderWorld calls it.
    void Advance(float dt);
    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // 0 to 1 through the current blend, before easing; 1 when not blending.
    float blendProgress() const;

    // The ease of a blend at linear progress t: smooth at both ends, 0.5 at the middle.
    static float EaseInOut(float t);

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView = 60.0f;
    };
    Pose CurrentPose() const;
    void Apply(const Pose& pose);

    Ref<VirtualCamera> live_;
    bool hadLive_ = false;
    bool blending_ = false;
    float blendElapsed_ = 0;
    Pose from_;
};

}  // namespace vantrell
