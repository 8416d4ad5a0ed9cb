#include "engine/physics/Obb.h"

#include <algorithm>
#include <cmath>

namespace vantrell {

namespace {

// Cross products of nearly parallel edges carry no separating direction of their own; the face
// axes cover those cases.
constexpr float kDegenerateAxisSq = 1e-6f;

float Radius(const Obb& box, Vector3 axis) {
    return box.half.x * std::fabs(Vector3::Dot(box.axis[0], axis)) +
           box.half.y * std::fabs(Vector3::Dot(box.axis[1], axis)) +
           box.half.z * std::fabs(Vector3::Dot(box.axis[2], axis));
}

// Calls fn(axis, isFace) for the fifteen candidate separating axes, each unit length; stops and
// returns false as soon as fn does.
template <typename Fn>
bool ForEachAxis(const Obb& a, const Obb& b, Fn&& fn) {
    for (const Vector3& ax : a.axis)
        if (!fn(ax, true)) return false;
    for (const Vector3& bx : b.axis)
        if (!fn(bx, true)) return false;
    for (const Vector3& ax : a.axis) {
        for (const Vector3& bx : b.axis) {
            Vector3 c = Vector3::Cross(ax, bx);
            float sq = c.SqrMagnitude();
            if (sq < kDegenerateAxisSq) continue;
            if (!fn(c / std::sqrt(sq), false)) return false;
        }
    }
    return true;
}

}  // namespace

Aabb Aabb::Union(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

Aabb Obb::Bounds() const {
    // Radius along each world axis: the axes' components on it, weighted by the half extents.
    Vector3 r{half.x * std::fabs(axis[0].x) + half.y * std::fabs(axis[1].x) + half.z * std::fabs(axis[2].x),
              half.x * std::fabs(axis[0].y) + half.y * std::fabs(axis[1].y) + half.z * std::fabs(axis[2].y),
              half.x * std::fabs(axis[0].z) + half.y * std::fabs(axis[1].z) + half.z * std::fabs(axis[2].z)};
    return {center - r, center + r};
}

bool ObbOverlap(const Obb& a, const Obb& b, float margin) {
    Vector3 d = b.center - a.center;
    return ForEachAxis(a, b, [&](Vector3 axis, bool) {
        return std::fabs(Vector3::Dot(d, axis)) <= Radius(a, axis) + Radius(b, axis) + margin;
    });
}

bool ObbSweptOverlap(const Obb& a, const Obb& b, Vector3 travel, float margin) {
    // Offset of b from a at moment u before the end of the movement (u = 1 at its start):
    // d(u) = d - u * travel. Each axis admits a window of u; the windows must share a moment.
    Vector3 d = b.center - a.center;
    float lo = 0, hi = 1;
    return ForEachAxis(a, b, [&](Vector3 axis, bool) {
        return NarrowSweepWindow(Vector3::Dot(d, axis), Vector3::Dot(travel, axis),
                                 Radius(a, axis) + Radius(b, axis) + margin, lo, hi);
    });
}

bool ObbPenetration(const Obb& a, const Obb& b, Vector3& normal, float& depth) {
    Vector3 d = b.center - a.center;
    float bestFace = INFINITY, bestEdge = INFINITY;
    Vector3 faceAxis, edgeAxis;
    bool overlapping = ForEachAxis(a, b, [&](Vector3 axis, bool isFace) {
        float s = Vector3::Dot(d, axis);
        float overlap = Radius(a, axis) + Radius(b, axis) - std::fabs(s);
        if (overlap < 0) return false;
        // Pointing from b towards a.
        Vector3 out = s > 0 ? -axis : axis;
        if (isFace && overlap < bestFace) {
            bestFace = overlap;
            faceAxis = out;
        } else if (!isFace && overlap < bestEdge) {
            bestEdge = overlap;
            edgeAxis = out;
        }
        return true;
    });
    if (!overlapping) return false;
    // Face axes give steadier pushes (a box resting on a face stays put); an edge axis is taken
    // only when it is clearly shorter.
    if (bestEdge * 1.05f + 1e-4f < bestFace) {
        normal = edgeAxis;
        depth = bestEdge;
    } else {
        normal = faceAxis;
        depth = bestFace;
    }
    return true;
}

}  // namespace vantrell
