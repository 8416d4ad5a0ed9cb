#pragma once
// A vector of a collider's shape (a box's size or centre): read as the Vector3 it is, and when
// assigned as a whole it tells its collider, which tells the physics world if the world left the
// collider resting (PhysicsWorld.h) and must look at it again. So the world never reads the
// shapes of the colliders it leaves out. Assign the whole vector: writing one component
// (size.x = 2) goes untold.
#include "engine/core/Math.h"

namespace vantrell {

class Collider;

class ShapeVector : public Vector3 {
public:
    ShapeVector(Collider* owner, Vector3 v) : Vector3(v), owner_(owner) {}
    ShapeVector(const ShapeVector&) = delete;
    ShapeVector& operator=(const ShapeVector& o) { return *this = static_cast<const Vector3&>(o); }
    ShapeVector& operator=(Vector3 v) {
        static_cast<Vector3&>(*this) = v;
        Told();
        return *this;
    }
    ShapeVector& operator+=(Vector3 o) { return *this = *this + o; }
    ShapeVector& operator-=(Vector3 o) { return *this = *this - o; }
    ShapeVector& operator*=(float s) { return *this = *this * s; }

private:
    void Told();
    Collider* owner_;
};

}  // namespace vantrell
