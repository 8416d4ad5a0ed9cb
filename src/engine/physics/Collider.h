#pragma once
// Base of the colliders. A collider takes part in contacts while it is enabled on an active
// object that is not being destroyed. A trigger reports when something enters or leaves it and
// stops nothing; a solid collider stops dynamic bodies and reports collision begin and end.
// Contacts are reported to the components of the collider's object and, when the collider sits
// on a child of the object carrying its body, to the components of that object too.
#include <cstdint>
#include <memory>

#include "engine/physics/Obb.h"
#include "engine/scene/Component.h"

namespace vantrell {

class Rigidbody;
struct ColliderCache;

class Collider : public Component {
public:
    Collider();
    // A cloned collider starts out of every contact.
    Collider(const Collider& o);
    ~Collider() override;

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
    friend class ShapeVector;
    // Told by its shape when it changes.
    void ShapeChanged();
    std::uint64_t serial_ = 0;  // registration number; 0 while out of the world
    // The world's own record of the collider, made when it first joins the world.
    std::unique_ptr<ColliderCache> cache_;
};

}  // namespace vantrell
