/*
 * Keeps the camera listed in the engine's RenderWorld while it is enabled, and reads its pose from
 * the object's transform.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderWorld.h"
#include "engine/scene/Engine.h"

namespace vantrell {

void Camera::OnEnable() { engine().render().Add(this); }
void Camera::OnDisable() { engine().render().Remove(this); }

Vector3 Camera::position() const { return transform()->position(); }
Quaternion Camera::rotation() const { return transform()->rotation(); }

}  // namespace vantrell
