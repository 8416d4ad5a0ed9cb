#pragma once
// Base of the colliders. A collider takes part in contacts while it is enabled on an active
// object that is not being destroyed. A trigger reports when something enters or leaves it and
// stops nothing; a solid collider stops dynamic bodies and reports collision begin and end.
// Contacts are reported to the components of the collider's object and, when the collider sits
// on a child of the object carrying its body, to the components of that object too.
#include <cstdint>

#include "engine/physics/Obb.h"
#include "engine/scene/Component.h"

namespace vantrell {

class Rigidbody;

class Collider : public Component {
public:
    Collider() = default;
    // A cloned collider starts out of every contact.
    Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}

    bool isTrigger = false;

    // Hooks.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Operations.
    // The body on this object or the nearest ancestor, or none.
    Rigidbody* attachedRigidbody() const;
    // The collider's box in world space as its transform stands now.
    virtual Obb WorldBox() const = 0;
    // How far from its transform's position the box can reach at most, in world units: a ball
    // of this radius there holds the box however it is turned.
    virtual float ReachBound() const;
    // What the box's size and place on its object are, to tell when they change.
    struct ShapeKey {
        Vector3 size, center;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey shapeKey() const { return {}; }
    virtual bool HasShape(const ShapeKey& key) const { return key == shapeKey(); }
    Aabb bounds() const { return WorldBox().Bounds(); }
    // Whether the collider takes part in contacts now.
    bool isLiveForContacts() const;

private:
    friend class PhysicsWorld;
    std::uint64_t serial_ = 0;  // registration number; 0 while out of the world
    bool hasPrevious_ = false;  // where it stood at the last step is known
    Vector3 previousCenter_;
    Aabb previousBounds_;
    // Where its transform stood at the last step and how far it reached, also in a step that
    // left it out as too far from every body to meet one.
    bool hasPreviousPosition_ = false;
    Vector3 previousPosition_;
    float previousReach_ = 0;
    // At rest on its root (the top of its hierarchy) while the root only moves: where it sits
    // from the root's position and how far it reaches, good while nothing between it and the
    // root changes (the sum of their revisions, its hierarchy stamp) and its shape stays.
    bool hasRest_ = false;
    const Transform* restRoot_ = nullptr;
    std::uint64_t restChain_ = 0;
    std::uint64_t restStamp_ = 0;
    ShapeKey restShape_;
    Vector3 restOffset_;
    float restReach_ = 0;
    Vector3 restLow_, restHigh_;  // the corners of its reach (with the contact offset) from the root
    // The nearest body above it in the world, kept while the hierarchy and the world's bodies
    // stay as they were when it was looked up.
    Rigidbody* body_ = nullptr;
    std::uint64_t bodyHierarchyStamp_ = ~std::uint64_t{0};
    std::uint64_t bodySetVersion_ = ~std::uint64_t{0};
};

}  // namespace vantrell
