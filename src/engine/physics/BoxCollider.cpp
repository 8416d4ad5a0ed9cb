#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace vantrell {

Obb BoxCollider::WorldBox() const {
    const Transform* t = transform();
    Quaternion q = t->rotation();
    Vector3 s = t->lossyScale();
    Obb box;
    box.center = t->TransformPoint(center);
    box.axis[0] = q * Vector3::Right();
    box.axis[1] = q * Vector3::Up();
    box.axis[2] = q * Vector3::Forward();
    box.half = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    return box;
}

}  // namespace vantrell
