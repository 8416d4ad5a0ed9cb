#pragma once
// Box geometry for the colliders: world-space oriented boxes, their axis-aligned bounds, and the
// separating-axis tests the physics step runs on them (overlap, overlap along a straight relative
// movement, and the smallest push that separates two boxes).
#include <algorithm>
#include <cmath>
#include <utility>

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

// One axis of a straight relative movement: the moments u (0 at the movement's end, 1 at its
// start) at which the offset, `offset` at the end and offset - u * movement before, lies within
// `reach` either side. Narrows [lo, hi] to those moments and says whether any is left. The
// swept test below runs it along each separating axis; anything that foresees a trigger contact
// of boxes that keep to the world's axes runs it along those.
inline bool NarrowSweepWindow(float offset, float movement, float reach, float& lo, float& hi) {
    if (std::fabs(movement) < 1e-9f) return std::fabs(offset) <= reach;
    float u0 = (offset - reach) / movement, u1 = (offset + reach) / movement;
    if (u0 > u1) std::swap(u0, u1);
    lo = std::max(lo, u0);
    hi = std::min(hi, u1);
    return lo <= hi;
}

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
