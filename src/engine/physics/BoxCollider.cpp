#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace vantrell {

Obb BoxCollider::WorldBox() const {
    // Read from the transform's kept world values: this runs for every collider every step.
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    Obb box;
    box.center = t->TransformPoint(center);
    for (int i = 0; i < 3; ++i) box.axis[i] = t->axes()[i];
    box.half = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                std::fabs(size.z * scale.z) * 0.5f};
    return box;
}

float BoxCollider::ReachBound() const {
    // From the parent's map and this transform's own scale, without this transform's turn: the
    // turn spins the box about the transform's position and changes none of the lengths. The
    // centre lies at most the parent's stretch times the scaled offset away; the box's half
    // diagonal is at most the parent's largest lossy scale times the scaled half size. Lengths
    // are taken as the sum of the components' sizes, which is never shorter and needs no root.
    const Transform* t = transform();
    const Transform* parent = t->parent();
    const float stretch = parent ? parent->stretchBound() : 1.0f;
    const float scale = parent ? parent->lossyScaleBound() : 1.0f;
    const Vector3 s = t->localScale();
    auto length = [](Vector3 a, Vector3 b) { return std::fabs(a.x * b.x) + std::fabs(a.y * b.y) + std::fabs(a.z * b.z); };
    return stretch * length(s, center) + scale * length(s, size) * 0.5f;
}

}  // namespace vantrell
