/*
 * Drives the object's transform, and the Camera beside it if there is one, from the live virtual
 * camera. Each Advance compares that camera with the one remembered: a change records the present
 * pose as the start of a blend, and later calls move from that fixed start towards the target's
 * pose, read anew on every call, until blendTime has passed.
 */
#include "engine/render/CameraBrain.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

namespace {

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // The short way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // For nearly equal rotations sin(theta) comes close to 0 and the divisions below would break
    // down, so a normalized linear mix stands in.
    if (dot > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(dot);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace

void CameraBrain::OnEnable() { engine().render().Add(this); }
void CameraBrain::OnDisable() { engine().render().Remove(this); }

float CameraBrain::EaseInOut(float t) {
    t = Clamp01(t);
    // At t = 0.25 this gives 0.0625 * 2.5 = 0.156, a slow start.
    return t * t * (3 - 2 * t);
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendTime <= 0) return 1.0f;
    return Clamp01(blendElapsed_ / blendTime);
}

CameraBrain::Pose CameraBrain::CurrentPose() const {
    Pose p;
    p.position = transform()->position();
    p.rotation = transform()->rotation();
    if (auto* cam = GetComponent<Camera>()) p.fieldOfView = cam->fieldOfView;
    return p;
}

void CameraBrain::Apply(const Pose& pose) {
    transform()->SetPosition(pose.position);
    transform()->SetRotation(pose.rotation);
    if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

void CameraBrain::Advance(float dt) {
    VirtualCamera* now = engine().render().liveVirtualCamera();
    if (!now) {
        // hadLive_ stays set, so the next virtual camera to go live is blended to from here rather
        // than taken at once.
        live_ = nullptr;
        blending_ = false;
        return;
    }
    if (now != live_.get()) {
        // From wherever the camera is now, which is also right when a blend is cut short.
        blending_ = hadLive_ && blendTime > 0;
        // Time is first added on the next call: with blendTime 2 and dt 0.5, progress runs 0,
        // 0.25, 0.5, 0.75, 1.
        blendElapsed_ = 0;
        from_ = CurrentPose();
        live_ = now;
        hadLive_ = true;
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    Pose target{now->transform()->position(), now->transform()->rotation(), now->fieldOfView};
    if (!blending_) {
        Apply(target);
        return;
    }
    float t = blendProgress();
    if (t >= 1.0f) {
        blending_ = false;
        Apply(target);
        return;
    }
    float w = EaseInOut(t);
    Apply({Vector3::Lerp(from_.position, target.position, w), Slerp(from_.rotation, target.rotation, w),
           Lerp(from_.fieldOfView, target.fieldOfView, w)});
}

}  // namespace vantrell
