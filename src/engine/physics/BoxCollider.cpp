#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace vantrell {

Obb BoxCollider::WorldBox() const {
    // One walk up the hierarchy composes what position(), rotation() and lossyScale() would each
    // walk for: this runs for every collider every step.
    Vector3 point = center;
    Vector3 scale = Vector3::One();
    Quaternion q;
    for (const Transform* t = transform(); t; t = t->parent()) {
        point = t->localRotation() * Vector3::Scale(t->localScale(), point) + t->localPosition();
        scale = Vector3::Scale(t->localScale(), scale);
        q = t->localRotation() * q;
    }
    q = q.Normalized();
    Obb box;
    box.center = point;
    box.axis[0] = q * Vector3::Right();
    box.axis[1] = q * Vector3::Up();
    box.axis[2] = q * Vector3::Forward();
    box.half = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                std::fabs(size.z * scale.z) * 0.5f};
    return box;
}

}  // namespace vantrell
