#pragma once
// What the physics world keeps of a collider from one step to the next. It lives behind the
// collider's opaque handle and is seen only by the world, so tuning how the world skips work
// recompiles the physics and nothing that merely holds a collider.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/SmallObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Obb.h"

namespace vantrell {

class Rigidbody;
class Transform;

struct ColliderCache {
    // Made for every collider a clone brings into the world: from the pool, like the collider.
    VANTRELL_POOLED_NEW
    bool hasPrevious = false;  // where it stood at the last step is known
    Vector3 previousCenter;
    Aabb previousBounds;
    // Where its transform stood at the last step and how far it reached, also in a step that
    // left it out as too far from every body to meet one.
    bool hasPreviousPosition = false;
    Vector3 previousPosition;
    float previousReach = 0;
    // At rest on its root (the top of its hierarchy) while the root only moves: where it sits
    // from the root's position and how far it reaches, good while nothing between it and the
    // root changes (the sum of their revisions, its hierarchy stamp) and its shape stays. The
    // "root" may be its parent instead, when that is what moves and its map to the world only
    // moves: then the sum is its own revision.
    bool hasRest = false;
    const Transform* restRoot = nullptr;
    std::uint64_t restChain = 0;
    std::uint64_t restStamp = 0;
    // Its own revision and its parent's when that was taken: kept from the root and still
    // itself while the parent moved, it is kept from the parent from then on. And its own turn's
    // count then: unturned since, it comes to rest kept by its box.
    std::uint32_t restOwn = 0, restParentRevision = 0, restTurn = 0;
    Collider::ShapeKey restShape;
    Vector3 restOffset;
    float restReach = 0;
    Vector3 restLow, restHigh;  // the corners of its reach (with the contact offset) from the root
    // While its own turn also stays (its transform's turn count is `tightTurn`), the corners of
    // its box itself from the root, grown by the contact offset and a slack: a wide thin marker
    // reaches far as a ball but only a unit or two up and down.
    bool hasTight = false;
    std::uint32_t tightTurn = 0;
    Vector3 tightLow, tightHigh;
    // Kept by the world with its root instead of being walked every step (PhysicsWorld.h): from
    // the end of step `restSince` on it was left out of every step that looked at its root,
    // which leaves it as the last of those left it, where the root then stood plus restOffset.
    bool resting = false;
    long restSince = 0;
    // The nearest body above it in the world, kept while the hierarchy and the world's bodies
    // stay as they were when it was looked up.
    Rigidbody* body = nullptr;
    std::uint64_t bodyHierarchyStamp = ~std::uint64_t{0};
    std::uint64_t bodySetVersion = ~std::uint64_t{0};
};

}  // namespace vantrell
