#pragma once
// A view into the world from its object's transform. The main camera is the first live camera
// tagged "MainCamera" (or, failing that, the first live camera): see RenderWorld::mainCamera().
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace vantrell {

class Camera final : public Behaviour<Camera> {
public:
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    bool orthographic = false;
    // Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Width over height; the portrait reference screen until a backend knows better.
    float aspect = 720.0f / 1280.0f;
    // Cameras draw in increasing depth.
    float depth = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

    Vector3 position() const;
    Quaternion rotation() const;
};

}  // namespace vantrell
