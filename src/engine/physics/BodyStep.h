#pragma once
// How one fixed step moves a free body, as the physics world integrates every dynamic body and
// as anything that foresees a body's swing must: the velocity takes the step's impulses and
// acceleration, then loses drag's share of itself, and the body moves at the new velocity.
// Written for a vector or a single axis of one alike, so foresight along one axis computes, bit
// for bit, what the step does on that axis.
#include <algorithm>

namespace vantrell {

template <class V>
V StepVelocity(V velocity, V impulses, V acceleration, float drag, float dt) {
    V v = velocity + impulses + acceleration * dt;
    v *= std::max(0.0f, 1.0f - drag * dt);
    return v;
}

template <class V>
V StepPosition(V position, V velocity, float dt) {
    return position + velocity * dt;
}

}  // namespace vantrell
