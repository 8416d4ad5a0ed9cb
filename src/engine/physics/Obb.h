#pragma once
// Box geometry for the colliders: world-space oriented boxes, their axis-aligned bounds, and the
// separating-axis tests the physics step runs on them (overlap, overlap along a straight relative
// movement, and the smallest push that separates two boxes).
#include "engine/core/Math.h"

namespace vantrell {

struct Aabb {
    Vector3 min, max;

    static Aabb Union(const Aabb& a, const Aabb& b);
    Aabb Expanded(float by) const { return {min - Vector3{by, by, by}, max + Vector3{by, by, by}}; }
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    Vector3 Center() const { return (min + max) * 0.5f; }
};

struct Obb {
    Vector3 center;
    Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  // unit, orthogonal
    Vector3 half;                                                             // half extents, >= 0

    Aabb Bounds() const;
    Obb Moved(Vector3 by) const {
        Obb o = *this;
        o.center += by;
        return o;
    }
};

// Whether the boxes overlap or lie closer than `margin`.
bool ObbOverlap(const Obb& a, const Obb& b, float margin = 0);

// Whether the boxes meet at any moment while `b` moves in a straight line from b.center - travel
// to b.center relative to `a` (both keep their orientation). Exact for that movement: the set of
// relative offsets at which two boxes meet is a convex polytope bounded by the fifteen
// separating axes, and a segment meets it iff the per-axis time windows share a moment.
bool ObbSweptOverlap(const Obb& a, const Obb& b, Vector3 travel, float margin = 0);

// When the boxes overlap: the unit direction that pushes `a` out of `b` along the axis of least
// overlap, and how far. Returns false when they do not overlap.
bool ObbPenetration(const Obb& a, const Obb& b, Vector3& normal, float& depth);

}  // namespace vantrell
