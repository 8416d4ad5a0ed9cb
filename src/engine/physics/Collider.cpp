/*
 * Enters a collider into the physics world while it is enabled and answers for its body, reach and
 * liveness. A changed shape goes from ShapeVector through ShapeChanged to the world, which then
 * wakes a collider it had stopped walking.
 */
#include "engine/physics/Collider.h"

#include <typeinfo>

#include "engine/physics/ColliderCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeVector.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vantrell {

Collider::Collider() = default;
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}
Collider::~Collider() = default;

void Collider::OnEnable() { engine().physics().Add(this); }
void Collider::OnDisable() { engine().physics().Remove(this); }
void Collider::OnDestroy() { engine().physics().Remove(this); }

Rigidbody* Collider::attachedRigidbody() const {
    // GetComponentInParent<Rigidbody>(), asked for every contact reported: a body is exactly a
    // Rigidbody (the class is final), so its type is compared rather than cast to.
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& component : t->gameObject()->components())
            if (Component* c = component.get(); typeid(*c) == typeid(Rigidbody)) return static_cast<Rigidbody*>(c);
    return nullptr;
}

// Adds the box's half diagonal to its centre's distance: a centre 3 away with half (1, 2, 2) gives
// 3 + 3 = 6.
float Collider::ReachBound() const {
    Obb box = WorldBox();
    return Vector3::Distance(box.center, transform()->position()) + box.half.Magnitude();
}

// Only a resting collider needs this, as a step reads the shape of the live ones it still walks.
void Collider::ShapeChanged() {
    if (serial_ != 0 && cache_ && cache_->resting) engine().physics().NoteReshaped(this);
}

void ShapeVector::Told() { owner_->ShapeChanged(); }

bool Collider::isLiveForContacts() const {
    return serial_ != 0 && isActiveAndEnabled() && !gameObject()->isDestroyed();
}

}  // namespace vantrell
