#pragma once
// What a collision begin or end tells each side about the other.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace vantrell {

class Collider;
class Rigidbody;

struct Collision {
    // The other side: its collider, the collider's object and transform, and its body if any.
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
    // This side's velocity minus the other's as they met, units per second.
    Vector3 relativeVelocity;
    // Unit direction from the other side towards this one (the way this side was pushed).
    Vector3 normal;
    // A point where the two touch (the middle of the overlap of their bounds).
    Vector3 point;

    // The other object's tag, or "" once that object is gone.
    std::string_view tag() const { return gameObject ? std::string_view(gameObject->tag) : std::string_view(); }
    bool CompareTag(std::string_view t) const { return gameObject && gameObject->tag == t; }
};

}  // namespace vantrell
