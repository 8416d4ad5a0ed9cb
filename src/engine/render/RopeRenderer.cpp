/*
 * Turns a rope's points into world positions and measures the line through them.
 */
#include "engine/render/RopeRenderer.h"

namespace vantrell {

std::vector<Vector3> RopeRenderer::WorldPoints() const {
    std::vector<Vector3> out;
    WorldPoints(out);
    return out;
}

void RopeRenderer::WorldPoints(std::vector<Vector3>& out) const {
    out.clear();
    for (const Ref<Transform>& p : points)
        if (Transform* t = p.get()) out.push_back(t->position());
    // A single live transform makes no line, so its position is dropped before the local points
    // are used.
    if (out.size() >= 2) return;
    out.clear();
    for (Vector3 local : localPoints) out.push_back(transform()->TransformPoint(local));
}

float RopeRenderer::Length() const {
    auto pts = WorldPoints();
    float sum = 0;
    // Starting at 1 gives length 0 for no points or one.
    for (std::size_t i = 1; i < pts.size(); ++i) sum += Vector3::Distance(pts[i - 1], pts[i]);
    return sum;
}

}  // namespace vantrell
